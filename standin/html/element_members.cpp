// Member tables of elements and of text and comment nodes.
#include <algorithm>

#include "platform/text.h"
#include "standin/html/collection.h"
#include "standin/html/control_range.h"
#include "standin/html/document_host.h"
#include "standin/html/element_activation.h"
#include "standin/html/element_editing.h"
#include "standin/html/event_dispatch.h"
#include "standin/html/form_controls.h"
#include "standin/html/geometry_members.h"
#include "standin/html/markup_writer.h"
#include "standin/html/member_arguments.h"
#include "standin/html/node_tree.h"
#include "standin/html/select_options.h"
#include "standin/html/style_object.h"
#include "standin/html/style_sheet.h"
#include "standin/html/tag_table.h"
#include "standin/html/text_range.h"
#include "standin/html/window_object.h"

namespace trenmoor::html {

Node* nodeArgument(const Variant* value) {
  if (!value) return nullptr;
  const DispatchRef* object = value->object();
  return object && *object ? dynamic_cast<Node*>(object->get()) : nullptr;
}

std::int32_t leadingNumber(std::u16string_view text) { return leadingInteger(wideToAnsi(text)); }

namespace {

using E = Element;
using M = Member<Element>;

// --- members of every node ---------------------------------------------------------------------

template <typename N>
constexpr Member<N> kNodeMembers[] = {
    {"nodeType", [](N& n, Variant& r) { r = static_cast<std::int32_t>(n.nodeType()); return true; }},
    {"parentNode", [](N& n, Variant& r) { r = objectResult(n.parent()); return true; }},
    {"parentElement", [](N& n, Variant& r) { r = objectResult(n.parentElement()); return true; }},
    {"nextSibling", [](N& n, Variant& r) { r = objectResult(n.nextSibling()); return true; }},
    {"previousSibling", [](N& n, Variant& r) { r = objectResult(n.previousSibling()); return true; }},
    {"firstChild", [](N& n, Variant& r) { r = objectResult(n.firstChild()); return true; }},
    {"lastChild", [](N& n, Variant& r) { r = objectResult(n.lastChild()); return true; }},
    {"ownerDocument", [](N& n, Variant& r) { r = objectResult(n.document()); return true; }},
    {"document", [](N& n, Variant& r) { r = objectResult(n.document()); return true; }},
    {"childNodes",
     [](N& n, Variant& r) {
       r = Collection::create(Ref<Node>(&n), CollectionFilter::ChildNodes).dispatch();
       return true;
     }},
    {"hasChildNodes", nullptr, nullptr,
     [](N& n, std::span<const Variant>, Variant& r) { r = n.firstChild() != nullptr; return true; }},
};

// --- text and comment nodes --------------------------------------------------------------------

using C = CharacterNode;
constexpr Member<C> kCharacterMembers[] = {
    {"nodeName",
     [](C& n, Variant& r) { r = n.nodeType() == NodeType::Text ? u"#text" : u"#comment"; return true; }},
    {"data", [](C& n, Variant& r) { r = n.data(); return true; },
     [](C& n, const Variant& v) { n.setData(v.toString()); return true; }},
    {"nodeValue", [](C& n, Variant& r) { r = n.data(); return true; },
     [](C& n, const Variant& v) { n.setData(v.toString()); return true; }},
    {"length", [](C& n, Variant& r) { r = static_cast<std::int32_t>(n.data().size()); return true; }},
    {"splitText", nullptr, nullptr,
     [](C& n, std::span<const Variant> a, Variant& r) {
       const Variant* offset = argument(a, 0);
       double at = offset ? offset->toNumber() : -1;
       if (!(at >= 0)) return false;
       Ref<CharacterNode> rest = splitText(n, static_cast<std::size_t>(at));
       r = objectResult(rest.get());
       return rest.get() != nullptr;
     }},
    {"appendData", nullptr, nullptr,
     [](C& n, std::span<const Variant> a, Variant&) {
       n.setData(n.data() + argumentText(a, 0));
       return true;
     }},
    {"substringData", nullptr, nullptr,
     [](C& n, std::span<const Variant> a, Variant& r) {
       double from = a.size() > 0 ? a[0].toNumber() : 0, count = a.size() > 1 ? a[1].toNumber() : 0;
       if (!(from >= 0) || from > static_cast<double>(n.data().size()) || !(count >= 0)) return false;
       r = n.data().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(std::min(count, 1e9)));
       return true;
     }},
};

const MemberTable<C>& characterTable() {
  static const MemberTable<C> table{kCharacterMembers, kNodeMembers<C>, kCloneMembers<C>};
  return table;
}

// --- document fragments -------------------------------------------------------------------------

using F = FragmentNode;
constexpr Member<F> kFragmentMembers[] = {
    {"nodeName", [](F&, Variant& r) { r = u"#document-fragment"; return true; }},
    {"nodeValue", [](F&, Variant& r) { r = Variant(); return true; }},
};

const MemberTable<F>& fragmentTable() {
  static const MemberTable<F> table{kFragmentMembers, kContainerMembers<F>, kNodeMembers<F>, kCloneMembers<F>};
  return table;
}

// --- every element ------------------------------------------------------------------------------

const MemberTable<E>& tableFor(TagKind kind);

// In the classic modes an attribute is read and written as the property of that name:
// getAttribute("checked") is the logical, "style" the style object, "className" the class,
// setAttribute("checked", 0) unchecks. Null in the other modes, for methods, and for names
// that are only attributes.
const M* classicProperty(E& e, std::u16string_view name) {
  Document* d = e.document();
  if (!d || !d->classicMode()) return nullptr;
  const M* member = tableFor(e.kind()).find(name);
  return member && !member->call ? member : nullptr;
}

// The attribute a property name stands for in the classic modes (removeAttribute("className")).
std::u16string classicAttributeName(const E& e, std::u16string name) {
  const Document* d = e.document();
  if (!d || !d->classicMode()) return name;
  if (memberNameEquals(name, "className")) return u"class";
  if (memberNameEquals(name, "htmlFor")) return u"for";
  return name;
}

// In the classic modes the class and for attributes are known by their property names only
// (className, htmlFor): "class" and "for" given to get/set/removeAttribute name expandos that
// leave the real attribute alone.
bool isClassicExpandoName(const E& e, std::u16string_view name) {
  const Document* d = e.document();
  return d && d->classicMode() && (memberNameEquals(name, "class") || memberNameEquals(name, "for"));
}

bool readInnerText(E& e, Variant& r) {
  r = renderedText(e);
  return true;
}

bool insertAdjacent(E& e, std::span<const Variant> a, Variant& r, Markup kind) {
  bool done = insertAdjacent(e, argumentText(a, 0), argumentText(a, 1), kind);
  r = done;
  return done;
}

// "ms__id" and a number given to the element on first read, the same for its life.
bool readUniqueId(E& e, Variant& r) {
  static std::int32_t issued = 0;
  if (e.uniqueNumber == 0) e.uniqueNumber = ++issued;
  const std::string number = std::to_string(e.uniqueNumber);
  r = u"ms__id" + std::u16string(number.begin(), number.end());
  return true;
}

// contentEditable: "true" or "false" as the attribute says, else "inherit".
bool readContentEditable(E& e, Variant& r) {
  std::u16string value = asciiLower(e.attributeOr(u"contenteditable", u"inherit"));
  r = value == u"true" || value == u"false" ? value : u"inherit";
  return true;
}

// isContentEditable: the nearest element saying true or false decides; not editable without one.
bool readIsContentEditable(E& e, Variant& r) {
  for (Element* at = &e; at; at = at->parentElement()) {
    std::u16string value = asciiLower(at->attributeOr(u"contenteditable"));
    if (value == u"true" || (value.empty() && at->hasAttribute(u"contenteditable"))) {
      r = true;
      return true;
    }
    if (value == u"false") break;
  }
  r = false;
  return true;
}

// mergeAttributes(source, preserveIdentity = true): the source element's attributes are copied
// onto this one; its id and name too when preserveIdentity is false.
bool mergeAttributes(E& e, std::span<const Variant> a, Variant&) {
  Node* node = nodeArgument(argument(a, 0));
  Element* source = node ? node->asElement() : nullptr;
  if (!source) return false;
  const Variant* preserve = argument(a, 1);
  const bool keepIdentity = !preserve || preserve->isEmpty() || preserve->toLogical();
  const std::vector<Attribute> copied = source->attributes();
  for (const Attribute& attribute : copied) {
    if (keepIdentity && (attribute.name == u"id" || attribute.name == u"name")) continue;
    setAttributeFromPage(e, attribute.name, attribute.value);
  }
  return true;
}

// applyElement(wrapper, where = "outside"): the wrapper takes the element's place and holds it;
// "inside", the wrapper goes into the element and takes its children. Gives the wrapper.
bool applyElement(E& e, std::span<const Variant> a, Variant& r) {
  Node* node = nodeArgument(argument(a, 0));
  Element* wrapper = node ? node->asElement() : nullptr;
  if (!wrapper || wrapper == &e || wrapper->contains(&e) || e.contains(wrapper)) return false;
  Ref<Element> keep(wrapper);
  const std::u16string where = a.size() > 1 ? argumentText(a, 1) : u"outside";
  if (memberNameEquals(where, "inside")) {
    while (Node* child = e.firstChild())
      if (!insertNode(*wrapper, *child, nullptr)) return false;
    if (!insertNode(e, *wrapper, nullptr)) return false;
  } else if (memberNameEquals(where, "outside")) {
    Node* parent = e.parent();
    if (!parent || !insertNode(*parent, *wrapper, &e) || !insertNode(*wrapper, e, nullptr)) return false;
  } else {
    return false;
  }
  r = objectResult(wrapper);
  return true;
}

// A method without arguments or result that does `Action` to the element.
template <void (*Action)(Element&)>
bool elementAction(E& e, std::span<const Variant>, Variant&) {
  Action(e);
  return true;
}

void releaseOwnCapture(Element& e) {
  if (Document* page = e.document()) releaseMouse(*page, &e);
}

constexpr M kElementMembers[] = {
    {"mergeAttributes", nullptr, nullptr, mergeAttributes},
    {"setCapture", nullptr, nullptr, elementAction<captureMouse>},
    {"releaseCapture", nullptr, nullptr, elementAction<releaseOwnCapture>},
    {"applyElement", nullptr, nullptr, applyElement},
    {"uniqueID", readUniqueId},
    {"canHaveChildren", [](E& e, Variant& r) { r = !e.info().has(kVoid); return true; }},
    {"tabIndex", readNumber<u"tabindex">, writeNumber<u"tabindex">},
    {"hideFocus", readFlag<u"hidefocus">, writeFlag<u"hidefocus">},
    {"contentEditable", readContentEditable,
     [](E& e, const Variant& v) {
       std::u16string value = asciiLower(v.toString());
       if (value == u"inherit") e.removeAttribute(u"contenteditable");
       else if (value == u"true" || value == u"false") e.setAttribute(u"contenteditable", value);
       else return false;
       return true;
     }},
    {"isContentEditable", readIsContentEditable},
    {"tagName", [](E& e, Variant& r) { r = e.tagName(); return true; }},
    {"nodeName", [](E& e, Variant& r) { r = e.tagName(); return true; }},
    {"id", readAttribute<u"id">, writeAttribute<u"id">},
    {"className", readAttribute<u"class">, writeAttribute<u"class">},
    {"name", readAttribute<u"name">, writeAttribute<u"name">},
    {"title", readAttribute<u"title">, writeAttribute<u"title">},
    {"lang", readAttribute<u"lang">, writeAttribute<u"lang">},
    {"dir", readAttribute<u"dir">, writeAttribute<u"dir">},
    {"accessKey", readAttribute<u"accesskey">, writeAttribute<u"accesskey">},
    {"innerText", readInnerText,
     [](E& e, const Variant& v) { return setInnerText(e, v.toString()); }},
    {"outerText", readInnerText,
     [](E& e, const Variant& v) { return replaceWithText(e, v.toString()); }},
    {"textContent", [](E& e, Variant& r) { r = textContent(e); return true; },
     [](E& e, const Variant& v) { return setInnerText(e, v.toString()); }},
    {"innerHTML", [](E& e, Variant& r) { r = innerMarkup(e); return true; },
     [](E& e, const Variant& v) { return setInnerMarkup(e, v.toString()); }},
    {"outerHTML", [](E& e, Variant& r) { r = outerMarkup(e); return true; },
     [](E& e, const Variant& v) { return replaceWithMarkup(e, v.toString()); }},
    {"sourceIndex", [](E& e, Variant& r) { r = sourceIndex(e); return true; }},
    {"style", [](E& e, Variant& r) { r = StyleObject::of(e).dispatch(); return true; }},
    {"all",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::AllElements).dispatch();
       return true;
     }},
    {"children",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Children).dispatch();
       return true;
     }},
    {"nodeValue", [](E&, Variant& r) { r = Variant(); return true; }},
    {"attributes", [](E& e, Variant& r) { r = attributeList(e); return true; }},
    {"getAttributeNode", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       std::u16string name = argumentText(a, 0);
       r = e.hasAttribute(name) ? Variant(attributeObject(e, asciiLower(name))) : Variant();
       return true;
     }},
    {"getAttribute", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       std::u16string name = argumentText(a, 0);
       if (isClassicExpandoName(e, name)) {
         const std::u16string* value = e.classicExpandos.attribute(name);
         r = value ? Variant(*value) : Variant();
         return true;
       }
       if (const M* property = classicProperty(e, name); property && property->get) return property->get(e, r);
       const std::u16string* value = e.attribute(classicAttributeName(e, name));
       r = value ? Variant(*value) : Variant();
       return true;
     }},
    {"setAttribute", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant&) {
       std::u16string name = argumentText(a, 0);
       if (name.empty()) return false;
       if (isClassicExpandoName(e, name)) {
         e.classicExpandos.set(name, argumentText(a, 1));
       } else if (const M* property = classicProperty(e, name); property && property->put && a.size() > 1) {
         return writeMemberValue(e, *property, a[1]);
       } else {
         setAttributeFromPage(e, classicAttributeName(e, name), argumentText(a, 1));
       }
       firePropertyChange(e, name);
       return true;
     }},
    {"removeAttribute", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       std::u16string name = argumentText(a, 0);
       r = isClassicExpandoName(e, name) ? e.classicExpandos.remove(name) : e.removeAttribute(classicAttributeName(e, name));
       return true;
     }},
    {"hasAttribute", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) { r = e.hasAttribute(argumentText(a, 0)); return true; }},
    {"getElementsByTagName", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::AllElements, tagFilterName(argumentText(a, 0))).dispatch();
       return true;
     }},
    {"insertAdjacentHTML", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) { return insertAdjacent(e, a, r, Markup::Html); }},
    {"insertAdjacentText", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) { return insertAdjacent(e, a, r, Markup::Text); }},
    {"contains", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       Node* other = nodeArgument(argument(a, 0));
       r = other != nullptr && e.contains(other);
       return true;
     }},
    {"focus", nullptr, nullptr, elementAction<focusElement>},
    {"blur", nullptr, nullptr, elementAction<blurElement>},
    {"click", nullptr, nullptr, elementAction<clickElement>},
    {"fireEvent", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       r = fireEventFromCall(e, a);
       return true;
     }},
    {"currentStyle", [](E& e, Variant& r) { r = CurrentStyle::create(Ref<Element>(&e)).dispatch(); return true; }},
};

