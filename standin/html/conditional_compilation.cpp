#include "standin/html/conditional_compilation.h"

#include <algorithm>
#include <cstddef>

namespace trenmoor::html {
namespace {

bool isNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The value a conditional-compilation variable reads as; unknown ones are NaN.
std::u16string variableValue(std::u16string_view name) {
  if (name == u"_jscript" || name == u"_win32" || name == u"_x86") return u"true";
  if (name == u"_jscript_version") return u"5.7";
  if (name == u"_jscript_build") return u"5730";
  return u"NaN";
}

}  // namespace

// Directives become the script's own if/else, which chooses the same code at run time.
std::optional<std::u16string> resolveConditionalCompilation(std::u16string_view code) {
  const std::size_t start = code.find(u"@cc_on");
  if (start == std::u16string_view::npos) return std::nullopt;
  std::u16string out(code.substr(0, start));
  // The "/*" that opened a comment holding @cc_on ("/*@cc_on") goes: its content is code.
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, u"/*@") == 0) out.resize(out.size() - 3);
  else if (out.size() >= 2 && out.compare(out.size() - 2, 2, u"/*") == 0) out.resize(out.size() - 2);
  for (std::size_t i = start; i < code.size();) {
    std::u16string_view rest = code.substr(i);
    if (rest.substr(0, 3) == u"/*@") {
      // "/*@cc_on" or "/*@if": the directive stays to be read; "/*@ code": the marker goes.
      i += rest.size() > 3 && isNameCharacter(rest[3]) ? 2 : 3;
      continue;
    }
    if (rest.substr(0, 3) == u"@*/") {
      i += 3;
      continue;
    }
    if (rest.front() == u'"' || rest.front() == u'\'') {
      // A string is copied whole: an @ in it is text.
      std::size_t end = 1;
      while (end < rest.size() && rest[end] != rest.front() && rest[end] != u'\n') end += rest[end] == u'\\' ? 2 : 1;
      end = std::min(end + 1, rest.size());
      out += rest.substr(0, end);
      i += end;
      continue;
    }
    if (rest.front() != u'@') {
      out.push_back(rest.front());
      ++i;
      continue;
    }
    std::size_t end = 1;
    while (end < rest.size() && isNameCharacter(rest[end])) ++end;
    std::u16string_view name = rest.substr(1, end - 1);
    i += end;
    if (name == u"cc_on") continue;
    if (name == u"if") out += u"if";
    else if (name == u"elif") out += u"} else if";
    else if (name == u"else") out += u"} else {";
    else if (name == u"end") out += u"}";
    else if (name == u"set") out += u"void";  // @set @x = 1: evaluated and dropped
    else out += variableValue(name);
    // The condition of @if/@elif opens the block once its parentheses close.
    if (name == u"if" || name == u"elif") {
      int depth = 0;
      while (i < code.size()) {
        char16_t c = code[i];
        if (c == u'@') {
          std::size_t n = 1;
          while (i + n < code.size() && isNameCharacter(code[i + n])) ++n;
          out += variableValue(code.substr(i + 1, n - 1));
          i += n;
          continue;
        }
        out.push_back(c);
        ++i;
        if (c == u'(') ++depth;
        if (c == u')' && --depth <= 0) break;
      }
      out += u" {";
    }
  }
  return out;
}

}  // namespace trenmoor::html
