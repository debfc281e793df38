// The layout of a document: where each element's box lies on the page, which element lies under
// a point, the page's scroll position and size, and the page painted as a picture. A real layout
// engine lays out the markup our tree writes (layout_markup.h); our tree stays the one that
// scripts and the driver see.
//
// The layout is built lazily, on the first question after a change of the tree (the document's
// mutation counter), of the style sheets made by scripts, or of the viewport, and kept until
// then. The viewport is the size of the window that shows the document (the host's answer), a
// frame's document takes its frame element's inner size, and a document shown nowhere gets
// kDefaultViewport.
//
// Coordinates are page pixels from the top left of the page unless named client coordinates
// (the viewport's, after scrolling).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::html {

class Document;
class Element;

struct PageRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool contains(std::int32_t x, std::int32_t y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

struct PageSize {
  std::int32_t width = 0, height = 0;
  friend bool operator==(const PageSize&, const PageSize&) = default;
};

inline constexpr PageSize kDefaultViewport{800, 600};

enum class BoxPosition : std::uint8_t { Static, Relative, Absolute, Fixed };

// An element as laid out.
struct ElementBox {
  PageRect border;  // the border box; for inline elements the union of their text fragments
  std::int32_t borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
  BoxPosition position = BoxPosition::Static;
  bool inFixedLayer = false;  // the element or an ancestor is fixed: its place is in client coordinates
  bool inlineFlow = false;    // an inline element without a box of its own
};

class PageLayout {
 public:
  explicit PageLayout(Document& page);
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  // The element's box; nullopt when it is not displayed (display none, in an undisplayed
  // subtree, or not in this document).
  std::optional<ElementBox> box(const Element& element);
  // The element shown at a point in client coordinates: the deepest one there, positioned
  // content over the flow; the root element where the viewport shows no box; null outside the
  // viewport.
  Element* elementAtClientPoint(std::int32_t x, std::int32_t y);

  PageSize viewport();
  // The viewport's place on the screen (a frame's lies inside its page's).
  PageRect screenArea();
  // The laid-out page's size, at least the viewport's.
  PageSize scrollSize();
  std::int32_t scrollLeft();
  std::int32_t scrollTop();
  // Clamped to 0 .. scrollSize - viewport on each axis.
  void scrollTo(std::int32_t left, std::int32_t top);

  // The viewport painted at the current scroll position.
  toolkit::PagePicture paint();

  // How many times a layout was built (a page nobody asks about is never laid out).
  std::uint64_t layoutsBuilt() const { return layoutsBuilt_; }

 private:
  struct Engine;
  Engine& current();

  Document& page_;
  std::unique_ptr<Engine> engine_;
  std::int32_t scrollLeft_ = 0;
  std::int32_t scrollTop_ = 0;
  std::uint64_t layoutsBuilt_ = 0;
};

// The default style of elements, as the classic engine draws them (a CSS style sheet).
std::string_view defaultStyleSheet();

}  // namespace trenmoor::html
