#include "standin/html/document_mode.h"

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "standin/html/dom.h"
#include "standin/html/tag_table.h"

namespace trenmoor::html {

bool startsWithDoctype(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::size_t start = utf8.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos || utf8.size() - start < 9) return false;
  return asciiLower(std::string(utf8.substr(start, 9))) == "<!doctype";
}

namespace {

// The mode one "IE=..." value asks for; 0 when it names none.
std::int32_t requestedMode(std::u16string_view value, bool doctype) {
  std::u16string lower = asciiLower(value);
  auto trim = [](std::u16string_view v) {
    while (!v.empty() && v.front() == u' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == u' ') v.remove_suffix(1);
    return v;
  };
  std::u16string_view v = trim(lower);
  if (v.substr(0, 3) != u"ie=") return 0;
  v = trim(v.substr(3));
  if (v == u"edge") return kNewestMode;
  bool emulate = v.substr(0, 7) == u"emulate";
  if (emulate) v = v.substr(7);
  if (v.substr(0, 2) == u"ie") v = v.substr(2);
  std::int32_t mode = 0;
  for (char16_t c : v) {
    if (c < u'0' || c > u'9' || mode > 100) return 0;
    mode = mode * 10 + (c - u'0');
  }
  if (mode < kQuirksMode) return 0;
  mode = std::min(mode, kNewestMode);
  if (mode == 6) mode = kQuirksMode;  // no mode of its own: quirks
  return emulate && !doctype ? kQuirksMode : mode;
}

}  // namespace

// The first compatibility meta counts; of its values ("IE=8; IE=7") the highest the control
// offers is taken.
std::int32_t documentModeOf(const Document& document, bool doctype) {
  std::int32_t mode = 0;
  bool seen = false;
  document.forEachElement([&](Element& e) {
    if (seen || e.kind() != TagKind::Meta || !memberNameEquals(e.attributeOr(u"http-equiv"), "X-UA-Compatible")) return;
    seen = true;
    std::u16string content = e.attributeOr(u"content");
    for (std::size_t start = 0; start <= content.size();) {
      std::size_t end = std::min(content.find_first_of(u";,", start), content.size());
      mode = std::max(mode, requestedMode(std::u16string_view(content).substr(start, end - start), doctype));
      start = end + 1;
    }
  });
  if (mode > 0) return mode;
  return doctype ? kClassicMode : kQuirksMode;
}

std::int32_t conditionalVersion(std::int32_t documentMode) { return std::max(documentMode, kClassicMode); }

}  // namespace trenmoor::html
