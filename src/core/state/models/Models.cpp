#include "core/state/models/Models.h"

#include <functional>

#include "core/state/OptionalText.h"
#include "model/Encounter.h"

namespace halvoran::core {

// g++ 12 reports moving a disengaged optional into a new version as a read of uninitialised
// memory (a known false positive of its middle end); the members are all initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Models::Models() = default;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string Models::debugDescription() const {
  const auto& list = encounters.value();
  const auto count = list ? std::optional<std::size_t>(list->size()) : std::nullopt;
  const auto line = [](std::string_view name, const std::string& text) {
    return "\n\t" + std::string(name) + ": " + text;
  };
  return line(fieldName<&Models::streamEvents>(),
              "count: " + std::to_string(streamEvents.value().size())) +
         line(fieldName<&Models::encounters>(),
              "count: " + state_text::optionalText(count) + ", version " +
                  std::to_string(std::hash<std::string>{}(encounters.uuid())));
}

}  // namespace halvoran::core
