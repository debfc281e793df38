// What styling a page keeps for the pages after it, and what styling one page shares among its
// elements: the index of a style sheet's rules, rules' declarations parsed once, the declarations
// rules merge into, and the styles the layout engine works out. Internal to the layout's own
// elements (layout_engine_elements.cpp); names engine types.
#pragma once

#include <litehtml/litehtml.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace trenmoor::html {

// The rules of a style sheet by what their rightmost part requires of an element: an id, a
// class, a tag, or none of these. An element is tried against the rules it may match only, in
// the sheet's order, as the engine would try them all. Ids and classes are keyed folded, as the
// engine compares them without regard to case; tags as they are, as it compares those.
class RuleIndex {
 public:
  explicit RuleIndex(const litehtml::css& sheet) {
    const litehtml::css_selector::vector& rules = sheet.selectors();
    selectors_.reserve(rules.size());
    for (std::uint32_t i = 0; i < rules.size(); ++i) {
      const litehtml::css_selector& rule = *rules[i];
      selectors_.push_back(&rule);
      bucketOf(rule.m_right).push_back(i);
    }
  }

  // Whether the index was made of the sheet as it is now.
  bool indexes(const litehtml::css& sheet) const {
    const litehtml::css_selector::vector& rules = sheet.selectors();
    if (rules.size() != selectors_.size()) return false;
    for (std::size_t i = 0; i < rules.size(); ++i)
      if (rules[i].get() != selectors_[i]) return false;
    return true;
  }

  // The numbers of the rules the element may match, in the sheet's order.
  void candidates(const std::string& tag, const litehtml::string_vector& classes, const char* id,
                  std::vector<std::uint32_t>& out) const {
    out.assign(anyElement_.begin(), anyElement_.end());
    auto add = [&](const Buckets& buckets, const std::string& key) {
      if (auto found = buckets.find(key); found != buckets.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    };
    add(byTag_, tag);
    for (const std::string& c : classes) add(byClass_, asciiLower(c));
    if (id && *id) add(byId_, asciiLower(id));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  using Buckets = std::unordered_map<std::string, std::vector<std::uint32_t>>;

  std::vector<std::uint32_t>& bucketOf(const litehtml::css_element_selector& right) {
    for (const litehtml::css_attribute_selector& a : right.m_attrs)
      if (a.condition == litehtml::select_equal && a.attribute == "id" && !a.val.empty()) return byId_[asciiLower(a.val)];
    for (const litehtml::css_attribute_selector& a : right.m_attrs)
      if (a.condition == litehtml::select_equal && a.attribute == "class" && !a.class_val.empty())
        return byClass_[asciiLower(a.class_val.front())];
    if (!right.m_tag.empty() && right.m_tag != "*") return byTag_[right.m_tag];
    return anyElement_;
  }

  std::vector<const litehtml::css_selector*> selectors_;
  std::vector<std::uint32_t> anyElement_;
  Buckets byTag_, byClass_, byId_;
};

// What the elements of one layout document remember together: a generation that every change
// of style or structure advances, so that whatever was remembered before stops counting; the
// indexes of the style sheets applied; and what the document's computed styles depend on.
struct StyleMemory {
  std::uint64_t generation = 1;
  void forget() { ++generation; }

  // The index of a style sheet's rules. The sheet being applied down the tree is checked once,
  // where the engine starts applying it.
  const RuleIndex& rulesOf(const litehtml::css& sheet) {
    if (&sheet == applying && applyingIndex) return *applyingIndex;
    auto found = std::find_if(indexes.begin(), indexes.end(), [&](const auto& i) { return i.first == &sheet && i.second->indexes(sheet); });
    if (found == indexes.end()) {
      if (indexes.size() >= kMaxIndexes) indexes.clear();
      indexes.emplace_back(&sheet, std::make_unique<RuleIndex>(sheet));
      found = indexes.end() - 1;
    }
    return *found->second;
  }
  // The sheet being applied to an element's descendants by that element, and its index.
  const litehtml::css* applying = nullptr;
  const RuleIndex* applyingIndex = nullptr;
  std::vector<std::uint32_t> candidates;  // the rules an element may match, made again for each

  // This document's number among all documents styled on this thread.
  const std::uint64_t serial = nextSerial();

  // What a computed style depends on besides the element and its ancestors' declarations: the
  // container's kind, its default font size and the media the document is laid out for.
  struct Media {
    const std::type_info* container = nullptr;
    std::array<int, 10> values{};
    bool operator==(const Media&) const = default;
    std::size_t hash() const {
      std::size_t h = container ? container->hash_code() : 0;
      for (int v : values) h = h * 1000003 ^ static_cast<unsigned>(v);
      return h;
    }
  };
  const Media& media(const litehtml::element& element) {
    if (mediaIn_ == generation) return media_;
    media_ = {};
    if (litehtml::document::ptr document = element.get_document()) {
      litehtml::document_container* container = document->container();
      litehtml::media_features m{};
      container->get_media_features(m);
      media_.container = &typeid(*container);
      media_.values = {container->get_default_font_size(), int(m.type), m.width, m.height, m.device_width,
                       m.device_height, m.color, m.monochrome, m.color_index, m.resolution};
    }
    mediaIn_ = generation;
    return media_;
  }

 private:
  static std::uint64_t nextSerial() {
    thread_local std::uint64_t serials = 0;
    return ++serials;
  }
  static constexpr std::size_t kMaxIndexes = 8;
  std::vector<std::pair<const litehtml::css*, std::unique_ptr<RuleIndex>>> indexes;
  Media media_;
  std::uint64_t mediaIn_ = 0;
};

// Whether two elements declare the same.
inline bool sameDeclarations(const litehtml::props_map& a, const litehtml::props_map& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.m_important == y.second.m_important && x.second.m_value == y.second.m_value;
  });
}

