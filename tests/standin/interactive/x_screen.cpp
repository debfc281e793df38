#include "x_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "standin/imaging/picture_codec.h"

extern char** environ;

namespace trenmoor::interactive {
namespace {

std::uint32_t bigEndian(const std::vector<char>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

pid_t spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions,
            const std::vector<std::string>& extraEnvironment) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> env;
  for (auto& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0].c_str(), actions, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

}  // namespace

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::unique_ptr<XScreen> XScreen::start(const std::string& folder, std::string& why) {
  if (!onPath("Xvfb")) return why = "Xvfb is not installed (Debian package xvfb)", nullptr;
  int ready[2];
  if (pipe(ready) != 0) return why = "no pipe", nullptr;
  // Xvfb picks a free display and writes its number to the pipe once it accepts clients.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  std::unique_ptr<XScreen> screen(new XScreen);
  screen->server_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", size, "-fbdir", folder,
                           "-nolisten", "tcp", "-noreset"},
                          &actions, {});
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  while (poll(&wait, 1, 10000) > 0) {
    char c;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (screen->server_ < 0 || number.empty()) return why = "Xvfb did not start", nullptr;
  screen->display_ = ":" + number;
  screen->framebuffer_ = folder + "/Xvfb_screen0";
  return screen;
}

XScreen::~XScreen() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

// The framebuffer file is an XWD image: a header (its size first), the colour map, then the
// pixels, 32 bits each in the server's byte order (little-endian here: blue, green, red, unused).
std::vector<Rgb> XScreen::capture() const {
  std::ifstream file(framebuffer_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<Rgb> pixels;
  if (bytes.size() < 100) return pixels;
  const std::uint32_t headerSize = bigEndian(bytes, 0);
  const std::uint32_t bytesPerLine = bigEndian(bytes, 48);
  const std::uint32_t colourEntries = bigEndian(bytes, 76);
  const std::size_t start = headerSize + static_cast<std::size_t>(colourEntries) * 12;
  if (start + static_cast<std::size_t>(bytesPerLine) * kHeight > bytes.size()) return pixels;
  pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const char* p =
          bytes.data() + start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * 4;
      pixels.push_back(
          {static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[1]), static_cast<std::uint8_t>(p[0])});
    }
  }
  return pixels;
}

bool XScreen::saveCapture(const std::string& path) const {
  const auto pixels = capture();
  if (pixels.empty()) return false;
  desktop::Pixels picture{kWidth, kHeight, {}};
  for (const Rgb& p : pixels) picture.rgb.insert(picture.rgb.end(), {p.r, p.g, p.b});
  const auto png = imaging::encodePicture(picture, imaging::Encoding::Png);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty() && out.good();
}

bool XScreen::xdotool(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(argv, nullptr, {"DISPLAY=" + display_});
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace trenmoor::interactive
