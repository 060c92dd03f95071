#include "uikit/images/RemoteImageView.h"

#include "logging/Logger.h"
#include "uikit/images/ImageAddress.h"
#include "uikit/images/ImageLoader.h"

namespace halvoran::uikit {
namespace {

void logNoPicture(const std::optional<std::string>& url) {
  // A missing or empty address is how reused cells reset their pictures and how records say they
  // have none: worth a debug line only.
  const bool none = !url || url->empty();
  const auto type = none ? logging::LogType::debug : logging::LogType::error;
  logging::Logger::log(
      [&] {
        return none ? std::string("No picture: no address")
                    : "No picture: " + loggableImageAddress(*url) + " is not a valid address";
      },
      type, logging::LogCategory::networking, "RemoteImageView");
}

}  // namespace

void RemoteImageView::setImage(const std::optional<std::string>& url) {
  // The same address again keeps the load that runs (or the picture that it brought).
  if (currentUrl_ && url == currentUrl_) return;
  if (currentUrl_ && (!url || *url != *currentUrl_)) {
    currentUrl_.reset();
    ImageLoader::shared()->cancel(*this);
  }
  currentUrl_ = url;
  if (!url || !isValidImageAddress(*url)) {
    setImage(std::optional<ui::Image>());
    logNoPicture(url);
    return;
  }
  ImageLoader::shared()->load(std::static_pointer_cast<ui::ImageView>(sharedView()), *url,
                              imageCacheKey(*url));
}

}  // namespace halvoran::uikit
