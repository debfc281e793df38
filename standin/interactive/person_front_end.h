// The front-end a person uses: the program's window, message boxes, open-file dialog and tray
// icon on an X11 screen through FLTK. FLTK's event loop runs inside the desktop's waits, so a
// person's input is handled whenever the program waits, and the screen follows the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/desktop/desktop.h"
#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

class MainWindowView;
class MessageBoxDialog;
class TrayIcon;

enum class Trace { Off, On };

// Whether the X display named by DISPLAY can be opened.
bool screenAvailable();

class PersonFrontEnd final : public toolkit::FrontEnd, public desktop::ExternalEventLoop {
 public:
  // With Trace::On every note of the toolkit and what reached the screen are printed on
  // standard output, one line each, as "<ms> <kind> <detail>" (a test follows the run by them).
  explicit PersonFrontEnd(Trace trace);
  ~PersonFrontEnd() override;
  PersonFrontEnd(const PersonFrontEnd&) = delete;
  PersonFrontEnd& operator=(const PersonFrontEnd&) = delete;

  // Becomes the toolkit's front-end and the desktop's external event loop.
  void start();

  void messageBoxOpened(const toolkit::MessageBoxInfo& box) override;
  std::optional<std::vector<std::string>> chooseFiles(const toolkit::OpenFileInfo& dialog) override;
  void note(const std::string& kind, const std::string& detail) override;

  void wait(std::int64_t timeoutMs) override;
  void wake() override;

 private:
  // Brings the screen up to date with the program; the milliseconds until a repaint is due
  // (-1: none).
  std::int64_t sync();
  // Notes what was drawn once it has reached the screen (at the next wait).
  void screenNote(const std::string& detail);

  Trace trace_;
  std::unique_ptr<MainWindowView> mainView_;
  std::vector<std::unique_ptr<MessageBoxDialog>> boxes_;
  std::unique_ptr<TrayIcon> tray_;
  std::vector<std::string> seen_;  // drawn, to be noted once it is on the screen
  int wakePipe_[2] = {-1, -1};
};

}  // namespace trenmoor::interactive