// --- specialised kinds ----------------------------------------------------------------------------

bool readForm(E& e, Variant& r) {
  r = objectResult(formOwner(e));
  return true;
}

constexpr M kInputMembers[] = {
    {"type", [](E& e, Variant& r) { r = inputType(e); return true; },
     [](E& e, const Variant& v) { e.setAttribute(u"type", v.toString()); return true; }},
    {"value", [](E& e, Variant& r) { r = controlValue(e); return true; },
     [](E& e, const Variant& v) { return setControlValue(e, v.toString()); }},
    {"defaultValue", readAttribute<u"value">, writeAttribute<u"value">},
    {"checked", [](E& e, Variant& r) { r = isChecked(e); return true; },
     [](E& e, const Variant& v) {
       bool on = false;
       return checkedFromVariant(v, on) && (setChecked(e, on), true);
     }},
    {"defaultChecked", readFlag<u"checked">, writeFlag<u"checked">},
    {"disabled", readFlag<u"disabled">, writeFlag<u"disabled">},
    {"readOnly", readFlag<u"readonly">, writeFlag<u"readonly">},
    {"size", readNumber<u"size">, writeNumber<u"size">},
    {"maxLength", [](E& e, Variant& r) {
       r = e.hasAttribute(u"maxlength") ? leadingNumber(e.attributeOr(u"maxlength")) : 2147483647;
       return true;
     }, writeNumber<u"maxlength">},
    {"src", readAddress<u"src">, writeAttribute<u"src">},
    {"alt", readAttribute<u"alt">, writeAttribute<u"alt">},
    {"width", readNumber<u"width">, writeNumber<u"width">},
    {"height", readNumber<u"height">, writeNumber<u"height">},
    {"form", readForm},
    {"select", nullptr, nullptr, [](E&, std::span<const Variant>, Variant&) { return true; }},
};

