// A message box on the screen: a task-modal window with the text, an icon and the box's buttons.
// A press answers the toolkit's box; the window closes when the box is answered.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <cstdint>

#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

class MessageBoxDialog final : public Fl_Double_Window {
 public:
  explicit MessageBoxDialog(const toolkit::MessageBoxInfo& box);
  std::uint64_t boxId() const { return id_; }

 private:
  static void pressed(Fl_Widget* button, void* result);
  static void closeRequested(Fl_Widget* window, void*);
  void answer(ui::MessageBoxResult result);

  std::uint64_t id_;
  ui::MessageBoxButtons buttons_;
};

}  // namespace trenmoor::interactive
