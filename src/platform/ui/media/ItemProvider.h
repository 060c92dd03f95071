#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/foundation/NSError.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {

// An object of some other kind than a picture (a video, a text), named by its type identifier.
struct ProvidedObject {
  std::string typeIdentifier;
  friend bool operator==(const ProvidedObject&, const ProvidedObject&) = default;
};

// What loading an item gives: a picture, another object, or the error that stopped it.
using LoadedObject = std::variant<Image, ProvidedObject, platform::NSError>;

enum class ObjectKind { image, other };

// One picked item, as the host's photo library hands it in. Loading completes on the global
// queue, never on the caller's stack; the caller hops to the main queue itself. Safe from any
// thread.
class ItemProvider {
 public:
  explicit ItemProvider(LoadedObject item);

  // Whether loading an object of `kind` can succeed.
  bool canLoadObject(ObjectKind kind) const;
  void loadObject(std::function<void(const LoadedObject&)> completion) const;

 private:
  LoadedObject item_;
};

}  // namespace halvoran::ui
