// What an interactive front-end does with a browser box: paint it, click, scroll, ask for the
// pointer's shape, type and press keys.
#include <gtest/gtest.h>

#include "standin/browser/browser_standin.h"
#include "standin/desktop/desktop.h"
#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::browser {
namespace {

constexpr const char* kPage =
    "<body style='margin:0'>"
    "<a id=go href='/next' style='position:absolute; left:0; top:0; width:100px; height:20px; display:block'>go</a>"
    "<input id=code style='position:absolute; left:0; top:40px' onkeyup='document.title = event.keyCode'>"
    "<div id=red style='position:absolute; left:200px; top:0; width:50px; height:50px; background-color:#ff0000'"
    " onclick='this.title = \"hit\"'><b id=inside>x</b></div>"
    "<div style='height:2000px'></div></body>";

class BoxEngineTest : public ::testing::Test {
 protected:
  BoxEngineTest() {
    toolkit::Toolkit::current().reset();
    browsers_ = std::make_unique<BrowserStandIn>();
    browsers_->network().setOutsideAccess(OutsideAccess::Refused);
    browsers_->network().addSite("a.test", [this](const SiteRequest& request) {
      addresses_.push_back(request.url);
      return SiteResponse::page(kPage);
    });
    box_ = desktop_.createWindow("TrenmoorBrowserBox", 0, {10, 20, 410, 320}, true);
    engine_ = toolkit::Toolkit::current().browserEngineFactory()(box_);
  }
  ~BoxEngineTest() override {
    engine_.reset();
    browsers_.reset();
    toolkit::Toolkit::current().reset();
  }
  void open() {
    engine_->navigate("http://a.test/");
    desktop_.runUntil([] { return false; });
  }
  ComObject byId(const char* id) {
    return engine_->document().callObject("getElementById", {ComObject::textArgument(id)});
  }

  desktop::Desktop desktop_{desktop::ClockKind::Virtual, desktop::ProcessStarts::Recorded};
  std::unique_ptr<BrowserStandIn> browsers_;
  std::vector<std::string> addresses_;
  win::HWND box_ = 0;
  std::unique_ptr<toolkit::BrowserEngine> engine_;
};

TEST_F(BoxEngineTest, NothingToDoBeforeAPageIsShown) {
  EXPECT_TRUE(engine_->paint().rgb.empty());
  EXPECT_FALSE(engine_->clickAt(5, 5));
  EXPECT_FALSE(engine_->scrollBy(0, 10));
  EXPECT_FALSE(engine_->typeText("x"));
  EXPECT_FALSE(engine_->pressKey(13));
}

TEST_F(BoxEngineTest, PaintsTheBoxAtItsSizeAndScrollPosition) {
  open();
  toolkit::PagePicture picture = engine_->paint();
  ASSERT_EQ(picture.width, 400);
  ASSERT_EQ(picture.height, 300);
  const std::size_t red = (10u * 400 + 210) * 3;
  EXPECT_EQ(picture.rgb[red], 255);
  EXPECT_EQ(picture.rgb[red + 1], 0);

  EXPECT_TRUE(engine_->scrollBy(0, 100));
  EXPECT_EQ(engine_->document().getObject("documentElement").getNumber("scrollTop"), 100);
  EXPECT_EQ(engine_->paint().rgb[red + 1], 255);  // the red box scrolled away
  EXPECT_TRUE(engine_->scrollBy(0, -500));
  EXPECT_FALSE(engine_->scrollBy(0, -10));  // already at the top
  EXPECT_FALSE(engine_->scrollBy(-10, 0));
}

TEST_F(BoxEngineTest, ClicksReachTheElementUnderThePoint) {
  open();
  EXPECT_EQ(engine_->cursorAt(5, 5), ui::Cursor::Hand);
  EXPECT_EQ(engine_->cursorAt(300, 200), ui::Cursor::Default);

  EXPECT_TRUE(engine_->clickAt(205, 5));  // on the bold text inside: the click bubbles
  EXPECT_EQ(byId("red").getText("title"), "hit");
  EXPECT_FALSE(engine_->clickAt(-1, 5));

  EXPECT_TRUE(engine_->clickAt(5, 5));
  desktop_.runUntil([] { return false; });
  EXPECT_EQ(engine_->address(), "http://a.test/next");
}

TEST_F(BoxEngineTest, TypingAndKeysGoToTheFocusedControl) {
  open();
  EXPECT_FALSE(engine_->typeText("a"));  // nothing has the focus yet
  ASSERT_TRUE(engine_->clickAt(5, 45));
  EXPECT_TRUE(engine_->typeText("ab"));
  EXPECT_TRUE(engine_->typeText("中"));
  EXPECT_EQ(ansiToUtf8(byId("code").getText("value")), "ab中");
  EXPECT_TRUE(engine_->pressKey(13));
  EXPECT_EQ(engine_->document().getText("title"), "13");
}

}  // namespace
}  // namespace trenmoor::browser
