#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::platform {

// What the device, the host application and the library itself tell about themselves. The library
// fills the Linux defaults; a host replaces any of them with `setSystemFacts`.
struct SystemFacts {
  std::optional<std::string> systemVersion;   // the operating system's version
  std::optional<std::string> model;           // the generic device name
  std::string machine;                        // the hardware model code
  std::optional<std::string> hostIdentifier;  // the host application's identifier
  std::optional<std::string> hostVersion;
  std::optional<std::string> hostBuild;
  std::optional<std::string> sdkVersion;  // the library's own version and build
  std::optional<std::string> sdkBuild;
  std::vector<std::string> preferredLanguages;  // most preferred first, e.g. "en-US"

  friend bool operator==(const SystemFacts&, const SystemFacts&) = default;
};

// The facts in force. Safe to read and replace from any thread.
SystemFacts systemFacts();
// Replaces the facts (a host override) and returns the previous ones.
SystemFacts setSystemFacts(SystemFacts facts);

// The defaults of this machine: uname, /etc/os-release and the locale variables.
SystemFacts linuxSystemFacts();

// "VERSION_ID" (else "VERSION") of an os-release text; values may be quoted.
std::optional<std::string> osReleaseVersion(std::string_view osRelease);
// The machine field of a uname record: every byte but the zero bytes, in order.
std::string machineFromField(std::string_view field);
// Languages from the locale variables' values, in the order given: "de_DE.UTF-8" -> "de-DE";
// "C" and "POSIX" are skipped, a ':'-separated list gives several entries.
std::vector<std::string> languagesFromLocaleValues(const std::vector<std::string>& values);

}  // namespace halvoran::platform
