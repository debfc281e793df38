#include "standin/interactive/main_window_view.h"
#include "standin/interactive/browser_view.h"
#include "standin/interactive/person_input.h"
#include "standin/interactive/screen_pictures.h"

// The window system last: X11's macros (None) would break the headers above.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

namespace trenmoor::interactive {
namespace {

constexpr std::int64_t kRepaintIntervalMs = 40;  // pages are painted at most 25 times a second
constexpr int kTextSize = 12;                    // the window's labels fit one character in 12 pixels

// A picture box lies over what is beneath it: it takes the clicks that reach it.
class PictureView final : public Fl_Box {
 public:
  PictureView(int x, int y, int w, int h) : Fl_Box(FL_NO_BOX, x, y, w, h, nullptr) {
    align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_CLIP);
  }
  int handle(int event) override { return event == FL_PUSH || event == FL_RELEASE ? 1 : Fl_Box::handle(event); }
};

// A label: its text from the left edge, as narrow as the text (FLTK's own labels keep a margin
// that one character in 12 pixels does not fit).
class LabelView final : public Fl_Box {
 public:
  LabelView(int x, int y, int w, int h) : Fl_Box(FL_NO_BOX, x, y, w, h, nullptr) {}
  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  }
};

// An edit box: every change a person makes is the toolkit's typing of the whole new text.
class EditView final : public Fl_Input {
 public:
  EditView(int x, int y, int w, int h, std::string name) : Fl_Input(x, y, w, h), name_(std::move(name)) {
    textsize(kTextSize);
    when(FL_WHEN_CHANGED);
    callback([](Fl_Widget* widget, void*) {
      auto* edit = static_cast<EditView*>(widget);
      std::string text = edit->value();
      queueInput([name = edit->name_, text](toolkit::Toolkit& toolkit) { toolkit.type(name, text); });
    });
  }

 private:
  std::string name_;
};

// A picture button: a person's press is the toolkit's click.
class PictureButtonView final : public Fl_Button {
 public:
  PictureButtonView(int x, int y, int w, int h, std::string name) : Fl_Button(x, y, w, h), name_(std::move(name)) {
    box(FL_NO_BOX);
    down_box(FL_NO_BOX);
    align(FL_ALIGN_INSIDE | FL_ALIGN_CENTER | FL_ALIGN_CLIP);
    clear_visible_focus();
    callback([](Fl_Widget* widget, void*) {
      queueInput(
          [name = static_cast<PictureButtonView*>(widget)->name_](toolkit::Toolkit& toolkit) { toolkit.click(name); });
    });
  }

 private:
  std::string name_;
};

Fl_Color screenColor(ui::Color color) {
  return fl_rgb_color(static_cast<uchar>(color & 0xFF), static_cast<uchar>((color >> 8) & 0xFF),
                      static_cast<uchar>((color >> 16) & 0xFF));
}

// A red ring with a bar: the pointer over a control that takes no entry.
std::unique_ptr<Fl_RGB_Image> drawNoEntryCursor() {
  constexpr int kSize = 16;
  auto* bits = new uchar[kSize * kSize * 4]();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - 7.5, dy = y - 7.5, r2 = dx * dx + dy * dy;
      const bool ring = r2 <= 7.5 * 7.5 && r2 >= 5.0 * 5.0;
      const bool bar = std::abs(dx + dy) <= 1.5 && r2 <= 6.0 * 6.0;
      if (!ring && !bar) continue;
      uchar* p = bits + (y * kSize + x) * 4;
      p[0] = 210, p[1] = 20, p[2] = 20, p[3] = 255;
    }
  }
  auto image = std::make_unique<Fl_RGB_Image>(bits, kSize, kSize, 4);
  image->alloc_array = 1;
  return image;
}

bool sameState(const toolkit::ControlState& a, const toolkit::ControlState& b) {
  return a.enabled == b.enabled && a.visible == b.visible && a.text == b.text && a.picture == b.picture &&
         a.background == b.background && a.cursor == b.cursor;
}

}  // namespace

MainWindowView::MainWindowView(ui::ApplicationWindow& window, toolkit::MainWindowControls& controls,
                               std::function<void(const std::string&)> screenNote)
    : MainWindowView(window, controls, std::move(screenNote),
                     desktop::Desktop::current().rect(window.windowHandle()).value_or(desktop::Rect{0, 0, 640, 520})) {}

// The window where the desktop puts it, its client area the outer size less the frame.
MainWindowView::MainWindowView(ui::ApplicationWindow& window, toolkit::MainWindowControls& controls,
                               std::function<void(const std::string&)> screenNote, desktop::Rect outer)
    : Fl_Double_Window(outer.left, outer.top, outer.width() - toolkit::kFrameLeft - toolkit::kFrameRight,
                       outer.height() - toolkit::kFrameTop - toolkit::kFrameBottom),
      window_(window),
      controls_(controls),
      screenNote_(std::move(screenNote)),
      placed_(outer) {
  copy_label(controls.title().c_str());
  color(FL_BACKGROUND_COLOR);
  begin();
  for (const auto& name : controls.controlNames())
    if (auto state = controls.controlState(name)) addControl(name, *state);
  end();
  callback(&MainWindowView::closeRequested, this);
  noEntryCursor_ = drawNoEntryCursor();
}

MainWindowView::~MainWindowView() = default;

