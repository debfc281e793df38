#include "standin/html/layout_engine_elements.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "standin/html/layout_style_reuse.h"

namespace trenmoor::html {

namespace {

// --- names -----------------------------------------------------------------------------------------

constexpr std::size_t kMaxNames = 4096;

// A property name as asked for, kept: the engine asks with its own constants mostly, but a
// custom property's name lives in a buffer that the next question reuses, so what is remembered
// is keyed by the kept name.
struct Name {
  std::string text;
  std::size_t hash;
};

// Whether the address lies in the engine's read-only data, where its property names are: a
// name there stays what it is, so a name asked for at the same address again needs no check.
bool inEngineConstants(const char* address) {
  struct Range {
    std::uintptr_t begin, end;
  };
  static const std::vector<Range> ranges = [] {
    std::vector<Range> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
          if (!info->dlpi_name || !std::strstr(info->dlpi_name, "liblitehtml")) return 0;
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
            const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
            static_cast<std::vector<Range>*>(out)->push_back({begin, begin + segment.p_memsz});
          }
          return 0;
        },
        &found);
    return found;
  }();
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  return std::any_of(ranges.begin(), ranges.end(), [&](const Range& r) { return at >= r.begin && at < r.end; });
}

// The kept name; null once too many names were seen (nothing about it is remembered then).
const Name* keptName(const char* name) {
  struct Recent {
    const char* asked = nullptr;
    const Name* kept = nullptr;
    bool constant = false;
  };
  // Per thread: layouts run on the thread of their page, and nothing here is locked.
  thread_local std::array<Recent, 1024> recent{};
  thread_local std::unordered_map<std::string_view, std::unique_ptr<Name>> names;
  Recent& r = recent[(reinterpret_cast<std::uintptr_t>(name) >> 3) % recent.size()];
  if (r.asked == name && (r.constant || std::strcmp(r.kept->text.c_str(), name) == 0)) return r.kept;
  std::string_view key(name);
  auto found = names.find(key);
  if (found == names.end()) {
    if (names.size() >= kMaxNames) return nullptr;
    auto kept = std::make_unique<Name>(Name{std::string(key), std::hash<std::string_view>{}(key)});
    key = kept->text;
    found = names.emplace(key, std::move(kept)).first;
  }
  r = {name, found->second.get(), inEngineConstants(name)};
  return r.kept;
}

// --- declared properties ----------------------------------------------------------------------------

// The engine's style answers a lookup by C string only, copying the name into a new string for
// each; the declarations are read here directly (an explicit instantiation may name a member
// that is not public) so that a lookup takes the kept name, and most lookups, of properties an
// element does not declare, are answered by a summary of the names it declares. An element the
// engine makes itself has its declarations read the same way.
struct StyleDeclarations {
  using Member = litehtml::props_map litehtml::style::*;
  friend Member memberOf(StyleDeclarations);
};
struct ElementStyle {
  using Member = litehtml::style litehtml::html_tag::*;
  friend Member memberOf(ElementStyle);
};
template <class Of, typename Of::Member M>
struct Expose {
  friend typename Of::Member memberOf(Of) { return M; }
};
template struct Expose<StyleDeclarations, &litehtml::style::m_properties>;
template struct Expose<ElementStyle, &litehtml::html_tag::m_style>;

const litehtml::props_map& declarations(const litehtml::style& style) { return style.*memberOf(StyleDeclarations{}); }
const litehtml::props_map& declarations(const litehtml::html_tag& element) {
  return declarations(element.*memberOf(ElementStyle{}));
}

// The names of an element's declarations as a set with false positives only.
class DeclaredNames {
 public:
  // Brings the set up to date; declarations are only ever added, except when the element's
  // style is worked out again, which advances the generation.
  void update(const litehtml::props_map& props, std::uint64_t generation) {
    if (count_ == props.size() && generation_ == generation) return;
    bits_ = {};
    for (const auto& [name, value] : props) add(std::hash<std::string_view>{}(name));
    count_ = props.size();
    generation_ = generation;
  }
  bool mayHave(std::size_t hash) const { return (bits_[(hash >> 6) % bits_.size()] >> (hash & 63)) & 1; }
  void forget() { count_ = ~std::size_t{0}; }

 private:
  void add(std::size_t hash) { bits_[(hash >> 6) % bits_.size()] |= std::uint64_t{1} << (hash & 63); }
  std::array<std::uint64_t, 4> bits_{};
  std::size_t count_ = ~std::size_t{0};
  std::uint64_t generation_ = 0;
};

