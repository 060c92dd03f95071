#pragma once

#include <optional>
#include <string>

#include "platform/foundation/SystemFacts.h"

namespace halvoran::net {

// The identification string sent as "User-Agent":
// "<prefix> HalvoranSDK SdkID/<sdkID> Host/<host> V/<version> B/<build> iOS/<system>
// Device/<model> <machine>". A missing input leaves its label with nothing after it; the prefix
// and its blank appear only when a prefix is configured. Texts holding control characters would
// break the header: such a prefix is left out, and any other such input counts as missing.
std::string userAgentString(const std::optional<std::string>& prefix,
                            const std::optional<std::string>& sdkID,
                            const platform::SystemFacts& facts);

// The library's own version and build number.
std::optional<std::string> sdkVersionString(const platform::SystemFacts& facts);
std::optional<std::string> sdkBuildNumber(const platform::SystemFacts& facts);

// The hardware model code of this machine (uname's machine field).
std::string deviceModelIdentifier();

// True for a host whose identifier contains ".staging", unless the test-suite switch is set.
bool isStagingHostApp(const platform::SystemFacts& facts);

}  // namespace halvoran::net
