#include "model/StreamEventLookup.h"

namespace halvoran::model {

bool StreamEventLookup::upsert(EventPtr event) {
  if (!event) return false;
  if (event->id == 0) {
    // A local event: if the service's copy is already here, the local one is stale.
    if (localToId_.count(event->localId) != 0) return false;
    return localOnly_.insert_or_assign(event->localId, std::move(event)).second;
  }
  const bool replacedLocal = localOnly_.erase(event->localId) > 0;
  if (replacedLocal) origin_[event->id] = event->localId;
  if (auto known = byId_.find(event->id); known != byId_.end()) {
    const auto origin = origin_.find(event->id);
    if (origin == origin_.end() || origin->second != known->second->localId) {
      localToId_.erase(known->second->localId);
    }
  }
  localToId_[event->localId] = event->id;
  const std::int64_t id = event->id;
  const bool inserted = byId_.insert_or_assign(id, std::move(event)).second;
  return inserted && !replacedLocal;
}

bool StreamEventLookup::remove(const StreamEvent& event) {
  if (event.id == 0) return localOnly_.erase(event.localId) > 0;
  const auto found = byId_.find(event.id);
  if (found == byId_.end()) return false;
  localToId_.erase(found->second->localId);
  if (const auto origin = origin_.find(event.id); origin != origin_.end()) {
    localToId_.erase(origin->second);
    origin_.erase(origin);
  }
  byId_.erase(found);
  return true;
}

StreamEventLookup::EventPtr StreamEventLookup::findById(std::int64_t id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

StreamEventLookup::EventPtr StreamEventLookup::findByLocalId(const std::string& localId) const {
  if (const auto local = localOnly_.find(localId); local != localOnly_.end()) return local->second;
  if (const auto known = localToId_.find(localId); known != localToId_.end()) {
    return findById(known->second);
  }
  return nullptr;
}

StreamEventLookup::EventPtr StreamEventLookup::find(const StreamEvent& event) const {
  if (event.id != 0) return findById(event.id);
  return findByLocalId(event.localId);
}

std::vector<StreamEventLookup::EventPtr> StreamEventLookup::events() const {
  std::vector<EventPtr> out;
  out.reserve(size());
  for (const auto& [id, event] : byId_) out.push_back(event);
  for (const auto& [localId, event] : localOnly_) out.push_back(event);
  return out;
}

}  // namespace halvoran::model