bool isInherit(const char* value) { return asciiEqualsIgnoringCase(value, "inherit"); }

// --- the remembering elements ------------------------------------------------------------------------

// What an element passes on to its children, and whether that can be remembered: it can when it
// depends on remembering elements only, which forget when a declared style or the tree changes.
struct Passed {
  const char* value = nullptr;
  bool lasting = true;
};

class Remembering;
// The element as one of ours, or null: found by its class, which costs less than a cross cast.
const Remembering* asRemembering(const litehtml::element& element);

class Remembering {
 public:
  explicit Remembering(StyleMemory& memory) : memory_(memory) {}
  virtual ~Remembering() = default;
  // What the element answers for an inherited property (its own declaration or its ancestors'),
  // null where none declares it.
  virtual Passed passedOn(const char* asked, const Name* name) const = 0;

  // The number of the element's computed style in this generation, 0 where it has none: two
  // elements of one number declare the same, and so do their parents, up to the root.
  std::uint64_t computedStyle() const { return computedIn_ == memory_.generation ? computedStyle_ : 0; }

 protected:
  struct Entry {
    const Name* name;
    const char* value;
  };

  const Entry* recalled(const Name* name) const {
    if (rememberedIn_ != memory_.generation) {
      remembered_.clear();
      rememberedIn_ = memory_.generation;
      return nullptr;
    }
    for (const Entry& e : remembered_)
      if (e.name == name) return &e;
    return nullptr;
  }
  void remember(const Name* name, const char* value) const {
    if (remembered_.empty()) remembered_.reserve(24);
    remembered_.push_back({name, value});
  }
  bool holdsMemories() const { return rememberedIn_ == memory_.generation && !remembered_.empty(); }
  // The element's declarations were replaced without a change of generation: what it
  // remembered of them goes.
  void declarationsReplaced() const {
    remembered_.clear();
    declaredNames_.forget();
  }

  // The parent as one that remembers, or null; looked up once for each parent and generation.
  const Remembering* remembering(const litehtml::element& parent) const {
    if (&parent != parentSeen_ || parentSeenIn_ != memory_.generation) {
      parentSeen_ = &parent;
      parentSeenIn_ = memory_.generation;
      parentRemembers_ = asRemembering(parent);
    }
    return parentRemembers_;
  }

  // The parent's answer.
  Passed askParent(const litehtml::element& parent, const char* asked, const Name* name, bool inherited) const {
    const Remembering* remembers = remembering(parent);
    if (inherited && remembers) return remembers->passedOn(asked, name);
    return {parent.get_style_property(asked, inherited, nullptr), false};
  }

  void setComputedStyle(std::uint64_t style, std::uint64_t parentStyle) {
    computedStyle_ = style;
    parentStyle_ = parentStyle;
    computedIn_ = memory_.generation;
  }
  std::uint64_t parentStyle() const { return parentStyle_; }

  // The element's own declaration of the property, as the engine's style looks it up.
  const char* declared(const litehtml::style& style, const char* asked, const Name* name) const {
    if (!name) return style.get_property(asked);
    const litehtml::props_map& props = declarations(style);
    declaredNames_.update(props, memory_.generation);
    if (!declaredNames_.mayHave(name->hash)) return nullptr;
    auto found = props.find(name->text);
    return found == props.end() ? nullptr : found->second.m_value.c_str();
  }

  StyleMemory& memory_;

 private:
  mutable std::vector<Entry> remembered_;
  mutable std::uint64_t rememberedIn_ = 0;
  mutable DeclaredNames declaredNames_;
  mutable const litehtml::element* parentSeen_ = nullptr;
  mutable std::uint64_t parentSeenIn_ = 0;
  mutable const Remembering* parentRemembers_ = nullptr;
  std::uint64_t computedStyle_ = 0;
  std::uint64_t parentStyle_ = 0;
  std::uint64_t computedIn_ = 0;
};

bool isTablePart(litehtml::style_display display) {
  switch (display) {
    case litehtml::display_table:
    case litehtml::display_table_caption:
    case litehtml::display_table_cell:
    case litehtml::display_table_column:
    case litehtml::display_table_column_group:
    case litehtml::display_table_footer_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_row:
    case litehtml::display_table_row_group: return true;
    default: return false;
  }
}

