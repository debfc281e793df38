#include "standin/html/navigator_object.h"

namespace trenmoor::html {
namespace {

using N = NavigatorObject;

template <FixedString Text>
bool readText(N&, Variant& result) {
  result = std::u16string(Text.view());
  return true;
}

bool readTrue(N&, Variant& result) {
  result = true;
  return true;
}

constexpr Member<N> kNavigatorMembers[] = {
    {"appName", readText<u"Microsoft Internet Explorer">},
    {"appCodeName", readText<u"Mozilla">},
    {"appVersion", readText<u"4.0 (compatible; MSIE 7.0; Windows NT 6.1; Trident/7.0)">},
    {"userAgent", readText<u"Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.1; Trident/7.0)">},
    {"appMinorVersion", readText<u"0">},
    {"platform", readText<u"Win32">},
    {"cpuClass", readText<u"x86">},
    {"browserLanguage", readText<u"zh-cn">},
    {"systemLanguage", readText<u"zh-cn">},
    {"userLanguage", readText<u"zh-cn">},
    {"cookieEnabled", readTrue},
    {"onLine", readTrue},
    {"javaEnabled", nullptr, nullptr, [](N&, std::span<const Variant>, Variant& r) { r = false; return true; }},
};

}  // namespace

Ref<NavigatorObject> NavigatorObject::create() { return Ref<NavigatorObject>(new NavigatorObject()); }

const MemberTable<NavigatorObject>& NavigatorObject::members() {
  static const MemberTable<NavigatorObject> table{kNavigatorMembers};
  return table;
}

}  // namespace trenmoor::html
