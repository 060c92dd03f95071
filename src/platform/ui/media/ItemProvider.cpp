/*
 * Wraps one load result and answers kind queries from the variant it holds. Loading copies that
 * result into a task on the runtime's global queue.
 */
#include "platform/ui/media/ItemProvider.h"

#include <utility>

#include "platform/dispatch/Runtime.h"

namespace halvoran::ui {

ItemProvider::ItemProvider(LoadedObject item) : item_(std::move(item)) {}

bool ItemProvider::canLoadObject(ObjectKind kind) const {
  if (std::holds_alternative<platform::NSError>(item_)) return false;
  // An Image matches only the image kind, and a ProvidedObject matches only other.
  return std::holds_alternative<Image>(item_) == (kind == ObjectKind::image);
}

void ItemProvider::loadObject(std::function<void(const LoadedObject&)> completion) const {
  if (!completion) return;
  platform::Runtime::shared()->globalQueue()->async(
      [item = item_, completion = std::move(completion)] { completion(item); });
}

}  // namespace halvoran::ui
