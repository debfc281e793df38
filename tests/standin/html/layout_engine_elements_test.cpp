// The layout engine's elements as we make them answer as the engine's own: the same page built
// with each gives the same styles and the same boxes, including after the viewport changes.
#include "standin/html/layout_engine_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "standin/html/page_layout.h"

namespace trenmoor::html {
namespace {

// A container with fonts of fixed metrics, so that layouts compare exactly; `factory` makes the
// elements, or the engine does where it is null. Each container's font handles are its own.
class FixedCanvas final : public litehtml::document_container {
 public:
  static constexpr litehtml::uint_ptr kFontsPerCanvas = 1'000'000;
  explicit FixedCanvas(LayoutElementFactory* factory) : factory_(factory) {}
  int width = 800;
  const litehtml::uint_ptr serial = nextSerial();

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style, unsigned,
                                 litehtml::font_metrics* fm) override {
    if (fm) {
      fm->ascent = size * 4 / 5;
      fm->descent = size / 5;
      fm->height = fm->ascent + fm->descent;
      fm->x_height = size / 2;
    }
    return serial * kFontsPerCanvas + static_cast<litehtml::uint_ptr>(size * 1000 + weight);
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    return static_cast<int>(std::char_traits<char>::length(text) * (font % kFontsPerCanvas / 1000) / 2);
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "serif"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = 40;
    sz.height = 30;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, 600}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override {
    return factory_ ? factory_->create(tag, attributes, doc) : nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override { media = screenMediaFeatures(width, 600); }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }

