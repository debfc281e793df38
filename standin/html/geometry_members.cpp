#include "standin/html/geometry_members.h"

#include <cmath>
#include <limits>

#include "platform/text.h"
#include "standin/html/member_arguments.h"
#include "standin/html/page_layout.h"

namespace trenmoor::html {
namespace {

using E = Element;

std::optional<ElementBox> boxOf(Element& e) {
  Document* page = e.document();
  if (!page) return std::nullopt;
  return page->layout().box(e);
}

bool scrollsPage(const Element& e) {
  const Document* page = e.document();
  return page && (&e == page->documentElement() || &e == page->body());
}

// A number written by a page as whole pixels: truncated and saturated; NaN counts as 0.
std::int32_t toPixels(const Variant& value) {
  const double n = value.toNumber();
  return std::isnan(n) ? 0 : truncatedInteger(n);
}

// Offset against the offset parent's padding edge; page coordinates against body or none.
std::int32_t offsetAlong(Element& e, std::int32_t PageRect::*side, std::int32_t ElementBox::*parentBorder) {
  auto box = boxOf(e);
  if (!box || e.kind() == TagKind::Body) return 0;
  Element* parent = offsetParent(e);
  if (!parent || parent->kind() == TagKind::Body) return box->border.*side;
  auto parentBox = boxOf(*parent);
  if (!parentBox) return box->border.*side;
  return box->border.*side - (parentBox->border.*side + (*parentBox).*parentBorder);
}

template <std::int32_t PageRect::*Side, std::int32_t ElementBox::*ParentBorder>
bool readOffset(E& e, Variant& r) {
  r = offsetAlong(e, Side, ParentBorder);
  return true;
}

template <std::int32_t PageRect::*Size>
bool readOffsetSize(E& e, Variant& r) {
  auto box = boxOf(e);
  r = box ? box->border.*Size : 0;
  return true;
}

PageRect paddingBox(const ElementBox& box) {
  return {box.border.left + box.borderLeft, box.border.top + box.borderTop,
          std::max(0, box.border.width - box.borderLeft - box.borderRight),
          std::max(0, box.border.height - box.borderTop - box.borderBottom)};
}

// clientWidth/Height: the viewport for the root, the padding box for boxes of their own, 0 for
// inline elements.
template <std::int32_t PageRect::*Size, std::int32_t PageSize::*ViewSide>
bool readClientSize(E& e, Variant& r) {
  Document* page = e.document();
  if (page && &e == page->documentElement()) {
    r = page->layout().viewport().*ViewSide;
    return true;
  }
  auto box = boxOf(e);
  r = box && !box->inlineFlow ? paddingBox(*box).*Size : 0;
  return true;
}

template <std::int32_t ElementBox::*Border>
bool readClientEdge(E& e, Variant& r) {
  auto box = boxOf(e);
  r = box && !box->inlineFlow ? (*box).*Border : 0;
  return true;
}

template <std::int32_t PageSize::*Side, std::int32_t PageRect::*Size>
bool readScrollSize(E& e, Variant& r) {
  if (scrollsPage(e)) {
    r = e.document()->layout().scrollSize().*Side;
    return true;
  }
  return readClientSize<Size, Side>(e, r);
}

bool readScrollTop(E& e, Variant& r) {
  r = scrollsPage(e) ? e.document()->layout().scrollTop() : 0;
  return true;
}
bool readScrollLeft(E& e, Variant& r) {
  r = scrollsPage(e) ? e.document()->layout().scrollLeft() : 0;
  return true;
}
bool writeScrollTop(E& e, const Variant& v) {
  if (scrollsPage(e)) {
    PageLayout& layout = e.document()->layout();
    layout.scrollTo(layout.scrollLeft(), toPixels(v));
  }
  return true;
}
bool writeScrollLeft(E& e, const Variant& v) {
  if (scrollsPage(e)) {
    PageLayout& layout = e.document()->layout();
    layout.scrollTo(toPixels(v), layout.scrollTop());
  }
  return true;
}

// The rectangle getBoundingClientRect gives: the border box in client coordinates.
class ClientRect final : public TableDispatch<ClientRect> {
 public:
  static Ref<ClientRect> create(PageRect rect) { return Ref<ClientRect>(new ClientRect(rect)); }
  static const MemberTable<ClientRect>& members();
  const PageRect& rect() const { return rect_; }

