#pragma once

// Small records and states for exercising the application state and its reducers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "core/state/conversation/StreamViewModel.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/Provider.h"
#include "platform/time/DateProvider.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// A clock that stands still until the test moves it.
class FixedClock final : public platform::DateProvider {
 public:
  explicit FixedClock(platform::Date now = platform::Date(std::chrono::seconds(1'700'000'000)))
      : now_(now) {}
  platform::Date now() const override { return now_; }
  void advance(std::chrono::seconds by) { now_ += by; }

 private:
  platform::Date now_;
};

std::shared_ptr<const Dependent> makeDependent(std::int64_t id, std::string name = "Dep");
std::shared_ptr<const Patient> makePatient(
    std::int64_t id, std::vector<std::shared_ptr<const Dependent>> dependents = {});

// How the active encounter of a card's stream stands.
enum class EncounterLook { none, withProvider, waiting, withoutProvider };

// The stream `streamId` of patient `patientId`, with an active encounter as `look` says.
std::shared_ptr<const MembershipStream> makeStream(
    const std::string& streamId, std::int64_t patientId,
    EncounterLook look = EncounterLook::withProvider);

struct CardFlags {
  bool viewed = false;
  bool beingViewed = false;
  bool messageReceived = false;
  bool scrolledToBottom = false;
};
StreamViewModel makeCard(const std::string& streamId, std::int64_t patientId,
                         EncounterLook look = EncounterLook::withProvider, CardFlags flags = {});

// A state with `patient` signed in (and `dependent` chosen when given).
App::State signedIn(std::shared_ptr<const Patient> patient,
                    std::shared_ptr<const Dependent> dependent = nullptr);

}  // namespace halvoran::test_support
