// The markup the layout engine reads: our tree written out again, each element carrying its
// number in document order as an attribute, so that every box the engine makes maps back to
// exactly one of our elements whatever the page has rewritten.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/html/dom.h"

namespace trenmoor::html {

// The attribute that carries an element's number.
inline constexpr std::string_view kLayoutNumberAttribute = "data-trenmoor-box";
// Images are written with this address followed by their number; the engine asks for their size
// and pixels by it.
inline constexpr std::string_view kLayoutPictureScheme = "trenmoor-picture:";

struct LayoutMarkup {
  std::string utf8;
  std::vector<Element*> elements;  // by number
};

// Writes the document: scripts and comments are left out, style elements and the style sheets
// made by scripts go in, and a push button of the input kind gets the width of its label
// (`labelWidth`, in pixels) unless the page sets one, as its label is no content of the element.
LayoutMarkup layoutMarkup(const Document& page, const std::function<std::int32_t(std::u16string_view)>& labelWidth);

// Elements nested deeper than this are left out of the layout (the engine recurses).
inline constexpr int kMaxLayoutDepth = 200;

// The text a form control shows that is no content of its element: a push button's label, a
// text box's value (bullets for a password), a drop-down list's chosen option; empty for others.
std::u16string controlFaceText(const Element& control);
bool isPushButtonInput(const Element& input);

}  // namespace trenmoor::html
