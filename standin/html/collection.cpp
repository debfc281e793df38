#include "standin/html/collection.h"

#include "standin/html/member_arguments.h"
#include "standin/html/select_options.h"
#include "standin/html/tag_table.h"
#include "standin/html/window_object.h"

namespace trenmoor::html {
namespace {

bool isTablePart(const Element& e) {
  return e.kind() == TagKind::THead || e.kind() == TagKind::TBody || e.kind() == TagKind::TFoot;
}

// Rows of `table`: its own tr children and those of its head, body and foot sections.
template <typename Visit>
void forEachRow(const Element& table, Visit&& visit) {
  for (Node* n = table.firstChild(); n; n = n->nextSibling()) {
    Element* e = n->asElement();
    if (!e) continue;
    if (e->kind() == TagKind::Tr) visit(*e);
    else if (isTablePart(*e))
      for (Node* r = e->firstChild(); r; r = r->nextSibling())
        if (Element* row = r->asElement(); row && row->kind() == TagKind::Tr) visit(*row);
  }
}

template <typename Visit>
void forEachCell(const Element& row, Visit&& visit) {
  for (Node* n = row.firstChild(); n; n = n->nextSibling())
    if (Element* e = n->asElement(); e && e->info().has(kCell)) visit(*e);
}

Element* tableOf(Element& e) {
  for (Element* p = e.parentElement(); p; p = p->parentElement())
    if (p->kind() == TagKind::Table) return p;
  return nullptr;
}

}  // namespace

Ref<Collection> Collection::create(Ref<Node> root, CollectionFilter filter, std::u16string tag, std::u16string key) {
  return Ref<Collection>(new Collection(std::move(root), filter, std::move(tag), std::move(key)));
}

Collection::Collection(Ref<Node> root, CollectionFilter filter, std::u16string tag, std::u16string key)
    : root_(std::move(root)), filter_(filter), tag_(std::move(tag)), key_(std::move(key)) {
  if (const TagInfo& entry = tagInfo(tag_); !tag_.empty() && !entry.lower.empty()) tagEntry_ = &entry;
}

bool hasIdOrName(const Element& e, std::u16string_view name) {
  const std::u16string* id = e.attribute(u"id");
  const std::u16string* ownName = e.attribute(u"name");
  return (id && *id == name) || (ownName && *ownName == name);
}

bool Collection::matches(const Element& e) const {
  if (tagEntry_ ? &e.info() != tagEntry_ : !tag_.empty() && !e.hasTagName(tag_)) return false;
  if (!key_.empty() && filter_ != CollectionFilter::Named && !hasIdOrName(e, key_)) return false;
  switch (filter_) {
    case CollectionFilter::AllElements:
    case CollectionFilter::Children:
    case CollectionFilter::ChildNodes: return true;
    case CollectionFilter::Forms: return e.kind() == TagKind::Form;
    case CollectionFilter::Images: return e.kind() == TagKind::Img;
    case CollectionFilter::Links:
      return (e.kind() == TagKind::A || e.kind() == TagKind::Area) && e.hasAttribute(u"href");
    case CollectionFilter::Anchors: return e.kind() == TagKind::A && e.hasAttribute(u"name");
    case CollectionFilter::Frames: return e.kind() == TagKind::Frame || e.kind() == TagKind::IFrame;
    case CollectionFilter::Options: return e.kind() == TagKind::Option;
    case CollectionFilter::FormElements: return e.info().has(kFormControl);
    case CollectionFilter::Named: {
      // The classic modes find elements by id too.
      const std::u16string* name = e.attribute(u"name");
      if (name && *name == key_) return true;
      const Document* d = root_->document();
      const std::u16string* id = d && d->classicMode() ? e.attribute(u"id") : nullptr;
      return id && *id == key_;
    }
    case CollectionFilter::Rows:
    case CollectionFilter::Cells: return true;  // gathered structurally in items()
  }
  return false;
}

// The lists found since the document's last mutation (any mutation, or a node going, empties
// them, so no list names a node that went), newest last.
struct CollectionLists {
  static constexpr std::size_t kKept = 8;
  struct List {
    const Node* root;
    CollectionFilter filter;
    std::u16string tag, key;
    std::shared_ptr<const std::vector<Node*>> items;
  };
  std::uint64_t stamp = 0;
  std::vector<List> lists;
};

const std::vector<Node*>& Collection::items() {
  DocumentContext& context = *root_->context();
  const std::uint64_t stamp = context.mutations;
  if (items_ && stamp == stamp_) return *items_;
  if (!context.collectionLists) context.collectionLists = std::make_shared<CollectionLists>();
  CollectionLists& known = *context.collectionLists;
  if (known.stamp != stamp) {
    known.lists.clear();
    known.stamp = stamp;
  }
  stamp_ = stamp;
  for (const auto& list : known.lists) {
    if (list.root == root_.get() && list.filter == filter_ && list.tag == tag_ && list.key == key_) {
      items_ = list.items;
      return *items_;
    }
  }
  items_ = std::make_shared<const std::vector<Node*>>(gather());
  if (known.lists.size() >= CollectionLists::kKept) known.lists.erase(known.lists.begin());
  known.lists.push_back({root_.get(), filter_, tag_, key_, items_});
  return *items_;
}

std::vector<Node*> Collection::gather() const {
  std::vector<Node*> items;
  Node* root = root_.get();
  Element* rootElement = root->asElement();
  auto keep = [&](Element& e) {
    if (matches(e)) items.push_back(&e);
  };
  switch (filter_) {
    case CollectionFilter::ChildNodes:
      for (Node* n = root->firstChild(); n; n = n->nextSibling()) items.push_back(n);
      break;
    case CollectionFilter::Children:
      for (Node* n = root->firstChild(); n; n = n->nextSibling())
        if (Element* e = n->asElement()) keep(*e);
      break;
    case CollectionFilter::Rows:
      if (rootElement && rootElement->kind() == TagKind::Table) forEachRow(*rootElement, keep);
      else if (rootElement && isTablePart(*rootElement))
        for (Node* n = rootElement->firstChild(); n; n = n->nextSibling())
          if (Element* e = n->asElement(); e && e->kind() == TagKind::Tr) keep(*e);
      break;
    case CollectionFilter::Cells:
      if (rootElement && rootElement->kind() == TagKind::Table)
        forEachRow(*rootElement, [&](Element& row) { forEachCell(row, keep); });
      else if (rootElement && rootElement->kind() == TagKind::Tr) forEachCell(*rootElement, keep);
      break;
    default:
      for (Node* n = root->firstChild(); n; n = n->nextInScope(root))
        if (Element* e = n->asElement()) keep(*e);
  }
  return items;
}

std::size_t Collection::length() { return items().size(); }

Node* Collection::at(std::size_t index) {
  const auto& list = items();
  return index < list.size() ? list[index] : nullptr;
}

Element* Collection::named(std::u16string_view name) {
  for (Node* n : items())
    if (Element* e = n->asElement(); e && hasIdOrName(*e, name)) return e;
  return nullptr;
}

Ref<Collection> Collection::namedAll(std::u16string_view name) const {
  return create(root_, filter_ == CollectionFilter::ChildNodes ? CollectionFilter::Children : filter_, tag_,
                std::u16string(name));
}

DispatchRef Collection::itemObject(Node* node) const {
  if (!node) return {};
  if (filter_ == CollectionFilter::Frames) {
    Element* frame = node->asElement();
    Document* owner = frame->document();
    return WindowObject::create(frame->contentDocument(), owner).dispatch();
  }
  return DispatchRef(node);
}

Ref<Collection> Collection::tags(std::u16string_view tag) const {
  CollectionFilter filter = filter_ == CollectionFilter::ChildNodes ? CollectionFilter::Children : filter_;
  return create(root_, filter, std::u16string(tag == u"*" ? u"" : tag), key_);
}

std::int32_t rowIndex(Element& row) {
  Element* table = tableOf(row);
  if (!table) return -1;
  std::int32_t index = 0, found = -1;
  forEachRow(*table, [&](Element& r) {
    if (&r == &row) found = index;
    ++index;
  });
  return found;
}

std::int32_t cellIndex(Element& cell) {
  Element* row = cell.parentElement();
  if (!row || row->kind() != TagKind::Tr) return -1;
  std::int32_t index = 0, found = -1;
  forEachCell(*row, [&](Element& c) {
    if (&c == &cell) found = index;
    ++index;
  });
  return found;
}

namespace {

using K = Collection;

// The index a text of decimal digits gives; -1 for any other text.
double textToIndex(std::u16string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  double value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// item(index) with a number (0-based); item(name) with a text: the element whose id or name is
// the text, or a collection of them when there are several; item(name, index): the index-th of
// those. A text holding a number is an index.
bool item(K& c, std::span<const Variant> a, Variant& r) {
  const Variant* which = argument(a, 0);
  if (!which || which->isEmpty()) return false;
  const std::u16string* name = which->string();
  double asNumber = name ? textToIndex(*name) : -1;
  if (name && asNumber < 0) {
    Ref<Collection> matching = c.namedAll(*name);
    const Variant* position = argument(a, 1);
    std::size_t count = matching->length();
    if (position && !position->isEmpty()) {
      double index = position->toNumber();
      r = index >= 0 && index < static_cast<double>(count) ? Variant(c.itemObject(matching->at(static_cast<std::size_t>(index))))
                                                            : Variant();
    } else {
      r = count == 0 ? Variant() : count == 1 ? Variant(c.itemObject(matching->at(0))) : Variant(matching.dispatch());
    }
    return true;
  }
  double index = name ? asNumber : which->toNumber();
  r = index >= 0 && index < static_cast<double>(c.length()) ? Variant(c.itemObject(c.at(static_cast<std::size_t>(index))))
                                                             : Variant();
  return true;
}

// The select behind an options collection; null for other collections.
Element* selectOf(K& c) {
  Element* root = c.filter() == CollectionFilter::Options ? c.root()->asElement() : nullptr;
  return root && root->kind() == TagKind::Select ? root : nullptr;
}

constexpr Member<K> kCollectionMembers[] = {
    {"length", [](K& c, Variant& r) { r = static_cast<std::int32_t>(c.length()); return true; },
     [](K& c, const Variant& v) {
       Element* select = selectOf(c);
       if (select) setOptionCount(*select, v.toNumber());
       return select != nullptr;
     }},
    {"add", nullptr, nullptr,
     [](K& c, std::span<const Variant> a, Variant&) {
       Element* select = selectOf(c);
       return select && addOption(*select, nodeArgument(argument(a, 0)), argument(a, 1));
     }},
    {"remove", nullptr, nullptr,
     [](K& c, std::span<const Variant> a, Variant&) {
       Element* select = selectOf(c);
       const Variant* index = argument(a, 0);
       if (select) removeOption(*select, index ? index->toNumber() : -1);
       return select != nullptr;
     }},
    {"item", nullptr, nullptr, item},
    {"namedItem", nullptr, nullptr,
     [](K& c, std::span<const Variant> a, Variant& r) {
       r = c.itemObject(c.named(argumentText(a, 0)));
       return true;
     }},
    {"tags", nullptr, nullptr,
     [](K& c, std::span<const Variant> a, Variant& r) {
       r = c.tags(asciiLower(argumentText(a, 0))).dispatch();
       return true;
     }},
};

}  // namespace

const MemberTable<Collection>& Collection::members() {
  static const MemberTable<Collection> table{kCollectionMembers};
  return table;
}


}  // namespace trenmoor::html
