/*
 * Stores log entries in a single function-local static store guarded by a mutex. entries returns a
 * copy, so callers never see records made later.
 */
#include "platform/ui/controller/PresentationLog.h"

#include <mutex>

namespace halvoran::ui {
namespace {
struct PresentationStore {
  std::mutex mutex;
  std::vector<PresentationLog::Entry> entries;
};
PresentationStore& presentationStore() {
  static PresentationStore s;
  return s;
}
}  // namespace

void PresentationLog::record(Entry entry) {
  const std::lock_guard lock(presentationStore().mutex);
  presentationStore().entries.push_back(std::move(entry));
}

std::vector<PresentationLog::Entry> PresentationLog::entries() {
  const std::lock_guard lock(presentationStore().mutex);
  return presentationStore().entries;
}

std::vector<PresentationLog::Entry> PresentationLog::refusals() {
  std::vector<Entry> out;
  // Filters a copy taken under the lock, so it needs no lock of its own.
  for (auto& e : entries()) {
    if (e.kind == Kind::refused) out.push_back(std::move(e));
  }
  return out;
}

void PresentationLog::clear() {
  const std::lock_guard lock(presentationStore().mutex);
  presentationStore().entries.clear();
}

}  // namespace halvoran::ui
