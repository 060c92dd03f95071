#pragma once

#include <memory>
#include <string>

#include "core/versions/VersionIdentity.h"
#include "platform/foundation/Describe.h"
#include "platform/foundation/Uuid.h"

namespace halvoran::core {

// A field value together with an identity that is new every time the field is written. Copies
// share the payload and keep the identity; equality and hashing look at the identity only.
template <class T>
class Version {
 public:
  using Identity = platform::Uuid;

  explicit Version(T value) : box_(std::make_shared<const Box>(std::move(value))) {}

  const T& value() const noexcept { return box_->value; }
  const T* operator->() const noexcept { return &box_->value; }
  Identity identity() const noexcept { return box_->identity.uuid(); }
  // The identity's text: upper-case, hyphenated, 36 characters.
  std::string uuid() const { return identity().text(); }
  // The identity as the version registry records it; it ends with the last copy of this version.
  const core::VersionIdentity& trackedIdentity() const noexcept { return box_->identity; }

  friend bool operator==(const Version& a, const Version& b) noexcept {
    return a.box_ == b.box_ || a.identity() == b.identity();
  }

  // "Version of <payload>. UUID: <uuid>"
  std::string debugDescription() const;

 private:
  struct Box {
    explicit Box(T v) : value(std::move(v)) {}
    T value;
    core::VersionIdentity identity;
  };
  std::shared_ptr<const Box> box_;
};

template <class T>
std::string Version<T>::debugDescription() const {
  return "Version of " + platform::describeValue(value()) + ". UUID: " + uuid();
}

}  // namespace halvoran::core

template <class T>
struct std::hash<halvoran::core::Version<T>> {
  std::size_t operator()(const halvoran::core::Version<T>& v) const noexcept {
    return std::hash<halvoran::platform::Uuid>{}(v.identity());
  }
};