constexpr M kButtonMembers[] = {
    {"type", [](E& e, Variant& r) { r = buttonType(e); return true; },
     [](E& e, const Variant& v) { e.setAttribute(u"type", v.toString()); return true; }},
    {"value", readAttribute<u"value">, writeAttribute<u"value">},
    {"disabled", readFlag<u"disabled">, writeFlag<u"disabled">},
    {"form", readForm},
};

constexpr M kTextAreaMembers[] = {
    {"type", [](E&, Variant& r) { r = u"textarea"; return true; }},
    {"value", [](E& e, Variant& r) { r = textContent(e); return true; },
     [](E& e, const Variant& v) { return setInnerText(e, v.toString()); }},
    {"defaultValue", [](E& e, Variant& r) { r = textContent(e); return true; }},
    {"disabled", readFlag<u"disabled">, writeFlag<u"disabled">},
    {"readOnly", readFlag<u"readonly">, writeFlag<u"readonly">},
    {"rows", readNumber<u"rows">, writeNumber<u"rows">},
    {"cols", readNumber<u"cols">, writeNumber<u"cols">},
    {"form", readForm},
    {"select", nullptr, nullptr, [](E&, std::span<const Variant>, Variant&) { return true; }},
};

constexpr M kSelectMembers[] = {
    {"type", [](E& e, Variant& r) {
       r = e.hasAttribute(u"multiple") ? u"select-multiple" : u"select-one";
       return true;
     }},
    {"value", [](E& e, Variant& r) { r = controlValue(e); return true; },
     [](E& e, const Variant& v) { return setControlValue(e, v.toString()); }},
    {"selectedIndex", [](E& e, Variant& r) { r = selectedIndex(e); return true; },
     [](E& e, const Variant& v) {
       setSelectedIndex(e, truncatedInteger(v.toNumber()));
       return true;
     }},
    {"options",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Options).dispatch();
       return true;
     }},
    {"length",
     [](E& e, Variant& r) {
       r = static_cast<std::int32_t>(Collection::create(Ref<Node>(&e), CollectionFilter::Options)->length());
       return true;
     },
     [](E& e, const Variant& v) {
       setOptionCount(e, v.toNumber());
       return true;
     }},
    {"add", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant&) { return addOption(e, nodeArgument(argument(a, 0)), argument(a, 1)); }},
    {"remove", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant&) {
       const Variant* index = argument(a, 0);
       removeOption(e, index ? index->toNumber() : -1);
       return true;
     }},
    {"item", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       return Collection::create(Ref<Node>(&e), CollectionFilter::Options)->invoke(u"item", a, r);
     }},
    {"multiple", readFlag<u"multiple">, writeFlag<u"multiple">},
    {"disabled", readFlag<u"disabled">, writeFlag<u"disabled">},
    {"size", readNumber<u"size">, writeNumber<u"size">},
    {"form", readForm},
};

