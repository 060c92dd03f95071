/*
 * Keeps the process-wide text tables in one registry guarded by a reader-writer lock. A table is
 * filled from the resource bundle the first time any call touches it, and texts added in code then
 * overwrite its keys. The `read` set records which tables have had that one load, so lookups of
 * loaded tables need only the shared lock. `clear` empties both, so the next touch loads from the
 * bundle again.
 */
#include "platform/foundation/LocalizedText.h"

#include <mutex>
#include <set>
#include <shared_mutex>

#include "platform/foundation/ResourceBundle.h"

namespace halvoran::platform {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Registry {
  std::shared_mutex mutex;
  std::map<std::string, Table, std::less<>> tables;
  std::set<std::string, std::less<>> read;  // tables already read from the bundle
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// The bundle's copy of `table` in the user's language, when there is one.
std::optional<std::map<std::string, std::string>> bundleTable(std::string_view table) {
  const auto bundle = ResourceBundle::sdk();
  if (!bundle) return std::nullopt;
  const auto language = bundle->localization(preferredLanguages());
  if (!language) return std::nullopt;
  return bundle->stringTable(table, *language);
}

// `table`, read from the bundle on its first use. Needs the registry's exclusive lock.
Table& tableReadOnce(Registry& r, std::string_view table) {
  auto& target = r.tables[std::string(table)];
  // Marks the table as read even when the bundle gives nothing, so a missing bundle table is not
  // looked up again on every use.
  if (r.read.insert(std::string(table)).second) {
    if (auto texts = bundleTable(table)) target.insert(texts->begin(), texts->end());
  }
  return target;
}

std::optional<std::string> entry(const Table& table, std::string_view key) {
  const auto found = table.find(key);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

}  // namespace

void StringTables::add(std::string_view table, const std::map<std::string, std::string>& texts) {
  Registry& r = registry();
  const std::unique_lock lock(r.mutex);
  // The bundle is loaded before the new texts go in, so added texts win: bundle "a"="x" then add
  // "a"="y" leaves "y".
  auto& target = tableReadOnce(r, table);
  for (const auto& [key, text] : texts) target.insert_or_assign(key, text);
}

void StringTables::clear() {
  Registry& r = registry();
  const std::unique_lock lock(r.mutex);
  r.tables.clear();
  r.read.clear();
}

std::optional<std::string> StringTables::find(std::string_view table, std::string_view key) {
  Registry& r = registry();
  {
    const std::shared_lock lock(r.mutex);
    // Fast path under the shared lock; a shared lock cannot be upgraded, so on a miss it is
    // released and the exclusive lock is taken below.
    if (r.read.contains(table)) {
      const auto t = r.tables.find(table);
      return t == r.tables.end() ? std::nullopt : entry(t->second, key);
    }
  }
  const std::unique_lock lock(r.mutex);
  // tableReadOnce checks `read` again, so a table another thread loaded in between is not loaded
  // twice.
  return entry(tableReadOnce(r, table), key);
}

std::string localizedString(std::string_view key, std::string_view englishDefault,
                            std::string_view table) {
  if (auto text = StringTables::find(table, key)) return *std::move(text);
  return std::string(englishDefault);
}

std::string TextKey::key() const {
  std::string out;
  out.reserve(enumeration.size() + caseName.size() + 1);
  out.append(enumeration).append("_").append(caseName);
  return out;
}

std::string TextKey::text() const {
  return localizedString(key(), englishDefault);
}

}  // namespace halvoran::platform
