// The classic object model that pages' own scripts rely on: each page checks the behaviour with
// its own script (check(what, got, want)) and the test reads what failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_fixture.h"
#include "platform/text.h"
#include "standin/desktop/desktop.h"
#include "standin/html/document_host.h"

namespace trenmoor::html {
namespace {

class RecordingHost final : public DocumentHost {
 public:
  std::vector<NavigationRequest> navigations;
  void navigate(Document&, const NavigationRequest& request) override { navigations.push_back(request); }
  void loadFrame(Document&, Element&, std::u16string_view) override {}
  std::u16string cookies(std::u16string_view) override { return {}; }
  bool setCookie(std::u16string_view, std::u16string_view) override { return true; }
};

// Put first in a page's body (after any doctype): the checking function.
constexpr std::string_view kChecks =
    "<script>var failed = [];"
    "function check(what, got, want) { if (got !== want) failed.push(what + ': ' + got + ' instead of ' + want); }"
    "</script>";

class ClassicModelTest : public ::testing::Test {
 protected:
  Ref<Document> page(const std::string& markup) { return loadPage(markup, "utf-8", kPageAddress, &host_); }

  // What the page's checks found wrong, and its script errors; empty when all passed.
  static std::string failures(Document& d, const std::string& more = {}) {
    ComObject window = ComObject(DispatchRef(&d)).getObject("parentWindow");
    if (!more.empty()) window.call("execScript", {ComObject::textArgument(more)});
    window.call("execScript", {ComObject::textArgument("document.title = failed.join('; ')")});
    std::string text = ComObject(DispatchRef(&d)).getText("title");
    for (const auto& error : d.scriptErrors()) text += " [" + wideToUtf8(error.source) + ": " + wideToUtf8(error.message) + "]";
    return text;
  }

  desktop::Desktop desktop_{desktop::ClockKind::Virtual, desktop::ProcessStarts::Recorded};
  RecordingHost host_;
};

TEST_F(ClassicModelTest, EventsAttachAndReachTheEventObject) {
  auto d = page(std::string(kChecks) + R"(<body><div id=outer><input id=button type=button></div><script>
    var log = [];
    var button = document.getElementById('button');
    function first() { log.push('first:' + (this === window) + ':' + window.event.srcElement.id); }
    function second(e) { log.push('second:' + e.type); }
    check('attach returns true', button.attachEvent('onclick', first), true);
    button.attachEvent('onclick', first);
    button.attachEvent('onclick', second);
    document.attachEvent('onclick', function () { log.push('document'); });
    button.onclick = function () { log.push('property'); };
    button.click();
    check('order and this', log.join(','), 'property,first:true:button,second:click,document');
    log = [];
    button.detachEvent('onclick', first);
    document.getElementById('outer').attachEvent('onclick', function () { window.event.cancelBubble = true; });
    button.click();
    check('detached, bubbling stopped', log.join(','), 'property,second:click');
    check('no event outside a handler', window.event, null);
    button.detachEvent('onclick', second);
    button.onclick = function () { var e = window.event;
      log = [typeof e.x, typeof e.clientY, typeof e.screenX, typeof e.offsetY, e.fromElement, e.toElement, e.keyCode, e.button];
      e.returnValue = false; };
    check('returnValue false cancels', button.fireEvent('onclick'), false);
    check('fields', log.join(','), 'number,number,number,number,,,0,0');
    var loaded = [];
    window.attachEvent('onload', function () { loaded.push(this === window); });
  </script>)");
  EXPECT_EQ(failures(*d), "");
  d->setReadyState(LoadingState::Complete);
  EXPECT_EQ(failures(*d, "check('window onload attached', loaded.join(), 'true')"), "");
}

}  // namespace
}  // namespace trenmoor::html
