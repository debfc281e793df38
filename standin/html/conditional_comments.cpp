#include "standin/html/conditional_comments.h"

#include <cctype>

#include "platform/text.h"

namespace trenmoor::html {
namespace {

// expr := term ('|' term)*; term := factor ('&' factor)*;
// factor := '!' factor | '(' expr ')' | true | false | [lt|lte|gt|gte] IE [version]
class ConditionParser {
 public:
  ConditionParser(std::string_view text, double version) : text_(asciiLower(text)), version_(version) {}

  std::optional<bool> parse() {
    std::optional<bool> value = expression();
    skipSpace();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  static constexpr int kMaxNesting = 32;

  void skipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool take(std::string_view word) {
    skipSpace();
    if (text_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  std::optional<bool> expression() {
    if (++nesting_ > kMaxNesting) return std::nullopt;
    std::optional<bool> value = term();
    while (value && take("|")) {
      std::optional<bool> next = term();
      value = next ? std::optional<bool>(*value || *next) : std::nullopt;
    }
    --nesting_;
    return value;
  }
  std::optional<bool> term() {
    std::optional<bool> value = factor();
    while (value && take("&")) {
      std::optional<bool> next = factor();
      value = next ? std::optional<bool>(*value && *next) : std::nullopt;
    }
    return value;
  }
  std::optional<bool> factor() {
    if (take("!")) {
      if (++nesting_ > kMaxNesting) return std::nullopt;
      std::optional<bool> value = factor();
      --nesting_;
      return value ? std::optional<bool>(!*value) : std::nullopt;
    }
    if (take("(")) {
      std::optional<bool> value = expression();
      return value && take(")") ? value : std::nullopt;
    }
    if (take("true")) return true;
    if (take("false")) return false;
    enum class Compare { Equal, Less, LessOrEqual, Greater, GreaterOrEqual } compare = Compare::Equal;
    if (take("lte")) compare = Compare::LessOrEqual;
    else if (take("lt")) compare = Compare::Less;
    else if (take("gte")) compare = Compare::GreaterOrEqual;
    else if (take("gt")) compare = Compare::Greater;
    if (!take("ie")) return std::nullopt;
    skipSpace();
    std::size_t start = at_;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) ++at_;
    if (start == at_) return compare == Compare::Equal ? std::optional<bool>(true) : std::nullopt;
    std::string digits = text_.substr(start, at_ - start);
    double wanted = std::atof(digits.c_str());
    // "IE 7" names every 7.x; "IE 5.5" names that version only.
    double own = digits.find('.') == std::string::npos ? static_cast<double>(static_cast<long>(version_)) : version_;
    switch (compare) {
      case Compare::Equal: return own == wanted;
      case Compare::Less: return own < wanted;
      case Compare::LessOrEqual: return own <= wanted;
      case Compare::Greater: return own > wanted;
      case Compare::GreaterOrEqual: return own >= wanted;
    }
    return std::nullopt;
  }

  std::string text_;
  double version_;
  std::size_t at_ = 0;
  int nesting_ = 0;
};

// Position of `needle` in `text` from `from`, ignoring ASCII case; npos when absent.
// The needles are lower case and start with a character that has no case ('[' or '<'), so
// candidates are found by that character alone.
std::size_t findFolded(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t i = text.find(needle[0], from); i != std::string_view::npos && i + needle.size() <= text.size();
       i = text.find(needle[0], i + 1)) {
    std::size_t k = 1;
    while (k < needle.size() && asciiLowerCharacter(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

struct Opening {
  std::size_t start = std::string_view::npos;
  std::size_t contentStart = 0;
  std::string_view expression;
  bool hidden = true;  // <!--[if ...]> (downlevel-hidden) rather than <![if ...]>
};

Opening nextOpening(std::string_view text, std::size_t from) {
  Opening best;
  for (bool hidden : {true, false}) {
    std::string_view marker = hidden ? "<!--[if" : "<![if";
    std::size_t at = findFolded(text, marker, from);
    if (at == std::string_view::npos || at >= best.start) continue;
    std::size_t close = text.find("]>", at + marker.size());
    if (close == std::string_view::npos) continue;
    best.start = at;
    best.expression = text.substr(at + marker.size(), close - at - marker.size());
    best.contentStart = close + 2;
    best.hidden = hidden;
  }
  return best;
}

}  // namespace

std::optional<bool> conditionHolds(std::string_view expression, std::int32_t version) {
  return ConditionParser(expression, version).parse();
}

bool hasConditionalComments(std::string_view utf8) { return findFolded(utf8, "[if", 0) != std::string_view::npos; }

std::string resolveConditionalComments(std::string_view text, std::int32_t version) {
  if (!hasConditionalComments(text)) return std::string(text);
  std::string out;
  std::size_t copied = 0;
  for (Opening open = nextOpening(text, 0); open.start != std::string_view::npos; open = nextOpening(text, copied)) {
    std::string_view endMarker = open.hidden ? "<![endif]-->" : "<![endif]>";
    std::size_t end = findFolded(text, endMarker, open.contentStart);
    if (end == std::string_view::npos) break;
    std::optional<bool> holds = conditionHolds(open.expression, version);
    out.append(text.substr(copied, open.start - copied));
    std::string_view content = text.substr(open.contentStart, end - open.contentStart);
    if (holds.value_or(false)) {
      // <!--[if IE]><!-->...<!--<![endif]-->: the markers around the content are comments of their own.
      if (content.substr(0, 5) == "<!-->") content.remove_prefix(5);
      if (content.size() >= 4 && content.substr(content.size() - 4) == "<!--") content.remove_suffix(4);
      out.append(content);
    } else if (open.hidden) {
      // Stays one comment, as it was, unless its content would end the comment early.
      std::string_view whole = text.substr(open.start, end + endMarker.size() - open.start);
      if (whole.find("-->") == whole.size() - 3) out.append(whole);
      else out.append("<!--[if").append(open.expression).append("]><![endif]-->");
    }
    copied = end + endMarker.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace trenmoor::html
