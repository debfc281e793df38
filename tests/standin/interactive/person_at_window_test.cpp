// The program as a person uses it: started on a private X screen, clicked and typed into with
// xdotool from the welcome picture to the completion message and the restart. The program runs
// on the virtual clock (its waits take no time) and prints what it showed (--trace), which the
// test follows; screenshots are taken at two points.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "x_screen.h"

// Last: X11's macros (None) would break the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace trenmoor::interactive {
namespace {

namespace fs = std::filesystem;

struct Point {
  int x, y;
};
// Where the site's login page puts its account and password inputs and its button, in the
// browser box (as the page is laid out in the box's 620 x 358 pixels).
constexpr Point kAccountInput{120, 54}, kPasswordInput{120, 97}, kLoginButton{29, 140};

// The program with its trace read line by line.
class RunningProgram {
 public:
  RunningProgram(const XScreen& screen, const std::vector<std::string>& arguments, const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> argv{TRENMOOR_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // Under LeakSanitizer the window system's lasting allocations are not reported as leaks.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    std::vector<std::string> environment{
        "DISPLAY=" + screen.display(),
        std::string("LSAN_OPTIONS=suppressions=") + TRENMOOR_LEAK_SUPPRESSIONS + (leakOptions ? ":" : "") +
            (leakOptions ? leakOptions : "")};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0)
        environment.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = out[0];
  }
  ~RunningProgram() {
    for (pid_t pid : {pid_, restarted_})
      if (pid > 0 && kill(pid, SIGTERM) == 0 && pid == pid_) waitpid(pid, nullptr, 0);
    if (output_ >= 0) close(output_);
  }

