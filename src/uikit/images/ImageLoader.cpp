#include "uikit/images/ImageLoader.h"

#include <mutex>

#include "core/di/DI.h"
#include "core/images/HalvoranImageCache.h"
#include "platform/dispatch/Runtime.h"
#include "uikit/images/RemoteImageLoader.h"

namespace halvoran::uikit {
namespace {

struct SharedLoader {
  std::mutex mutex;
  std::shared_ptr<ImageLoader> loader;
};

SharedLoader& sharedLoader() {
  static SharedLoader shared;
  return shared;
}

// The library's shared picture cache is the container's `cache`, which the session empties when
// it ends; it is looked up only when the first picture loads.
std::shared_ptr<ImageLoader> makeDefaultLoader() {
  const auto& images = core::DI::shared().resolve(core::DI::Name::imageCache);
  const auto runtime = platform::Runtime::shared();
  return std::make_shared<RemoteImageLoader>(images->cache(), RemoteImageLoader::makeSession(),
                                             runtime->mainQueue(), runtime->globalQueue());
}

}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::shared() {
  auto& shared = sharedLoader();
  const std::lock_guard lock(shared.mutex);
  if (!shared.loader) shared.loader = makeDefaultLoader();
  return shared.loader;
}

std::shared_ptr<ImageLoader> ImageLoader::install(std::shared_ptr<ImageLoader> loader) {
  auto& shared = sharedLoader();
  const std::lock_guard lock(shared.mutex);
  std::swap(shared.loader, loader);
  return loader;
}

}  // namespace halvoran::uikit
