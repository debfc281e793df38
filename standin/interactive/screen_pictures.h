// The program's pictures as FLTK images, decoded by the imaging stand-in.
#pragma once

#include <FL/Fl_RGB_Image.H>

#include <memory>

#include "platform/toolkit.h"

namespace trenmoor::interactive {

// The picture's image (PNG, GIF, JPEG, BMP or TIFF; for an icon file its largest image of at most
// `iconSize` pixels); null when it does not decode.
std::unique_ptr<Fl_RGB_Image> screenImage(const ui::Picture& picture, int iconSize = 32);

}  // namespace trenmoor::interactive
