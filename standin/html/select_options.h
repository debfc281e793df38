// Adding and removing a select's options as the classic object model does: select.add(option,
// index), options.add(option, index), remove(index), and writing options.length.
#pragma once

#include <cstddef>

#include "standin/html/dom.h"

namespace trenmoor::html {

// Inserts `option` (an option element) before the option at `index`, or at the end when the
// index is missing or out of range. False when `option` is not an option element.
bool addOption(Element& select, Node* option, const Variant* index);
// Removes the option at `index`; out of range: nothing.
void removeOption(Element& select, double index);
// Removes the options past `count`, or adds empty ones up to it.
void setOptionCount(Element& select, double count);

}  // namespace trenmoor::html
