#include <gtest/gtest.h>

#include <type_traits>

#include "EveryHeader.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

// Every header of the library in one place: a name given twice fails to build here, and the
// names tests use without their layer each mean one type.
TEST(EveryHeader, NamesMeanOneType) {
  static_assert(std::is_same_v<NotificationCounts, model::NotificationCounts>);
  static_assert(std::is_same_v<UnreadCounts, NotificationCounts::Counts>);
  static_assert(std::is_same_v<decltype(App::State::notificationCounts)::element_type,
                               const NotificationCounts::Counts>);
  // The phone answer is public: the host and the records see the one type.
  static_assert(std::is_same_v<MFAPhoneResponse, model::MFAPhoneResponse>);
  SUCCEED();
}

}  // namespace
}  // namespace halvoran
