/*
 * Builds the User-Agent text from the optional prefix, the SDK identifier and the platform facts,
 * blanking any piece that holds a control character. Also reads the machine model and tells
 * staging hosts apart.
 */
#include "net/UserAgent.h"

#include <sys/utsname.h>

#include <algorithm>

#include "platform/foundation/TestSuite.h"

namespace halvoran::net {
namespace {

bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes here are 0x00 to 0x1F and 0x7F; bytes from 0x80 up, as in UTF-8 text, pass.
    return byte < 0x20 || byte == 0x7F;
  });
}

std::string piece(const std::string& value) {
  return hasControlCharacter(value) ? std::string() : value;
}

std::string piece(const std::optional<std::string>& value) {
  return value ? piece(*value) : std::string();
}

}  // namespace

std::string userAgentString(const std::optional<std::string>& prefix,
                            const std::optional<std::string>& sdkID,
                            const platform::SystemFacts& facts) {
  std::string out;
  if (prefix && !hasControlCharacter(*prefix)) out = *prefix + " ";
  out += "HalvoranSDK SdkID/" + piece(sdkID);
  out += " Host/" + piece(facts.hostIdentifier);
  out += " V/" + piece(sdkVersionString(facts));
  out += " B/" + piece(sdkBuildNumber(facts));
  out += " iOS/" + piece(facts.systemVersion);
  out += " Device/" + piece(facts.model);
  // The machine part always follows a blank, so an empty machine leaves the string ending in a
  // space.
  out += " " + piece(facts.machine);
  return out;
}

std::optional<std::string> sdkVersionString(const platform::SystemFacts& facts) {
  return facts.sdkVersion;
}

std::optional<std::string> sdkBuildNumber(const platform::SystemFacts& facts) {
  return facts.sdkBuild;
}

std::string deviceModelIdentifier() {
  utsname record{};
  // A failing uname gives an empty identifier.
  if (uname(&record) != 0) return {};
  return platform::machineFromField({record.machine, sizeof record.machine});
}

bool isStagingHostApp(const platform::SystemFacts& facts) {
  if (!facts.hostIdentifier) return false;
  // The match may sit anywhere in the identifier, as in "com.example.staging.app".
  if (facts.hostIdentifier->find(".staging") == std::string::npos) return false;
  return !platform::isRunningTestSuite();
}

}  // namespace halvoran::net
