// Layout as the object model shows it: offsets and offset parents, hit tests, scrolling, the
// viewport following the host, and a few painted pixels.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "page_fixture.h"
#include "standin/desktop/bitmaps.h"
#include "standin/html/document_host.h"
#include "standin/html/page_layout.h"

namespace trenmoor::html {
namespace {

// A host that shows its pages in an area of a size the test sets.
class SizedHost final : public DocumentHost {
 public:
  ViewArea size{0, 0, 400, 300};
  void navigate(Document&, const NavigationRequest&) override {}
  void loadFrame(Document&, Element&, std::u16string_view) override {}
  std::u16string cookies(std::u16string_view) override { return {}; }
  bool setCookie(std::u16string_view, std::u16string_view) override { return false; }
  std::optional<ViewArea> viewArea(const Document&) override { return size; }
};

constexpr std::string_view kPositioned =
    "<html><body style='margin:0'>"
    "<div id=a style='position:absolute; left:10px; top:20px; width:300px; height:200px; border:5px solid black'>"
    "<div id=b style='position:relative; left:7px; top:30px; padding:3px; width:100px; height:50px'>"
    "<div id=c style='position:absolute; left:4px; top:6px; width:20px; height:10px'></div></div></div>"
    "<div id=flow style='height:40px; width:50%'></div>"
    "<table id=t cellspacing=0 cellpadding=3 style='margin-top:300px'><tr><td id=cell>"
    "<div id=inner style='width:30px; height:10px'></div></td></tr></table>"
    "<div id=gone style='display:none'><p id=under>x</p></div>"
    "</body></html>";

TEST(Layout, OffsetsAndOffsetParentsFollowTheClassicRules) {
  SizedHost host;
  Ref<Document> page = loadPage(kPositioned, "utf-8", kPageAddress, &host);
  ComObject doc(page.dispatch());
  struct Case {
    const char* id;
    std::int32_t left, top, width, height;
    const char* parent;  // id of the offset parent; "BODY" for the body, "" for none
  } cases[] = {
      {"a", 10, 20, 310, 210, "BODY"},
      {"b", 7, 30, 106, 56, "a"},  // against a's padding edge, inside its border
      {"c", 4, 6, 20, 10, "b"},
      {"flow", 0, 0, 200, 40, "BODY"},
      {"inner", 3, 3, 30, 10, "cell"},  // a static element in a cell, inside the table's cellpadding
      {"under", 0, 0, 0, 0, ""},        // not displayed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ComObject e = byId(doc, c.id);
    EXPECT_EQ(e.getNumber("offsetLeft"), c.left);
    EXPECT_EQ(e.getNumber("offsetTop"), c.top);
    EXPECT_EQ(e.getNumber("offsetWidth"), c.width);
    EXPECT_EQ(e.getNumber("offsetHeight"), c.height);
    ComObject parent = e.getObject("offsetParent");
    if (std::string_view(c.parent) == "BODY") EXPECT_EQ(parent.getText("tagName"), "BODY");
    else EXPECT_EQ(parent.getText("id"), c.parent);
    EXPECT_EQ(parent.empty(), *c.parent == '\0');
  }
  EXPECT_TRUE(doc.getObject("body").getObject("offsetParent").empty());
  ComObject a = byId(doc, "a");
  EXPECT_EQ(a.getNumber("clientWidth"), 300);
  EXPECT_EQ(a.getNumber("clientTop"), 5);
  ComObject rect = byId(doc, "c").callObject("getBoundingClientRect");
  EXPECT_EQ(rect.getNumber("left"), 10 + 5 + 7 + 4);
  EXPECT_EQ(rect.getNumber("top"), 20 + 5 + 30 + 6);
  EXPECT_EQ(rect.getNumber("right"), 10 + 5 + 7 + 4 + 20);
}

TEST(Layout, InlineElementsTakeThePlaceOfTheirText) {
  Ref<Document> page = loadPage("<body style='margin:0'><div style='height:30px'></div>"
                                "<div style='padding-left:50px'><a id=l href=x.html>link text</a></div></body>");
  ComObject link = byId(ComObject(page.dispatch()), "l");
  EXPECT_EQ(link.getNumber("offsetLeft"), 50);
  EXPECT_EQ(link.getNumber("offsetTop"), 30);
  EXPECT_GT(link.getNumber("offsetWidth"), 40);
  EXPECT_GT(link.getNumber("offsetHeight"), 10);
  EXPECT_EQ(link.getNumber("clientWidth"), 0);  // no box of its own
}

TEST(Layout, HitTestFollowsTreeChangesAndScrolling) {
  SizedHost host;
  Ref<Document> page = loadPage(
      "<body style='margin:0'><div id=top style='height:100px'><span id=word>word</span></div>"
      "<div id=tall style='height:2000px; width:1000px'></div></body>",
      "utf-8", kPageAddress, &host);
  ComObject doc(page.dispatch());
  auto idAt = [&](std::int32_t x, std::int32_t y) {
    return doc.callObject("elementFromPoint", {Variant(x), Variant(y)}).getText("id");
  };
  EXPECT_EQ(idAt(2, 5), "word");
  EXPECT_EQ(idAt(300, 5), "top");
  EXPECT_EQ(idAt(5, 150), "tall");
  EXPECT_TRUE(doc.callObject("elementFromPoint", {Variant(-1), Variant(5)}).empty());
  EXPECT_TRUE(doc.callObject("elementFromPoint", {Variant(5), Variant(300)}).empty());  // below the viewport

  byId(doc, "top").putText("innerHTML", "<p id=fresh style='margin:0; height:50px'>new</p>");
  EXPECT_EQ(idAt(300, 5), "fresh");
  EXPECT_EQ(idAt(300, 70), "top");

  ComObject root = doc.getObject("documentElement");
  EXPECT_EQ(root.getNumber("scrollHeight"), 2100);
  EXPECT_EQ(root.getNumber("scrollWidth"), 1000);
  root.put("scrollTop", Variant(150));
  EXPECT_EQ(idAt(5, 5), "tall");
  EXPECT_EQ(byId(doc, "tall").callObject("getBoundingClientRect").getNumber("top"), -50);
  root.put("scrollTop", Variant(99999));  // clamped to the page
  EXPECT_EQ(root.getNumber("scrollTop"), 2100 - 300);
  root.put("scrollLeft", Variant(-5));
  EXPECT_EQ(root.getNumber("scrollLeft"), 0);
  EXPECT_EQ(doc.getObject("body").getNumber("scrollTop"), 2100 - 300);  // the page scrolls as one

  ComObject tall = byId(doc, "tall");
  tall.call("scrollIntoView");
  EXPECT_EQ(root.getNumber("scrollTop"), 100);
  tall.call("scrollIntoView", {Variant(false)});
  EXPECT_EQ(root.getNumber("scrollTop"), 100 + tall.getNumber("offsetHeight") - 300);
}

TEST(Layout, ViewportFollowsTheHostAndLayoutIsLazy) {
  SizedHost host;
  Ref<Document> page =
      loadPage("<body style='margin:0'><div id=d style='width:50%'>x</div></body>", "utf-8", kPageAddress, &host);
  ComObject doc(page.dispatch());
  EXPECT_EQ(page->layout().layoutsBuilt(), 0u);
  EXPECT_EQ(doc.getObject("documentElement").getNumber("clientWidth"), 400);
  EXPECT_EQ(byId(doc, "d").getNumber("offsetWidth"), 200);
  host.size = {0, 0, 600, 300};
  EXPECT_EQ(doc.getObject("documentElement").getNumber("clientWidth"), 600);
  EXPECT_EQ(byId(doc, "d").getNumber("offsetWidth"), 300);
  EXPECT_EQ(page->layout().layoutsBuilt(), 2u);
}

TEST(Layout, PaintsBoxesAndTextAtTheScrollPosition) {
  SizedHost host;
  host.size = {0, 0, 200, 100};
  Ref<Document> page = loadPage(
      "<body style='margin:0'><div style='position:absolute; left:20px; top:10px; width:30px; height:20px; "
      "background-color:#ff0000'></div><div style='position:absolute; left:100px; top:50px; font-size:20px'>"
      "WWW</div><div style='height:400px'></div></body>",
      "utf-8", kPageAddress, &host);
  auto pixel = [](const toolkit::PagePicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return std::array<int, 3>{p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
  };
  toolkit::PagePicture picture = page->layout().paint();
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 100);
  EXPECT_EQ(pixel(picture, 25, 15), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(picture, 60, 15), (std::array<int, 3>{255, 255, 255}));
  int dark = 0;
  for (int y = 50; y < 75; ++y)
    for (int x = 100; x < 150; ++x) dark += pixel(picture, x, y)[0] < 128;
  EXPECT_GT(dark, 20);  // the text's strokes
  page->layout().scrollTo(0, 10);
  EXPECT_EQ(pixel(page->layout().paint(), 25, 2), (std::array<int, 3>{255, 0, 0}));
}

// A page laid out again at a new size comes out as the same page laid out fresh at that size:
// widths in percent, a float, a table and a rule for narrow viewports.
TEST(Layout, AResizedPageMatchesOneLaidOutFreshAtItsSize) {
  constexpr std::string_view kFlowing =
      "<html><head><style>@media (max-width: 500px) { #side { display: none } #main { width: 90% } }</style></head>"
      "<body style='margin:0'><div id=side style='float:left; width:120px; height:40px'></div>"
      "<div id=main style='width:60%'>words that wrap at a narrow width, words that wrap at a narrow width</div>"
      "<table id=t style='width:50%'><tr><td id=cell>cell text</td><td>more</td></tr></table></body></html>";
  auto boxes = [](Document& page) {
    std::vector<std::optional<PageRect>> out;
    for (const char16_t* id : {u"side", u"main", u"t", u"cell"}) {
      const auto box = page.layout().box(*page.elementById(id));
      out.push_back(box ? std::optional(box->border) : std::nullopt);
    }
    return out;
  };
  SizedHost narrow, wide, resized;
  wide.size = {0, 0, 700, 300};
  Ref<Document> freshNarrow = loadPage(kFlowing, "utf-8", kPageAddress, &narrow);
  Ref<Document> freshWide = loadPage(kFlowing, "utf-8", kPageAddress, &wide);
  ASSERT_NE(boxes(*freshNarrow), boxes(*freshWide));
  Ref<Document> page = loadPage(kFlowing, "utf-8", kPageAddress, &resized);
  EXPECT_EQ(boxes(*page), boxes(*freshNarrow));
  resized.size = wide.size;
  EXPECT_EQ(boxes(*page), boxes(*freshWide));
  resized.size = narrow.size;
  EXPECT_EQ(boxes(*page), boxes(*freshNarrow));
}

// A script may make trees that the engine's parse of their markup rebuilds (a block in a table, a
// form in a form): every element still gets its own box.
TEST(Layout, TreesTheEnginesParseRebuildsKeepEachElementsBox) {
  constexpr std::string_view kAround =
      "<body style='margin:0'><div id=before style='height:10px'></div>"
      "<table id=t cellspacing=0><tr><td id=cell style='padding:0'><div style='width:40px; height:20px'></div></td></tr></table>"
      "<form id=outer style='height:7px'></form><div id=after style='height:30px'></div><script>";
  struct Case {
    const char* script;
    const char16_t* made;
    std::int32_t height;
  } cases[] = {
      {"var d = document.createElement('div'); d.id = 'made'; d.style.height = '50px';"
       "document.getElementById('t').appendChild(d);", u"made", 50},
      {"var f = document.createElement('form'); f.id = 'made'; f.style.height = '3px';"
       "document.getElementById('outer').appendChild(f);", u"made", -1},  // the engine leaves it out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The page's own attribute of the name the layout numbers by is no number of the layout's.
    Ref<Document> page = loadPage("<div id=marked data-trenmoor-box=7 style='height:4px'></div>" +
                                  std::string(kAround) + c.script + "</script></body>");
    auto height = [&](const char16_t* id) {
      const auto box = page->layout().box(*page->elementById(id));
      return box ? box->border.height : -1;
    };
    EXPECT_EQ(height(c.made), c.height);
    EXPECT_EQ(height(u"marked"), 4);
    EXPECT_EQ(height(u"before"), 10);
    EXPECT_EQ(height(u"cell"), 20);
    EXPECT_EQ(height(u"outer"), 7);
    EXPECT_EQ(height(u"after"), 30);
  }
}

// A change of the tree that leaves what is laid out as it was lays nothing out again; a picture
// that arrives, or an element put in the place of an equal one, does.
TEST(Layout, OnlyChangesOfWhatIsLaidOutLayThePageOutAgain) {
  Ref<Document> page = loadPage("<body><img id=pic><span id=s></span><p id=p>text</p></body>");
  Element& pic = *page->elementById(u"pic");
  Element& p = *page->elementById(u"p");
  const auto before = page->layout().box(p);
  ASSERT_TRUE(before);
  const auto built = page->layout().layoutsBuilt();
  p.setAttribute(u"id", u"p");
  EXPECT_EQ(page->layout().box(p)->border, before->border);
  EXPECT_EQ(page->layout().layoutsBuilt(), built);

  pic.picture = std::make_shared<const desktop::Pixels>(desktop::Pixels{30, 200, std::vector<std::uint8_t>(30 * 200 * 3)});
  pic.noteMutation();
  EXPECT_EQ(page->layout().box(pic)->border.width, 30);
  EXPECT_GT(page->layout().box(p)->border.top, before->border.top + 150);  // below the picture
  EXPECT_EQ(page->layout().layoutsBuilt(), built + 1);

  Ref<Element> twin = Element::create(page->context(), u"span");
  twin->setAttribute(u"id", u"s");
  page->body()->insertBefore(twin.get(), page->elementById(u"s"));
  page->body()->removeChild(twin->nextSibling());
  EXPECT_TRUE(page->layout().box(*twin));
  EXPECT_EQ(page->layout().layoutsBuilt(), built + 2);
}

// Pages that would make the engine build without bound: spans over millions of cells, nesting
// deeper than the engine's recursion should go. They are laid out within bounds.
TEST(Layout, HostilePagesStayBounded) {
  Ref<Document> spans = loadPage("<table><tr><td id=wide colspan=99999999 rowspan=99999999>x</td></tr></table>");
  EXPECT_TRUE(spans->layout().box(*spans->elementById(u"wide")));
  Ref<Document> nested = loadPage("<body></body>");
  Ref<Element> bottom = nested->body();
  for (int i = 0; i < 5000; ++i) {  // built by hand: the parser bounds nesting itself
    Ref<Element> inner = Element::create(nested->context(), u"div");
    bottom->appendChild(inner.get());
    bottom = inner;
  }
  EXPECT_FALSE(nested->layout().box(*bottom));  // beyond the depth laid out
  EXPECT_TRUE(nested->layout().box(*nested->body()));
}

}  // namespace
}  // namespace trenmoor::html
