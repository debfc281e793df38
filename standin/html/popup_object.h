// The popup a page's window creates (createPopup): a borderless top-level window of the desktop
// with a document of its own, shown at a place on the screen and hidden again. It closes when
// the page that created it is left.
#pragma once

#include <memory>

#include "standin/html/dom.h"
#include "standin/html/member_table.h"
#include "standin/toolkit/toolkit_standin.h"

namespace trenmoor::html {

inline constexpr const char* kPopupTipWindowClass = "TrenmoorPopup";

class PopupHost;

class PopupObject final : public TableDispatch<PopupObject> {
 public:
  static Ref<PopupObject> create(Document& creator);

  Document& document() const { return *document_; }
  // Shows the popup with its top-left corner at (left, top) on the screen and the given size
  // (negative sizes count as 0). False (nothing shown) once the creating page was left.
  bool show(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // The same with (left, top) taken from the anchor element's top-left corner on the screen.
  // False (nothing shown) when the anchor is not displayed.
  bool showAt(const Element& anchor, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // The popup's document as painted at the popup's size.
  toolkit::PagePicture paint();
  void hide();
  bool isOpen() const;
  // The popup's desktop window; 0 before it was first shown and after it closed.
  std::uint32_t window() const { return window_; }
  // Closes the popup for good: its window goes.
  void close();

  static const MemberTable<PopupObject>& members();

 private:
  PopupObject(std::unique_ptr<PopupHost> host, std::weak_ptr<DocumentContext> creator);
  ~PopupObject() override;

  std::unique_ptr<PopupHost> host_;  // shows the document at the popup window's place
  Ref<Document> document_;
  std::weak_ptr<DocumentContext> creator_;
  std::uint32_t window_ = 0;
  bool closed_ = false;
};

// Closes every popup the page created (the page was left).
void closePopups(Document& creator);

}  // namespace trenmoor::html
