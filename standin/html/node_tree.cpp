#include "standin/html/node_tree.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "standin/html/event_dispatch.h"
#include "standin/html/member_table.h"

namespace trenmoor::html {

namespace {

// A node a script put into the tree: its frames load, its scripts run.
void entered(Node& node) {
  announceInsertedFrames(&node);
  if (Document* d = node.document()) d->startInsertedScripts(node);
}

}  // namespace

bool insertNode(Node& parent, Node& child, Node* before) {
  if (before && before->parent() != &parent) return false;
  if (child.nodeType() == NodeType::Document || child.contains(&parent)) return false;
  if (child.nodeType() == NodeType::Fragment) {
    Ref<Node> keep(&child);
    std::vector<Ref<Node>> moved;
    for (Node* n = child.firstChild(); n; n = n->nextSibling()) moved.emplace_back(n);
    for (auto& node : moved) parent.insertBefore(node.get(), before);
    for (auto& node : moved) entered(*node);
    return true;
  }
  parent.insertBefore(&child, before);
  entered(child);
  return true;
}

namespace {

Ref<Node> copyOne(const Node& node, const std::shared_ptr<DocumentContext>& context) {
  switch (node.nodeType()) {
    case NodeType::Element: {
      const Element& source = *node.asElement();
      Ref<Element> copy = Element::create(context, source.localName());
      for (const auto& a : source.attributes()) copy->appendParsedAttribute(a.name, a.value);
      copy->control() = source.control();
      copy->scriptStarted = source.scriptStarted;  // a script that ran does not run again as a copy
      // The classic engine copies the handlers too, those of attachEvent included.
      if (EventHandlers* handlers = source.handlersIfAny()) copy->handlers() = *handlers;
      return Ref<Node>(copy.get());
    }
    case NodeType::Text:
    case NodeType::Comment: return Ref<Node>(CharacterNode::create(node.nodeType(), context, node.data()).get());
    case NodeType::Fragment:
    case NodeType::Document: return Ref<Node>(FragmentNode::create(context).get());
  }
  return {};
}

}  // namespace

// Copies level by level through a worklist, so a deep tree cannot exhaust the stack.
Ref<Node> cloneNode(const Node& node, bool deep) {
  const std::shared_ptr<DocumentContext>& context = node.context();
  Ref<Node> root = copyOne(node, context);
  if (!deep || !root) return root;
  std::vector<std::pair<const Node*, Node*>> pending{{&node, root.get()}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    for (Node* child = source->firstChild(); child; child = child->nextSibling()) {
      if (context->nodes >= DocumentContext::kMaxNodes) return root;
      Ref<Node> copy = copyOne(*child, context);
      target->appendChild(copy.get());
      if (child->firstChild()) pending.emplace_back(child, copy.get());
    }
  }
  return root;
}

bool insertAdjacentNode(Element& element, std::u16string_view where, Node& node) {
  Node* parent = element.parent();
  if (memberNameEquals(where, "beforeBegin")) return parent && insertNode(*parent, node, &element);
  if (memberNameEquals(where, "afterBegin")) return insertNode(element, node, element.firstChild());
  if (memberNameEquals(where, "beforeEnd")) return insertNode(element, node, nullptr);
  if (memberNameEquals(where, "afterEnd")) return parent && insertNode(*parent, node, element.nextSibling());
  return false;
}

bool swapNodes(Node& first, Node& second) {
  if (&first == &second) return true;
  if (first.contains(&second) || second.contains(&first)) return false;
  Ref<Node> keepFirst(&first), keepSecond(&second);
  Node* firstParent = first.parent();
  Node* secondParent = second.parent();
  Ref<Node> marker = Ref<Node>(CharacterNode::create(NodeType::Text, first.context(), {}).get());
  if (firstParent) firstParent->insertBefore(marker.get(), &first);
  if (secondParent) secondParent->insertBefore(&first, &second);
  else if (firstParent) firstParent->removeChild(&first);
  if (firstParent) {
    firstParent->insertBefore(&second, marker.get());
    firstParent->removeChild(marker.get());
  } else if (secondParent) {
    secondParent->removeChild(&second);
  }
  return true;
}

Ref<CharacterNode> splitText(CharacterNode& text, std::size_t offset) {
  if (text.nodeType() != NodeType::Text || offset > text.data().size()) return {};
  std::u16string rest = text.data().substr(offset);
  text.setData(text.data().substr(0, offset));
  Ref<CharacterNode> after = CharacterNode::create(NodeType::Text, text.context(), std::move(rest));
  if (Node* parent = text.parent()) parent->insertBefore(after.get(), text.nextSibling());
  return after;
}

// --- attributes as objects --------------------------------------------------------------------

namespace {

class AttributeObject final : public TableDispatch<AttributeObject> {
 public:
  AttributeObject(Ref<Element> owner, std::u16string attributeName) : element(std::move(owner)), name(std::move(attributeName)) {}
  static const MemberTable<AttributeObject>& members();

