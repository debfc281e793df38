// Conditional comments, as the classic engine honours them in markup: <!--[if expr]>...<![endif]-->
// shows its content when expr holds for the engine's version, and <![if expr]>...<![endif]>
// hides its content when expr does not. expr: IE, IE 7, lt/lte/gt/gte IE 8, !, ( ), & and |,
// true, false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trenmoor::html {

// Whether `utf8` may hold a conditional comment (a cheap look for "[if").
bool hasConditionalComments(std::string_view utf8);
// `utf8` with conditional comments resolved for `version`; the same text when it has none.
std::string resolveConditionalComments(std::string_view utf8, std::int32_t version);
// Whether `expression` holds for `version`; nothing when it does not parse.
std::optional<bool> conditionHolds(std::string_view expression, std::int32_t version);

}  // namespace trenmoor::html
