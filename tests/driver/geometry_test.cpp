// Geometry, scrolling and hit-testing on pages shown in browser boxes of a main window placed on
// the stand-in screen, with the pointer moved by the scripted user.
#include <gtest/gtest.h>

#include "driver/page_driver.h"
#include "standin/browser/browser_standin.h"
#include "standin/desktop/desktop.h"
#include "standin/toolkit/scripted_user.h"

namespace trenmoor {
namespace {

constexpr const char* kLinkPage =
    "<html><body style='margin:0'>"
    "<a id=go name=goName href='/next.html' style='position:absolute; left:40px; top:30px'>share link</a>"
    "<div id=outer style='position:absolute; left:100px; top:100px; border:3px solid'>"
    "<div id=middle style='position:relative; left:10px; top:20px; width:50px; height:50px'>"
    "<div id=leaf style='position:absolute; left:5px; top:7px; width:10px; height:10px'></div></div></div>"
    "<div style='width:3000px; height:3000px'></div></body></html>";

constexpr const char* kOtherPage =
    "<html><body style='margin:0'><p id=other style='margin:0'>other page</p></body></html>";

class GeometryTest : public ::testing::Test {
 protected:
  GeometryTest() {
    toolkit::Toolkit::current().reset();
    browsers_ = std::make_unique<browser::BrowserStandIn>();
    browsers_->network().setOutsideAccess(browser::OutsideAccess::Refused);
    browsers_->network().addSite("example.com", [](const browser::SiteRequest& request) {
      return browser::SiteResponse::page(request.path == "/other.html" ? kOtherPage : kLinkPage);
    });
    window_ = ui::createMainWindow("w", 50, 50, 900, 700);
    window_->addEditBox("url", {0, 0, 300, 20}, "");
    box_ = &window_->addBrowserBox("browser", {0, 40, 400, 300}, "about:blank");
    second_ = &window_->addBrowserBox("second", {420, 40, 400, 300}, "about:blank");
    window_->show();
    box_->setAddress("http://example.com/share.html");
    second_->setAddress("http://example.com/other.html");
    desktop_.runUntil([&] { return box_->readyState() == 4 && second_->readyState() == 4; });
    driver_.attach(box_->windowHandle());
  }
  ~GeometryTest() override {
    user_.reset();
    window_.reset();
    browsers_.reset();
    toolkit::Toolkit::current().reset();
  }
  // The screen rectangle of the box's document window.
  win::RECT pageRect(const ui::BrowserBox& box) {
    win::RECT rect{};
    win::GetWindowRect(driver_.findBrowserServerWindow(box.windowHandle()), &rect);
    return rect;
  }
  // Moves the pointer as the scripted user does.
  void moveMouse(std::int32_t x, std::int32_t y) {
    std::string error;
    auto scenario = toolkit::ScriptedUser::parse("at 0 mouse " + std::to_string(x) + " " + std::to_string(y), "/", error);
    ASSERT_TRUE(scenario) << error;
    user_ = std::make_unique<toolkit::ScriptedUser>(*scenario);
    user_->start();
    desktop_.runUntil([&] { return desktop_.cursorPosition() == desktop::Point{x, y}; });
  }
  ComObject byId(const char* id) {
    return driver_.getDocument().callObject("getElementById", {ComObject::textArgument(id)});
  }