constexpr M kOptionMembers[] = {
    {"value", [](E& e, Variant& r) { r = optionValue(e); return true; }, writeAttribute<u"value">},
    {"text", [](E& e, Variant& r) { r = collapsedText(textContent(e)); return true; },
     [](E& e, const Variant& v) { return setInnerText(e, v.toString()); }},
    {"label", [](E& e, Variant& r) { r = e.attributeOr(u"label", collapsedText(textContent(e))); return true; }},
    {"selected", [](E& e, Variant& r) { r = isSelected(e); return true; },
     [](E& e, const Variant& v) { setSelected(e, v.toLogical()); return true; }},
    {"defaultSelected", readFlag<u"selected">, writeFlag<u"selected">},
    {"index", [](E& e, Variant& r) { r = optionIndex(e); return true; }},
    {"disabled", readFlag<u"disabled">, writeFlag<u"disabled">},
    {"form", readForm},
};

constexpr M kFormMembers[] = {
    {"elements",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::FormElements).dispatch();
       return true;
     }},
    {"length",
     [](E& e, Variant& r) {
       r = static_cast<std::int32_t>(Collection::create(Ref<Node>(&e), CollectionFilter::FormElements)->length());
       return true;
     }},
    {"item", nullptr, nullptr,
     [](E& e, std::span<const Variant> a, Variant& r) {
       return Collection::create(Ref<Node>(&e), CollectionFilter::FormElements)->invoke(u"item", a, r);
     }},
    {"method", [](E& e, Variant& r) { r = formMethod(e); return true; }, writeAttribute<u"method">},
    {"action", readAddress<u"action">, writeAttribute<u"action">},
    {"target", readAttribute<u"target">, writeAttribute<u"target">},
    {"encoding", readAttribute<u"enctype">, writeAttribute<u"enctype">},
    {"submit", nullptr, nullptr,
     [](E& e, std::span<const Variant>, Variant&) { return submitForm(e, nullptr); }},
    {"reset", nullptr, nullptr,
     [](E& e, std::span<const Variant>, Variant&) {
       resetForm(e);
       return true;
     }},
};

