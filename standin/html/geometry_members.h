// The geometry members of the object model, read from the page's layout: offsets and offset
// parents, client and scroll sizes, scroll positions (written too, clamped to the page),
// getBoundingClientRect, and the document's elementFromPoint.
//
// Decisions: the page scrolls as one: documentElement and body both read and write the page's
// scroll position and report its scroll size; other elements do not scroll (0, writes ignored).
// Offsets follow the classic rules: the offset parent is the nearest positioned ancestor, or a
// td, th or table around a static element, else body; body, the root, fixed and undisplayed
// elements have none, and offsets against body (or none) are page coordinates.
#pragma once

#include <span>

#include "standin/html/dom.h"
#include "standin/html/member_table.h"

namespace trenmoor::html {

std::span<const Member<Element>> geometryMembers();
std::span<const Member<Document>> documentGeometryMembers();

// The element's offset parent by the rules above; null when it has none.
Element* offsetParent(Element& element);

}  // namespace trenmoor::html
