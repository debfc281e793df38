// Geometry, scrolling and hit-testing: the element under the pointer or a screen point, absolute
// positions summed up the offset parents, and the document's scroll position and size. No state.
#include <set>

#include "driver/browser_window_class.h"
#include "driver/page_driver.h"

namespace trenmoor {
namespace {

// A hard stop for an offset-parent chain that keeps yielding new objects.
constexpr int kMaxOffsetChain = 1 << 20;

// Sums `offset` along the element's offset-parent chain. Iterative, and it stops where a parent
// comes round again: a faulty page model cannot make it run for ever or exhaust the stack.
std::int32_t sumAlongOffsetParents(const ComObject& element, std::string_view offset) {
  std::int64_t sum = 0;
  std::set<const Dispatch*> seen;
  ComObject current = element;
  for (int steps = 0; !current.empty() && steps < kMaxOffsetChain; ++steps) {
    if (!seen.insert(current.ref().get()).second) break;
    // 1. offsetLeft (offsetTop) truncated toward zero, 2. the offset parent, 3. on up the chain.
    sum += current.getInteger(offset);
    current = current.getObject("offsetParent");
  }
  return static_cast<std::int32_t>(sum);
}

void writeOut(Text* out, Text value) {
  if (out) *out = std::move(value);
}

// Reads the document element's property as text and converts it (empty text gives 0).
std::int32_t readRootNumber(const ComObject& document, std::string_view property) {
  return leadingInteger(document.getObject("documentElement").getText(property));
}

}  // namespace

win::POINT PageDriver::cursorPosition() {
  win::POINT point{0, 0};
  win::GetCursorPos(&point);
  return point;
}

win::HWND PageDriver::windowUnderCursor() { return win::WindowFromPoint(cursorPosition()); }

WindowBounds PageDriver::windowBounds(win::HWND window) {
  win::RECT rect{0, 0, 0, 0};
  if (!win::GetWindowRect(window, &rect)) return {};
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

ComObject PageDriver::elementAtPoint(std::int32_t x, std::int32_t y, Text* url, Text* tagName, Text* innerText,
                                     Text* name, Text* id, Text* href, Text* outerHtml) {
  // 1-2. The window under the pointer, which must be a browser document window.
  const win::HWND window = windowUnderCursor();
  if (windowClassName(window) != kBrowserServerClass) return {};
  // 3. The pointer itself when no point is given.
  win::POINT point{x, y};
  if (x == 0 && y == 0) point = cursorPosition();
  // 4-6. The point in that window's coordinates, asked of its document.
  const WindowBounds bounds = windowBounds(window);
  ComObject document;
  documentFromWindow(window, document);
  ComObject element = document.callObject("elementFromPoint", {Variant(point.x - bounds.left), Variant(point.y - bounds.top)});
  // 7. The out-texts, each read as text (empty for what an empty element lacks).
  writeOut(url, document.getText("url"));
  writeOut(tagName, element.getText("tagName"));
  writeOut(innerText, element.getText("innerText"));
  writeOut(name, element.getText("name"));
  writeOut(id, element.getText("ID"));
  writeOut(href, element.getText("href"));
  writeOut(outerHtml, element.getText("outerHTML"));
  return element;
}

PagePoint PageDriver::getElementPosition(const ComObject& element) {
  return {getAbsoluteLeft(element), getAbsoluteTop(element)};
}

std::int32_t PageDriver::getAbsoluteLeft(const ComObject& element) { return sumAlongOffsetParents(element, "offsetLeft"); }

std::int32_t PageDriver::getAbsoluteTop(const ComObject& element) { return sumAlongOffsetParents(element, "offsetTop"); }

void PageDriver::scrollByAmount(std::int32_t amount, std::int32_t axis) {
  // 1. Only the two axes.
  if (axis != 0 && axis != 1) return;
  // 2-5. The document element's scrollTop or scrollLeft, read as a number, moved and written.
  const std::string_view property = axis == 0 ? "scrollTop" : "scrollLeft";
  const double moved = document_.getObject("documentElement").getNumber(property) + amount;
  document_.getObject("documentElement").put(property, Variant(truncatedInteger(moved)));
}

void PageDriver::scrollToPosition(std::int32_t x, std::int32_t y) {
  const ComObject root = document_.getObject("documentElement");
  root.put("scrollTop", Variant(y));
  root.put("scrollLeft", Variant(x));
}

void PageDriver::getScrollPosition(std::int32_t* x, std::int32_t* y) {
  const std::int32_t top = readRootNumber(document_, "scrollTop");
  if (y) *y = top;
  const std::int32_t left = readRootNumber(document_, "scrollLeft");
  if (x) *x = left;
}

void PageDriver::getScrollSize(std::int32_t* height, std::int32_t* width) {
  const std::int32_t scrollHeight = readRootNumber(document_, "scrollHeight");
  if (height) *height = scrollHeight;
  const std::int32_t scrollWidth = readRootNumber(document_, "scrollWidth");
  if (width) *width = scrollWidth;
}

}  // namespace trenmoor