constexpr M kTableMembers[] = {
    {"rows",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Rows).dispatch();
       return true;
     }},
    {"cells",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Cells).dispatch();
       return true;
     }},
    {"width", readAttribute<u"width">, writeAttribute<u"width">},
    {"height", readAttribute<u"height">, writeAttribute<u"height">},
    {"border", readAttribute<u"border">, writeAttribute<u"border">},
    {"cellPadding", readAttribute<u"cellpadding">, writeAttribute<u"cellpadding">},
    {"cellSpacing", readAttribute<u"cellspacing">, writeAttribute<u"cellspacing">},
    {"bgColor", readAttribute<u"bgcolor">, writeAttribute<u"bgcolor">},
};

constexpr M kSectionMembers[] = {
    {"rows",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Rows).dispatch();
       return true;
     }},
};

constexpr M kRowMembers[] = {
    {"cells",
     [](E& e, Variant& r) {
       r = Collection::create(Ref<Node>(&e), CollectionFilter::Cells).dispatch();
       return true;
     }},
    {"rowIndex", [](E& e, Variant& r) { r = rowIndex(e); return true; }},
    {"bgColor", readAttribute<u"bgcolor">, writeAttribute<u"bgcolor">},
};

constexpr M kCellMembers[] = {
    {"cellIndex", [](E& e, Variant& r) { r = cellIndex(e); return true; }},
    {"width", readAttribute<u"width">, writeAttribute<u"width">},
    {"height", readAttribute<u"height">, writeAttribute<u"height">},
    {"colSpan", [](E& e, Variant& r) {
       r = e.hasAttribute(u"colspan") ? std::max(1, leadingNumber(e.attributeOr(u"colspan"))) : 1;
       return true;
     }, writeNumber<u"colspan">},
    {"rowSpan", [](E& e, Variant& r) {
       r = e.hasAttribute(u"rowspan") ? std::max(1, leadingNumber(e.attributeOr(u"rowspan"))) : 1;
       return true;
     }, writeNumber<u"rowspan">},
    {"bgColor", readAttribute<u"bgcolor">, writeAttribute<u"bgcolor">},
};

