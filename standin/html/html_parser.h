// Parsing with gumbo into our tree. gumbo's tree is walked once and freed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "standin/html/dom.h"

namespace trenmoor::html {

// The kinds of element a parse made: walks for kinds a page lacks can be skipped.
class TagKinds {
 public:
  void add(TagKind kind) { mask_ |= bit(kind); }
  bool has(TagKind kind) const { return (mask_ & bit(kind)) != 0; }

 private:
  static_assert(static_cast<unsigned>(TagKind::Object) < 64, "one bit per kind");
  static std::uint64_t bit(TagKind kind) { return std::uint64_t{1} << static_cast<unsigned>(kind); }
  std::uint64_t mask_ = 0;
};

// Parses a whole page (UTF-8) and appends its html element to `document`.
TagKinds parseDocumentInto(Document& document, std::string_view utf8);

// Parses markup as the content of an element named `contextTag` (lower case) and returns the
// top-level nodes, not yet in any tree.
std::vector<Ref<Node>> parseFragment(const std::shared_ptr<DocumentContext>& context,
                                     std::u16string_view contextTag, std::u16string_view markup);

}  // namespace trenmoor::html