// The engine's element class `Base` (html_tag or one of its kinds), answering as it does.
template <class Base>
class RememberingElement final : public Base, public Remembering {
 public:
  RememberingElement(const std::shared_ptr<litehtml::document>& document, StyleMemory& memory)
      : Base(document), Remembering(memory) {}
  ~RememberingElement() override { memory_.forget(); }  // another element may take its address

  // As the engine answers: the element's own declaration unless it says inherit; else, for an
  // inherited property or one that says inherit, the parent's answer; else `def`.
  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* asked, bool inherited,
                                              const litehtml::tchar_t* def) const override {
    if (!asked) return def;
    takeMerged();
    const Name* name = keptName(asked);
    const char* own = declared(this->m_style, asked, name);
    if (own && !isInherit(own)) return own;
    if (!own && !inherited) return def;
    const litehtml::element* parent = parentElement();
    const char* value = parent ? askParent(*parent, asked, name, inherited).value : own;
    return value ? value : def;
  }

  Passed passedOn(const char* asked, const Name* name) const override {
    takeMerged();
    if (name) {
      if (const Entry* e = recalled(name)) return {e->value, true};
    }
    const char* own = declared(this->m_style, asked, name);
    Passed passed{own, true};
    if (!own || isInherit(own)) {
      if (const litehtml::element* parent = parentElement()) passed = askParent(*parent, asked, name, true);
    }
    // The anonymous table boxes the engine puts into the tree after styling it declare their
    // display: what passes through them is the same for every other property.
    if (!name || name->text == "display") passed.lasting = false;
    if (passed.lasting) remember(name, passed.value);
    return passed;
  }

  // The parent, without taking a share of it for every question: taken again when the element
  // was moved under another, or none where the parent is gone.
  const litehtml::element* parentElement() const {
    const std::weak_ptr<litehtml::element>& now = this->m_parent;
    if (now.expired()) return nullptr;
    if (now.owner_before(parentHeld_) || parentHeld_.owner_before(now)) {
      parentHeld_ = now;
      parentSeenRaw_ = now.lock().get();
    }
    return parentSeenRaw_;
  }

  // The rightmost part of a selector names the tag first: the engine's own first test, made
  // before the engine's two calls.
  int select(const litehtml::css_selector& selector, bool apply_pseudo) override {
    const litehtml::tstring& tag = selector.m_right.m_tag;
    if (!tag.empty() && tag != this->m_tag && tag != "*") return litehtml::select_no_match;
    return Base::select(selector, apply_pseudo);
  }

  // Every change of a declared style or of the tree makes all elements forget (the engine's own
  // steps both before and after, as they may look styles up on the way).
  void add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl) override {
    memory_.forget();
    takeMerged();
    mergedCurrent_ = false;
    const ParsedDeclarations::Parsed parsed = ParsedDeclarations::shared().of(style, baseurl);
    if (parsed.dependsOnElement) return Base::add_style(style, baseurl);
    merge(parsed.style);
  }
  // As the engine applies a style sheet (an anchor with an address first becoming a link), with
  // the element tried against the rules it may match only.
  void apply_stylesheet(const litehtml::css& stylesheet) override {
    memory_.forget();
    if constexpr (std::is_same_v<Base, litehtml::el_anchor>) {
      if (this->get_attr("href")) this->m_pseudo_classes.push_back("link");
    }
    this->remove_before_after();
    const RuleIndex& rules = memory_.rulesOf(stylesheet);
    rules.candidates(this->m_tag, this->m_class_values, this->get_attr("id"), memory_.candidates);
    const std::vector<std::uint32_t> candidates = std::move(memory_.candidates);
    std::vector<const litehtml::css_selector*> own;
    for (std::uint32_t i : candidates) applyRule(stylesheet.selectors()[i], own);
    memory_.candidates = std::move(candidates);
    addStyles(own);

    const auto* outerSheet = std::exchange(memory_.applying, &stylesheet);
    const auto* outerIndex = std::exchange(memory_.applyingIndex, &rules);
    for (auto& child : this->m_children)
      if (child->get_display() != litehtml::display_inline_text) child->apply_stylesheet(stylesheet);
    memory_.applying = outerSheet;
    memory_.applyingIndex = outerIndex;
    memory_.forget();
  }
  void parse_attributes() override {
    memory_.forget();
    if constexpr (kStyledByAttributes) {
      if (!this->m_attrs.empty()) {  // declarations come from attributes only
        takeMerged();
        mergedCurrent_ = false;
      }
    }
    Base::parse_attributes();
    memory_.forget();
  }
  void refresh_styles() override {
    memory_.forget();
    pending_ = false;  // the engine starts the declarations afresh
    mergedCurrent_ = false;
    Base::refresh_styles();
    memory_.forget();
  }
  // Styling starts by adding the style attribute's declarations. Only the element's descendants
  // make it remember, and they are styled after it, so it holds nothing yet unless the engine
  // changed its ways; then what it and its descendants remembered is stale.
  // The element is styled before its children, as the engine does, so that they find its
  // computed style; one declared alike under a parent styled alike takes another's.
  void parse_styles(bool is_reparse) override {
    takeMerged();
    const bool ownDeclarations = this->get_attr("style") != nullptr;
    if (holdsMemories() && ownDeclarations) memory_.forget();
    const litehtml::element* parent = parentElement();
    const Remembering* styledParent = parent ? remembering(*parent) : nullptr;
    ComputedStyles& styles = ComputedStyles::onThisThread();
    const std::uint64_t parentStyle = !parent         ? ComputedStyles::kNoParent
                                      : styledParent  ? styledParent->computedStyle()
                                                      : listItemStyle(*parent, styles);
    const bool kept = kTakesComputedStyle && parentStyle;
    ComputedStyle* alike = nullptr;
    if (kept && !ownDeclarations) alike = styles.find(typeid(*this), parentStyle, memory_.media(*this), declaredAs());
    if (alike) {
      take(*alike);
      setComputedStyle(alike->number, parentStyle);
    } else {
      Base::parse_styles(true);
      if (ownDeclarations) mergedCurrent_ = false;
      setComputedStyle(kept && mayBeKept() ? styles.keep(computed(parentStyle)) : styles.newNumber(), parentStyle);
    }
    if (is_reparse) return;
    for (auto& child : this->m_children) child->parse_styles();
  }


  // Called once the engine has put its anonymous table boxes into the tree.
  void init() override {
    memory_.forget();
    Base::init();
  }

 private:
  // A rule the element may match: its declarations go to the element, or to the content
  // generated before or after it; which rules matched is kept for the engine.
  void applyRule(const litehtml::css_selector::ptr& rule, std::vector<const litehtml::css_selector*>& own) {
    const int match = this->select(*rule, false);
    if (match == litehtml::select_no_match) return;
    auto used = std::make_unique<litehtml::used_selector>(rule, false);
    if (rule->is_media_valid() &&
        (!(match & litehtml::select_match_pseudo_class) || this->select(*rule, true) != litehtml::select_no_match)) {
      if (match & litehtml::select_match_with_after) {
        if (litehtml::element::ptr after = this->get_element_after()) after->add_style(rule->m_style, rule->m_baseurl);
      } else if (match & litehtml::select_match_with_before) {
        if (litehtml::element::ptr before = this->get_element_before()) before->add_style(rule->m_style, rule->m_baseurl);
      } else {
        own.push_back(rule.get());
        used->m_used = true;
      }
    }
    this->m_used_styles.push_back(std::move(used));
  }

  // Merges the declarations of the rules the element matched, in order, into its own; taken as
  // another element ended with them where that element had the same and matched the same rules.
  // What is taken so goes into the element's own declarations only when they are next needed: by
  // then another style sheet may have been applied and taken the same way.
  void addStyles(const std::vector<const litehtml::css_selector*>& rules) {
    if (rules.empty()) return;
    MergedDeclarations& results = MergedDeclarations::shared();
    std::optional<MergedDeclarations::Merge> merge = mergeFrom();
    for (const litehtml::css_selector* rule : rules) {
      if (!merge) break;
      const ParsedDeclarations::Parsed parsed = ParsedDeclarations::shared().of(rule->m_style, rule->m_baseurl);
      if (parsed.dependsOnElement) merge.reset();
      else merge->rules.push_back(parsed.number);
    }
    if (std::shared_ptr<const MergedDeclarations::Result> result = merge ? results.find(*merge) : nullptr) {
      memory_.forget();
      merged_ = std::move(result);
      pending_ = true;
    } else {
      for (const litehtml::css_selector* rule : rules) add_style(rule->m_style, rule->m_baseurl);
      merged_ = merge ? results.keep(std::move(*merge), this->m_style) : nullptr;
    }
    mergedCurrent_ = merged_ != nullptr;
  }

  // Puts a merge taken into the element's own declarations.
  void takeMerged() const {
    if (!pending_) return;
    const_cast<litehtml::style&>(this->m_style) = merged_->declarations;
    pending_ = false;
    declarationsReplaced();
  }

  // The element's declarations, told apart by the kept merge they are where nothing changed them
  // since.
  ComputedStyles::Declared declaredAs() const {
    takeMerged();
    return {declarations(this->m_style), mergedCurrent_ && merged_ ? merged_->number : 0};
  }

  // What the element's declarations came from: none, or a kept merge they still are; nothing
  // where they are neither.
  std::optional<MergedDeclarations::Merge> mergeFrom() const {
    if (merged_ && (mergedCurrent_ || sameDeclarations(declarations(this->m_style), declarations(merged_->declarations))))
      return MergedDeclarations::Merge{merged_->number, {}};
    if (declarations(this->m_style).empty()) return MergedDeclarations::Merge{};
    return std::nullopt;
  }

  void merge(const litehtml::style& parsed) {
    // Merged into no declarations, the rule's are taken as they are: a copy costs less.
    if (declarations(this->m_style).empty()) this->m_style = parsed;
    else this->m_style.combine(parsed);
  }

  std::shared_ptr<const MergedDeclarations::Result> merged_;
  bool mergedCurrent_ = false;  // the declarations are what merged_ ended with
  mutable bool pending_ = false;  // ...which are not yet in the element's own

  // An image styles itself beyond what every element does: its style is always worked out anew.
  static constexpr bool kTakesComputedStyle = !std::is_same_v<Base, litehtml::el_image>;
  static constexpr bool kTable = std::is_same_v<Base, litehtml::el_table>;
  // Kinds whose attributes may add declarations: all that read their attributes themselves
  // (the others only hand the question to their children).
  static constexpr bool kStyledByAttributes =
      !std::is_same_v<Base, litehtml::html_tag> && !std::is_same_v<Base, litehtml::el_anchor> &&
      !std::is_same_v<Base, litehtml::el_body> && !std::is_same_v<Base, litehtml::el_break>;

  // The number of a list item's computed style. The engine makes list items itself; one styles
  // itself as every element does (it draws its own marker), so its number follows from its
  // declarations and its parent's number as ours does. 0 for any other element of the engine's.
  std::uint64_t listItemStyle(const litehtml::element& item, ComputedStyles& styles) const {
    const std::type_info& kind = typeid(item);
    if (std::strcmp(kind.name(), "N8litehtml5el_liE") != 0) return 0;
    const litehtml::element::ptr up = item.parent();
    const Remembering* styledUp = up ? asRemembering(*up) : nullptr;
    const std::uint64_t upStyle = styledUp ? styledUp->computedStyle() : 0;
    if (!upStyle) return 0;
    return styles.numberOf(kind, upStyle, memory_.media(*this),
                           declarations(static_cast<const litehtml::html_tag&>(item)));
  }

  // Whether the element's computed style may be kept for others: not where working it out asked
  // the page for an image, which taking it would not.
  bool mayBeKept() const {
    if (!this->m_bg.m_image.empty()) return false;
    if (this->m_display != litehtml::display_list_item) return true;
    const char* image = this->get_style_property("list-style-image", true, nullptr);
    return !image || !*image;
  }

  // The element's computed style as the engine worked it out, with what it was worked out from
  // and the font as the engine asked for it.
  ComputedStyle computed(std::uint64_t parentStyle) const {
    ComputedStyle style;
    style.kind = &typeid(*this);
    style.parentStyle = parentStyle;
    style.media = memory_.media(*this);
    if (const ComputedStyles::Declared now = declaredAs(); now.merge) style.merge = now.merge;
    else style.declarations = now.declarations;
    style.fontFamily = this->get_style_property("font-family", true, "inherit");
    style.fontWeight = this->get_style_property("font-weight", true, "normal");
    style.fontStyle = this->get_style_property("font-style", true, "normal");
    style.fontDecoration = this->get_style_property("text-decoration", true, "none");
    style.m_font = this->m_font;
    style.m_font_metrics = this->m_font_metrics;
    style.fontDocument = memory_.serial;
    transfer(*this, style);
    style.m_z_index = this->m_z_index;
    style.m_list_style_type = this->m_list_style_type;
    style.m_list_style_position = this->m_list_style_position;
    return style;
  }

  // Takes a computed style worked out for an element styled alike, doing what the engine does on
  // the way: a table part joins the document's list of them, and the font comes from this
  // document. What the engine works out only in some cases is taken in those cases only.
  void take(ComputedStyle& style) {
    transfer(style, *this);
    if (this->m_float == litehtml::float_none && isTablePart(this->m_display))
      this->get_document()->add_tabular(this->shared_from_this());
    if (this->m_el_position != litehtml::element_position_static && this->get_style_property("z-index", false, nullptr))
      this->m_z_index = style.m_z_index;
    if (this->m_display == litehtml::display_list_item) {
      this->m_list_style_type = style.m_list_style_type;
      this->m_list_style_position = style.m_list_style_position;
    }
    if (style.fontDocument != memory_.serial) {
      style.m_font = this->get_document()->get_font(style.fontFamily.c_str(), style.m_font_size, style.fontWeight.c_str(),
                                                    style.fontStyle.c_str(), style.fontDecoration.c_str(),
                                                    &style.m_font_metrics);
      style.fontDocument = memory_.serial;
    }
    this->m_font = style.m_font;
    this->m_font_metrics = style.m_font_metrics;
  }

  // What styling always works out, from an element to a kept style or back.
  template <class From, class To>
  static void transfer(const From& from, To& to) {
    to.m_font_size = from.m_font_size;
    to.m_el_position = from.m_el_position;
    to.m_text_align = from.m_text_align;
    to.m_overflow = from.m_overflow;
    to.m_white_space = from.m_white_space;
    to.m_display = from.m_display;
    to.m_visibility = from.m_visibility;
    to.m_box_sizing = from.m_box_sizing;
    to.m_vertical_align = from.m_vertical_align;
    to.m_float = from.m_float;
    to.m_clear = from.m_clear;
    to.m_css_text_indent = from.m_css_text_indent;
    to.m_css_width = from.m_css_width;
    to.m_css_height = from.m_css_height;
    to.m_css_min_width = from.m_css_min_width;
    to.m_css_min_height = from.m_css_min_height;
    to.m_css_max_width = from.m_css_max_width;
    to.m_css_max_height = from.m_css_max_height;
    to.m_css_offsets = from.m_css_offsets;
    to.m_css_margins = from.m_css_margins;
    to.m_css_padding = from.m_css_padding;
    to.m_css_borders = from.m_css_borders;
    to.m_margins = from.m_margins;
    to.m_padding = from.m_padding;
    to.m_borders = from.m_borders;
    to.m_line_height = from.m_line_height;
    to.m_lh_predefined = from.m_lh_predefined;
    to.m_bg.m_color = from.m_bg.m_color;
    to.m_bg.m_position = from.m_bg.m_position;
    to.m_bg.m_attachment = from.m_bg.m_attachment;
    to.m_bg.m_repeat = from.m_bg.m_repeat;
    to.m_bg.m_clip = from.m_bg.m_clip;
    to.m_bg.m_origin = from.m_bg.m_origin;
    to.m_bg.m_image = from.m_bg.m_image;
    to.m_bg.m_baseurl = from.m_bg.m_baseurl;
    if constexpr (kTable) {
      to.m_border_collapse = from.m_border_collapse;
      to.m_border_spacing_x = from.m_border_spacing_x;
      to.m_border_spacing_y = from.m_border_spacing_y;
      if (from.m_border_collapse == litehtml::border_collapse_separate) {
        to.m_css_border_spacing_x = from.m_css_border_spacing_x;
        to.m_css_border_spacing_y = from.m_css_border_spacing_y;
      }
    }
  }

  mutable std::weak_ptr<litehtml::element> parentHeld_;
  mutable const litehtml::element* parentSeenRaw_ = nullptr;
};