constexpr M kAnchorMembers[] = {
    {"href", readAddress<u"href">, writeAttribute<u"href">},
    {"target", readAttribute<u"target">, writeAttribute<u"target">},
    {"type", readAttribute<u"type">, writeAttribute<u"type">},
};

constexpr M kImageMembers[] = {
    {"src", readAddress<u"src">, writeAttribute<u"src">},
    {"alt", readAttribute<u"alt">, writeAttribute<u"alt">},
    {"border", readAttribute<u"border">, writeAttribute<u"border">},
    {"useMap", readAttribute<u"usemap">, writeAttribute<u"usemap">},
};

bool readContentWindow(E& e, Variant& r) {
  Document* owner = e.document();
  r = WindowObject::create(e.contentDocument(), owner).dispatch();
  return true;
}

constexpr M kFrameMembers[] = {
    {"src", readAddress<u"src">,
     [](E& e, const Variant& v) {
       setAttributeFromPage(e, u"src", v.toString());
       return true;
     }},
    {"contentWindow", readContentWindow},
    {"width", readAttribute<u"width">, writeAttribute<u"width">},
    {"height", readAttribute<u"height">, writeAttribute<u"height">},
    {"scrolling", readAttribute<u"scrolling">, writeAttribute<u"scrolling">},
    {"frameBorder", readAttribute<u"frameborder">, writeAttribute<u"frameborder">},
};

