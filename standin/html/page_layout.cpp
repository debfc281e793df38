// The layout engine behind PageLayout: litehtml lays out the markup our tree writes, with text
// measured and drawn by Pango on cairo (fontconfig finds the faces: Liberation for the classic
// Latin faces, WenQuanYi for Chinese), in elements of ours (layout_engine_elements.h), and each
// box is mapped back to its element by the element's number in document order.
#include "standin/html/page_layout.h"

#include <cairo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/text.h"
#include "standin/desktop/bitmaps.h"
#include "standin/html/document_host.h"
#include "standin/html/dom.h"
#include "standin/html/form_controls.h"
#include "standin/html/layout_engine_elements.h"
#include "standin/html/layout_markup.h"
#include "standin/html/style_sheet.h"
#include "standin/html/tag_table.h"

namespace trenmoor::html {
namespace {

constexpr const char* kDefaultFace = "Times New Roman";
constexpr int kDefaultFontSize = 16;
constexpr const char* kControlFace = "sans-serif";
constexpr int kControlFontSize = 13;
constexpr const char* kFallbackFaces = ",Liberation Sans,DejaVu Sans,WenQuanYi Micro Hei";

// --- fonts ---------------------------------------------------------------------------------------

struct Font {
  PangoFontDescription* description = nullptr;
  litehtml::font_metrics metrics;
  bool underline = false;
  bool lineThrough = false;
  std::unordered_map<std::string, int> widths;  // measured words
};

// The fonts of every layout of the process, and what was measured with them: pages use a few
// fonts and the same words over and over.
class FontStack {
 public:
  static FontStack& shared() {
    static FontStack stack;
    return stack;
  }
  ~FontStack() {
    for (auto& [key, font] : fonts_) pango_font_description_free(font->description);
    g_object_unref(measure_);
    g_object_unref(context_);
  }

