// The document mode the control gives a page: 7 for a page that starts with a doctype, 5
// (quirks) for one without, unless its compatibility meta (http-equiv="X-UA-Compatible",
// content "IE=7", "IE=EmulateIE7", "IE=edge", ...) asks for another.
#pragma once

#include <cstdint>
#include <string_view>

namespace trenmoor::html {

class Document;

inline constexpr std::int32_t kQuirksMode = 5;
inline constexpr std::int32_t kClassicMode = 7;
// What "IE=edge" gives: the newest mode the control offers.
inline constexpr std::int32_t kNewestMode = 11;

// Whether the page's text (UTF-8) begins with a doctype, after white space.
bool startsWithDoctype(std::string_view utf8);
// The mode of a parsed page; `doctype` from startsWithDoctype.
std::int32_t documentModeOf(const Document& document, bool doctype);
// The version conditional comments are evaluated for in a page of that mode.
std::int32_t conditionalVersion(std::int32_t documentMode);

}  // namespace trenmoor::html