// The engine's element classes covered, each with the class of ours made in its place.
struct Kind {
  const std::type_info& engines;
  const std::type_info& ours;
  std::shared_ptr<litehtml::element> (*make)(const std::shared_ptr<litehtml::document>&, StyleMemory&);
  const Remembering* (*remembering)(const litehtml::element&);  // one of ours, as such
};

template <class Base>
constexpr Kind kindOf() {
  return {typeid(Base), typeid(RememberingElement<Base>),
          [](const std::shared_ptr<litehtml::document>& d, StyleMemory& m) -> std::shared_ptr<litehtml::element> {
            return std::make_shared<RememberingElement<Base>>(d, m);
          },
          [](const litehtml::element& e) -> const Remembering* {
            return &static_cast<const RememberingElement<Base>&>(e);
          }};
}

const Kind kKinds[] = {
    kindOf<litehtml::html_tag>(), kindOf<litehtml::el_anchor>(), kindOf<litehtml::el_base>(),
    kindOf<litehtml::el_body>(),  kindOf<litehtml::el_break>(),  kindOf<litehtml::el_div>(),
    kindOf<litehtml::el_font>(),  kindOf<litehtml::el_image>(),  kindOf<litehtml::el_link>(),
    kindOf<litehtml::el_para>(),  kindOf<litehtml::el_table>(),  kindOf<litehtml::el_td>(),
    kindOf<litehtml::el_title>(), kindOf<litehtml::el_tr>(),
};