  Ref<Element> element;
  std::u16string name;
};

using A = AttributeObject;

bool readValue(A& a, Variant& r) {
  r = a.element->attributeOr(a.name);
  return true;
}
bool writeValue(A& a, const Variant& v) {
  a.element->setAttribute(a.name, v.toString());
  return true;
}

constexpr Member<A> kAttributeMembers[] = {
    {"name", [](A& a, Variant& r) { r = a.name; return true; }},
    {"nodeName", [](A& a, Variant& r) { r = a.name; return true; }},
    {"value", readValue, writeValue},
    {"nodeValue", readValue, writeValue},
    {"specified", [](A& a, Variant& r) { r = a.element->hasAttribute(a.name); return true; }},
    {"nodeType", [](A&, Variant& r) { r = 2; return true; }},
};

const MemberTable<A>& A::members() {
  static const MemberTable<A> table{kAttributeMembers};
  return table;
}

class AttributeList final : public TableDispatch<AttributeList> {
 public:
  explicit AttributeList(Ref<Element> owner) : element(std::move(owner)) {}
  static const MemberTable<AttributeList>& members();

  // A name of decimal digits reads as an index (attributes[0]).
  bool getMember(std::u16string_view name, Variant& result) override {
    if (!name.empty() && name.size() < 10 && std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      Variant index(static_cast<std::int32_t>(std::stoi(wideToUtf8(name))));
      return members().invoke(*this, u"item", std::span<const Variant>(&index, 1), result);
    }
    return TableDispatch::getMember(name, result);
  }

  Ref<Element> element;
};

using L = AttributeList;

constexpr Member<L> kAttributeListMembers[] = {
    {"length", [](L& l, Variant& r) { r = static_cast<std::int32_t>(l.element->attributes().size()); return true; }},
    {"item", nullptr, nullptr,
     [](L& l, std::span<const Variant> a, Variant& r) {
       const Variant* which = argument(a, 0);
       if (!which) return false;
       const auto& attributes = l.element->attributes();
       if (const std::u16string* name = which->string()) {
         r = l.element->hasAttribute(*name) ? Variant(attributeObject(*l.element, asciiLower(*name))) : Variant();
         return true;
       }
       double index = which->toNumber();
       r = index >= 0 && index < static_cast<double>(attributes.size())
               ? Variant(attributeObject(*l.element, attributes[static_cast<std::size_t>(index)].name))
               : Variant();
       return true;
     }},
    {"getNamedItem", nullptr, nullptr,
     [](L& l, std::span<const Variant> a, Variant& r) {
       std::u16string name = argumentText(a, 0);
       r = l.element->hasAttribute(name) ? Variant(attributeObject(*l.element, asciiLower(name))) : Variant();
       return true;
     }},
};

const MemberTable<L>& L::members() {
  static const MemberTable<L> table{kAttributeListMembers};
  return table;
}

}  // namespace

DispatchRef attributeObject(Element& element, std::u16string name) {
  return DispatchRef(new AttributeObject(Ref<Element>(&element), std::move(name)));
}

DispatchRef attributeList(Element& element) { return DispatchRef(new AttributeList(Ref<Element>(&element))); }

}  // namespace trenmoor::html
