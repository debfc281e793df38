// A private X screen for tests: an Xvfb server started on a free display, its framebuffer read
// straight from the file Xvfb keeps it in, and xdotool acting on it as a person would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace trenmoor::interactive {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class XScreen {
 public:
  static constexpr int kWidth = 1024, kHeight = 768;
  // Starts Xvfb; null with `why` set when it is not installed or does not start.
  static std::unique_ptr<XScreen> start(const std::string& folder, std::string& why);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  const std::string& display() const { return display_; }
  // The screen as it is now: kWidth x kHeight pixels, rows from the top.
  std::vector<Rgb> capture() const;
  // Writes the screen as a PNG file.
  bool saveCapture(const std::string& path) const;
  // Runs xdotool with these arguments on this screen; true when it succeeded.
  bool xdotool(const std::vector<std::string>& arguments) const;

 private:
  XScreen() = default;
  pid_t server_ = -1;
  std::string display_;
  std::string framebuffer_;
};

// Whether a program is on the PATH.
bool onPath(const std::string& program);

}  // namespace trenmoor::interactive
