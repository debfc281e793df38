// A browser box on the screen: shows the page its engine paints and passes the mouse, the
// wheel and the keyboard on to the page.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>

#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

class BrowserView final : public Fl_Widget {
 public:
  BrowserView(int x, int y, int width, int height, std::string box);

  // Paints the page anew from the engine (none: a blank box).
  void repaint(const toolkit::BrowserEngine* engine);
  // The pointer's shape over a point of the window.
  ui::Cursor cursorAt(const toolkit::BrowserEngine* engine, int windowX, int windowY) const;

  void draw() override;
  int handle(int event) override;

 private:
  std::string box_;
  toolkit::PagePicture picture_;
};

}  // namespace trenmoor::interactive
