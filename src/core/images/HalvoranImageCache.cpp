/*
 * Builds the library's pair of image caches, each in its own named subdirectory of the caches
 * directory.
 */
#include "core/images/HalvoranImageCache.h"

#include "core/storage/LibraryDirectory.h"

namespace halvoran::core {
namespace {

std::shared_ptr<ImageCache> makeCache(const std::filesystem::path& root, const std::string& name) {
  // An empty root stays empty rather than becoming a bare name; with a root, the result is, for
  // example, root/"default".
  return std::make_shared<ImageCache>(name, root.empty() ? root : root / name);
}

}  // namespace

HalvoranImageCache::HalvoranImageCache(std::shared_ptr<ImageCache> cache,
                                       std::shared_ptr<ImageCache> nonPHICache)
    : cache_(std::move(cache)), nonPHICache_(std::move(nonPHICache)) {}

std::shared_ptr<HalvoranImageCache> HalvoranImageCache::makeDefault() {
  const auto root = cachesDirectory();
  return std::make_shared<HalvoranImageCache>(makeCache(root, "default"),
                                              makeCache(root, "non-phi-cache"));
}

}  // namespace halvoran::core
