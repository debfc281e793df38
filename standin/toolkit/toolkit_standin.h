// The toolkit stand-in's side that the platform does not show the program: the front-end that
// plays the user (answers message boxes and file dialogs, sees what the program shows), user
// actions, inspection for tests, and the browser engine behind a browser box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_object.h"
#include "platform/toolkit.h"

namespace trenmoor::toolkit {

struct MessageBoxInfo {
  std::uint64_t id = 0;
  std::string text;   // UTF-8
  std::string title;  // UTF-8
  ui::MessageBoxButtons buttons = ui::MessageBoxButtons::Ok;
  ui::MessageBoxIcon icon = ui::MessageBoxIcon::None;
};

struct OpenFileInfo {
  std::string title;   // UTF-8
  std::string filter;  // UTF-8, entries separated by '|'
  std::uint32_t filterIndex = 1;
  bool multiSelect = false;
  std::uint32_t bufferCharacters = 0;
};

// Who plays the user. Every call comes on the user-interface thread.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // A message box opened; answer it now or later with Toolkit::answerMessageBox.
  virtual void messageBoxOpened(const MessageBoxInfo& box) = 0;
  // The open-file dialog: the chosen paths (UTF-8), or nullopt when the user cancels.
  virtual std::optional<std::vector<std::string>> chooseFiles(const OpenFileInfo& dialog) = 0;
  // Something the program showed or did, for the transcript: a kind ("control", "browser",
  // "window", "tray", "process", "end") and a UTF-8 detail.
  virtual void note(const std::string& kind, const std::string& detail) = 0;
};

// A picture of a page: 3 bytes (red, green, blue) per pixel, rows from the top.
struct PagePicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;
};

// What drives a browser box: the browser stand-in registers a factory. Without one, a box
// keeps its address and stays at ready state 0.
class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  virtual void navigate(const Text& address) = 0;
  virtual Text address() const = 0;
  virtual std::int32_t readyState() const = 0;
  // The page shown, for a person acting on it (empty while none is shown).
  virtual ComObject document() const { return {}; }

  // --- what an interactive front-end shows and passes on (client coordinates of the box) ---
  // The page as painted at the box's client size and current scroll position (empty before a
  // page is shown or where painting is not available).
  virtual PagePicture paint() const { return {}; }
  // A mouse click at a point: the element there gets the click as a person's click does.
  // False when no element is there.
  virtual bool clickAt(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  // Scrolls the page by a number of pixels (the wheel); false when nothing moved.
  virtual bool scrollBy(std::int32_t /*dx*/, std::int32_t /*dy*/) { return false; }
  // The pointer's shape over a point (a hand over links).
  virtual ui::Cursor cursorAt(std::int32_t /*x*/, std::int32_t /*y*/) const { return ui::Cursor::Default; }
  // Text typed and keys pressed while the page has the keyboard: they go to the focused
  // element (a text input gets the characters; keys fire keydown/keypress/keyup). False when
  // no element has the focus.
  virtual bool typeText(const std::string& /*utf8*/) { return false; }
  virtual bool pressKey(std::int32_t /*keyCode*/) { return false; }
};
using BrowserEngineFactory = std::function<std::unique_ptr<BrowserEngine>(win::HWND boxWindow)>;

struct ControlState {
  std::string kind;  // "edit", "label", "picture", "button", "browser"
  bool enabled = true;
  bool visible = true;
  std::string text;  // UTF-8 (edit boxes and labels; address of a browser box)
  std::int32_t readyState = 0;  // a browser box's
  std::string picture;
  ui::Color background = ui::kDefaultBackground;
  ui::Cursor cursor = ui::Cursor::Default;
  ui::Place place;
};

// A UTF-8 text in double quotes for a transcript line, with \r, \n, \" and \\ escaped.
std::string quoteForTranscript(const std::string& utf8);
// Splits a line into words, as scenario and console lines are read: blanks separate words, double
// quotes group them and a backslash escapes inside quotes (\n, \r, or the character itself).
// nullopt for an unclosed quote.
std::optional<std::vector<std::string>> splitWords(std::string_view line);

// A person's typing into a page element: it takes the focus, gets `value` and hears
// onpropertychange, oninput and onchange. False when the element is empty or refuses the value.
bool enterValue(const ComObject& element, const Text& value);
// A key pressed in a page element: it takes the focus and hears keydown, keypress and keyup
// with the key's code. False for an empty element.
bool pressKeyIn(const ComObject& element, std::int32_t keyCode);

// Makes the common-dialog library show its open-file dialog through the toolkit.
void connectOpenFileDialog();

// "OK", "Cancel", "Yes" or "No".
const char* messageBoxResultName(ui::MessageBoxResult result);

// The toolkit stand-in's state for this process.
class Toolkit {
 public:
  static Toolkit& current();
  // Forgets the main window, boxes, tray, front-end and shut-down routines (between tests).
  void reset();

  void setFrontEnd(FrontEnd* frontEnd);
  FrontEnd* frontEnd() const { return frontEnd_; }
  void note(const std::string& kind, const std::string& detail) const;
  void setBrowserEngineFactory(BrowserEngineFactory factory) { browserFactory_ = std::move(factory); }
  const BrowserEngineFactory& browserEngineFactory() const { return browserFactory_; }