// What the engine works out in styling an element, kept under the names the engine's elements
// give it, so that one copy serves both ways.
struct ComputedStyle {
  std::uint64_t number = 0;  // elements of one number were styled alike
  // What it was worked out from.
  const std::type_info* kind = nullptr;
  std::uint64_t parentStyle = 0;
  StyleMemory::Media media;
  litehtml::props_map declarations;  // kept where they came from no kept merge
  std::uint64_t merge = 0;           // the kept merge of rules they came from
  // The font as the engine asks the document for it, and the handle the document gave, in the
  // document that gave it.
  std::string fontFamily, fontWeight, fontStyle, fontDecoration;
  litehtml::uint_ptr m_font = 0;
  litehtml::font_metrics m_font_metrics{};
  std::uint64_t fontDocument = 0;
  // What was worked out.
  int m_font_size = 0;
  litehtml::element_position m_el_position{};
  litehtml::text_align m_text_align{};
  litehtml::overflow m_overflow{};
  litehtml::white_space m_white_space{};
  litehtml::style_display m_display{};
  litehtml::visibility m_visibility{};
  litehtml::box_sizing m_box_sizing{};
  int m_z_index = 0;
  litehtml::vertical_align m_vertical_align{};
  litehtml::element_float m_float{};
  litehtml::element_clear m_clear{};
  litehtml::css_length m_css_text_indent, m_css_width, m_css_height, m_css_min_width, m_css_min_height, m_css_max_width,
      m_css_max_height;
  litehtml::css_offsets m_css_offsets;
  litehtml::css_margins m_css_margins, m_css_padding;
  litehtml::css_borders m_css_borders;
  litehtml::margins m_margins, m_padding, m_borders;
  int m_line_height = 0;
  bool m_lh_predefined = false;
  litehtml::list_style_type m_list_style_type{};
  litehtml::list_style_position m_list_style_position{};
  litehtml::background m_bg;
  // What a table works out besides.
  litehtml::border_collapse m_border_collapse{};
  litehtml::css_length m_css_border_spacing_x, m_css_border_spacing_y;
  int m_border_spacing_x = 0, m_border_spacing_y = 0;
};

// The computed styles worked out on this thread, by what they were worked out from, for every
// document styled here: pages laid out one after another are mostly styled alike.
class ComputedStyles {
 public:
  static ComputedStyles& onThisThread() {
    thread_local ComputedStyles styles;
    return styles;
  }

  // A number for a computed style that is not kept.
  std::uint64_t newNumber() { return ++numbers_; }

  // An element's declarations: where they are what a kept merge of rules ended with, that merge's
  // number tells them apart without reading them.
  struct Declared {
    const litehtml::props_map& declarations;
    std::uint64_t merge = 0;
  };

  ComputedStyle* find(const std::type_info& kind, std::uint64_t parentStyle, const StyleMemory::Media& media,
                      const Declared& declared) {
    auto found = styles_.find(key(kind, parentStyle, media, declared));
    if (found == styles_.end()) return nullptr;
    ComputedStyle& style = found->second;
    const bool same = *style.kind == kind && style.parentStyle == parentStyle && style.media == media &&
                      style.merge == declared.merge &&
                      (declared.merge || sameDeclarations(style.declarations, declared.declarations));
    return same ? &style : nullptr;
  }

  // The number of a computed style worked out by the engine for an element of its own, which
  // nothing takes: given once for what it was worked out from.
  std::uint64_t numberOf(const std::type_info& kind, std::uint64_t parentStyle, const StyleMemory::Media& media,
                         const litehtml::props_map& declarations) {
    if (const ComputedStyle* style = find(kind, parentStyle, media, {declarations})) return style->number;
    ComputedStyle style;
    style.kind = &kind;
    style.parentStyle = parentStyle;
    style.media = media;
    style.declarations = declarations;
    return keep(std::move(style));
  }

  // Keeps a new computed style and gives its number. Where another is kept under the same key,
  // that one stays and this one gets a number of its own.
  std::uint64_t keep(ComputedStyle&& style) {
    if (styles_.size() >= kMaxStyles) styles_.clear();
    style.number = newNumber();
    const std::size_t k = key(*style.kind, style.parentStyle, style.media, {style.declarations, style.merge});
    return styles_.try_emplace(k, std::move(style)).second ? numbers_ : newNumber();
  }

