#include "standin/interactive/person_front_end.h"
#include "standin/interactive/file_chooser.h"
#include "standin/interactive/main_window_view.h"
#include "standin/interactive/message_box_dialog.h"
#include "standin/interactive/person_input.h"
#include "standin/interactive/tray_icon.h"

// The window system last: X11's macros (None) would break the headers above.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace trenmoor::interactive {
namespace {

void drainWakePipe(int fd, void*) {
  char buffer[64];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

bool screenAvailable() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

PersonFrontEnd::PersonFrontEnd(Trace trace)
    : trace_(trace), tray_(std::make_unique<TrayIcon>([this](const std::string& d) { screenNote(d); })) {
  if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
}

PersonFrontEnd::~PersonFrontEnd() {
  auto& desktop = desktop::Desktop::current();
  desktop.setExternalEventLoop(nullptr);
  if (toolkit::Toolkit::current().frontEnd() == this) toolkit::Toolkit::current().setFrontEnd(nullptr);
  if (wakePipe_[0] >= 0) {
    Fl::remove_fd(wakePipe_[0]);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
  }
  boxes_.clear();
  mainView_.reset();
  tray_.reset();
  Fl::flush();
}

void PersonFrontEnd::start() {
  toolkit::Toolkit::current().setFrontEnd(this);
  if (wakePipe_[0] >= 0) Fl::add_fd(wakePipe_[0], FL_READ, drainWakePipe);
  // The program's texts are Chinese: a font that has them.
  Fl::set_font(FL_HELVETICA, " WenQuanYi Micro Hei");
  Fl::set_font(FL_HELVETICA_BOLD, "BWenQuanYi Micro Hei");
  auto& desktop = desktop::Desktop::current();
  desktop.setScreenSize(Fl::w(), Fl::h());
  desktop.setExternalEventLoop(this);
  note("screen", "started pid " + std::to_string(::getpid()));
}

void PersonFrontEnd::wake() {
  if (wakePipe_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(wakePipe_[1], &byte, 1);  // a full pipe is awake already
  }
}

void PersonFrontEnd::wait(std::int64_t timeoutMs) {
  const std::int64_t repaintDue = sync();
  // What is drawn reaches the screen before it is said to be there.
  Fl::flush();
  if (!seen_.empty()) {
    XSync(fl_display, False);
    for (const auto& detail : std::exchange(seen_, {})) note("screen", detail);
  }
  double seconds = timeoutMs < 0 ? 1e20 : static_cast<double>(timeoutMs) / 1000.0;
  if (repaintDue >= 0) seconds = std::min(seconds, static_cast<double>(repaintDue) / 1000.0);
  Fl::wait(seconds);
}

std::int64_t PersonFrontEnd::sync() {
  auto& desktop = desktop::Desktop::current();
  auto& toolkit = toolkit::Toolkit::current();
  // 1. The main window: one view for the window the program shows, none once it is gone.
  ui::ApplicationWindow* window = toolkit.mainWindow();
  toolkit::MainWindowControls* controls = liveMainWindow();
  if (mainView_ && (!controls || mainView_->shows() != window)) {
    mainView_->hide();
    mainView_.reset();
  }
  if (!mainView_ && controls && desktop.isVisible(window->windowHandle()))
    mainView_ = std::make_unique<MainWindowView>(*window, *controls, [this](const std::string& d) { screenNote(d); });
  // Pages are repainted by the real clock, whatever clock the program runs on.
  const auto realMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  std::int64_t repaintDue = mainView_ ? mainView_->sync(desktop.eventsRun(), realMs) : -1;
  // 2. Message boxes that were answered close.
  std::erase_if(boxes_, [&toolkit](const auto& dialog) {
    const auto* box = toolkit.findBox(dialog->boxId());
    return !box || box->answer.has_value();
  });
  // 3. The tray icon.
  if (toolkit.trayIconShown() && !tray_->shown()) tray_->show(toolkit.trayIcon(), toolkit.trayTip());
  else if (!toolkit.trayIconShown() && tray_->shown()) tray_->hide();
  return repaintDue;
}

void PersonFrontEnd::messageBoxOpened(const toolkit::MessageBoxInfo& box) {
  boxes_.push_back(std::make_unique<MessageBoxDialog>(box));
  boxes_.back()->show();
  boxes_.back()->wait_for_expose();
  screenNote("box " + toolkit::quoteForTranscript(box.title) + " shown");
}

std::optional<std::vector<std::string>> PersonFrontEnd::chooseFiles(const toolkit::OpenFileInfo& dialog) {
  sync();
  return chooseFilesOnScreen(dialog, [this] { screenNote("file dialog shown"); });
}

void PersonFrontEnd::note(const std::string& kind, const std::string& detail) {
  if (trace_ == Trace::Off) return;
  std::printf("%8lld %s %s\n", static_cast<long long>(desktop::Desktop::current().tickCount()), kind.c_str(),
              detail.c_str());
  std::fflush(stdout);
}

void PersonFrontEnd::screenNote(const std::string& detail) {
  if (trace_ == Trace::On) seen_.push_back(detail);
}

}  // namespace trenmoor::interactive
