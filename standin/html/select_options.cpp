#include "standin/html/select_options.h"

#include <algorithm>

#include "standin/html/collection.h"

namespace trenmoor::html {
namespace {

// Options past this count are refused: far beyond any real list, and a guard against a script
// writing a huge length.
constexpr double kMaxOptions = 100000;

Ref<Collection> optionsOf(Element& select) { return Collection::create(Ref<Node>(&select), CollectionFilter::Options); }

}  // namespace

bool addOption(Element& select, Node* option, const Variant* index) {
  Element* e = option ? option->asElement() : nullptr;
  if (!e || e->kind() != TagKind::Option || e->contains(&select)) return false;
  Node* before = nullptr;
  if (index && !index->isEmpty()) {
    double at = index->toNumber();
    Ref<Collection> options = optionsOf(select);
    if (at >= 0 && at < static_cast<double>(options->length())) before = options->at(static_cast<std::size_t>(at));
  }
  Node* parent = before ? before->parent() : &select;
  parent->insertBefore(e, before);
  return true;
}

void removeOption(Element& select, double index) {
  Ref<Collection> options = optionsOf(select);
  if (!(index >= 0) || index >= static_cast<double>(options->length())) return;
  Node* option = options->at(static_cast<std::size_t>(index));
  if (Node* parent = option->parent()) parent->removeChild(option);
}

void setOptionCount(Element& select, double count) {
  if (!(count >= 0)) return;
  count = std::min(count, kMaxOptions);
  Ref<Collection> options = optionsOf(select);
  while (static_cast<double>(options->length()) > count) removeOption(select, static_cast<double>(options->length() - 1));
  while (static_cast<double>(options->length()) < count)
    select.appendChild(Element::create(select.context(), u"option").get());
}

}  // namespace trenmoor::html
