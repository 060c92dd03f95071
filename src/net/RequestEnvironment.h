#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/CredentialSource.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::net {

// What a request reads from the rest of the system when it is created: the secure store, the
// clock, the host's User-Agent prefix from the configuration, the device facts, and the
// application state of that moment, which a request keeps without reading it.
struct RequestEnvironment {
  std::shared_ptr<const CredentialSource> secStore;
  std::shared_ptr<const platform::DateProvider> dateProvider;
  std::optional<std::string> userAgentPrefix;
  platform::SystemFacts facts;
  std::shared_ptr<const core::App::State> currentState;
};

}  // namespace halvoran::net