// The kind covering what the engine made, or null.
const Kind* kindMadeAs(const litehtml::element& e) {
  const std::type_info& t = typeid(e);
  for (const Kind& k : kKinds)
    if (k.engines == t) return &k;
  return nullptr;
}

// Found by the element's class, which costs less than a cross cast.
const Remembering* asRemembering(const litehtml::element& element) {
  const std::type_info& t = typeid(element);
  for (const Kind& k : kKinds)
    if (k.ours == t) return k.remembering(element);
  return nullptr;
}

}  // namespace

litehtml::media_features screenMediaFeatures(int width, int height) {
  litehtml::media_features media{};
  media.type = litehtml::media_type_screen;
  media.width = width;
  media.height = height;
  media.device_width = 1280;
  media.device_height = 800;
  media.color = 8;
  media.resolution = 96;
  return media;
}

void splitLayoutText(const char* text, const std::function<void(const char*)>& onWord,
                     const std::function<void(const char*)>& onSpace) {
  std::string word;
  auto endWord = [&] {
    if (word.empty()) return;
    onWord(word.c_str());
    word.clear();
  };
  for (const char* at = text; at && *at;) {
    const auto lead = static_cast<unsigned char>(*at);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t i = 1; i < length; ++i)
      if (!at[i]) length = i;  // cut short by the end
    if (lead == ' ' || lead == '\t' || lead == '\n' || lead == '\f' || lead == '\r') {
      endWord();
      const char space[2] = {*at, 0};
      onSpace(space);
    } else if (length == 3 && [&] {
                 const char32_t code = (lead & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu);
                 return code >= 0x4E00 && code <= 0x9FCC;  // the engine's range of ideographs
               }()) {
      endWord();
      const char ideograph[4] = {at[0], at[1], at[2], 0};
      onWord(ideograph);
    } else {
      word.append(at, length);
    }
    at += length;
  }
  endWord();
}

