// window.navigator: what the control says of itself to a page's scripts, as the classic engine
// in its document mode 7 does (appName "Microsoft Internet Explorer", "MSIE 7.0" in the agent).
#pragma once

#include "standin/html/dom.h"
#include "platform/fixed_string.h"
#include "standin/html/member_table.h"

namespace trenmoor::html {

class NavigatorObject final : public TableDispatch<NavigatorObject> {
 public:
  static Ref<NavigatorObject> create();
  static const MemberTable<NavigatorObject>& members();

 private:
  NavigatorObject() = default;
};

}  // namespace trenmoor::html