  // Numbers 1 and below are not given: 1 stands for "no parent", 0 for "not known".
  static constexpr std::uint64_t kNoParent = 1;

 private:
  static constexpr std::size_t kMaxStyles = 1024;
  static std::size_t key(const std::type_info& kind, std::uint64_t parentStyle, const StyleMemory::Media& media,
                         const Declared& declared) {
    std::size_t k = kind.hash_code() ^ (parentStyle * 0x9e3779b97f4a7c15ULL) ^ (media.hash() << 1);
    if (declared.merge) return k ^ (declared.merge * 0xc2b2ae3d27d4eb4fULL);
    const std::hash<std::string_view> hash;
    for (const auto& [name, value] : declared.declarations) {
      k = (k * 31) ^ hash(name);
      k = (k * 31) ^ hash(value.m_value) ^ value.m_important;
    }
    return k;
  }
  std::uint64_t numbers_ = kNoParent;
  std::unordered_map<std::size_t, ComputedStyle> styles_;
};

// The declarations of style sheet rules, parsed once for each text: the same rule on every page
// of a site has the same number. Found first by where the rule keeps its text (the engine hands
// the same string for every element the rule matches), checked against the text, as another rule
// may later live at the same place.
class ParsedDeclarations {
 public:
  static ParsedDeclarations& shared() {
    thread_local ParsedDeclarations parsed;
    return parsed;
  }

  // A rule's declarations, and their number: other declarations have another. Declarations
  // that use custom properties are worked out against each element they style instead.
  struct Parsed {
    const litehtml::style& style;
    std::uint64_t number;
    bool dependsOnElement;
  };
  Parsed of(const litehtml::tstring& text, const litehtml::tstring& baseUrl) {
    const Entry*& at = byPlace_[&text];
    if (!at || at->text != text || at->baseUrl != baseUrl) {
      if (byText_.size() >= kMaxEntries || byPlace_.size() > kMaxEntries) {
        byPlace_.clear();
        byText_.clear();
        return of(text, baseUrl);
      }
      auto [found, added] = byText_.try_emplace(std::to_string(text.size()) + ':' + text + baseUrl);
      Entry& entry = found->second;
      if (added) {
        entry.text = text;
        entry.baseUrl = baseUrl;
        entry.parsed.add(text.c_str(), baseUrl.c_str(), nullptr);
        entry.number = ++numbers_;
        entry.dependsOnElement = usesCustomProperties(text);
      }
      at = &entry;
    }
    return {at->parsed, at->number, at->dependsOnElement};
  }

  static bool usesCustomProperties(std::string_view text) {
    for (std::size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1))
      if (at >= 3 && asciiEqualsIgnoringCase(text.substr(at - 3, 3), "var")) return true;
    return false;
  }

 private:
  static constexpr std::size_t kMaxEntries = 8192;
  struct Entry {
    litehtml::tstring text;
    litehtml::tstring baseUrl;
    litehtml::style parsed;
    std::uint64_t number = 0;
    bool dependsOnElement = false;
  };
  std::unordered_map<std::string, Entry> byText_;  // by the text's length, text and base address
  std::unordered_map<const litehtml::tstring*, const Entry*> byPlace_;
  std::uint64_t numbers_ = 0;
};

// The declarations an element ends with when rules are merged in order into those it had, kept
// by what was merged: elements matched by the same rules end alike, on every page.
class MergedDeclarations {
 public:
  static MergedDeclarations& shared() {
    thread_local MergedDeclarations merged;
    return merged;
  }

  struct Merge {
    std::uint64_t start = 0;  // the merge the element's declarations came from, 0 for none
    std::vector<std::uint64_t> rules;  // the rules' declaration numbers, in order
    bool operator==(const Merge&) const = default;
  };
  struct Result {
    Merge merge;
    litehtml::style declarations;
    std::uint64_t number = 0;
  };

  // Results live on with the elements that took them.
  std::shared_ptr<const Result> find(const Merge& merge) const {
    auto found = results_.find(hash(merge));
    return found != results_.end() && found->second->merge == merge ? found->second : nullptr;
  }
  // Keeps what the merge ended with; null where another merge is kept under the same key.
  std::shared_ptr<const Result> keep(Merge&& merge, const litehtml::style& declarations) {
    if (results_.size() >= kMaxResults) results_.clear();
    const std::size_t key = hash(merge);
    auto [at, added] = results_.try_emplace(key, nullptr);
    if (!added) return nullptr;
    at->second = std::make_shared<const Result>(Result{std::move(merge), declarations, ++numbers_});
    return at->second;
  }

 private:
  static constexpr std::size_t kMaxResults = 2048;
  static std::size_t hash(const Merge& merge) {
    std::size_t h = std::hash<std::uint64_t>{}(merge.start);
    for (std::uint64_t r : merge.rules) h = h * 1000003 ^ std::hash<std::uint64_t>{}(r);
    return h;
  }
  std::unordered_map<std::size_t, std::shared_ptr<const Result>> results_;
  std::uint64_t numbers_ = 0;
};

}  // namespace trenmoor::html