 private:
  explicit ClientRect(PageRect rect) : rect_(rect) {}
  PageRect rect_;
};

using R = ClientRect;
constexpr Member<R> kClientRectMembers[] = {
    {"left", [](R& c, Variant& r) { r = c.rect().left; return true; }},
    {"top", [](R& c, Variant& r) { r = c.rect().top; return true; }},
    {"right", [](R& c, Variant& r) { r = c.rect().left + c.rect().width; return true; }},
    {"bottom", [](R& c, Variant& r) { r = c.rect().top + c.rect().height; return true; }},
    {"width", [](R& c, Variant& r) { r = c.rect().width; return true; }},
    {"height", [](R& c, Variant& r) { r = c.rect().height; return true; }},
    {"x", [](R& c, Variant& r) { r = c.rect().left; return true; }},
    {"y", [](R& c, Variant& r) { r = c.rect().top; return true; }},
};

const MemberTable<ClientRect>& ClientRect::members() {
  static const MemberTable<ClientRect> table{kClientRectMembers};
  return table;
}

bool boundingClientRect(E& e, std::span<const Variant>, Variant& r) {
  PageRect rect;
  if (auto box = boxOf(e)) {
    rect = box->border;
    if (!box->inFixedLayer) {
      PageLayout& layout = e.document()->layout();
      rect.left -= layout.scrollLeft();
      rect.top -= layout.scrollTop();
    }
  }
  r = ClientRect::create(rect).dispatch();
  return true;
}

// scrollIntoView(alignTop = true): scrolls the element's page so that the element's top meets the
// viewport's top (its bottom the viewport's bottom when alignTop is false). Elements that are not
// displayed or stay in place (fixed) scroll nothing.
bool scrollIntoView(E& e, std::span<const Variant> a, Variant&) {
  auto box = boxOf(e);
  if (!box || box->inFixedLayer) return true;
  PageLayout& layout = e.document()->layout();
  const Variant* alignTop = argument(a, 0);
  const bool top = !alignTop || alignTop->isEmpty() || alignTop->toLogical();
  const std::int32_t y = top ? box->border.top : box->border.top + box->border.height - layout.viewport().height;
  layout.scrollTo(layout.scrollLeft(), y);
  return true;
}

constexpr Member<E> kGeometryMembers[] = {
    {"scrollIntoView", nullptr, nullptr, scrollIntoView},
    {"offsetLeft", readOffset<&PageRect::left, &ElementBox::borderLeft>},
    {"offsetTop", readOffset<&PageRect::top, &ElementBox::borderTop>},
    {"offsetWidth", readOffsetSize<&PageRect::width>},
    {"offsetHeight", readOffsetSize<&PageRect::height>},
    {"offsetParent", [](E& e, Variant& r) { r = objectResult(offsetParent(e)); return true; }},
    {"clientWidth", readClientSize<&PageRect::width, &PageSize::width>},
    {"clientHeight", readClientSize<&PageRect::height, &PageSize::height>},
    {"clientLeft", readClientEdge<&ElementBox::borderLeft>},
    {"clientTop", readClientEdge<&ElementBox::borderTop>},
    {"scrollTop", readScrollTop, writeScrollTop},
    {"scrollLeft", readScrollLeft, writeScrollLeft},
    {"scrollWidth", readScrollSize<&PageSize::width, &PageRect::width>},
    {"scrollHeight", readScrollSize<&PageSize::height, &PageRect::height>},
    {"getBoundingClientRect", nullptr, nullptr, boundingClientRect},
};

using D = Document;
constexpr Member<D> kDocumentGeometryMembers[] = {
    // elementFromPoint(x, y): client coordinates; null outside the viewport.
    {"elementFromPoint", nullptr, nullptr,
     [](D& d, std::span<const Variant> a, Variant& r) {
       const Variant* x = argument(a, 0);
       const Variant* y = argument(a, 1);
       r = objectResult(x && y ? d.layout().elementAtClientPoint(toPixels(*x), toPixels(*y)) : nullptr);
       return true;
     }},
};

}  // namespace

Element* offsetParent(Element& element) {
  auto box = boxOf(element);
  Document* page = element.document();
  if (!box || !page || box->position == BoxPosition::Fixed || element.kind() == TagKind::Body ||
      &element == page->documentElement())
    return nullptr;
  for (Element* a = element.parentElement(); a; a = a->parentElement()) {
    if (a->kind() == TagKind::Body) return a;
    auto ancestor = boxOf(*a);
    if (ancestor && ancestor->position != BoxPosition::Static) return a;
    if (box->position == BoxPosition::Static &&
        (a->kind() == TagKind::Td || a->kind() == TagKind::Th || a->kind() == TagKind::Table))
      return a;
  }
  return nullptr;
}

std::span<const Member<Element>> geometryMembers() { return kGeometryMembers; }
std::span<const Member<Document>> documentGeometryMembers() { return kDocumentGeometryMembers; }

}  // namespace trenmoor::html
