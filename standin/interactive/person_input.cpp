#include "standin/interactive/person_input.h"

#include "standin/desktop/desktop.h"

namespace trenmoor::interactive {

toolkit::MainWindowControls* liveMainWindow() {
  auto* window = toolkit::Toolkit::current().mainWindow();
  return window && !window->destroyed() ? dynamic_cast<toolkit::MainWindowControls*>(window) : nullptr;
}

void queueInput(std::function<void(toolkit::Toolkit&)> action) {
  desktop::Desktop::current().post([action = std::move(action)] { action(toolkit::Toolkit::current()); });
}

void queueBrowserInput(const std::string& box, std::function<void(toolkit::BrowserEngine&)> action) {
  desktop::Desktop::current().post([box, action = std::move(action)] {
    auto* controls = liveMainWindow();
    if (auto* engine = controls ? controls->browserEngine(box) : nullptr) action(*engine);
  });
}

}  // namespace trenmoor::interactive