  // --- user actions (as a person does them: a disabled or hidden control ignores them) ----
  // False when there is no such control, it cannot take the action, or no window is open.
  bool click(const std::string& control);
  bool type(const std::string& control, const std::string& utf8Text);
  bool minimise();
  bool trayEvent(ui::TrayAction action);
  bool closeWindow();
  // A person's actions on the page shown in a browser box: typing into the element with this
  // id, or clicking it. False when there is no such box, page or element.
  bool typeIntoPage(const std::string& browserBox, const std::string& elementId, const std::string& utf8Text);
  bool clickInPage(const std::string& browserBox, const std::string& elementId);
  // A key pressed in that element: keydown, keypress and keyup with the key's code.
  bool pressKeyInPage(const std::string& browserBox, const std::string& elementId, std::int32_t keyCode);
  // Selects the characters from..to (0-based, end excluded) of the element's text, or all of
  // it when `from` is -1. The page may refuse: selecting starts with onselectstart, which a
  // handler cancels by returning false. False when refused or there is no such element.
  bool selectInPage(const std::string& browserBox, const std::string& elementId, std::int32_t from, std::int32_t to);
  bool pageHasElement(const std::string& browserBox, const std::string& elementId) const;
  // The value of the element with this id (UTF-8); nullopt when there is no such element.
  std::optional<std::string> pageValue(const std::string& browserBox, const std::string& elementId) const;
  // Saves the browser box's page as painted to a PNG file. False when there is no such box, it
  // shows nothing, or the file cannot be written.
  bool saveSnapshot(const std::string& browserBox, const std::string& path) const;
  // Answers the message box with this id (0: the newest open one). False when there is none
  // or the box has no such button.
  bool answerMessageBox(ui::MessageBoxResult result, std::uint64_t id = 0);

  // --- inspection ---------------------------------------------------------------------------
  std::vector<MessageBoxInfo> openMessageBoxes() const;
  std::optional<ControlState> control(const std::string& name) const;
  ui::ApplicationWindow* mainWindow() const { return mainWindow_; }
  bool trayIconShown() const { return trayIconShown_; }
  std::string trayTip() const { return trayTip_; }
  const ui::Picture& trayIcon() const { return trayIcon_; }

  // --- used by the toolkit's own parts ---------------------------------------------------
  struct OpenBox {
    MessageBoxInfo info;
    std::optional<ui::MessageBoxResult> answer;
  };
  void registerMainWindow(ui::ApplicationWindow* window) { mainWindow_ = window; }
  void forgetMainWindow(ui::ApplicationWindow* window) {
    if (mainWindow_ == window) mainWindow_ = nullptr;
  }
  OpenBox& openBox(MessageBoxInfo info);
  void closeBox(std::uint64_t id);
  const OpenBox* findBox(std::uint64_t id) const;
  void setTray(bool shown, std::string tip, ui::Picture icon = {}) {
    trayIconShown_ = shown;
    trayTip_ = std::move(tip);
    trayIcon_ = std::move(icon);
  }
  void addShutdownRoutine(std::function<void()> routine) { shutdownRoutines_.push_back(std::move(routine)); }
  // Runs the registered shut-down routines once (later calls find none left).
  void runShutdownRoutines();

  // While ui::runEventLoop runs, the end of the program unwinds to it (ui::endProgram throws
  // desktop::ProcessEnded, which the loop catches).
  bool insideEventLoop() const { return eventLoopDepth_ > 0; }
  class EventLoopScope {
   public:
    explicit EventLoopScope(Toolkit& toolkit) : toolkit_(toolkit) { ++toolkit_.eventLoopDepth_; }
    ~EventLoopScope() { --toolkit_.eventLoopDepth_; }
    EventLoopScope(const EventLoopScope&) = delete;
    EventLoopScope& operator=(const EventLoopScope&) = delete;

   private:
    Toolkit& toolkit_;
  };

 private:
  FrontEnd* frontEnd_ = nullptr;
  BrowserEngineFactory browserFactory_;
  ui::ApplicationWindow* mainWindow_ = nullptr;
  std::vector<std::unique_ptr<OpenBox>> boxes_;
  std::uint64_t nextBoxId_ = 1;
  bool trayIconShown_ = false;
  std::string trayTip_;
  ui::Picture trayIcon_;
  std::vector<std::function<void()>> shutdownRoutines_;
  int eventLoopDepth_ = 0;
};

// The main window's outer frame and caption around its client area, in pixels.
inline constexpr std::int32_t kFrameLeft = 3, kFrameTop = 26, kFrameRight = 3, kFrameBottom = 3;

// The main window's side that user actions and inspection reach.
class MainWindowControls {
 public:
  virtual ~MainWindowControls() = default;
  virtual bool clickControl(const std::string& name) = 0;
  virtual bool typeInto(const std::string& name, const Text& text) = 0;
  virtual std::optional<ControlState> controlState(const std::string& name) const = 0;
  virtual void raiseTrayEvent(ui::TrayAction action) = 0;
  // The page shown in the named browser box; empty when there is none.
  virtual ComObject browserDocument(const std::string& name) const = 0;
  // The named browser box's page as painted (empty when there is none or nothing is shown).
  virtual PagePicture browserPicture(const std::string& name) const = 0;
  virtual bool userClose() = 0;

  // What an interactive front-end draws: the title (UTF-8), the controls in the order they were
  // made (a later one lies above an earlier one), a control's picture (null for a control without
  // one) and a browser box's engine (null when it has none).
  virtual std::string title() const = 0;
  virtual std::vector<std::string> controlNames() const = 0;
  virtual const ui::Picture* pictureOf(const std::string& name) const = 0;
  virtual BrowserEngine* browserEngine(const std::string& name) const = 0;
};

}  // namespace trenmoor::toolkit
