#include "standin/browser/browser_standin.h"

#include <algorithm>

#include "platform/text.h"
#include "standin/html/element_activation.h"
#include "standin/html/page_layout.h"
#include "standin/html/tag_table.h"
#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::browser {
namespace {

// The toolkit's view of one box's browser.
class BoxEngine final : public toolkit::BrowserEngine {
 public:
  BoxEngine(std::shared_ptr<Network> network, win::HWND box, const std::shared_ptr<BrowserStandIn::BoxList>& boxes)
      : browser_(std::move(network), box), boxes_(boxes) {
    boxes->emplace_back(box, &browser_);
  }
  ~BoxEngine() override {
    if (auto boxes = boxes_.lock())
      std::erase_if(*boxes, [this](const auto& entry) { return entry.second == &browser_; });
  }

  void navigate(const Text& address) override { browser_.navigate(ansiToUtf8(address)); }
  Text address() const override { return utf8ToAnsi(browser_.address()); }
  std::int32_t readyState() const override { return static_cast<std::int32_t>(browser_.readyState()); }
  ComObject document() const override {
    html::Document* page = browser_.document();
    return page ? ComObject(DispatchRef(page)) : ComObject();
  }

  toolkit::PagePicture paint() const override {
    html::Document* page = browser_.document();
    return page ? page->layout().paint() : toolkit::PagePicture{};
  }
  bool clickAt(std::int32_t x, std::int32_t y) override {
    html::Element* target = elementAt(x, y);
    if (!target) return false;
    html::pointerClick(*target);
    return true;
  }
  bool scrollBy(std::int32_t dx, std::int32_t dy) override {
    html::Document* page = browser_.document();
    if (!page) return false;
    html::PageLayout& layout = page->layout();
    const std::int32_t left = layout.scrollLeft();
    const std::int32_t top = layout.scrollTop();
    layout.scrollTo(left + dx, top + dy);
    return layout.scrollLeft() != left || layout.scrollTop() != top;
  }
  ui::Cursor cursorAt(std::int32_t x, std::int32_t y) const override {
    html::Element* target = elementAt(x, y);
    html::Element* clickable = target ? html::clickableAround(*target) : nullptr;
    return clickable && (clickable->kind() == html::TagKind::A || clickable->kind() == html::TagKind::Area)
               ? ui::Cursor::Hand
               : ui::Cursor::Default;
  }
  bool typeText(const std::string& utf8) override {
    ComObject focused = focusedElement();
    if (focused.empty()) return false;
    return toolkit::enterValue(focused, focused.getText("value") + utf8ToAnsi(utf8));
  }
  bool pressKey(std::int32_t keyCode) override { return toolkit::pressKeyIn(focusedElement(), keyCode); }

 private:
  html::Element* elementAt(std::int32_t x, std::int32_t y) const {
    html::Document* page = browser_.document();
    return page ? page->layout().elementAtClientPoint(x, y) : nullptr;
  }
  // The element that has the keyboard: the page's focused element, not its body.
  ComObject focusedElement() const {
    html::Document* page = browser_.document();
    return page && page->activeElement ? ComObject(DispatchRef(page->activeElement)) : ComObject();
  }

  Browser browser_;
  std::weak_ptr<BrowserStandIn::BoxList> boxes_;
};

void collectPopups(const Browser& browser, std::vector<Browser*>& out) {
  for (const auto& popup : browser.popups()) {
    out.push_back(popup.get());
    collectPopups(*popup, out);
  }
}

}  // namespace

BrowserStandIn::BrowserStandIn(std::shared_ptr<Network> network)
    : network_(std::move(network)), boxes_(std::make_shared<BoxList>()) {
  toolkit::Toolkit::current().setBrowserEngineFactory(
      [network = network_, boxes = boxes_](win::HWND box) -> std::unique_ptr<toolkit::BrowserEngine> {
        return std::make_unique<BoxEngine>(network, box, boxes);
      });
}

BrowserStandIn::~BrowserStandIn() { toolkit::Toolkit::current().setBrowserEngineFactory({}); }

Browser* BrowserStandIn::browserFor(win::HWND boxWindow) const {
  for (const auto& [box, browser] : *boxes_)
    if (box == boxWindow) return browser;
  return nullptr;
}

std::vector<Browser*> BrowserStandIn::browsers() const {
  std::vector<Browser*> out;
  for (const auto& entry : *boxes_) out.push_back(entry.second);
  return out;
}

std::vector<Browser*> BrowserStandIn::popups() const {
  std::vector<Browser*> out;
  for (const auto& entry : *boxes_) collectPopups(*entry.second, out);
  return out;
}

}  // namespace trenmoor::browser
