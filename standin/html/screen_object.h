// window.screen: the size and colour depth of the screen a page is shown on.
#pragma once

#include <cstdint>

#include "standin/html/dom.h"
#include "standin/html/member_table.h"

namespace trenmoor::html {

class ScreenObject final : public TableDispatch<ScreenObject> {
 public:
  // The screen that shows `page`, as its host reports it (a default screen without a host).
  static Ref<ScreenObject> create(const Document* page);
  static const MemberTable<ScreenObject>& members();

  std::int32_t width = 0, height = 0;

 private:
  ScreenObject() = default;
};

}  // namespace trenmoor::html