  Font& font(std::string_view faces, int size, int weight, bool italic, unsigned decoration) {
    std::string key = std::string(faces) + '|' + std::to_string(size) + '|' + std::to_string(weight) + '|' +
                      (italic ? "i" : "n") + '|' + std::to_string(decoration);
    auto& slot = fonts_[key];
    if (slot) return *slot;
    slot = std::make_unique<Font>();
    Font& f = *slot;
    f.description = pango_font_description_new();
    pango_font_description_set_family(f.description, (familyList(faces) + kFallbackFaces).c_str());
    pango_font_description_set_absolute_size(f.description, std::max(size, 1) * PANGO_SCALE);
    pango_font_description_set_weight(f.description, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(f.description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    f.underline = (decoration & litehtml::font_decoration_underline) != 0;
    f.lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
    PangoFontMetrics* m = pango_context_get_metrics(context_, f.description, nullptr);
    f.metrics.ascent = (pango_font_metrics_get_ascent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
    f.metrics.descent = (pango_font_metrics_get_descent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
    f.metrics.height = f.metrics.ascent + f.metrics.descent;
    f.metrics.x_height = std::max(1, f.metrics.ascent / 2);
    f.metrics.draw_spaces = f.underline || f.lineThrough;
    pango_font_metrics_unref(m);
    return f;
  }

  int textWidth(Font& font, std::string_view utf8) {
    auto found = font.widths.find(std::string(utf8));
    if (found != font.widths.end()) return found->second;
    pango_layout_set_font_description(measure_, font.description);
    pango_layout_set_text(measure_, utf8.data(), static_cast<int>(utf8.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_size(measure_, &width, &height);
    const int pixels = (width + PANGO_SCALE / 2) / PANGO_SCALE;
    if (font.widths.size() < 100000) font.widths.emplace(utf8, pixels);
    return pixels;
  }

  void draw(cairo_t* cr, Font& font, std::string_view utf8, double r, double g, double b, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (font.underline || font.lineThrough) {
      PangoAttrList* attributes = pango_attr_list_new();
      if (font.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (font.lineThrough) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
      pango_layout_set_attributes(layout, attributes);
      pango_attr_list_unref(attributes);
    }
    cairo_set_source_rgb(cr, r, g, b);
    // The layout's top is the line's top: its baseline lies at the font's ascent.
    const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    cairo_move_to(cr, x, y + font.metrics.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }

 private:
  FontStack() {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    measure_ = pango_layout_new(context_);
  }

  // A CSS font-family list as Pango reads it: names without quotes, separated by commas.
  static std::string familyList(std::string_view faces) {
    std::string out;
    for (char c : faces)
      if (c != '"' && c != '\'') out += c;
    return out.empty() ? kDefaultFace : out;
  }

  PangoContext* context_ = nullptr;
  PangoLayout* measure_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
};

// --- the engine's window on our document ----------------------------------------------------------

void setColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// What litehtml asks of its platform: fonts, text, images and drawing. `hdc` is a cairo context.
class Canvas final : public litehtml::document_container {
 public:
  Canvas(PageSize viewport, const std::vector<Element*>& elements) : viewport_(viewport), elements_(elements) {}
  void setViewport(PageSize viewport) { viewport_ = viewport; }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    Font& f = FontStack::shared().font(faceName ? faceName : kDefaultFace, size, weight,
                                       italic == litehtml::fontStyleItalic, decoration);
    if (fm) *fm = f.metrics;
    return reinterpret_cast<litehtml::uint_ptr>(&f);
  }
  void delete_font(litehtml::uint_ptr) override {}  // the font stack keeps its fonts
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    return text && font ? FontStack::shared().textWidth(*reinterpret_cast<Font*>(font), text) : 0;
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override {
    if (!text || !font) return;
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    FontStack::shared().draw(cr, *reinterpret_cast<Font*>(font), text, color.red / 255.0, color.green / 255.0,
                             color.blue / 255.0, pos.x, pos.y);
    cairo_restore(cr);
  }
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return kDefaultFontSize; }
  const litehtml::tchar_t* get_default_font_name() const override { return kDefaultFace; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    setColor(cr, marker.color);
    const auto& p = marker.pos;
    const double r = std::max(1.0, p.width / 2.0);
    switch (marker.marker_type) {
      case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, p.x + r, p.y + r, r - 0.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
      case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        break;
      case litehtml::list_style_type_none: break;
      case litehtml::list_style_type_decimal:
        if (marker.font) {
          std::string number = std::to_string(marker.index) + ".";
          Font& f = *reinterpret_cast<Font*>(marker.font);
          const int width = FontStack::shared().textWidth(f, number);
          FontStack::shared().draw(cr, f, number, marker.color.red / 255.0, marker.color.green / 255.0,
                                   marker.color.blue / 255.0, p.x + p.width - width, p.y - f.metrics.ascent + p.height);
          break;
        }
        [[fallthrough]];
      default:
        cairo_arc(cr, p.x + r, p.y + r, r, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
  }

  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}  // loaded by the browser
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
    const desktop::Pixels* pixels = picture(src);
    sz.width = pixels ? pixels->width : 0;
    sz.height = pixels ? pixels->height : 0;
  }

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
      setColor(cr, bg.color);
      cairo_paint(cr);
    }
    if (const desktop::Pixels* pixels = picture(bg.image.c_str()); pixels && bg.image_size.width > 0 && bg.image_size.height > 0)
      drawPixels(cr, *pixels, bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
    cairo_restore(cr);
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& box, bool) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    auto side = [&](const litehtml::border& b, double x, double y, double w, double h) {
      if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden) return;
      setColor(cr, b.color);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    };
    side(borders.top, box.x, box.y, box.width, borders.top.width);
    side(borders.bottom, box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width);
    side(borders.left, box.x, box.y, borders.left.width, box.height);
    side(borders.right, box.right() - borders.right.width, box.y, borders.right.width, box.height);
    cairo_restore(cr);
  }

  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tt == litehtml::text_transform_lowercase)
      for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override { clips_.push_back(pos); }
  void del_clip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, viewport_.width, viewport_.height}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& document) override {
    return elementFactory_.create(tag, attributes, document);
  }
  const std::vector<litehtml::element*>& madeElements() const { return elementFactory_.made(); }
  void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                  const std::function<void(const litehtml::tchar_t*)>& on_space) override {
    splitLayoutText(text, on_word, on_space);
  }
  void get_media_features(litehtml::media_features& media) const override {
    media = screenMediaFeatures(viewport_.width, viewport_.height);
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }

