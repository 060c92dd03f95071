/*
 * Keeps one process-wide set of system facts in a mutex-guarded slot that systemFacts and
 * setSystemFacts share. The first read fills the slot from linuxSystemFacts, which chains the
 * string helpers over uname, /etc/os-release, the build constants and the locale variables.
 */
#include "platform/foundation/SystemFacts.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "halvoran_build/BuildVersion.h"

namespace halvoran::platform {
namespace {

struct FactsSlot {
  std::mutex mutex;
  std::shared_ptr<const SystemFacts> facts;
};

// Never destroyed: the library's request and WebSocket threads read the facts while a host
// returns from main, after the statics made later than those threads have gone.
FactsSlot& factsSlot() {
  static FactsSlot* const s = std::make_unique<FactsSlot>().release();
  return *s;
}

// Strips one matching pair of double or single quotes, so "jammy" gives jammy; mismatched quotes
// are kept.
std::string unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// A line matches only when '=' follows the key directly, so VERSION skips VERSION_ID lines; the
// first match wins.
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key) {
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
        line[key.size()] == '=') {
      return unquote(std::string_view(line).substr(key.size() + 1));
    }
  }
  return std::nullopt;
}

// A file that cannot be opened gives empty text, and so no version.
std::string readFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Drops codeset and modifier, then turns underscores into hyphens: de_DE.UTF-8@euro gives de-DE.
std::string languageFromLocale(std::string_view value) {
  value = value.substr(0, value.find_first_of(".@"));
  std::string out(value);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

std::vector<std::string> localeValuesFromEnvironment() {
  std::vector<std::string> values;
  // This order sets precedence, LANGUAGE first; unset or empty variables are skipped.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      values.emplace_back(value);
    }
  }
  return values;
}

}  // namespace

std::optional<std::string> osReleaseVersion(std::string_view osRelease) {
  if (auto id = osReleaseValue(osRelease, "VERSION_ID")) return id;
  return osReleaseValue(osRelease, "VERSION");
}

std::string machineFromField(std::string_view field) {
  std::string out;
  // Keeps bytes after an embedded zero too, so the whole fixed-size field can be passed in.
  std::copy_if(field.begin(), field.end(), std::back_inserter(out), [](char c) { return c != 0; });
  return out;
}

std::vector<std::string> languagesFromLocaleValues(const std::vector<std::string>& values) {
  std::vector<std::string> out;
  for (const auto& value : values) {
    std::istringstream parts(value);
    std::string part;
    while (std::getline(parts, part, ':')) {
      const auto language = languageFromLocale(part);
      // C.UTF-8 reduces to C and is skipped; a repeated language keeps its first position.
      if (language.empty() || language == "C" || language == "POSIX") continue;
      if (std::find(out.begin(), out.end(), language) == out.end()) out.push_back(language);
    }
  }
  return out;
}

SystemFacts linuxSystemFacts() {
  SystemFacts facts;
  utsname record{};
  if (uname(&record) == 0) {
    facts.model = machineFromField({record.sysname, sizeof record.sysname});
    facts.machine = machineFromField({record.machine, sizeof record.machine});
    facts.systemVersion = machineFromField({record.release, sizeof record.release});
  }
  // os-release overrides the uname release; without either key the uname value stays.
  if (auto version = osReleaseVersion(readFile("/etc/os-release"))) facts.systemVersion = version;
  facts.sdkVersion = build::kVersion;
  facts.sdkBuild = build::kBuildNumber;
  facts.preferredLanguages = languagesFromLocaleValues(localeValuesFromEnvironment());
  return facts;
}

SystemFacts systemFacts() {
  auto& s = factsSlot();
  const std::lock_guard lock(s.mutex);
  // Gathered once, on the first read; every caller gets a copy.
  if (!s.facts) s.facts = std::make_shared<const SystemFacts>(linuxSystemFacts());
  return *s.facts;
}

SystemFacts setSystemFacts(SystemFacts facts) {
  auto& s = factsSlot();
  auto next = std::make_shared<const SystemFacts>(std::move(facts));
  const std::lock_guard lock(s.mutex);
  // Before any read, the machine's defaults are gathered here so the caller still gets them back.
  auto previous = s.facts ? *s.facts : linuxSystemFacts();
  s.facts = std::move(next);
  return previous;
}

}  // namespace halvoran::platform
