#include "platform/foundation/ResourceBundle.h"

#include <simdjson.h>

#include <algorithm>
#include <mutex>
#include <system_error>

#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/LogSink.h"
#include "platform/foundation/SystemFacts.h"

#ifndef HALVORAN_INSTALLED_RESOURCES
#define HALVORAN_INSTALLED_RESOURCES ""
#endif

namespace halvoran::platform {
namespace {

constexpr std::string_view kLanguageFolderSuffix = ".lproj";

struct Location {
  std::mutex mutex;
  std::optional<std::filesystem::path> hostPath;
  bool searched = false;
  std::shared_ptr<const ResourceBundle> found;
};

Location& location() {
  static Location* const instance = std::make_unique<Location>().release();
  return *instance;
}

std::shared_ptr<const ResourceBundle> search(const std::optional<std::filesystem::path>& hostPath) {
  const std::filesystem::path path =
      hostPath ? *hostPath : std::filesystem::path(HALVORAN_INSTALLED_RESOURCES);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_directory(path, error)) return nullptr;
  return std::make_shared<const ResourceBundle>(path);
}

void refuse(const std::filesystem::path& file, std::string_view reason) {
  logSink()->write({"Halvoran", "bundle", LogSeverity::error,
                    "Refused string table " + file.string() + ": " + std::string(reason)});
}

// "es_MX" and "es-mx" name the same language as "es-MX".
std::string normalized(std::string_view language) {
  std::string out(language);
  std::replace(out.begin(), out.end(), '_', '-');
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

void ResourceBundle::setPath(std::optional<std::filesystem::path> path) {
  {
    Location& l = location();
    const std::lock_guard lock(l.mutex);
    l.hostPath = std::move(path);
    l.searched = false;
    l.found = nullptr;
  }
  // Outside the lock: the tables take theirs first and then ask for the bundle.
  StringTables::clear();
}

std::shared_ptr<const ResourceBundle> ResourceBundle::sdk() {
  Location& l = location();
  const std::lock_guard lock(l.mutex);
  if (!l.searched) {
    l.found = search(l.hostPath);
    l.searched = true;
  }
  return l.found;
}

std::vector<std::string> ResourceBundle::localizations() const {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory(error) || !name.ends_with(kLanguageFolderSuffix)) continue;
    out.push_back(name.substr(0, name.size() - kLanguageFolderSuffix.size()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> ResourceBundle::localization(
    const std::vector<std::string>& preferred) const {
  const auto available = localizations();
  const auto named = [&](std::string_view wanted) -> std::optional<std::string> {
    for (const auto& language : available) {
      if (normalized(language) == wanted) return language;
    }
    return std::nullopt;
  };
  for (const auto& language : preferred) {
    const std::string wanted = normalized(language);
    if (auto exact = named(wanted)) return exact;
    if (auto base = named(wanted.substr(0, wanted.find('-')))) return base;
  }
  return named(kDevelopmentLanguage);
}

std::optional<std::map<std::string, std::string>> ResourceBundle::stringTable(
    std::string_view name, std::string_view language) const {
  const auto file = root_ / (std::string(language) + std::string(kLanguageFolderSuffix)) /
                    (std::string(name) + ".json");
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return std::nullopt;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (const auto error = parser.load(file.string()).get(object)) {
    refuse(file, simdjson::error_message(error));
    return std::nullopt;
  }
  std::map<std::string, std::string> texts;
  for (const auto field : object) {
    std::string_view text;
    if (field.value.get(text) != simdjson::SUCCESS) {
      refuse(file, "the value of \"" + std::string(field.key) + "\" is not text");
      return std::nullopt;
    }
    texts.insert_or_assign(std::string(field.key), std::string(text));
  }
  return texts;
}

std::vector<std::string> preferredLanguages() {
  auto languages = systemFacts().preferredLanguages;
  if (languages.empty()) languages = linuxSystemFacts().preferredLanguages;
  return languages;
}

}  // namespace halvoran::platform
