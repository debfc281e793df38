// The main window on the screen: one FLTK window holding a widget for each of the toolkit's
// controls, kept up to date with them and passing a person's clicks and typing back.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/desktop/desktop.h"
#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::interactive {

class BrowserView;

class MainWindowView final : public Fl_Double_Window {
 public:
  // `screenNote` hears what a person can now see ("main window drawn", "page ...").
  MainWindowView(ui::ApplicationWindow& window, toolkit::MainWindowControls& controls,
                 std::function<void(const std::string&)> screenNote);
  ~MainWindowView() override;

  const ui::ApplicationWindow* shows() const { return &window_; }
  // Brings the screen up to date with the toolkit. Returns the milliseconds until a page
  // repaint that is due later (-1: none).
  std::int64_t sync(std::uint64_t eventsRun, std::int64_t nowMs);

  void draw() override;
  int handle(int event) override;

 private:
  MainWindowView(ui::ApplicationWindow& window, toolkit::MainWindowControls& controls,
                 std::function<void(const std::string&)> screenNote, desktop::Rect outer);

  struct ControlView {
    std::string name;
    Fl_Widget* widget = nullptr;
    BrowserView* browser = nullptr;
    std::optional<toolkit::ControlState> shown;  // the state last put on the screen
    std::unique_ptr<Fl_RGB_Image> image, inactiveImage;
  };

  void addControl(const std::string& name, const toolkit::ControlState& state);
  void apply(ControlView& view, const toolkit::ControlState& state);
  std::int64_t repaintPages(std::uint64_t eventsRun, std::int64_t nowMs);
  void showCursorAt(int x, int y);
  static void closeRequested(Fl_Widget* widget, void* data);

  ui::ApplicationWindow& window_;
  toolkit::MainWindowControls& controls_;
  std::function<void(const std::string&)> screenNote_;
  std::vector<ControlView> views_;
  std::unique_ptr<Fl_RGB_Image> noEntryCursor_;
  std::optional<desktop::Rect> placed_;
  bool drawnOnce_ = false;
  bool hidingForProgram_ = false;
  std::uint64_t paintedAfter_ = ~std::uint64_t{0};  // events run when the pages were last painted
  std::int64_t paintedAtMs_ = -1'000'000;
  ComObject pageNoted_;
};

}  // namespace trenmoor::interactive