  // Reads the trace until a line holds `text` (returned), or an empty string after `seconds`.
  std::string waitFor(const std::string& text, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        trace_ += line + "\n";
        if (line.find(text) != std::string::npos) return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd wait{output_, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return {};
      char buffer[4096];
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n <= 0) return {};
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  const std::string& trace() const { return trace_; }
  // The exit status of the first program; -1 when it did not end within `seconds`.
  int exitCode(int seconds = 30) {
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // readable once it ends
    if (ended < 0) return -1;
    pollfd wait{ended, POLLIN, 0};
    const bool gone = poll(&wait, 1, seconds * 1000) == 1;
    close(ended);
    int status = 0;
    if (!gone || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void restartedAs(pid_t pid) { restarted_ = pid; }

 private:
  pid_t pid_ = -1;
  pid_t restarted_ = -1;
  int output_ = -1;
  std::string pending_;
  std::string trace_;
};

std::string screenshotFolder(const std::string& fallback) {
  const char* folder = std::getenv("TRENMOOR_SCREENSHOTS");
  return folder && *folder ? folder : fallback;
}

class PersonAtWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("trenmoor-window-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::string why;
    screen_ = XScreen::start(folder_.string(), why);
    if (!screen_) GTEST_SKIP() << why;
  }
  void TearDown() override {
    screen_.reset();
    fs::remove_all(folder_);
  }

  // Clicks a point of the main window's client area (the window sits at 50, 50 on the screen).
  bool clickAt(int x, int y) {
    return screen_->xdotool({"mousemove", std::to_string(50 + x), std::to_string(50 + y), "click", "1"});
  }
  Rgb pixel(const std::vector<Rgb>& shot, int x, int y) {
    return shot.at(static_cast<std::size_t>((50 + y) * XScreen::kWidth + 50 + x));
  }
  std::size_t count(const std::vector<Rgb>& shot, Rgb colour) {
    return static_cast<std::size_t>(std::count(shot.begin(), shot.end(), colour));
  }
  // Dark (text) pixels in a rectangle of the client area.
  std::size_t darkPixels(const std::vector<Rgb>& shot, int left, int top, int right, int bottom) {
    std::size_t dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const Rgb p = pixel(shot, x, y);
        dark += p.r < 80 && p.g < 80 && p.b < 80;
      }
    return dark;
  }

  fs::path folder_;
  std::unique_ptr<XScreen> screen_;
};

TEST_F(PersonAtWindow, LogsInImportsAListAndRunsItToTheCompletionMessage) {
  std::ofstream(folder_ / "site.txt") << "latency 20\naccount demo demo123\nfolder _disk_id_14 我的资源\n"
                                         "share 1aBcD x7k2 files=电影.mkv\n";
  std::ofstream(folder_ / "links.txt") << "https://pan.baidu.com/s/1aBcD x7k2\r\n";
  const std::string shots = screenshotFolder(folder_.string());
  fs::create_directories(shots);
  RunningProgram program(*screen_, {"--virtual-clock", "--trace", "--site", (folder_ / "site.txt").string()},
                         folder_.string());

  // 1. The window as a new user first sees it: the header, the welcome picture, login enabled
  //    and the other buttons greyed.
  ASSERT_NE(program.waitFor("screen main window drawn"), "") << program.trace();
  auto first = screen_->capture();
  EXPECT_TRUE(screen_->saveCapture(shots + "/1-welcome.png"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(pixel(first, 3, 3), (Rgb{30, 90, 170}));             // header
  EXPECT_EQ(pixel(first, 10, 140), (Rgb{240, 244, 250}));        // welcome picture
  EXPECT_EQ(pixel(first, 6 + 3, 96 + 3), (Rgb{40, 120, 200}));   // login, enabled
  EXPECT_NE(pixel(first, 88 + 3, 96 + 3), (Rgb{40, 120, 200}));  // addfile, disabled

  // 2. Login: the site's login page in the browser box, filled in by clicking and typing.
  ASSERT_TRUE(clickAt(6 + 38, 96 + 12));
  ASSERT_NE(program.waitFor("screen page"), "") << program.trace();
  // (The page's inputs as the page lays them out inside the box at 6, 128.)
  ASSERT_TRUE(clickAt(6 + kAccountInput.x, 128 + kAccountInput.y));
  ASSERT_TRUE(screen_->xdotool({"type", "demo"}));
  ASSERT_TRUE(clickAt(6 + kPasswordInput.x, 128 + kPasswordInput.y));
  ASSERT_TRUE(screen_->xdotool({"type", "demo123"}));
  ASSERT_TRUE(clickAt(6 + kLoginButton.x, 128 + kLoginButton.y));
  ASSERT_NE(program.waitFor("site POST /login"), "") << program.trace();
  ASSERT_NE(program.waitFor("screen page"), "") << program.trace();  // the user's disk

  // 3. The delay typed into its box (select all, then the new text).
  ASSERT_TRUE(clickAt(308 + 18, 96 + 12));
  ASSERT_TRUE(screen_->xdotool({"key", "ctrl+a", "type", "1"}));
  ASSERT_NE(program.waitFor("control delay text \"1\""), "") << program.trace();

  // 4. The list imported through the open-file dialog (open on the program's working folder):
  //    its name typed, then Enter; the message box (centred on the screen) answered with Enter.
  ASSERT_TRUE(clickAt(88 + 38, 96 + 12));
  ASSERT_NE(program.waitFor("screen file dialog shown"), "") << program.trace();
  const std::string centre[] = {"mousemove", std::to_string(XScreen::kWidth / 2), std::to_string(XScreen::kHeight / 2)};
  ASSERT_TRUE(screen_->xdotool({centre[0], centre[1], centre[2], "type", "links.txt"}));
  ASSERT_TRUE(screen_->xdotool({"key", "Return"}));
  ASSERT_NE(program.waitFor("screen box \"导入成功\" shown"), "") << program.trace();
  ASSERT_TRUE(screen_->xdotool({centre[0], centre[1], centre[2], "key", "Return"}));
  ASSERT_NE(program.waitFor("answered OK title=\"导入成功\""), "") << program.trace();

  // 5. Start: the run goes through the link to the completion message.
  ASSERT_TRUE(clickAt(468 + 38, 96 + 12));
  EXPECT_NE(program.waitFor("site record"), "") << program.trace();
  EXPECT_NE(program.trace().find("saved 1aBcD to 我的资源 (_disk_id_14) by demo: 电影.mkv"), std::string::npos);
  ASSERT_NE(program.waitFor("screen box \"提示信息\" shown"), "") << program.trace();
  EXPECT_NE(program.trace().find("text=\"转存完成！\""), std::string::npos);
  auto second = screen_->capture();
  EXPECT_TRUE(screen_->saveCapture(shots + "/2-completed.png"));
  EXPECT_GT(count(second, Rgb{30, 90, 200}), 200u);               // the message box's information badge
  EXPECT_GT(darkPixels(second, 6, 128, 306, 248), 100u);          // the page's text in the browser box
  EXPECT_NE(pixel(second, 468 + 3, 96 + 3), (Rgb{40, 150, 80}));  // start greyed while running

  // 6. OK: the program starts itself again for real and ends.
  ASSERT_TRUE(screen_->xdotool({centre[0], centre[1], centre[2], "key", "Return"}));
  ASSERT_NE(program.waitFor("process start"), "") << program.trace();
  const std::string restarted = program.waitFor("screen started pid");
  ASSERT_NE(restarted, "") << program.trace();
  program.restartedAs(static_cast<pid_t>(std::stol(restarted.substr(restarted.rfind(' ') + 1))));
  EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(PersonAtWindow, AMinimisedWindowGoesToTheTrayAndAClickThereBringsItBackCentred) {
  RunningProgram program(*screen_, {"--virtual-clock", "--trace"}, folder_.string());
  ASSERT_NE(program.waitFor("screen main window drawn"), "") << program.trace();
  // The window taken off the screen from outside, as a window manager minimises it. This screen
  // has no notification area, so a small window in its corner stands in for the icon.
  ASSERT_TRUE(screen_->xdotool({"search", "--name", "^Trenmoor$", "windowunmap", "--sync"}));
  ASSERT_NE(program.waitFor("tray icon added"), "") << program.trace();
  ASSERT_NE(program.waitFor("screen tray stand-in shown"), "") << program.trace();
  EXPECT_GT(count(screen_->capture(), Rgb{255, 200, 60}), 20u);  // the icon's gold, the window being hidden
  ASSERT_TRUE(screen_->xdotool(
      {"mousemove", std::to_string(XScreen::kWidth - 40), std::to_string(XScreen::kHeight - 28), "click", "1"}));
  ASSERT_NE(program.waitFor("window restored at 192,124"), "") << program.trace();  // centred on 1024 x 768
  ASSERT_NE(program.waitFor("tray icon removed"), "") << program.trace();
}

// A notification area of the test's own: it owns the screen's system tray selection and
// reports the window the program asks it to dock.
class FakeTray {
 public:
  explicit FakeTray(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False), window_, CurrentTime);
    XSync(display_, False);
  }
  ~FakeTray() {
    if (display_) XCloseDisplay(display_);
  }
  // The window of the first dock request within `seconds`; 0 when none came.
  unsigned long dockRequest(int seconds) {
    const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd wait{ConnectionNumber(display_), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcode && event.xclient.data.l[1] == 0)
          return static_cast<unsigned long>(event.xclient.data.l[2]);
      }
      poll(&wait, 1, 100);
    }
    return 0;
  }

 private:
  Display* display_;
  Window window_ = 0;
};

TEST_F(PersonAtWindow, WhereTheDesktopHasANotificationAreaTheIconAsksToDockThere) {
  FakeTray tray(screen_->display());
  RunningProgram program(*screen_, {"--virtual-clock", "--trace"}, folder_.string());
  ASSERT_NE(program.waitFor("screen main window drawn"), "") << program.trace();
  ASSERT_TRUE(screen_->xdotool({"search", "--name", "^Trenmoor$", "windowunmap", "--sync"}));
  ASSERT_NE(program.waitFor("screen tray icon docked"), "") << program.trace();
  EXPECT_NE(tray.dockRequest(5), 0u);
}

}  // namespace
}  // namespace trenmoor::interactive
