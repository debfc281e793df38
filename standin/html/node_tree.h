// Building and rearranging the tree from scripts: inserting (a fragment inserts its children),
// replacing, cloning, splitting text, and attributes as objects (attributes, getAttributeNode).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "standin/html/dom.h"
#include "standin/html/member_arguments.h"
#include "standin/html/member_table.h"

namespace trenmoor::html {

// Inserts `child` under `parent` before `before` (null: at the end); a fragment gives its
// children instead. False when the insertion would break the tree (a node into itself, a
// document, `before` not a child of `parent`).
bool insertNode(Node& parent, Node& child, Node* before);
// A copy of `node` (attributes and form state of elements, the text of texts); with `deep`, of
// its whole subtree too. Handlers and the frame's document are not copied.
Ref<Node> cloneNode(const Node& node, bool deep);
// insertAdjacentElement: `node` goes "beforeBegin", "afterBegin", "beforeEnd" or "afterEnd" of
// `element`. False for another place, or outside the tree where there is no parent.
bool insertAdjacentNode(Element& element, std::u16string_view where, Node& node);
// swapNode: each node takes the other's place (a node outside the tree leaves the other out).
bool swapNodes(Node& first, Node& second);
// Splits a text node at `offset` (UTF-16 units): the node keeps what lies before, a new text
// node after it gets the rest. Null when the offset lies outside the text.
Ref<CharacterNode> splitText(CharacterNode& text, std::size_t offset);

// An attribute of an element as an object (name, value, specified, nodeName, nodeValue); it
// reads and writes the element's attribute live.
DispatchRef attributeObject(Element& element, std::u16string name);
// The element's attributes as a collection of attribute objects (length, item(i or name)).
DispatchRef attributeList(Element& element);

// The members that add, move and remove children, shared by elements and fragments.
template <typename N>
bool appendChildMember(N& parent, std::span<const Variant> a, Variant& r) {
  Node* child = nodeArgument(argument(a, 0));
  if (!child || !insertNode(parent, *child, nullptr)) return false;
  r = objectResult(child);
  return true;
}
template <typename N>
bool insertBeforeMember(N& parent, std::span<const Variant> a, Variant& r) {
  Node* child = nodeArgument(argument(a, 0));
  if (!child || !insertNode(parent, *child, nodeArgument(argument(a, 1)))) return false;
  r = objectResult(child);
  return true;
}
template <typename N>
bool removeChildMember(N& parent, std::span<const Variant> a, Variant& r) {
  Node* child = nodeArgument(argument(a, 0));
  if (!child || child->parent() != &parent) return false;
  r = objectResult(child);
  parent.removeChild(child);
  return true;
}
template <typename N>
bool replaceChildMember(N& parent, std::span<const Variant> a, Variant& r) {
  Node* replacement = nodeArgument(argument(a, 0));
  Node* old = nodeArgument(argument(a, 1));
  if (!replacement || !old || old->parent() != &parent) return false;
  Ref<Node> keep(old);
  if (replacement == old) {
    r = objectResult(old);
    return true;
  }
  if (!insertNode(parent, *replacement, old)) return false;
  parent.removeChild(old);
  r = objectResult(old);
  return true;
}

template <typename N>
constexpr Member<N> kContainerMembers[] = {
    {"appendChild", nullptr, nullptr, appendChildMember<N>},
    {"insertBefore", nullptr, nullptr, insertBeforeMember<N>},
    {"removeChild", nullptr, nullptr, removeChildMember<N>},
    {"replaceChild", nullptr, nullptr, replaceChildMember<N>},
};

// cloneNode(deep) and removeNode(deep) of every node.
template <typename N>
constexpr Member<N> kCloneMembers[] = {
    {"cloneNode", nullptr, nullptr,
     [](N& n, std::span<const Variant> a, Variant& r) {
       const Variant* deep = argument(a, 0);
       r = cloneNode(n, deep && deep->toLogical()).dispatch();
       return true;
     }},
    // removeNode(false) keeps the children in the node's place; removeNode(true) takes them along.
    {"removeNode", nullptr, nullptr,
     [](N& n, std::span<const Variant> a, Variant& r) {
       Ref<Node> keep(&n);
       Node* parent = n.parent();
       const Variant* deep = argument(a, 0);
       if (parent && !(deep && deep->toLogical()))
         while (Node* child = n.firstChild()) parent->insertBefore(child, &n);
       if (parent) parent->removeChild(&n);
       r = objectResult(&n);
       return true;
     }},
};

// The classic engine's own ways of moving elements.
template <typename N>
constexpr Member<N> kClassicMoveMembers[] = {
    {"insertAdjacentElement", nullptr, nullptr,
     [](N& e, std::span<const Variant> a, Variant& r) {
       Node* node = nodeArgument(argument(a, 1));
       if (!node || !insertAdjacentNode(e, argumentText(a, 0), *node)) return false;
       r = objectResult(node);
       return true;
     }},
    {"replaceNode", nullptr, nullptr,
     [](N& e, std::span<const Variant> a, Variant& r) {
       Node* replacement = nodeArgument(argument(a, 0));
       Node* parent = e.parent();
       Ref<Node> keep(&e);
       if (!replacement || !parent || (replacement != &e && !insertNode(*parent, *replacement, &e))) return false;
       if (replacement != &e) parent->removeChild(&e);
       r = objectResult(&e);
       return true;
     }},
    {"swapNode", nullptr, nullptr,
     [](N& e, std::span<const Variant> a, Variant& r) {
       Node* other = nodeArgument(argument(a, 0));
       if (!other || !swapNodes(e, *other)) return false;
       r = objectResult(&e);
       return true;
     }},
};

}  // namespace trenmoor::html
