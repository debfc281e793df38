// The elements the layout engine builds its tree of, made by us so that styling a page costs
// less: each is the engine's own element class for its tag, answering as the engine's does.
//   - An inherited property (a font, a colour, the white space rule) is looked up by walking the
//     ancestors' declared styles; every element remembers what it passes on to its children.
//   - A declared property is looked up by a kept copy of its name, and one an element does not
//     declare (most of what styling asks) is answered from a summary of the names it declares.
//   - A style sheet rule's declarations are parsed once and then merged into each element it
//     matches, instead of being parsed for every matched element.
//   - A selector whose rightmost tag is another is turned down at once.
//   - An element declared alike under a parent styled alike takes the computed style worked out
//     for the first such element on this thread, in this document or an earlier one, instead of
//     working it out again (rows of a table, items of a list, pages of one site).
//   - An element is tried only against the style rules whose rightmost id, class or tag it may match,
//     and takes what the rules it matched merge into where another element matched by them did.
// Whatever may change a declared style or the tree makes every element forget what it
// remembered. What is kept for this is in layout_style_reuse.h. Internal to the page layout
// (page_layout.cpp); these two are the only headers of ours that name engine types.
#pragma once

#include <litehtml/litehtml.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace trenmoor::html {

// What the elements of one layout document remember together (layout_style_reuse.h).
struct StyleMemory;

// Splits text into words and white space as the engine does for its text elements (each
// ideograph a word of its own, so that a line may break after it), without the engine's round
// trip through wide strings. The text must be UTF-8, as the page layout's markup always is.
void splitLayoutText(const char* text, const std::function<void(const char*)>& onWord,
                     const std::function<void(const char*)>& onSpace);

// The screen a page is laid out for: a browser box whose client area is `width` × `height`.
litehtml::media_features screenMediaFeatures(int width, int height);

class LayoutElementFactory {
 public:
  LayoutElementFactory();
  ~LayoutElementFactory();
  LayoutElementFactory(const LayoutElementFactory&) = delete;
  LayoutElementFactory& operator=(const LayoutElementFactory&) = delete;

  // The element the engine makes for the tag: as one that remembers, or where the engine makes a
  // kind of element not covered here, the engine's own. The factory serves one document at a
  // time (another starts it afresh) and must outlive it.
  std::shared_ptr<litehtml::element> create(const char* tag, const litehtml::string_map& attributes,
                                            const std::shared_ptr<litehtml::document>& document);

  // The elements made, in the order made: the engine makes them in the order of its parse.
  const std::vector<litehtml::element*>& made() const { return made_; }

 private:
  std::unique_ptr<StyleMemory> memory_;
  std::vector<std::unique_ptr<StyleMemory>> retired_;  // what elements of earlier documents refer to
  std::weak_ptr<litehtml::document> document_;
  std::vector<litehtml::element*> made_;
  bool engineMakes_ = false;  // the engine makes an element itself: answer null
};

}  // namespace trenmoor::html
