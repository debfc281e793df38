#include "standin/interactive/message_box_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

namespace trenmoor::interactive {
namespace {

constexpr int kMargin = 16, kIconSize = 32, kButtonWidth = 80, kButtonHeight = 26, kTextSize = 14;

struct ButtonFace {
  ui::MessageBoxResult result;
  const char* label;
};

std::vector<ButtonFace> buttonsOf(ui::MessageBoxButtons buttons) {
  using B = ui::MessageBoxButtons;
  using R = ui::MessageBoxResult;
  switch (buttons) {
    case B::Ok: return {{R::Ok, "确定"}};
    case B::OkCancel: return {{R::Ok, "确定"}, {R::Cancel, "取消"}};
    case B::YesNo: return {{R::Yes, "是(&Y)"}, {R::No, "否(&N)"}};
    case B::YesNoCancel: return {{R::Yes, "是(&Y)"}, {R::No, "否(&N)"}, {R::Cancel, "取消"}};
  }
  return {};
}

// The icon's sign and colour, drawn as a round badge; none for a box without an icon. (X11's
// headers make "None" a macro, so that value is left to the default.)
struct IconBadgeLook {
  const char* sign;
  Fl_Color colour;
};
std::optional<IconBadgeLook> iconOf(ui::MessageBoxIcon icon) {
  switch (icon) {
    case ui::MessageBoxIcon::Information: return IconBadgeLook{"i", fl_rgb_color(30, 90, 200)};
    case ui::MessageBoxIcon::Question: return IconBadgeLook{"?", fl_rgb_color(30, 90, 200)};
    case ui::MessageBoxIcon::Warning: return IconBadgeLook{"!", fl_rgb_color(230, 160, 20)};
    case ui::MessageBoxIcon::Error: return IconBadgeLook{"X", fl_rgb_color(200, 30, 30)};
    default: return std::nullopt;
  }
}

class IconBadge final : public Fl_Box {
 public:
  IconBadge(int x, int y, IconBadgeLook look) : Fl_Box(x, y, kIconSize, kIconSize), look_(look) {}
  void draw() override {
    fl_color(look_.colour);
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 20);
    fl_draw(look_.sign, x(), y(), w(), h(), FL_ALIGN_CENTER);
  }

 private:
  IconBadgeLook look_;
};

// The text as lines for the screen: "\r\n" and "\r" break lines as "\n" does.
std::string screenText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(const toolkit::MessageBoxInfo& box)
    : Fl_Double_Window(100, 100), id_(box.id), buttons_(box.buttons) {
  const std::string text = screenText(box.text);
  const auto icon = iconOf(box.icon);
  const auto buttons = buttonsOf(box.buttons);
  // 1. Measure: the text beside the icon, the buttons in a row beneath.
  fl_font(FL_HELVETICA, kTextSize);
  int textWidth = 480, textHeight = 0;
  fl_measure(text.c_str(), textWidth, textHeight, 0);
  textWidth = std::max(textWidth, 120);
  const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  const int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 8) - 8;
  const int width = std::max(textLeft + textWidth + kMargin, rowWidth + 2 * kMargin);
  const int bodyHeight = std::max(textHeight, icon ? kIconSize : 0);
  const int height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
  size(width, height);
  position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
  copy_label(box.title.c_str());
  // 2. The parts.
  begin();
  if (icon) new IconBadge(kMargin, kMargin, *icon);
  auto* message = new Fl_Box(textLeft, kMargin, textWidth, bodyHeight);
  message->copy_label(text.c_str());
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP);
  int left = width - kMargin - rowWidth;
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    const int top = height - kMargin - kButtonHeight;
    Fl_Button* button = n == 0 ? new Fl_Return_Button(left, top, kButtonWidth, kButtonHeight)
                               : new Fl_Button(left, top, kButtonWidth, kButtonHeight);
    button->copy_label(buttons[n].label);
    button->labelsize(kTextSize);
    button->callback(&MessageBoxDialog::pressed,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(buttons[n].result)));
    left += kButtonWidth + 8;
  }
  end();
  callback(&MessageBoxDialog::closeRequested);
  set_modal();  // task-modal: the program's other windows take no input meanwhile
}

void MessageBoxDialog::answer(ui::MessageBoxResult result) {
  if (toolkit::Toolkit::current().answerMessageBox(result, id_)) hide();
}

void MessageBoxDialog::pressed(Fl_Widget* button, void* result) {
  auto* dialog = static_cast<MessageBoxDialog*>(button->window());
  dialog->answer(static_cast<ui::MessageBoxResult>(reinterpret_cast<std::intptr_t>(result)));
}

// Closing the box (its close box or Escape) cancels it where it can be cancelled; a box with only
// OK is answered OK; a yes/no box must be answered.
void MessageBoxDialog::closeRequested(Fl_Widget* window, void*) {
  auto* dialog = static_cast<MessageBoxDialog*>(window);
  switch (dialog->buttons_) {
    case ui::MessageBoxButtons::Ok: dialog->answer(ui::MessageBoxResult::Ok); break;
    case ui::MessageBoxButtons::OkCancel:
    case ui::MessageBoxButtons::YesNoCancel: dialog->answer(ui::MessageBoxResult::Cancel); break;
    case ui::MessageBoxButtons::YesNo: break;
  }
}

}  // namespace trenmoor::interactive
