#include "standin/html/layout_markup.h"

#include <algorithm>

#include "platform/text.h"
#include "standin/html/form_controls.h"
#include "standin/html/markup_writer.h"
#include "standin/html/member_arguments.h"
#include "standin/html/style_object.h"
#include "standin/html/style_sheet.h"
#include "standin/html/tag_table.h"

namespace trenmoor::html {
namespace {

constexpr std::int32_t kMaxCellSpan = 1000;

bool setsWidth(const Element& e) {
  const std::u16string* style = e.attribute(u"style");
  if (!style) return false;
  for (const auto& d : parseStyle(*style))
    if (d.property == u"width") return true;
  return false;
}

class MarkupBuilder {
 public:
  MarkupBuilder(const Document& page, const std::function<std::int32_t(std::u16string_view)>& labelWidth, bool numbered)
      : page_(page), labelWidth_(labelWidth), numbered_(numbered) {}

  LayoutMarkup build() {
    // Iterative walk: pages nest deeper than a stack should.
    const Node* node = page_.firstChild();
    int depth = 0;
    while (node) {
      const Element* e = node->asElement();
      if (e && e->kind() != TagKind::Script && depth < kMaxLayoutDepth) {
        open(*e);
        if (node->firstChild() && !e->info().has(kVoid)) {
          node = node->firstChild();
          ++depth;
          continue;
        }
        close(*e);
      } else if (!e && node->nodeType() == NodeType::Text) {
        text(*node);
      }
      while (node && !node->nextSibling()) {
        node = node->parent();
        --depth;
        if (!node || node == &page_) return finish();
        close(*node->asElement());
      }
      node = node ? node->nextSibling() : nullptr;
    }
    return finish();
  }

 private:
  void open(const Element& e) {
    const auto number = static_cast<std::int32_t>(result_.elements.size());
    result_.elements.push_back(const_cast<Element*>(&e));
    result_.parents.push_back(open_.empty() ? -1 : open_.back());
    open_.push_back(number);
    const std::u16string hints = presentationalStyle(e);
    out_ += u'<';
    out_ += e.localName();
    for (const auto& a : e.attributes()) {
      if (a.name == u"src" && e.kind() == TagKind::Img) continue;
      if (a.name == u"style" && !hints.empty()) continue;
      if (numbered_ && asciiLower(a.name) == numberAttribute_) continue;  // a page's own would be taken for ours
      if ((a.name == u"colspan" || a.name == u"rowspan") && (e.kind() == TagKind::Td || e.kind() == TagKind::Th)) {
        // Spans as browsers bound them: the engine makes a grid cell for every column spanned.
        const std::int32_t span = std::clamp(leadingNumber(a.value), 1, kMaxCellSpan);
        appendAttributeMarkup(out_, a.name, utf8ToWide(std::to_string(span)));
        continue;
      }
      appendAttributeMarkup(out_, a.name, a.value);
    }
    if (numbered_) appendAttributeMarkup(out_, numberAttribute_, utf8ToWide(std::to_string(number)));
    if (e.kind() == TagKind::Img)
      appendAttributeMarkup(out_, u"src", utf8ToWide(std::string(kLayoutPictureScheme) + std::to_string(number)));
    if (!hints.empty()) appendAttributeMarkup(out_, u"style", hints + e.attributeOr(u"style"));
    out_ += u'>';
    if (e.kind() == TagKind::Head) appendScriptSheets();
  }

  // Style the classic engine takes from attributes, written before the element's own style so
  // that its declarations win: a push button's width from its label, a table's cellspacing, and
  // for cells their table's cellpadding and the plain border a bordered table gives them.
  std::u16string presentationalStyle(const Element& e) const {
    auto pixels = [](std::int32_t n) { return utf8ToWide(std::to_string(std::max(n, 0))) + u"px;"; };
    std::u16string out;
    if (e.kind() == TagKind::Input && isPushButtonInput(e) && !setsWidth(e))
      out += u"width:" + pixels(labelWidth_(controlFaceText(e)));
    if (e.kind() == TagKind::Table)
      if (const std::u16string* spacing = e.attribute(u"cellspacing")) out += u"border-spacing:" + pixels(leadingNumber(*spacing));
    if (e.kind() == TagKind::Td || e.kind() == TagKind::Th) {
      const Element* table = e.parentElement();
      while (table && table->kind() != TagKind::Table) table = table->parentElement();
      if (table) {
        if (const std::u16string* padding = table->attribute(u"cellpadding")) out += u"padding:" + pixels(leadingNumber(*padding));
        if (const std::u16string* border = table->attribute(u"border"); border && leadingNumber(*border) > 0)
          out += u"border:1px inset #808080;";
      }
    }
    return out;
  }

  void close(const Element& e) {
    open_.pop_back();
    if (e.info().has(kVoid)) return;
    out_ += u"</";
    out_ += e.localName();
    out_ += u'>';
  }

  void text(const Node& node) {
    const Element* parent = node.parentElement();
    if (parent && parent->info().has(kRawText)) {
      if (parent->kind() == TagKind::Style) out_ += node.data();
      else out_ += escapedText(node.data());
      return;
    }
    out_ += escapedText(node.data());
  }

  // Rules added through createStyleSheet, after the page's own sheets in the cascade.
  void appendScriptSheets() {
    if (page_.styleSheets.empty()) return;
    out_ += u"<style>";
    for (const auto& sheet : page_.styleSheets)
      for (const auto& rule : sheet->rules) {
        out_ += rule.selector;
        out_ += u"{";
        out_ += writeStyle(rule.declarations);
        out_ += u"}";
      }
    out_ += u"</style>";
  }

  LayoutMarkup finish() {
    result_.utf8 = wideToUtf8(out_);
    return std::move(result_);
  }

  const Document& page_;
  const std::function<std::int32_t(std::u16string_view)>& labelWidth_;
  const bool numbered_;
  const std::u16string numberAttribute_ = utf8ToWide(kLayoutNumberAttribute);
  std::u16string out_;
  LayoutMarkup result_;
  std::vector<std::int32_t> open_;  // numbers of the elements open
};

}  // namespace

bool isPushButtonInput(const Element& input) {
  const std::u16string type = inputType(input);
  return type == u"button" || type == u"submit" || type == u"reset";
}

std::u16string controlFaceText(const Element& control) {
  if (control.kind() == TagKind::Select) {
    const std::int32_t chosen = selectedIndex(control);
    std::int32_t index = 0;
    for (const Node* n = control.firstChild(); n; n = n->nextInScope(&control)) {
      const Element* option = n->asElement();
      if (option && option->kind() == TagKind::Option && index++ == chosen) return collapsedText(textContent(*option));
    }
    return {};
  }
  if (control.kind() != TagKind::Input) return {};
  const Element& input = control;
  const std::u16string type = inputType(input);
  if (isPushButtonInput(input)) {
    if (const std::u16string* value = input.attribute(u"value"); value || input.control().valueDirty)
      return controlValue(input);
    return type == u"submit" ? u"Submit Query" : type == u"reset" ? u"Reset" : u"";
  }
  if (type == u"text" || type == u"search" || type == u"email" || type == u"url" || type == u"tel" ||
      type == u"number")
    return controlValue(input);
  if (type == u"password") return std::u16string(controlValue(input).size(), u'\u25CF');
  return {};
}

LayoutMarkup layoutMarkup(const Document& page, const std::function<std::int32_t(std::u16string_view)>& labelWidth,
                          bool numbered) {
  return MarkupBuilder(page, labelWidth, numbered).build();
}

}  // namespace trenmoor::html