void MainWindowView::addControl(const std::string& name, const toolkit::ControlState& state) {
  const ui::Place& p = state.place;
  ControlView view;
  view.name = name;
  if (state.kind == "edit") {
    view.widget = new EditView(p.left, p.top, p.width, p.height, name);
  } else if (state.kind == "label") {
    auto* label = new LabelView(p.left, p.top, p.width, p.height);
    label->labelsize(kTextSize);
    view.widget = label;
  } else if (state.kind == "button") {
    view.widget = new PictureButtonView(p.left, p.top, p.width, p.height, name);
  } else if (state.kind == "browser") {
    view.browser = new BrowserView(p.left, p.top, p.width, p.height, name);
    view.widget = view.browser;
  } else {
    view.widget = new PictureView(p.left, p.top, p.width, p.height);
  }
  views_.push_back(std::move(view));
}

void MainWindowView::apply(ControlView& view, const toolkit::ControlState& state) {
  Fl_Widget& widget = *view.widget;
  if (state.visible) widget.show();
  else widget.hide();
  if (state.enabled) widget.activate();
  else widget.deactivate();
  if (!view.shown || view.shown->picture != state.picture) {
    const ui::Picture* picture = controls_.pictureOf(view.name);
    view.image = picture ? screenImage(*picture) : nullptr;
    view.inactiveImage.reset(view.image ? static_cast<Fl_RGB_Image*>(view.image->copy()) : nullptr);
    if (view.inactiveImage) view.inactiveImage->inactive();
    widget.image(view.image.get());
    widget.deimage(view.inactiveImage.get());
  }
  if (state.kind == "edit") {
    auto& edit = static_cast<Fl_Input&>(widget);
    if (state.text != edit.value()) edit.value(state.text.c_str());
    edit.color(state.background == ui::kDefaultBackground ? FL_BACKGROUND2_COLOR : screenColor(state.background));
  } else if (state.kind == "label") {
    widget.copy_label(state.text.c_str());
  }
  view.shown = state;
  widget.redraw();
}

std::int64_t MainWindowView::sync(std::uint64_t eventsRun, std::int64_t nowMs) {
  // 1. The window: shown or hidden, and where.
  auto& desktop = desktop::Desktop::current();
  const bool visible = !window_.destroyed() && desktop.isVisible(window_.windowHandle());
  if (auto outer = desktop.rect(window_.windowHandle()); outer && outer != placed_) {
    placed_ = outer;
    position(outer->left, outer->top);
  }
  if (visible && !shown()) {
    show();
  } else if (!visible && shown()) {
    hidingForProgram_ = true;
    hide();
    hidingForProgram_ = false;
  }
  // 2. Each control as the program left it.
  for (auto& view : views_) {
    auto state = controls_.controlState(view.name);
    if (state && (!view.shown || !sameState(*view.shown, *state))) apply(view, *state);
  }
  // 3. The pages, when something may have changed them.
  return visible ? repaintPages(eventsRun, nowMs) : -1;
}

std::int64_t MainWindowView::repaintPages(std::uint64_t eventsRun, std::int64_t nowMs) {
  if (eventsRun == paintedAfter_) return -1;
  if (nowMs - paintedAtMs_ < kRepaintIntervalMs) return kRepaintIntervalMs - (nowMs - paintedAtMs_);
  paintedAfter_ = eventsRun;
  paintedAtMs_ = nowMs;
  for (auto& view : views_) {
    if (!view.browser) continue;
    const toolkit::BrowserEngine* engine = controls_.browserEngine(view.name);
    view.browser->repaint(engine);
    if (!engine || engine->readyState() != ui::kReadyStateComplete) continue;
    // Each page once, when it is first painted complete (the noted one is held, so a later
    // page cannot be taken for it).
    ComObject page = engine->document();
    if (page.empty() || page.ref() == pageNoted_.ref()) continue;
    pageNoted_ = page;
    screenNote_("page " + toolkit::quoteForTranscript(ansiToUtf8(page.getText("title"))) + " at " +
                ansiToUtf8(engine->address()));
  }
  return -1;
}

void MainWindowView::draw() {
  Fl_Double_Window::draw();
  if (!drawnOnce_) {
    drawnOnce_ = true;
    screenNote_("main window drawn");
  }
}

void MainWindowView::showCursorAt(int x, int y) {
  for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
    const Fl_Widget& w = *view->widget;
    if (!w.visible() || !view->shown || x < w.x() || y < w.y() || x >= w.x() + w.w() || y >= w.y() + w.h()) continue;
    ui::Cursor shape =
        view->browser ? view->browser->cursorAt(controls_.browserEngine(view->name), x, y) : view->shown->cursor;
    if (shape == ui::Cursor::NoEntry && noEntryCursor_) cursor(noEntryCursor_.get(), 7, 7);
    else cursor(shape == ui::Cursor::Hand ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
    return;
  }
  cursor(FL_CURSOR_DEFAULT);
}

int MainWindowView::handle(int event) {
  if (event == FL_MOVE || event == FL_ENTER || event == FL_DRAG) showCursorAt(Fl::event_x(), Fl::event_y());
  // Hidden by the window manager while the program did not hide it: the person minimised it.
  if (event == FL_HIDE && !hidingForProgram_ && shown())
    queueInput([](toolkit::Toolkit& toolkit) { toolkit.minimise(); });
  const int handled = Fl_Double_Window::handle(event);
  return event == FL_ENTER || event == FL_MOVE ? 1 : handled;
}

// The window's close box asks the program; Escape does not close it.
void MainWindowView::closeRequested(Fl_Widget*, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  queueInput([](toolkit::Toolkit& toolkit) { toolkit.closeWindow(); });
}

}  // namespace trenmoor::interactive
