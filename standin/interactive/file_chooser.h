// The open-file dialog on the screen: FLTK's file chooser, with multiple selection when the
// program asks for it. Window events keep being dispatched while it is open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

// The chooser's filter for the dialog's "description|pattern|..." pairs: one entry a line,
// "description (pattern)", with the platform's "*.*" as every file and ';' between patterns.
std::string chooserFilter(const std::string& dialogFilter);

// Shows the chooser until the person chooses or cancels; `shown` hears once it is on the
// screen. The chosen paths (UTF-8), or nullopt when cancelled or the program ended meanwhile.
std::optional<std::vector<std::string>> chooseFilesOnScreen(const toolkit::OpenFileInfo& dialog,
                                                            const std::function<void()>& shown);

}  // namespace trenmoor::interactive