 private:
  static litehtml::uint_ptr nextSerial() {
    static litehtml::uint_ptr serials = 0;
    return ++serials;
  }
  LayoutElementFactory* factory_;
};

litehtml::context& context() {
  static litehtml::context* c = [] {
    auto* made = new litehtml::context;
    made->load_master_stylesheet(std::string(defaultStyleSheet()).c_str());
    return made;
  }();
  return *c;
}

// Properties asked of every element, inherited or not.
constexpr const char* kProperties[] = {
    "display",      "position",  "color",        "font-size",  "font-family", "font-weight",       "line-height",
    "white-space",  "width", "height", "min-width", "max-width",     "margin-left",  "padding-top", "border-top-width", "border-top-color", "background-color",
    "text-align",   "visibility", "list-style-type", "--accent",  "float",       "background-image-baseurl",
};

std::string text(const char* value) { return value ? value : "(none)"; }

void expectSame(const litehtml::element& made, const litehtml::element& own, const std::string& path) {
  SCOPED_TRACE(path);
  ASSERT_EQ(text(made.get_tagName()), text(own.get_tagName()));
  for (const char* name : kProperties) {
    SCOPED_TRACE(name);
    EXPECT_EQ(text(made.get_style_property(name, true, nullptr)), text(own.get_style_property(name, true, nullptr)));
    EXPECT_EQ(text(made.get_style_property(name, false, "dflt")), text(own.get_style_property(name, false, "dflt")));
  }
  const litehtml::position placed = made.get_placement();
  const litehtml::position expected = own.get_placement();
  EXPECT_EQ(placed.x, expected.x);
  EXPECT_EQ(placed.y, expected.y);
  EXPECT_EQ(placed.width, expected.width);
  EXPECT_EQ(placed.height, expected.height);
  EXPECT_EQ(made.get_display(), own.get_display());
  EXPECT_EQ(made.get_font_size(), own.get_font_size());
  // What styling works out, compared directly: a box may hide a difference.
  auto& m = const_cast<litehtml::element&>(made);
  auto& o = const_cast<litehtml::element&>(own);
#define EXPECT_SAME(getter) EXPECT_EQ(m.getter, o.getter) << #getter
  EXPECT_EQ(m.get_font() % FixedCanvas::kFontsPerCanvas, o.get_font() % FixedCanvas::kFontsPerCanvas);
  EXPECT_SAME(line_height());
  EXPECT_SAME(get_float());
  EXPECT_SAME(get_clear());
  EXPECT_SAME(get_vertical_align());
  EXPECT_SAME(get_white_space());
  EXPECT_SAME(get_visibility());
  EXPECT_SAME(get_element_position());
  EXPECT_SAME(get_overflow());
  EXPECT_SAME(get_zindex());
  EXPECT_SAME(margin_top());
  EXPECT_SAME(margin_left());
  EXPECT_SAME(padding_left());
  EXPECT_SAME(padding_bottom());
  EXPECT_SAME(border_top());
  EXPECT_SAME(border_right());
#undef EXPECT_SAME
  for (auto [a, b] : {std::pair{made.get_css_width(), own.get_css_width()}, {made.get_css_height(), own.get_css_height()},
                      {made.get_css_left(), own.get_css_left()}, {made.get_css_top(), own.get_css_top()}}) {
    EXPECT_EQ(a.val(), b.val());
    EXPECT_EQ(a.units(), b.units());
  }
  const litehtml::background* madeBackground = m.get_background(true);
  const litehtml::background* ownBackground = o.get_background(true);
  ASSERT_EQ(!madeBackground, !ownBackground);
  if (madeBackground) {
    EXPECT_EQ(madeBackground->m_color.red, ownBackground->m_color.red);
    EXPECT_EQ(madeBackground->m_color.alpha, ownBackground->m_color.alpha);
    EXPECT_EQ(madeBackground->m_image, ownBackground->m_image);
    EXPECT_EQ(madeBackground->m_repeat, ownBackground->m_repeat);
  }
  ASSERT_EQ(made.get_children_count(), own.get_children_count());
  for (std::size_t i = 0; i < made.get_children_count(); ++i) {
    auto a = made.get_child(static_cast<int>(i));
    auto b = own.get_child(static_cast<int>(i));
    ASSERT_EQ(!a, !b);
    if (a) expectSame(*a, *b, path + "/" + text(a->get_tagName()) + std::to_string(i));
  }
}

// Every font an element uses came from its own document's container.
void expectFontsOf(litehtml::element& e, const FixedCanvas& canvas) {
  if (litehtml::uint_ptr font = e.get_font()) {
    EXPECT_EQ(font / FixedCanvas::kFontsPerCanvas, canvas.serial) << e.get_tagName();
  }
  for (std::size_t i = 0; i < e.get_children_count(); ++i)
    if (auto child = e.get_child(static_cast<int>(i))) expectFontsOf(*child, canvas);
}

struct Built {
  FixedCanvas canvas;
  litehtml::document::ptr document;
  Built(const std::string& markup, LayoutElementFactory* factory, int width) : canvas(factory) {
    canvas.width = width;
    document = litehtml::document::createFromUTF8(markup.c_str(), &canvas, &context());
    document->render(width);
  }
  ~Built() { document.reset(); }
};

// Inheritance through many levels and through the engine's own list items and anonymous table
// boxes, values that say inherit, custom properties, !important against later and inline
// declarations, shorthands, selectors of every kind, generated content, presentational
// attributes and a style sheet that depends on the viewport's width.
constexpr const char* kPage = R"html(<html><head><style>
:root { --accent: #123456; }
body { font: italic bold 14px/20px sans-serif; color: #333; }
.box { width: 300px; margin: 10px auto; border: 2px solid var(--accent); padding: 4px 8px; background: #eee url(a.png) no-repeat; }
div > p { color: red !important; margin-top: 3px; }
p + p { line-height: 2; }
ul li { list-style-type: square; }
li span { font-size: 1.5em; }
[data-x] { text-align: right; }
#main .inherit { display: inherit; width: inherit; color: inherit; }
.cell { display: table-cell; width: 50px; }
.row { display: table-row; }
span::before { content: "["; }
span::after { content: "]"; }
#main * { float: none; }
.v { --w: 10px; min-width: var(--w); --w: 20px; max-width: var(--w); }
@media (max-width: 500px) { .box { width: 100px; font-size: 10px; } p { color: blue; } }
.many li:first-child { color: green; margin-left: 4px; }
.many .odd { padding: 3px; }
#Mixed { margin-left: 7px; } .MIXED.case { margin-top: 6px; }
.z span { position: relative; top: 2px; z-index: 3; }
.z .flat { position: static; }
.tiles div { background: #abc url(t.png); float: left; width: 10px; }
.rows td { padding: 2px 5px; border: 1px solid #000; background-color: #f80; }
.grid { display: table; } .grid i { display: table-cell; }
</style></head><body>
<div id=main class=box data-x=1 style="color: green; margin-left: 5px">
  <p style="color: black">first <b>bold <i>both <u>under</u></i></b></p>
  <p>second<span class=inherit>inherits</span></p>
  <ul><li>one <span>big</span></li><li style="font-size: 20px">two <span>big</span> <em>deep <span>deeper</span></em></li></ul>
  <div class=inherit style="position: relative">inherited box</div>
</div>
<div class=row><div class=cell>anonymous</div><div class=cell>table</div></div>
<table border=1 cellpadding=3 cellspacing=2 width=400><tr><td align=right bgcolor=yellow>a</td><td valign=top width=100>b</td></tr>
<tr><td colspan=2><font size=5 color=red face=serif>font</font></td></tr><tr><td>plain</td><td align=right>right</td></tr></table>
<p align=center>centred<br>line</p><center><p>plain</p><b>b</b><p align=right>right</p></center><img src=x.png width=20><center>c</center>
<div style="white-space: pre; font-size: 12px">  pre  text  </div>
<div class=v style="--h: 30px; width: var(--h); --h: 60px; height: var(--h)"><p style="height: var(--h)">custom</p></div>
<ul class=many><li>a</li><li>b</li><li class=odd>c</li><li><p class=ODD id=mIXED>C</p></li><li><p class="case Mixed">m</p></li><li>d <span>s</span></li><li>e <span>t</span></li></ul>
<ul style="list-style-image: url(dot.png); font-size: 11px"><li>x <span>s</span></li><li>y</li></ul>
<div class=z><span>1</span><span>2</span><span class=flat>3</span><span>4</span></div>
<div class=tiles><div>1</div><div>2</div></div>
<table class=rows><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr>
<tr><td style="padding: 9px">5</td><td>6</td></tr><tr><td>7</td><td align=right>8</td></tr></table>
<div class=grid><i>1</i><i>2</i></div><div class=grid><i>3</i></div>
<div><p>one</p><p>two</p><p style="font-size: 30px">three <b>b</b></p><p>four <b>b</b></p></div>
</body></html>)html";

TEST(LayoutEngineElements, AnswerAsTheEnginesOwnElements) {
  LayoutElementFactory factory;
  // The third page is styled from what the first one worked out.
  for (int width : {800, 400, 800}) {
    SCOPED_TRACE(width);
    Built made(kPage, &factory, width);
    Built own(kPage, nullptr, width);
    ASSERT_TRUE(made.document->root());
    expectFontsOf(*made.document->root(), made.canvas);
    const litehtml::element& madeRoot = *made.document->root();
    const litehtml::element& ownRoot = *own.document->root();
    EXPECT_NE(typeid(madeRoot), typeid(ownRoot));  // ours, not the engine's
    expectSame(*made.document->root(), *own.document->root(), "html");
  }
}

TEST(LayoutEngineElements, AnswerAsTheEnginesOwnAfterTheViewportChanges) {
  LayoutElementFactory factory;
  Built made(kPage, &factory, 800);
  Built own(kPage, nullptr, 800);
  for (Built* b : {&made, &own}) {
    b->canvas.width = 400;
    b->document->media_changed();
    b->document->render(400);
  }
  expectSame(*made.document->root(), *own.document->root(), "html");
}

// Text splits into the words and spaces the engine's own split gives: white space of each kind,
// ideographs at both ends of the engine's range and just outside it, characters of two and four
// bytes, and runs of each.
TEST(LayoutEngineElements, TextSplitsAsTheEnginesOwnSplit) {
  FixedCanvas canvas(nullptr);
  for (const char* text : {"", "word", "two words", " \t\n\f\rlead and trail \r\n", "文件名称 file-0.zip",
                           "\xe4\xb8\x80\xe4\xb7\xbf\xe9\xbf\x8c\xe9\xbf\x8dx",  // U+4E00 U+4DFF U+9FCC U+9FCD
                           "caf\xc3\xa9 \xf0\x9f\x98\x80smile\xe3\x80\x80wide", "a\x0b\x1f" "b\xc2\xa0" "c"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> ours, engines;
    splitLayoutText(
        text, [&](const char* w) { ours.push_back(std::string("w:") + w); },
        [&](const char* w) { ours.push_back(std::string("s:") + w); });
    canvas.litehtml::document_container::split_text(
        text, [&](const char* w) { engines.push_back(std::string("w:") + w); },
        [&](const char* w) { engines.push_back(std::string("s:") + w); });
    EXPECT_EQ(ours, engines);
  }
}

}  // namespace
}  // namespace trenmoor::html