constexpr M kLinkMembers[] = {
    {"href", readAddress<u"href">, writeAttribute<u"href">},
    {"rel", readAttribute<u"rel">, writeAttribute<u"rel">},
    {"type", readAttribute<u"type">, writeAttribute<u"type">},
    {"target", readAttribute<u"target">, writeAttribute<u"target">},
};

constexpr M kLabelMembers[] = {
    {"htmlFor", readAttribute<u"for">, writeAttribute<u"for">},
};

constexpr M kScriptMembers[] = {
    {"src", readAddress<u"src">, writeAttribute<u"src">},
    {"type", readAttribute<u"type">, writeAttribute<u"type">},
    {"text", [](E& e, Variant& r) { r = textContent(e); return true; },
     [](E& e, const Variant& v) { return setInnerText(e, v.toString()); }},
};

// One table per kind: its own members first, then those of every element and node.
template <const auto& Own>
const MemberTable<E>& kindTable() {
  static const MemberTable<E> table{Own, kElementMembers, geometryMembers(), kContainerMembers<E>, kHandlerMembers<E>, kAttachMembers<E>, kNodeMembers<E>, kCloneMembers<E>, kClassicMoveMembers<E>};
  return table;
}

const MemberTable<E>& tableFor(TagKind kind) {
  switch (kind) {
    case TagKind::Input: return kindTable<kInputMembers>();
    case TagKind::Button: return kindTable<kButtonMembers>();
    case TagKind::TextArea: return kindTable<kTextAreaMembers>();
    case TagKind::Select: return kindTable<kSelectMembers>();
    case TagKind::Option: return kindTable<kOptionMembers>();
    case TagKind::Form: return kindTable<kFormMembers>();
    case TagKind::Table: return kindTable<kTableMembers>();
    case TagKind::THead:
    case TagKind::TBody:
    case TagKind::TFoot: return kindTable<kSectionMembers>();
    case TagKind::Tr: return kindTable<kRowMembers>();
    case TagKind::Td:
    case TagKind::Th: return kindTable<kCellMembers>();
    case TagKind::A:
    case TagKind::Area: return kindTable<kAnchorMembers>();
    case TagKind::Img: {
      static const MemberTable<E> image{imageSizeMembers(), kImageMembers, kElementMembers, geometryMembers(),
                                        kContainerMembers<E>, kHandlerMembers<E>, kAttachMembers<E>,
                                        kNodeMembers<E>, kCloneMembers<E>, kClassicMoveMembers<E>};
      return image;
    }
    case TagKind::Frame:
    case TagKind::IFrame: return kindTable<kFrameMembers>();
    case TagKind::Link:
    case TagKind::Base: return kindTable<kLinkMembers>();
    case TagKind::Script: return kindTable<kScriptMembers>();
    case TagKind::Label: return kindTable<kLabelMembers>();
    case TagKind::Body: {
      static const MemberTable<E> body{bodyTextRangeMembers(), bodyControlRangeMembers(), kElementMembers, geometryMembers(), kContainerMembers<E>, kHandlerMembers<E>, kAttachMembers<E>, kNodeMembers<E>, kCloneMembers<E>, kClassicMoveMembers<E>};
      return body;
    }
    default: {
      static const MemberTable<E> plain{kElementMembers, geometryMembers(), kContainerMembers<E>, kHandlerMembers<E>, kAttachMembers<E>, kNodeMembers<E>, kCloneMembers<E>, kClassicMoveMembers<E>};
      return plain;
    }
  }
}

}  // namespace

