// The notification-area icon on the screen: docked in the desktop's system tray where there is
// one; otherwise a small window stands in for it and says once why. A left click raises the
// toolkit's tray event, as does a right click.
#pragma once

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit.h"

namespace trenmoor::interactive {

class TrayIcon {
 public:
  // `screenNote` hears where the icon went.
  explicit TrayIcon(std::function<void(const std::string&)> screenNote);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void show(const ui::Picture& icon, const std::string& tip);
  void hide();
  bool shown() const { return window_ != nullptr; }

 private:
  std::function<void(const std::string&)> screenNote_;
  std::unique_ptr<Fl_Window> window_;
  std::unique_ptr<Fl_RGB_Image> image_;
  std::string tip_;
  bool absenceSaid_ = false;
};

}  // namespace trenmoor::interactive
