#include "standin/html/screen_object.h"

#include "standin/html/document_host.h"

namespace trenmoor::html {
namespace {

using S = ScreenObject;

constexpr std::int32_t kColorDepth = 32;

bool readWidth(S& s, Variant& r) {
  r = s.width;
  return true;
}
bool readHeight(S& s, Variant& r) {
  r = s.height;
  return true;
}

// The desktop has no task bar, so the whole screen is available to windows.
constexpr Member<S> kScreenMembers[] = {
    {"width", readWidth},
    {"height", readHeight},
    {"availWidth", readWidth},
    {"availHeight", readHeight},
    {"colorDepth", [](S&, Variant& r) { r = kColorDepth; return true; }},
    {"bufferDepth", [](S&, Variant& r) { r = 0; return true; }},
};

}  // namespace

Ref<ScreenObject> ScreenObject::create(const Document* page) {
  Ref<ScreenObject> screen(new ScreenObject());
  DocumentHost* host = page ? page->host() : nullptr;
  const ViewArea area = host ? host->screenArea(*page) : DocumentHost::kDefaultScreen;
  screen->width = area.width;
  screen->height = area.height;
  return screen;
}

const MemberTable<ScreenObject>& ScreenObject::members() {
  static const MemberTable<ScreenObject> table{kScreenMembers};
  return table;
}

}  // namespace trenmoor::html
