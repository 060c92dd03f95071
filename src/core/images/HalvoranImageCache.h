#pragma once

#include <memory>

#include "core/images/ImageCache.h"

namespace halvoran::core {

// The two image caches of the library: `cache`, the shared one that is emptied (memory and disk)
// whenever the session closes its socket, and `nonPHICache` ("non-phi-cache"), which is kept.
class HalvoranImageCache {
 public:
  HalvoranImageCache(std::shared_ptr<ImageCache> cache, std::shared_ptr<ImageCache> nonPHICache);
  // Both under the per-user cache directory.
  static std::shared_ptr<HalvoranImageCache> makeDefault();

  const std::shared_ptr<ImageCache>& cache() const noexcept { return cache_; }
  const std::shared_ptr<ImageCache>& nonPHICache() const noexcept { return nonPHICache_; }

 private:
  const std::shared_ptr<ImageCache> cache_;
  const std::shared_ptr<ImageCache> nonPHICache_;
};

}  // namespace halvoran::core
