#include "standin/interactive/browser_view.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "standin/interactive/person_input.h"

namespace trenmoor::interactive {
namespace {

constexpr int kWheelStepPixels = 40;

// The page's code of a key that is not text (the codes pages see in key events); 0 for others.
std::int32_t pageKeyCode(int flKey) {
  struct Key {
    int fl;
    std::int32_t page;
  };
  static constexpr Key kKeys[] = {{FL_Enter, 13},    {FL_KP_Enter, 13}, {FL_Tab, 9},   {FL_Escape, 27},
                                  {FL_BackSpace, 8}, {FL_Delete, 46},   {FL_Left, 37}, {FL_Up, 38},
                                  {FL_Right, 39},    {FL_Down, 40},     {FL_Home, 36}, {FL_End, 35},
                                  {FL_Page_Up, 33},  {FL_Page_Down, 34}};
  for (const auto& key : kKeys)
    if (key.fl == flKey) return key.page;
  return 0;
}

// Printable text typed without Ctrl or Alt.
bool isTypedText() {
  if (Fl::event_length() <= 0 || (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) return false;
  return static_cast<unsigned char>(Fl::event_text()[0]) >= 0x20 && Fl::event_text()[0] != 0x7F;
}

}  // namespace

BrowserView::BrowserView(int x, int y, int width, int height, std::string box)
    : Fl_Widget(x, y, width, height), box_(std::move(box)) {}

void BrowserView::repaint(const toolkit::BrowserEngine* engine) {
  picture_ = engine ? engine->paint() : toolkit::PagePicture{};
  redraw();
}

ui::Cursor BrowserView::cursorAt(const toolkit::BrowserEngine* engine, int windowX, int windowY) const {
  return engine ? engine->cursorAt(windowX - x(), windowY - y()) : ui::Cursor::Default;
}

void BrowserView::draw() {
  fl_push_clip(x(), y(), w(), h());
  fl_rectf(x(), y(), w(), h(), FL_WHITE);
  const auto size = static_cast<std::size_t>(std::max(picture_.width, 0)) *
                    static_cast<std::size_t>(std::max(picture_.height, 0)) * 3;
  if (size > 0 && picture_.rgb.size() == size)
    fl_draw_image(picture_.rgb.data(), x(), y(), picture_.width, picture_.height, 3);
  fl_pop_clip();
}

int BrowserView::handle(int event) {
  switch (event) {
    case FL_PUSH:
      if (Fl::focus() != this) Fl::focus(this);
      return 1;
    case FL_RELEASE:
      if (Fl::event_button() == FL_LEFT_MOUSE) {
        const int px = Fl::event_x() - x(), py = Fl::event_y() - y();
        queueBrowserInput(box_, [px, py](toolkit::BrowserEngine& engine) { engine.clickAt(px, py); });
      }
      return 1;
    case FL_MOUSEWHEEL: {
      const int dx = Fl::event_dx() * kWheelStepPixels, dy = Fl::event_dy() * kWheelStepPixels;
      queueBrowserInput(box_, [dx, dy](toolkit::BrowserEngine& engine) { engine.scrollBy(dx, dy); });
      return 1;
    }
    case FL_FOCUS:
    case FL_UNFOCUS: return 1;
    case FL_KEYBOARD: {
      if (isTypedText()) {
        std::string text(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
        queueBrowserInput(box_, [text](toolkit::BrowserEngine& engine) { engine.typeText(text); });
        return 1;
      }
      const std::int32_t code = pageKeyCode(Fl::event_key());
      if (code == 0) return 0;
      queueBrowserInput(box_, [code](toolkit::BrowserEngine& engine) { engine.pressKey(code); });
      return 1;
    }
    default: return Fl_Widget::handle(event);
  }
}

}  // namespace trenmoor::interactive
