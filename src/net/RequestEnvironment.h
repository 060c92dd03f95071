#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/CredentialSource.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/time/DateProvider.h"

namespace halvoran::net {

// What a request reads from the rest of the system when it is created: the secure store, the
// clock, the host's User-Agent prefix from the configuration, and the device facts.
struct RequestEnvironment {
  std::shared_ptr<const CredentialSource> secStore;
  std::shared_ptr<const platform::DateProvider> dateProvider;
  std::optional<std::string> userAgentPrefix;
  platform::SystemFacts facts;
};

}  // namespace halvoran::net
