// The markup the layout engine reads: our tree written out again. Every box the engine makes
// maps back to exactly one of our elements by the element's number in document order: the
// engine's elements come in the same order when its parse gives back our tree, which the layout
// checks; where the page has made a tree the parse would rebuild otherwise, the markup is written
// again with each element carrying its number as an attribute.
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
  std::vector<std::int32_t> parents;  // by number: the number of the element's parent, -1 for none
};

// Writes the document: scripts and comments are left out, style elements and the style sheets
// made by scripts go in, and a push button of the input kind gets the width of its label
// (`labelWidth`, in pixels) unless the page sets one, as its label is no content of the element.
// `numbered`: each element carries its number as the attribute kLayoutNumberAttribute.
LayoutMarkup layoutMarkup(const Document& page, const std::function<std::int32_t(std::u16string_view)>& labelWidth,
                          bool numbered = false);

// Elements nested deeper than this are left out of the layout (the engine recurses).
inline constexpr int kMaxLayoutDepth = 200;

// The text a form control shows that is no content of its element: a push button's label, a
// text box's value (bullets for a password), a drop-down list's chosen option; empty for others.
std::u16string controlFaceText(const Element& control);
bool isPushButtonInput(const Element& input);

}  // namespace trenmoor::html
