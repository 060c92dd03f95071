#include "platform/foundation/ResourceBundle.h"

#include <dlfcn.h>
#include <link.h>
#include <simdjson.h>

#include <algorithm>
#include <mutex>
#include <system_error>

#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/LogSink.h"
#include "platform/foundation/SystemFacts.h"

// Where the package puts the bundle: relative to the library's folder, relative to the folder of
// a program that links the library in, and the absolute folder of the configured prefix.
#ifndef HALVORAN_BUNDLE_FROM_LIBRARY
#define HALVORAN_BUNDLE_FROM_LIBRARY "../share/halvoran/com.halvoran.sdk"
#endif
#ifndef HALVORAN_BUNDLE_FROM_PROGRAM
#define HALVORAN_BUNDLE_FROM_PROGRAM "../share/halvoran/com.halvoran.sdk"
#endif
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

// The file this code was loaded from: the shared library, or the program a static library is
// linked into (the loader's entry for the program has no name, so /proc names its file).
std::optional<std::pair<std::filesystem::path, bool>> loadedFrom() {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(reinterpret_cast<const void*>(&loadedFrom), &info, reinterpret_cast<void**>(&map),
              RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return std::nullopt;
  }
  std::error_code error;
  const bool program = map->l_name == nullptr || *map->l_name == '\0';
  const std::filesystem::path file =
      program ? std::filesystem::read_symlink("/proc/self/exe", error) : map->l_name;
  if (error || file.empty()) return std::nullopt;
  const auto resolved = std::filesystem::canonical(file, error);
  return std::pair{error ? file : resolved, program};
}

// The folders to try, most preferred first: the host's folder alone when it set one; else the
// bundle beside the installed library (wherever the package was installed or moved to), then the
// folder of the prefix the library was built for.
std::vector<std::filesystem::path> candidates(
    const std::optional<std::filesystem::path>& hostPath) {
  if (hostPath) return {*hostPath};
  std::vector<std::filesystem::path> out;
  if (const auto binary = loadedFrom()) {
    const auto relative =
        binary->second ? HALVORAN_BUNDLE_FROM_PROGRAM : HALVORAN_BUNDLE_FROM_LIBRARY;
    out.push_back((binary->first.parent_path() / relative).lexically_normal());
  }
  if (*HALVORAN_INSTALLED_RESOURCES != '\0') out.emplace_back(HALVORAN_INSTALLED_RESOURCES);
  return out;
}

std::shared_ptr<const ResourceBundle> search(const std::optional<std::filesystem::path>& hostPath) {
  const auto places = candidates(hostPath);
  std::string looked;
  for (const auto& path : places) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
      return std::make_shared<const ResourceBundle>(path);
    looked += (looked.empty() ? "" : ", ") + path.string();
  }
  logSink()->write({"Halvoran", "bundle", LogSeverity::error,
                    "No resource bundle " + std::string(ResourceBundle::kIdentifier) +
                        " (looked in: " + (looked.empty() ? "nowhere" : looked) + ")"});
  return nullptr;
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
