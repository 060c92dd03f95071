#include "support/state/StateDiff.h"

#include <optional>

namespace halvoran::testing {
namespace {

template <class T>
bool same(const Version<T>& a, const Version<T>& b) {
  return a == b;
}
template <class T>
bool same(const std::optional<Version<T>>& a, const std::optional<Version<T>>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}
template <class T>
bool same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  return a == b;
}
bool same(bool a, bool b) {
  return a == b;
}
bool same(platform::Date a, platform::Date b) {
  return a == b;
}

}  // namespace

std::set<std::string> changedFields(const App::State& b, const App::State& a) {
  std::set<std::string> changed;
  const auto note = [&](const char* name, bool isSame) {
    if (!isSame) changed.insert(name);
  };
#define HALVORAN_COMPARE(field) note(#field, same(b.field, a.field))
  HALVORAN_COMPARE(access);
  HALVORAN_COMPARE(cachedEventStreams);
  HALVORAN_COMPARE(currentUser);
  HALVORAN_COMPARE(currentDependent);
  HALVORAN_COMPARE(error);
  HALVORAN_COMPARE(unauthenticatedState);
  HALVORAN_COMPARE(reachable);
  HALVORAN_COMPARE(webSocketAuthenticated);
  HALVORAN_COMPARE(webSocketRetries);
  HALVORAN_COMPARE(webSocketLastReceivedTimestamp);
  HALVORAN_COMPARE(activeVideoSession);
  HALVORAN_COMPARE(backgroundVideoCheckRequired);
  HALVORAN_COMPARE(navItem);
  HALVORAN_COMPARE(sdkError);
  HALVORAN_COMPARE(deviceTokenState);
  HALVORAN_COMPARE(notificationCounts);
  HALVORAN_COMPARE(pendingMessageNotification);
  HALVORAN_COMPARE(pendingVideoNotification);
  HALVORAN_COMPARE(pendingLabsNotification);
  HALVORAN_COMPARE(pendingInAppNotification);
  HALVORAN_COMPARE(navigateToLabs);
  HALVORAN_COMPARE(navigateToNotificationCenter);
  HALVORAN_COMPARE(launchOptions);
  HALVORAN_COMPARE(config);
  HALVORAN_COMPARE(customer);
  HALVORAN_COMPARE(appActiveState);
  HALVORAN_COMPARE(activeStream.stream);
  HALVORAN_COMPARE(activeStream.fetchingEvents);
  HALVORAN_COMPARE(activeStream.allLoaded);
  HALVORAN_COMPARE(activeStream.events);
  HALVORAN_COMPARE(activeStream.activeParticipants);
  HALVORAN_COMPARE(activeStream.encounterTransfer);
  HALVORAN_COMPARE(models.streamEvents);
  HALVORAN_COMPARE(models.streamViewModels);
  HALVORAN_COMPARE(models.encounters);
  HALVORAN_COMPARE(models.videoNowSession);
  HALVORAN_COMPARE(models.redDots);
  HALVORAN_COMPARE(models.familyPatients);
#undef HALVORAN_COMPARE
  return changed;
}

}  // namespace halvoran::testing
