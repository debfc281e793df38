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
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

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
// each; the declarations are read here directly (an explicit instantiation may name a private
// member) so that a lookup takes the kept name, and most lookups, of properties an element does
// not declare, are answered by a summary of the names it declares.
struct StyleDeclarations {
  using Member = litehtml::props_map litehtml::style::*;
  friend Member declarationsOf(StyleDeclarations);
};
template <StyleDeclarations::Member M>
struct ExposeDeclarations {
  friend StyleDeclarations::Member declarationsOf(StyleDeclarations) { return M; }
};
template struct ExposeDeclarations<&litehtml::style::m_properties>;

const litehtml::props_map& declarations(const litehtml::style& style) { return style.*declarationsOf(StyleDeclarations{}); }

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

 private:
  void add(std::size_t hash) { bits_[(hash >> 6) % bits_.size()] |= std::uint64_t{1} << (hash & 63); }
  std::array<std::uint64_t, 4> bits_{};
  std::size_t count_ = ~std::size_t{0};
  std::uint64_t generation_ = 0;
};

bool isInherit(const char* value) { return strcasecmp(value, "inherit") == 0; }

// --- rules' declarations -----------------------------------------------------------------------------

// The declarations of style sheet rules, parsed once. Keyed by where the rule keeps its text
// (the engine hands the same string for every element the rule matches) and checked against the
// text, as another rule may later live at the same place.
class ParsedDeclarations {
 public:
  static ParsedDeclarations& shared() {
    thread_local ParsedDeclarations parsed;
    return parsed;
  }

  const litehtml::style& of(const litehtml::tstring& text, const litehtml::tstring& baseUrl) {
    Entry& entry = entries_[&text];
    if (!entry.parsed || entry.text != text || entry.baseUrl != baseUrl) {
      if (entries_.size() > kMaxEntries) {
        entries_.clear();
        return of(text, baseUrl);
      }
      entry.text = text;
      entry.baseUrl = baseUrl;
      entry.parsed = std::make_unique<litehtml::style>();
      entry.parsed->add(text.c_str(), baseUrl.c_str(), nullptr);
    }
    return *entry.parsed;
  }

  // Declarations that use custom properties are worked out against each element they style.
  static bool dependsOnElement(std::string_view text) {
    for (std::size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1))
      if (at >= 3 && strncasecmp(text.data() + at - 3, "var", 3) == 0) return true;
    return false;
  }

 private:
  static constexpr std::size_t kMaxEntries = 8192;
  struct Entry {
    litehtml::tstring text;
    litehtml::tstring baseUrl;
    std::unique_ptr<litehtml::style> parsed;
  };
  std::unordered_map<const litehtml::tstring*, Entry> entries_;
};

// --- the remembering elements ------------------------------------------------------------------------

// What an element passes on to its children, and whether that can be remembered: it can when it
// depends on remembering elements only, which forget when a declared style or the tree changes.
struct Passed {
  const char* value = nullptr;
  bool lasting = true;
};

class Remembering {
 public:
  explicit Remembering(StyleMemory& memory) : memory_(memory) {}
  virtual ~Remembering() = default;
  // What the element answers for an inherited property (its own declaration or its ancestors'),
  // null where none declares it.
  virtual Passed passedOn(const char* asked, const Name* name) const = 0;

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

  // The parent's answer; looks the parent's kind up once for each parent and generation.
  Passed askParent(const litehtml::element& parent, const char* asked, const Name* name, bool inherited) const {
    if (&parent != parentSeen_ || parentSeenIn_ != memory_.generation) {
      parentSeen_ = &parent;
      parentSeenIn_ = memory_.generation;
      parentRemembers_ = dynamic_cast<const Remembering*>(&parent);
    }
    if (inherited && parentRemembers_) return parentRemembers_->passedOn(asked, name);
    return {parent.get_style_property(asked, inherited, nullptr), false};
  }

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
};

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
    const Name* name = keptName(asked);
    const char* own = declared(this->m_style, asked, name);
    if (own && !isInherit(own)) return own;
    if (!own && !inherited) return def;
    const litehtml::element* parent = parentElement();
    const char* value = parent ? askParent(*parent, asked, name, inherited).value : own;
    return value ? value : def;
  }

  Passed passedOn(const char* asked, const Name* name) const override {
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
    if (ParsedDeclarations::dependsOnElement(style)) return Base::add_style(style, baseurl);
    const litehtml::style& parsed = ParsedDeclarations::shared().of(style, baseurl);
    // Merged into no declarations, the rule's are taken as they are: a copy costs less.
    if (declarations(this->m_style).empty()) this->m_style = parsed;
    else this->m_style.combine(parsed);
  }
  void apply_stylesheet(const litehtml::css& stylesheet) override {
    memory_.forget();
    Base::apply_stylesheet(stylesheet);
    memory_.forget();
  }
  void parse_attributes() override {
    memory_.forget();
    Base::parse_attributes();
    memory_.forget();
  }
  void refresh_styles() override {
    memory_.forget();
    Base::refresh_styles();
    memory_.forget();
  }
  // Styling starts by adding the style attribute's declarations. Only the element's descendants
  // make it remember, and they are styled after it, so it holds nothing yet unless the engine
  // changed its ways; then what it and its descendants remembered is stale.
  void parse_styles(bool is_reparse) override {
    if (holdsMemories() && this->get_attr("style")) memory_.forget();
    Base::parse_styles(is_reparse);
  }

  // Called once the engine has put its anonymous table boxes into the tree.
  void init() override {
    memory_.forget();
    Base::init();
  }

 private:
  mutable std::weak_ptr<litehtml::element> parentHeld_;
  mutable const litehtml::element* parentSeenRaw_ = nullptr;
};

