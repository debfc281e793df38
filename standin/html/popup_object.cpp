#include "standin/html/popup_object.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "standin/desktop/desktop.h"
#include "standin/html/document_host.h"
#include "standin/html/member_arguments.h"
#include "standin/html/page_layout.h"

namespace trenmoor::html {

// The popup's document is shown in the popup's window and goes nowhere else.
class PopupHost final : public DocumentHost {
 public:
  std::uint32_t window = 0;
  void navigate(Document&, const NavigationRequest&) override {}
  void loadFrame(Document&, Element&, std::u16string_view) override {}
  std::u16string cookies(std::u16string_view) override { return {}; }
  bool setCookie(std::u16string_view, std::u16string_view) override { return false; }
  std::optional<ViewArea> viewArea(const Document&) override {
    auto rect = desktop::Desktop::current().rect(window);
    if (!rect) return std::nullopt;
    return ViewArea{rect->left, rect->top, rect->width(), rect->height()};
  }
};

namespace {

// The open popups of each page that created any, by the page's context.
std::unordered_map<const DocumentContext*, std::vector<PopupObject*>>& popupsByPage() {
  static std::unordered_map<const DocumentContext*, std::vector<PopupObject*>> all;
  return all;
}

void forget(const DocumentContext* creator, PopupObject* popup) {
  auto page = popupsByPage().find(creator);
  if (page == popupsByPage().end()) return;
  std::erase(page->second, popup);
  if (page->second.empty()) popupsByPage().erase(page);
}

using P = PopupObject;

std::int32_t integerArgument(std::span<const Variant> a, std::size_t i) {
  const Variant* v = argument(a, i);
  const double n = v ? v->toNumber() : 0.0;
  return n != n ? 0 : static_cast<std::int32_t>(std::clamp(n, -2147483648.0, 2147483647.0));
}

constexpr Member<P> kPopupMembers[] = {
    {"document", [](P& p, Variant& r) { r = objectResult(&p.document()); return true; }},
    {"isOpen", [](P& p, Variant& r) { r = p.isOpen(); return true; }},
    // show(left, top, width, height[, anchor]): on the screen, or from the anchor element's
    // top-left corner. An anchor that is no element shows nothing.
    {"show", nullptr, nullptr,
     [](P& p, std::span<const Variant> a, Variant&) {
       const std::int32_t left = integerArgument(a, 0), top = integerArgument(a, 1);
       const std::int32_t width = integerArgument(a, 2), height = integerArgument(a, 3);
       if (const Variant* anchor = argument(a, 4); anchor && !anchor->isEmpty()) {
         Node* node = nodeArgument(anchor);
         const Element* element = node ? node->asElement() : nullptr;
         return element && p.showAt(*element, left, top, width, height);
       }
       return p.show(left, top, width, height);
     }},
    {"hide", nullptr, nullptr,
     [](P& p, std::span<const Variant>, Variant&) {
       p.hide();
       return true;
     }},
};

}  // namespace

PopupObject::PopupObject(std::unique_ptr<PopupHost> host, std::weak_ptr<DocumentContext> creator)
    : host_(std::move(host)), document_(Document::createEmpty("about:blank", host_.get())), creator_(std::move(creator)) {}

Ref<PopupObject> PopupObject::create(Document& creator) {
  Ref<PopupObject> popup(new PopupObject(std::make_unique<PopupHost>(), creator.context()));
  popupsByPage()[creator.context().get()].push_back(popup.get());
  return popup;
}

PopupObject::~PopupObject() {
  close();
  document_->setHost(nullptr);  // a script may still hold the document
}

bool PopupObject::show(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  const std::shared_ptr<DocumentContext> creator = creator_.lock();
  if (closed_ || !creator || !creator->document) return false;
  desktop::Desktop& desktop = desktop::Desktop::current();
  const auto far = [](std::int64_t start, std::int32_t size) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(start + std::max(size, 0), INT32_MAX));
  };
  const desktop::Rect rect{left, top, far(left, width), far(top, height)};
  if (!desktop.isWindow(window_)) window_ = desktop.createWindow(kPopupTipWindowClass, 0, rect, true);
  desktop.setRect(window_, rect);
  desktop.setVisible(window_, true);
  host_->window = window_;
  return true;
}

bool PopupObject::showAt(const Element& anchor, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
  Document* page = anchor.document();
  if (!page) return false;
  PageLayout& layout = page->layout();
  auto box = layout.box(anchor);
  if (!box) return false;
  const PageRect area = layout.screenArea();
  const std::int64_t x = std::int64_t{left} + area.left + box->border.left - (box->inFixedLayer ? 0 : layout.scrollLeft());
  const std::int64_t y = std::int64_t{top} + area.top + box->border.top - (box->inFixedLayer ? 0 : layout.scrollTop());
  const auto clamp32 = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return show(clamp32(x), clamp32(y), width, height);
}

toolkit::PagePicture PopupObject::paint() { return document_->layout().paint(); }

void PopupObject::hide() {
  desktop::Desktop& desktop = desktop::Desktop::current();
  if (desktop.isWindow(window_)) desktop.setVisible(window_, false);
}

bool PopupObject::isOpen() const {
  const desktop::Desktop& desktop = desktop::Desktop::current();
  return window_ != 0 && desktop.isWindow(window_) && desktop.isVisible(window_);
}

void PopupObject::close() {
  if (closed_) return;
  closed_ = true;
  desktop::Desktop& desktop = desktop::Desktop::current();
  if (desktop.isWindow(window_)) desktop.destroyWindow(window_);
  window_ = 0;
  host_->window = 0;
  if (const std::shared_ptr<DocumentContext> creator = creator_.lock()) forget(creator.get(), this);
}

void closePopups(Document& creator) {
  auto page = popupsByPage().find(creator.context().get());
  if (page == popupsByPage().end()) return;
  const std::vector<PopupObject*> open = page->second;
  popupsByPage().erase(page);
  for (PopupObject* popup : open) popup->close();
}

const MemberTable<PopupObject>& PopupObject::members() {
  static const MemberTable<PopupObject> table{kPopupMembers};
  return table;
}

}  // namespace trenmoor::html
