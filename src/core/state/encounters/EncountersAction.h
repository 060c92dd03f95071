#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace halvoran::model {
struct Encounter;
}  // namespace halvoran::model

namespace halvoran::core {

namespace Encounters {

// The encounter actions that the conversation reducers handle.
class Action {
 public:
  using EncounterPtr = std::shared_ptr<const model::Encounter>;
  using EncounterList = std::vector<EncounterPtr>;

  struct SyncEncounters {
    std::shared_ptr<const EncounterList> encounters;
  };
  struct EncounterCreated {
    EncounterPtr encounter;
  };
  struct EncounterDeleted {
    std::string id;
    std::optional<std::string> streamId;
  };

  using Case = std::variant<SyncEncounters, EncounterCreated, EncounterDeleted>;

  static Action syncEncounters(EncounterList encounters) {
    return Action(SyncEncounters{std::make_shared<const EncounterList>(std::move(encounters))});
  }
  static Action encounterCreated(EncounterPtr encounter) {
    return Action(EncounterCreated{std::move(encounter)});
  }
  static Action encounterDeleted(std::string id, std::optional<std::string> streamId) {
    return Action(EncounterDeleted{std::move(id), std::move(streamId)});
  }

  const Case& value() const noexcept { return value_; }
  template <class C>
  const C* as() const noexcept {
    return std::get_if<C>(&value_);
  }

  // Same case, and: the encounters' uuids position by position, or the deleted ids (the stream id
  // takes no part).
  friend bool operator==(const Action& a, const Action& b);
  std::string description() const;

 private:
  explicit Action(Case value) : value_(std::move(value)) {}
  Case value_;
};

}  // namespace Encounters
}  // namespace halvoran::core