// The engine's element classes covered, found by what the engine itself makes for a tag.
enum class Kind : std::uint8_t { Plain, Anchor, Base, Body, Break, Div, Font, Image, Link, Para, Table, Td, Title, Tr, Other };

Kind kindOf(const litehtml::element& e) {
  const std::type_info& t = typeid(e);
  if (t == typeid(litehtml::html_tag)) return Kind::Plain;
  if (t == typeid(litehtml::el_anchor)) return Kind::Anchor;
  if (t == typeid(litehtml::el_base)) return Kind::Base;
  if (t == typeid(litehtml::el_body)) return Kind::Body;
  if (t == typeid(litehtml::el_break)) return Kind::Break;
  if (t == typeid(litehtml::el_div)) return Kind::Div;
  if (t == typeid(litehtml::el_font)) return Kind::Font;
  if (t == typeid(litehtml::el_image)) return Kind::Image;
  if (t == typeid(litehtml::el_link)) return Kind::Link;
  if (t == typeid(litehtml::el_para)) return Kind::Para;
  if (t == typeid(litehtml::el_table)) return Kind::Table;
  if (t == typeid(litehtml::el_td)) return Kind::Td;
  if (t == typeid(litehtml::el_title)) return Kind::Title;
  if (t == typeid(litehtml::el_tr)) return Kind::Tr;
  return Kind::Other;
}

std::shared_ptr<litehtml::element> make(Kind kind, const std::shared_ptr<litehtml::document>& d, StyleMemory& m) {
  switch (kind) {
    case Kind::Plain: return std::make_shared<RememberingElement<litehtml::html_tag>>(d, m);
    case Kind::Anchor: return std::make_shared<RememberingElement<litehtml::el_anchor>>(d, m);
    case Kind::Base: return std::make_shared<RememberingElement<litehtml::el_base>>(d, m);
    case Kind::Body: return std::make_shared<RememberingElement<litehtml::el_body>>(d, m);
    case Kind::Break: return std::make_shared<RememberingElement<litehtml::el_break>>(d, m);
    case Kind::Div: return std::make_shared<RememberingElement<litehtml::el_div>>(d, m);
    case Kind::Font: return std::make_shared<RememberingElement<litehtml::el_font>>(d, m);
    case Kind::Image: return std::make_shared<RememberingElement<litehtml::el_image>>(d, m);
    case Kind::Link: return std::make_shared<RememberingElement<litehtml::el_link>>(d, m);
    case Kind::Para: return std::make_shared<RememberingElement<litehtml::el_para>>(d, m);
    case Kind::Table: return std::make_shared<RememberingElement<litehtml::el_table>>(d, m);
    case Kind::Td: return std::make_shared<RememberingElement<litehtml::el_td>>(d, m);
    case Kind::Title: return std::make_shared<RememberingElement<litehtml::el_title>>(d, m);
    case Kind::Tr: return std::make_shared<RememberingElement<litehtml::el_tr>>(d, m);
    case Kind::Other: break;
  }
  return nullptr;
}

}  // namespace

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
  thread_local std::unordered_map<std::string, Kind> kinds;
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
    found = kinds.emplace(tag, probe ? kindOf(*probe) : Kind::Other).first;
  }
  // The engine's own kind is made by the engine, with the attributes it then sets again.
  std::shared_ptr<litehtml::element> element =
      found != kinds.end() && found->second != Kind::Other ? make(found->second, document, *memory_) : engineMade(attributes);
  if (element) made_.push_back(element.get());
  return element;
}

}  // namespace trenmoor::html
