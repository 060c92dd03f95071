#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Image.h"

namespace halvoran::ui {
class ImageView;
}  // namespace halvoran::ui

namespace halvoran::uikit {

// Loads pictures from web addresses into image views, keeping them in memory and disk caches under
// a cache key. A view has at most one running load: a new load or a cancel replaces it, and a
// replaced load never reaches its view, even when its bytes arrive later. Used on the main thread.
class ImageLoader {
 public:
  // On the main queue, for a load that was not replaced: the picture, or none when it failed.
  using Completion = std::function<void(const std::optional<ui::Image>& image)>;

  virtual ~ImageLoader() = default;

  // Downloads `address` (the full address) unless the caches hold `cacheKey`, and shows the
  // picture in `view`; the view shows no picture meanwhile. Failures leave it empty.
  virtual void load(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                    const std::string& cacheKey, Completion completion = {}) = 0;
  // Cancels the view's running load, if any.
  virtual void cancel(const ui::ImageView& view) = 0;

  // The process-wide loader: the real one over the library's image cache, made on first use,
  // unless another was installed.
  static std::shared_ptr<ImageLoader> shared();
  // Makes `loader` the process-wide one (null: back to the real one) and returns the previous.
  static std::shared_ptr<ImageLoader> install(std::shared_ptr<ImageLoader> loader);
};

}  // namespace halvoran::uikit
