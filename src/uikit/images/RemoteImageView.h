#pragma once

#include <optional>
#include <string>

#include "platform/ui/view/ImageView.h"

namespace halvoran::uikit {

// An image view that shows the picture at a web address, through the process-wide ImageLoader.
// It remembers the address last given, cancels its running load when given another one, and
// caches under a key without the address's query, so that signed addresses whose query changes
// from request to request share one cached picture (the download still uses the full address).
class RemoteImageView : public ui::ImageView {
 public:
  using ui::ImageView::ImageView;
  using ui::ImageView::setImage;

  // No placeholder is shown while loading. A missing or invalid address empties the view.
  void setImage(const std::optional<std::string>& url);

  const std::optional<std::string>& currentUrl() const { return currentUrl_; }

 private:
  std::optional<std::string> currentUrl_;
};

}  // namespace halvoran::uikit
