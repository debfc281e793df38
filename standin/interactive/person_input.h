// A person's input on the screen reaches the program as the toolkit's user actions, queued on
// the desktop so the program handles it as an event of its own (never inside the window
// system's callbacks).
#pragma once

#include <functional>
#include <string>

#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

// Queues `action` for the user-interface thread's next round of events.
void queueInput(std::function<void(toolkit::Toolkit&)> action);
// Queues `action` on the engine of the named browser box, if the box still has one then.
void queueBrowserInput(const std::string& box, std::function<void(toolkit::BrowserEngine&)> action);
// The main window's controls, while the window lives; null otherwise.
toolkit::MainWindowControls* liveMainWindow();

}  // namespace trenmoor::interactive
