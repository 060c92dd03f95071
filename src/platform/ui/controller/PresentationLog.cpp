#include "platform/ui/controller/PresentationLog.h"

#include <mutex>

namespace halvoran::ui {
namespace {
struct Store {
  std::mutex mutex;
  std::vector<PresentationLog::Entry> entries;
};
Store& store() {
  static Store s;
  return s;
}
}  // namespace

void PresentationLog::record(Entry entry) {
  const std::lock_guard lock(store().mutex);
  store().entries.push_back(std::move(entry));
}

std::vector<PresentationLog::Entry> PresentationLog::entries() {
  const std::lock_guard lock(store().mutex);
  return store().entries;
}

std::vector<PresentationLog::Entry> PresentationLog::refusals() {
  std::vector<Entry> out;
  for (auto& e : entries()) {
    if (e.kind == Kind::refused) out.push_back(std::move(e));
  }
  return out;
}

void PresentationLog::clear() {
  const std::lock_guard lock(store().mutex);
  store().entries.clear();
}

}  // namespace halvoran::ui
