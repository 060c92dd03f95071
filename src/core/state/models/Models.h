#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/Fields.h"
#include "core/state/conversation/StreamViewModel.h"
#include "core/state/models/RedDots.h"
#include "core/state/video/VideoNowData.h"
#include "core/versions/Version.h"
#include "model/Patient.h"
#include "model/StreamEventLookup.h"

namespace halvoran::model {
struct Encounter;
}  // namespace halvoran::model

namespace halvoran::core {

// Lists that several screens share, each kept by one reducer.
struct Models {
  // Home-screen cards by patient id: the signed-in patient's and each dependent's.
  using StreamViewModels = std::map<std::int64_t, std::vector<StreamViewModel>>;
  using EncounterList = std::vector<std::shared_ptr<const model::Encounter>>;

  Models();

  Version<model::StreamEventLookup> streamEvents{model::StreamEventLookup{}};
  Version<StreamViewModels> streamViewModels{StreamViewModels{}};
  Version<std::optional<EncounterList>> encounters{std::nullopt};
  Version<std::optional<VideoNowData>> videoNowSession{std::nullopt};
  Version<RedDots> redDots{RedDots{}};
  Version<std::vector<model::FamilyPatient>> familyPatients{std::vector<model::FamilyPatient>{}};

  // Every field, in declaration order.
  static constexpr auto fields() {
    return std::tuple{field("streamEvents", &Models::streamEvents),
                      field("streamViewModels", &Models::streamViewModels),
                      field("encounters", &Models::encounters),
                      field("videoNowSession", &Models::videoNowSession),
                      field("redDots", &Models::redDots),
                      field("familyPatients", &Models::familyPatients)};
  }

  // Begins with a line break and tab; then the stored event count, then the encounter count
  // ("nil" without a list) with the hash of the encounters' version.
  std::string debugDescription() const;
};

}  // namespace halvoran::core
