#include "support/state/StateDiff.h"

#include <cstdint>
#include <optional>

#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "support/Layers.h"

namespace halvoran::test_support {
namespace {

template <class T>
bool same(const Version<T>& a, const Version<T>& b) {
  return a == b;
}
template <class T>
bool same(const std::optional<Version<T>>& a, const std::optional<Version<T>>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}
template <class T>
bool same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  return a == b;
}
bool same(bool a, bool b) {
  return a == b;
}
bool same(std::uint64_t a, std::uint64_t b) {
  return a == b;
}
bool same(platform::Date a, platform::Date b) {
  return a == b;
}

// A shared record is compared as the record it holds.
template <class T>
const T& record(const T& value) {
  return value;
}
template <class T>
const T& record(const Shared<T>& shared) {
  return *shared;
}

// Compares every field of the table of `Record`; a field that is a record with a table of its own
// is compared field by field, its fields named "outer.inner".
template <class Record>
void compareFields(const Record& b, const Record& a, const std::string& prefix,
                   std::set<std::string>& changed) {
  forEachField(Record::fields(), [&](const auto& entry) {
    const auto& before = record(b.*entry.member);
    const auto& after = record(a.*entry.member);
    const auto name = prefix + std::string(entry.name);
    if constexpr (requires { before.fields(); }) {
      compareFields(before, after, name + ".", changed);
    } else if (!same(before, after)) {
      changed.insert(name);
    }
  });
}

}  // namespace

std::set<std::string> changedFields(const App::State& before, const App::State& after) {
  std::set<std::string> changed;
  compareFields(before, after, "", changed);
  return changed;
}

}  // namespace halvoran::test_support