 private:
  // The picture of the image element an address of kLayoutPictureScheme names.
  const desktop::Pixels* picture(const char* src) const {
    if (!src) return nullptr;
    std::string_view address(src);
    if (!address.starts_with(kLayoutPictureScheme)) return nullptr;
    address.remove_prefix(kLayoutPictureScheme.size());
    std::size_t number = 0;
    for (char c : address) {
      if (c < '0' || c > '9' || number > elements_.size()) return nullptr;
      number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    if (address.empty() || number >= elements_.size()) return nullptr;
    return elements_[number]->picture.get();
  }

  static void drawPixels(cairo_t* cr, const desktop::Pixels& pixels, int x, int y, int width, int height) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < pixels.height; ++row) {
      auto* line = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
      const std::uint8_t* from = pixels.rgb.data() + static_cast<std::size_t>(row) * pixels.width * 3;
      for (int col = 0; col < pixels.width; ++col, from += 3)
        line[col] = (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    }
    cairo_surface_mark_dirty(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, static_cast<double>(width) / pixels.width, static_cast<double>(height) / pixels.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
  }

  void applyClip(cairo_t* cr) const {
    for (const auto& c : clips_) {
      cairo_rectangle(cr, c.x, c.y, c.width, c.height);
      cairo_clip(cr);
    }
  }

  PageSize viewport_;
  const std::vector<Element*>& elements_;
  std::vector<litehtml::position> clips_;
  LayoutElementFactory elementFactory_;
};

litehtml::context& engineContext() {
  static litehtml::context* context = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(std::string(defaultStyleSheet()).c_str());
    return c;
  }();
  return *context;
}

PageRect borderBoxOf(const litehtml::element& e) {
  const litehtml::position p = e.get_placement();
  const litehtml::margins padding = e.get_paddings();
  const litehtml::margins border = e.get_borders();
  return {p.x - padding.left - border.left, p.y - padding.top - border.top,
          p.width + padding.left + padding.right + border.left + border.right,
          p.height + padding.top + padding.bottom + border.top + border.bottom};
}

PageRect unite(const PageRect& a, const PageRect& b) {
  if (a.width <= 0 && a.height <= 0) return b;
  const std::int32_t left = std::min(a.left, b.left);
  const std::int32_t top = std::min(a.top, b.top);
  const std::int32_t right = std::max(a.left + a.width, b.left + b.width);
  const std::int32_t bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

bool flowsInline(const litehtml::element& e) {
  return e.get_display() == litehtml::display_inline && !e.is_replaced();
}

// The boxes of what an inline element holds, line by line as laid out, in document order.
void collectFragments(const litehtml::element& inlineElement, std::vector<PageRect>& out) {
  std::vector<std::pair<const litehtml::element*, std::size_t>> stack{{&inlineElement, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    if (next >= parent->get_children_count()) {
      stack.pop_back();
      continue;
    }
    litehtml::element::ptr child = parent->get_child(static_cast<int>(next++));
    if (!child || child->skip() || child->get_display() == litehtml::display_none) continue;
    if (child->get_display() == litehtml::display_inline_text) {
      litehtml::position p = child->get_placement();
      if (p.width > 0 || p.height > 0) out.push_back({p.x, p.y, p.width, p.height});
    } else if (flowsInline(*child)) {
      stack.emplace_back(child.get(), 0);
    } else {
      out.push_back(borderBoxOf(*child));
    }
  }
}

}  // namespace

// --- one layout -------------------------------------------------------------------------------------

struct PageLayout::Engine {
  std::uint64_t mutations = 0;
  std::size_t scriptRules = 0;
  PageSize viewport;
  LayoutMarkup markup;
  std::vector<PageSize> pictureSizes;  // by element number
  std::unique_ptr<Canvas> canvas;
  litehtml::document::ptr document;
  // The engine's elements' numbers, when they came in the order of ours; else the markup numbers
  // them by attribute.
  std::unordered_map<const litehtml::element*, std::int32_t> engineNumbers;
  bool numberedByAttribute = false;
  std::vector<std::optional<ElementBox>> boxes;        // by element number
  std::unordered_map<const Element*, std::int32_t> numbers;
  std::unordered_map<std::int32_t, std::vector<PageRect>> fragments;  // of inline elements
  std::vector<std::int32_t> positionedHits;  // hit-test candidates in document order: positioned layer
  std::vector<std::int32_t> flowHits;        // the rest
  PageSize contentSize;

  // Brings the layout up to date with the page and the viewport; false when the engine would read
  // the same page as before at the same size, so the boxes stand.
  bool update(const Document& page, PageSize size);
  void build(const std::string& utf8);
  void mapBoxes();
  std::int32_t numberOf(const litehtml::element& e) const;
  bool hits(std::int32_t number, std::int32_t x, std::int32_t y) const {
    if (auto found = fragments.find(number); found != fragments.end())
      return std::any_of(found->second.begin(), found->second.end(), [&](const PageRect& r) { return r.contains(x, y); });
    return boxes[static_cast<std::size_t>(number)]->border.contains(x, y);
  }
};

std::size_t scriptRuleCount(const Document& page) {
  std::size_t n = page.styleSheets.size();
  for (const auto& sheet : page.styleSheets) n += sheet->rules.size();
  return n;
}

// The sizes of the elements' pictures, which take part in the layout but not in the markup.
std::vector<PageSize> pictureSizesOf(const std::vector<Element*>& elements) {
  std::vector<PageSize> sizes(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (const auto& picture = elements[i]->picture) sizes[i] = {picture->width, picture->height};
  return sizes;
}

// Whether the engine's tag name (UTF-8) is the element's local name, letter case aside.
bool sameTagName(const char* engines, const std::u16string& ours) {
  std::size_t i = 0;
  for (; engines[i] && i < ours.size(); ++i) {
    const char16_t c = ours[i];
    if (c >= 0x80) return asciiEqualsIgnoringCase(engines, wideToUtf8(ours));
    if (asciiLowerCharacter(engines[i]) != asciiLowerCharacter(static_cast<char>(c))) return false;
  }
  return !engines[i] && i == ours.size();
}

// The engine's elements numbered as ours when its parse gave back our tree: as many elements,
// in the same order, with the same tags, each under the one it is under in ours (the anonymous
// boxes the engine puts into tables aside). False when the parse rebuilt the tree (a table
// holding a block, a form in a form), so that the order says nothing.
bool numberInOrder(const std::vector<litehtml::element*>& made, const LayoutMarkup& markup,
                   std::unordered_map<const litehtml::element*, std::int32_t>& numbers) {
  numbers.clear();
  if (made.size() != markup.elements.size()) return false;
  numbers.reserve(made.size());
  for (std::size_t i = 0; i < made.size(); ++i) numbers.emplace(made[i], static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < made.size(); ++i) {
    const char* tag = made[i]->get_tagName();
    if (!tag || !sameTagName(tag, markup.elements[i]->localName())) return false;
    std::int32_t parent = -1;
    for (litehtml::element::ptr up = made[i]->parent(); up; up = up->parent()) {
      if (auto found = numbers.find(up.get()); found != numbers.end()) {
        parent = found->second;
        break;
      }
    }
    if (parent != markup.parents[i]) return false;
  }
  return true;
}

std::int32_t pushButtonLabelWidth(std::u16string_view label) {
  Font& font = FontStack::shared().font(kControlFace, kControlFontSize, 400, false, 0);
  return FontStack::shared().textWidth(font, wideToUtf8(label));
}

void PageLayout::Engine::build(const std::string& utf8) {
  document.reset();
  canvas = std::make_unique<Canvas>(viewport, markup.elements);
  document = litehtml::document::createFromUTF8(utf8.c_str(), canvas.get(), &engineContext());
}

bool PageLayout::Engine::update(const Document& page, PageSize size) {
  mutations = page.context()->mutations;
  scriptRules = scriptRuleCount(page);
  LayoutMarkup next = layoutMarkup(page, pushButtonLabelWidth);
  std::vector<PageSize> pictures = pictureSizesOf(next.elements);
  // Many changes of the tree leave what is laid out as it was (a text box's value, a property of
  // a script's own): parsing and styling the page again is most of a layout's cost.
  if (document && next.utf8 == markup.utf8 && next.elements == markup.elements && pictures == pictureSizes) {
    if (size == viewport) return false;
    viewport = size;
    canvas->setViewport(size);
    document->media_changed();
    document->render(std::max(size.width, 1));
    mapBoxes();
    return true;
  }
  viewport = size;
  markup = std::move(next);
  pictureSizes = std::move(pictures);
  build(markup.utf8);
  numberedByAttribute = document && !numberInOrder(canvas->madeElements(), markup, engineNumbers);
  if (numberedByAttribute) {
    engineNumbers.clear();
    build(layoutMarkup(page, pushButtonLabelWidth, true).utf8);
  }
  if (document) document->render(std::max(size.width, 1));
  mapBoxes();
  return true;
}

void PageLayout::Engine::mapBoxes() {
  boxes.assign(markup.elements.size(), std::nullopt);
  numbers.clear();
  fragments.clear();
  positionedHits.clear();
  flowHits.clear();
  numbers.reserve(markup.elements.size());
  for (std::size_t i = 0; i < markup.elements.size(); ++i) numbers.emplace(markup.elements[i], static_cast<std::int32_t>(i));
  contentSize = {};
  if (!document || !document->root()) return;
  contentSize = {document->width(), document->height()};

  struct Inherited {
    bool hidden = false;
    bool invisible = false;
    bool fixed = false;
    bool positioned = false;
  };
  struct Visit {
    const litehtml::element* element;
    Inherited inherited;
  };
  std::vector<Visit> stack{{document->root().get(), {}}};
  std::vector<Visit> children;
  while (!stack.empty()) {
    Visit v = stack.back();
    stack.pop_back();
    const litehtml::element& e = *v.element;
    Inherited here = v.inherited;
    here.hidden = here.hidden || e.get_display() == litehtml::display_none;
    if (const std::int32_t number = numberOf(e); number >= 0 && !here.hidden) {
      const auto at = static_cast<std::size_t>(number);
      if (at < boxes.size()) {
        ElementBox box;
        const litehtml::element_position position = e.get_element_position();
        box.position = position == litehtml::element_position_relative   ? BoxPosition::Relative
                       : position == litehtml::element_position_absolute ? BoxPosition::Absolute
                       : position == litehtml::element_position_fixed    ? BoxPosition::Fixed
                                                                          : BoxPosition::Static;
        here.fixed = here.fixed || box.position == BoxPosition::Fixed;
        here.positioned = here.positioned || box.position != BoxPosition::Static;
        here.invisible = e.get_visibility() != litehtml::visibility_visible;
        box.inFixedLayer = here.fixed;
        const litehtml::margins border = e.get_borders();
        box.borderLeft = border.left;
        box.borderTop = border.top;
        box.borderRight = border.right;
        box.borderBottom = border.bottom;
        const auto n = static_cast<std::int32_t>(at);
        if (flowsInline(e)) {
          box.inlineFlow = true;
          std::vector<PageRect> pieces;
          collectFragments(e, pieces);
          for (const auto& piece : pieces) box.border = unite(box.border, piece);
          if (!pieces.empty()) fragments.emplace(n, std::move(pieces));
        } else {
          box.border = borderBoxOf(e);
        }
        boxes[at] = box;
        if (!here.invisible && (box.border.width > 0 || box.border.height > 0))
          (here.positioned ? positionedHits : flowHits).push_back(n);
      }
    }
    if (here.hidden) continue;  // nothing below is displayed
    const std::size_t count = e.get_children_count();
    children.clear();
    for (std::size_t i = 0; i < count; ++i)
      if (litehtml::element::ptr child = e.get_child(static_cast<int>(i))) children.push_back({child.get(), here});
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  // The walk visits in document order, so both lists are in document order already.
}

// Our element's number for an element of the engine's; -1 for the engine's own (anonymous boxes,
// text, generated content) and where the number is none of ours.
std::int32_t PageLayout::Engine::numberOf(const litehtml::element& e) const {
  if (!numberedByAttribute) {
    auto found = engineNumbers.find(&e);
    return found == engineNumbers.end() ? -1 : found->second;
  }
  static const std::string attribute(kLayoutNumberAttribute);
  const char* number = e.get_attr(attribute.c_str());
  if (!number) return -1;
  const unsigned long at = std::strtoul(number, nullptr, 10);
  return at < markup.elements.size() ? static_cast<std::int32_t>(at) : -1;
}

// --- PageLayout -------------------------------------------------------------------------------------

PageLayout::PageLayout(Document& page) : page_(page) {}
PageLayout::~PageLayout() = default;

PageSize PageLayout::viewport() {
  const PageRect area = screenArea();
  return {area.width, area.height};
}

PageRect PageLayout::screenArea() {
  if (Element* frame = page_.frameOwner(); frame && frame->document() && frame->document() != &page_) {
    PageLayout& outer = frame->document()->layout();
    auto box = outer.box(*frame);
    if (!box) return {};
    const PageRect around = outer.screenArea();
    const bool scrolls = !box->inFixedLayer;
    return {around.left + box->border.left + box->borderLeft - (scrolls ? outer.scrollLeft() : 0),
            around.top + box->border.top + box->borderTop - (scrolls ? outer.scrollTop() : 0),
            std::max(0, box->border.width - box->borderLeft - box->borderRight),
            std::max(0, box->border.height - box->borderTop - box->borderBottom)};
  }
  if (DocumentHost* host = page_.host()) {
    if (auto area = host->viewArea(page_))
      return {area->left, area->top, std::max(0, area->width), std::max(0, area->height)};
  }
  return {0, 0, kDefaultViewport.width, kDefaultViewport.height};
}

PageLayout::Engine& PageLayout::current() {
  const PageSize size = viewport();
  if (!engine_ || engine_->mutations != page_.context()->mutations || engine_->viewport != size ||
      engine_->scriptRules != scriptRuleCount(page_)) {
    if (!engine_) engine_ = std::make_unique<Engine>();
    if (engine_->update(page_, size)) ++layoutsBuilt_;
  }
  return *engine_;
}

std::optional<ElementBox> PageLayout::box(const Element& element) {
  Engine& engine = current();
  auto found = engine.numbers.find(&element);
  if (found == engine.numbers.end()) return std::nullopt;
  return engine.boxes[static_cast<std::size_t>(found->second)];
}

Element* PageLayout::elementAtClientPoint(std::int32_t x, std::int32_t y) {
  Engine& engine = current();
  if (x < 0 || y < 0 || x >= engine.viewport.width || y >= engine.viewport.height) return nullptr;
  const std::int32_t pageX = x + scrollLeft();
  const std::int32_t pageY = y + scrollTop();
  for (const auto* hits : {&engine.positionedHits, &engine.flowHits}) {
    for (auto n = hits->rbegin(); n != hits->rend(); ++n) {
      const bool fixed = engine.boxes[static_cast<std::size_t>(*n)]->inFixedLayer;
      if (engine.hits(*n, fixed ? x : pageX, fixed ? y : pageY)) return engine.markup.elements[static_cast<std::size_t>(*n)];
    }
  }
  return page_.documentElement();
}

PageSize PageLayout::scrollSize() {
  Engine& engine = current();
  return {std::max(engine.contentSize.width, engine.viewport.width), std::max(engine.contentSize.height, engine.viewport.height)};
}

std::int32_t PageLayout::scrollLeft() {
  scrollTo(scrollLeft_, scrollTop_);
  return scrollLeft_;
}

std::int32_t PageLayout::scrollTop() {
  scrollTo(scrollLeft_, scrollTop_);
  return scrollTop_;
}

void PageLayout::scrollTo(std::int32_t left, std::int32_t top) {
  const PageSize size = scrollSize();
  const PageSize view = engine_->viewport;
  scrollLeft_ = std::clamp(left, 0, std::max(0, size.width - view.width));
  scrollTop_ = std::clamp(top, 0, std::max(0, size.height - view.height));
}

toolkit::PagePicture PageLayout::paint() {
  Engine& engine = current();
  const std::int32_t left = scrollLeft();
  const std::int32_t top = scrollTop();
  toolkit::PagePicture picture;
  picture.width = engine.viewport.width;
  picture.height = engine.viewport.height;
  if (picture.width <= 0 || picture.height <= 0) return picture;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (engine.document) {
    litehtml::position clip(0, 0, picture.width, picture.height);
    engine.document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), -left, -top, &clip);
  }
  // The faces of form controls, which are no content of their elements: a text box's value, a
  // push button's label, a drop-down list's chosen option.
  Font& font = FontStack::shared().font(kControlFace, kControlFontSize, 400, false, 0);
  for (std::size_t n = 0; n < engine.markup.elements.size(); ++n) {
    const Element& e = *engine.markup.elements[n];
    const std::u16string face = controlFaceText(e);
    if (face.empty() || !engine.boxes[n]) continue;
    const ElementBox& box = *engine.boxes[n];
    const PageRect inner{box.border.left + box.borderLeft, box.border.top + box.borderTop,
                         box.border.width - box.borderLeft - box.borderRight,
                         box.border.height - box.borderTop - box.borderBottom};
    const std::string text = wideToUtf8(face);
    const int width = FontStack::shared().textWidth(font, text);
    const double x = inner.left + (e.kind() == TagKind::Input && isPushButtonInput(e) ? (inner.width - width) / 2 : 2);
    const double y = inner.top + (inner.height - font.metrics.height) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, inner.left - left, inner.top - top, inner.width, inner.height);
    cairo_clip(cr);
    FontStack::shared().draw(cr, font, text, 0, 0, 0, x - left, y - top);
    cairo_restore(cr);
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  std::uint8_t* out = picture.rgb.data();
  for (int row = 0; row < picture.height; ++row) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int col = 0; col < picture.width; ++col) {
      *out++ = static_cast<std::uint8_t>(line[col] >> 16);
      *out++ = static_cast<std::uint8_t>(line[col] >> 8);
      *out++ = static_cast<std::uint8_t>(line[col]);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return picture;
}

}  // namespace trenmoor::html