  desktop::Desktop desktop_{desktop::ClockKind::Virtual, desktop::ProcessStarts::Recorded};
  std::unique_ptr<browser::BrowserStandIn> browsers_;
  std::unique_ptr<ui::ApplicationWindow> window_;
  ui::BrowserBox* box_ = nullptr;
  ui::BrowserBox* second_ = nullptr;
  std::unique_ptr<toolkit::ScriptedUser> user_;
  PageDriver driver_;
};

TEST_F(GeometryTest, TheBrowserWindowsCoverTheBoxOnTheScreen) {
  desktop::Rect box = *desktop_.rect(box_->windowHandle());
  const win::RECT page = pageRect(*box_);
  EXPECT_EQ((desktop::Rect{page.left, page.top, page.right, page.bottom}), box);
  EXPECT_EQ(box.width(), 400);
  const WindowBounds bounds = PageDriver::windowBounds(driver_.findBrowserServerWindow(box_->windowHandle()));
  EXPECT_EQ(bounds.left, box.left);
  EXPECT_EQ(bounds.height, 300);
  EXPECT_EQ(win::WindowFromPoint({box.left + 5, box.top + 5}), driver_.findBrowserServerWindow(box_->windowHandle()));

  // The box resized: its windows follow and the page is laid out at the new width.
  ComObject root = driver_.getDocument().getObject("documentElement");
  EXPECT_EQ(root.getInteger("clientWidth"), 400);
  desktop_.setRect(box_->windowHandle(), {box.left, box.top, box.left + 500, box.top + 200});
  EXPECT_EQ(root.getInteger("clientWidth"), 500);
  EXPECT_EQ(root.getInteger("clientHeight"), 200);
  EXPECT_EQ(pageRect(*box_).right, box.left + 500);
}

TEST_F(GeometryTest, HitTestAtThePointerOverALinkFillsTheOutTexts) {
  const win::RECT page = pageRect(*box_);
  moveMouse(page.left + 45, page.top + 35);
  Text url, tag, text, name, id, href, html;
  ComObject link = driver_.elementAtPoint(0, 0, &url, &tag, &text, &name, &id, &href, &html);
  EXPECT_TRUE(link.sameObject(byId("go")));
  EXPECT_EQ(url, "http://example.com/share.html");
  EXPECT_EQ(tag, "A");
  EXPECT_EQ(text, "share link");
  EXPECT_EQ(name, "goName");
  EXPECT_EQ(id, "go");
  EXPECT_EQ(href, "http://example.com/next.html");
  EXPECT_EQ(html.substr(0, 2), "<A");

  // A point given (either coordinate non-zero) is used instead of the pointer.
  EXPECT_EQ(driver_.elementAtPoint(page.left + 150, page.top + 160).getText("id"), "middle");
  EXPECT_TRUE(driver_.elementAtPoint(0, 5).empty());  // the point, not the pointer: left of the page
}

TEST_F(GeometryTest, HitTestOverAnotherControlLeavesTheOutTextsAlone) {
  moveMouse(60, 60);  // the edit box
  Text tag = "before";
  EXPECT_TRUE(driver_.elementAtPoint(0, 0, nullptr, &tag).empty());
  EXPECT_EQ(tag, "before");
}

TEST_F(GeometryTest, TheGivenPointIsTakenRelativeToTheWindowUnderThePointer) {
  const win::RECT page = pageRect(*box_);
  const win::RECT other = pageRect(*second_);
  moveMouse(other.left + 5, other.top + 5);
  // A point over the first box, but the pointer is over the second: the second page answers,
  // at the point's offset from the second window.
  Text url;
  ComObject hit = driver_.elementAtPoint(page.left + 45 + (other.left - page.left), page.top + 5, &url);
  EXPECT_EQ(url, "http://example.com/other.html");
  EXPECT_EQ(hit.getText("id"), "other");
  // Outside its page: an empty element, the out-texts emptied.
  Text tag = "before";
  EXPECT_TRUE(driver_.elementAtPoint(other.left - 30, other.top + 5, nullptr, &tag).empty());
  EXPECT_EQ(tag, "");
}

TEST_F(GeometryTest, AbsolutePositionsSumTheOffsetParentChain) {
  ComObject leaf = byId("leaf");
  const std::int32_t sum = leaf.getInteger("offsetTop") + byId("middle").getInteger("offsetTop") +
                           byId("outer").getInteger("offsetTop");
  EXPECT_EQ(sum, 7 + 20 + 100);
  EXPECT_EQ(driver_.getAbsoluteTop(leaf), sum);
  EXPECT_EQ(driver_.getAbsoluteLeft(leaf), 5 + 10 + 100);
  EXPECT_EQ(driver_.getElementPosition(leaf), (PagePoint{115, 127}));
  EXPECT_EQ(driver_.getElementPosition(ComObject()), (PagePoint{0, 0}));
}

// A faulty object model whose element is its own offset parent.
class OwnOffsetParent final : public Dispatch {
 public:
  bool getMember(std::u16string_view name, Variant& result) override {
    if (name == u"offsetTop") result = 5;
    else if (name == u"offsetParent") result = DispatchRef(this);
    else return false;
    return true;
  }
  bool putMember(std::u16string_view, const Variant&) override { return false; }
  bool invoke(std::u16string_view, std::span<const Variant>, Variant&) override { return false; }
};

TEST_F(GeometryTest, AnOffsetParentCycleEndsTheSum) {
  EXPECT_EQ(driver_.getAbsoluteTop(ComObject(DispatchRef(new OwnOffsetParent))), 5);
}

TEST_F(GeometryTest, ScrollingOnBothAxes) {
  std::int32_t x = -1, y = -1;
  driver_.scrollByAmount(100);
  driver_.scrollByAmount(80, 1);
  driver_.scrollByAmount(-50, 1);
  driver_.scrollByAmount(10, 2);  // no such axis
  driver_.getScrollPosition(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 100);

  driver_.scrollToPosition(10, 20);
  driver_.getScrollPosition(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // The page moved under the pointer: the hit test sees it.
  const win::RECT page = pageRect(*box_);
  moveMouse(page.left + 1, page.top + 1);
  EXPECT_EQ(driver_.elementAtPoint(page.left + 45 - 10, page.top + 35 - 20).getText("id"), "go");

  std::int32_t height = -1, width = -1;
  driver_.getScrollSize(&height, &width);
  EXPECT_EQ(height, 3000);
  EXPECT_EQ(width, 3000);
  driver_.getScrollSize(&height);  // the first out-parameter is the height
  EXPECT_EQ(height, 3000);
}

TEST_F(GeometryTest, WithoutADocumentScrollingChangesNothingAndReadsZero) {
  driver_.releaseDocument();
  driver_.scrollToPosition(10, 20);
  std::int32_t x = -1, y = -1, height = -1;
  driver_.getScrollPosition(&x, &y);
  driver_.getScrollSize(&height);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(height, 0);
}

}  // namespace
}  // namespace trenmoor