LayoutElementFactory::LayoutElementFactory() : memory_(std::make_unique<StyleMemory>()) {}
LayoutElementFactory::~LayoutElementFactory() = default;

std::shared_ptr<litehtml::element> LayoutElementFactory::create(const char* tag, const litehtml::string_map& attributes,
                                                                const std::shared_ptr<litehtml::document>& document) {
  if (engineMakes_ || !tag || !document) return nullptr;
  if (document_.owner_before(document) || document.owner_before(document_)) {  // another document
    if (!made_.empty() || !document_.expired()) {
      retired_.push_back(std::exchange(memory_, std::make_unique<StyleMemory>()));
      made_.clear();
    }
    document_ = document;
  }
  // What the engine makes for a tag, asked of the engine once for each tag.
  thread_local std::unordered_map<std::string, const Kind*> kinds;  // null: the engine's own
  constexpr std::size_t kMaxTags = 1024;
  auto engineMade = [&](const litehtml::string_map& with) {
    engineMakes_ = true;
    std::shared_ptr<litehtml::element> made = document->create_element(tag, with);
    engineMakes_ = false;
    return made;
  };
  auto found = kinds.find(tag);
  if (found == kinds.end() && kinds.size() < kMaxTags) {
    std::shared_ptr<litehtml::element> probe = engineMade({});
    found = kinds.emplace(tag, probe ? kindMadeAs(*probe) : nullptr).first;
  }
  // The engine's own kind is made by the engine, with the attributes it then sets again.
  std::shared_ptr<litehtml::element> element = found != kinds.end() && found->second
                                                   ? found->second->make(document, *memory_)
                                                   : engineMade(attributes);
  if (element) made_.push_back(element.get());
  return element;
}

}  // namespace trenmoor::html
