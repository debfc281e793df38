#include "standin/interactive/tray_icon.h"
#include "standin/interactive/person_input.h"
#include "standin/interactive/screen_pictures.h"

// The window system last: X11's macros (None) would break the headers above.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace trenmoor::interactive {
namespace {

constexpr int kTraySize = 24;
constexpr int kStandInWidth = 260, kStandInHeight = 40;
constexpr long kDockRequest = 0;  // SYSTEM_TRAY_REQUEST_DOCK of the system tray protocol

// The window owning the screen's system tray selection; 0 where the desktop has none.
Window trayManager() {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(fl_screen);
  Atom selection = XInternAtom(fl_display, name.c_str(), False);
  return XGetSelectionOwner(fl_display, selection);
}

void askToDock(Window manager, Window icon) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = manager;
  event.xclient.message_type = XInternAtom(fl_display, "_NET_SYSTEM_TRAY_OPCODE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = kDockRequest;
  event.xclient.data.l[2] = static_cast<long>(icon);
  XSendEvent(fl_display, manager, False, NoEventMask, &event);
  XSync(fl_display, False);
}

// The icon's window: a click on it is a mouse action on the tray icon.
class IconWindow final : public Fl_Window {
 public:
  IconWindow(int w, int h, Fl_RGB_Image* image, const std::string& text)
      : Fl_Window(w, h), image_(image), text_(text) {}
  void draw() override {
    fl_rectf(0, 0, w(), h(), FL_BACKGROUND_COLOR);
    if (image_) image_->draw((h() - image_->w()) / 2, (h() - image_->h()) / 2);
    if (!text_.empty()) {
      fl_color(FL_FOREGROUND_COLOR);
      fl_font(FL_HELVETICA, 12);
      fl_draw(text_.c_str(), h() + 4, 0, w() - h() - 8, h(), FL_ALIGN_LEFT | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    }
  }
  int handle(int event) override {
    if (event == FL_PUSH) return 1;
    if (event != FL_RELEASE) return Fl_Window::handle(event);
    ui::TrayAction action = Fl::event_button() == FL_RIGHT_MOUSE ? ui::TrayAction::RightButtonUp
                            : Fl::event_clicks()                 ? ui::TrayAction::LeftDoubleClick
                                                                 : ui::TrayAction::LeftButtonUp;
    queueInput([action](toolkit::Toolkit& toolkit) { toolkit.trayEvent(action); });
    return 1;
  }

 private:
  Fl_RGB_Image* image_;
  std::string text_;
};

}  // namespace

TrayIcon::TrayIcon(std::function<void(const std::string&)> screenNote) : screenNote_(std::move(screenNote)) {}

TrayIcon::~TrayIcon() { hide(); }

void TrayIcon::show(const ui::Picture& icon, const std::string& tip) {
  hide();
  tip_ = tip;
  fl_open_display();
  const Window manager = trayManager();
  image_ = screenImage(icon, manager ? kTraySize : kStandInHeight - 8);
  if (manager) {
    auto window = std::make_unique<IconWindow>(kTraySize, kTraySize, image_.get(), "");
    window->border(0);
    window->tooltip(tip_.c_str());
    window->show();
    askToDock(manager, fl_xid(window.get()));
    window->wait_for_expose();
    window_ = std::move(window);
    screenNote_("tray icon docked");
    return;
  }
  // No notification area: a small window in the screen's corner takes the icon's place.
  if (!absenceSaid_) {
    absenceSaid_ = true;
    std::fprintf(stderr, "trenmoor: this desktop has no notification area; the tray icon is shown as a small window\n");
  }
  auto window =
      std::make_unique<IconWindow>(kStandInWidth, kStandInHeight, image_.get(), tip_ + "\n(click to restore)");
  window->position(Fl::w() - kStandInWidth - 8, Fl::h() - kStandInHeight - 8);
  window->copy_label(tip_.c_str());
  window->show();
  window->wait_for_expose();
  window_ = std::move(window);
  screenNote_("tray stand-in shown");
}

void TrayIcon::hide() {
  if (!window_) return;
  window_->hide();
  window_.reset();
  image_.reset();
}

}  // namespace trenmoor::interactive
