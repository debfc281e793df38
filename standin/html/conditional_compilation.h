// Conditional compilation of the classic engine's script language, as pages use it to tell the
// engine apart (var isClassic = /*@cc_on!@*/false;): once @cc_on has been seen, the text inside
// /*@ ... @*/ is code, @_jscript is true, @_jscript_version the engine's version, @_win32 and
// @_x86 true, and @if/@elif/@else/@end choose the code that runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trenmoor::html {

// The script's text with conditional compilation resolved; nothing when it uses none.
std::optional<std::u16string> resolveConditionalCompilation(std::u16string_view code);

}  // namespace trenmoor::html