const MemberTable<Element>& elementMembers(TagKind kind) { return tableFor(kind); }
const MemberTable<CharacterNode>& characterNodeMembers() { return characterTable(); }
const MemberTable<FragmentNode>& fragmentNodeMembers() { return fragmentTable(); }

Ref<FragmentNode> FragmentNode::create(std::shared_ptr<DocumentContext> context) {
  return Ref<FragmentNode>(new FragmentNode(NodeType::Fragment, std::move(context)));
}
bool FragmentNode::getMember(std::u16string_view name, Variant& result) { return fragmentTable().get(*this, name, result); }
bool FragmentNode::putMember(std::u16string_view name, const Variant& value) { return fragmentTable().put(*this, name, value); }
bool FragmentNode::invoke(std::u16string_view name, std::span<const Variant> arguments, Variant& result) {
  return fragmentTable().invoke(*this, name, arguments, result);
}

bool Element::getMember(std::u16string_view name, Variant& result) {
  return tableFor(kind()).get(*this, name, result);
}
bool Element::putMember(std::u16string_view name, const Variant& value) {
  return tableFor(kind()).put(*this, name, value);
}

void memberWritten(Element& element, std::string_view name) {
  firePropertyChange(element, std::u16string(name.begin(), name.end()));
}
bool Element::invoke(std::u16string_view name, std::span<const Variant> arguments, Variant& result) {
  return tableFor(kind()).invoke(*this, name, arguments, result);
}

bool CharacterNode::getMember(std::u16string_view name, Variant& result) {
  return characterTable().get(*this, name, result);
}
bool CharacterNode::putMember(std::u16string_view name, const Variant& value) {
  return characterTable().put(*this, name, value);
}
bool CharacterNode::invoke(std::u16string_view name, std::span<const Variant> arguments, Variant& result) {
  return characterTable().invoke(*this, name, arguments, result);
}

}  // namespace trenmoor::html
