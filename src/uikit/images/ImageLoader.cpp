#include "uikit/images/ImageLoader.h"

#include <utility>

#include "core/di/DI.h"
#include "core/images/HalvoranImageCache.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/InstalledObject.h"
#include "uikit/images/RemoteImageLoader.h"

namespace halvoran::uikit {
namespace {

platform::InstalledObject<ImageLoader>& sharedLoader() {
  static platform::InstalledObject<ImageLoader> shared;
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
  return sharedLoader().get(makeDefaultLoader);
}

std::shared_ptr<ImageLoader> ImageLoader::install(std::shared_ptr<ImageLoader> loader) {
  return sharedLoader().install(std::move(loader));
}

}  // namespace halvoran::uikit
