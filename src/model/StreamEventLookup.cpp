#include "model/StreamEventLookup.h"

namespace halvoran::model {

bool StreamEventLookup::upsert(EventPtr event) {
  if (!event) return false;
  if (event->id == 0) {
    // A local event: if the service's copy is already here, the local one is stale.
    if (localToId_.find(event->localId) != nullptr) return false;
    const std::string localId = event->localId;
    return localOnly_.assign(localId, std::move(event));
  }
  const bool replacedLocal = localOnly_.erase(event->localId);
  if (replacedLocal) origin_.assign(event->id, event->localId);
  if (const auto* known = byId_.find(event->id)) {
    const auto* origin = origin_.find(event->id);
    const auto& knownLocalId = (*known)->localId;
    if ((origin == nullptr || *origin != knownLocalId) && knownLocalId != event->localId) {
      localToId_.erase(knownLocalId);
    }
  }
  // Written only when it changes, so that a copy delivered again leaves these shards shared.
  if (const auto* id = localToId_.find(event->localId); id == nullptr || *id != event->id) {
    localToId_.assign(event->localId, event->id);
  }
  const std::int64_t id = event->id;
  const bool inserted = byId_.assign(id, std::move(event));
  return inserted && !replacedLocal;
}

bool StreamEventLookup::remove(const StreamEvent& event) {
  if (event.id == 0) return localOnly_.erase(event.localId);
  const auto* found = byId_.find(event.id);
  if (found == nullptr) return false;
  localToId_.erase((*found)->localId);
  if (const auto* origin = origin_.find(event.id)) {
    localToId_.erase(*origin);
    origin_.erase(event.id);
  }
  byId_.erase(event.id);
  return true;
}

StreamEventLookup::EventPtr StreamEventLookup::findById(std::int64_t id) const {
  const auto* found = byId_.find(id);
  return found == nullptr ? nullptr : *found;
}

StreamEventLookup::EventPtr StreamEventLookup::findByLocalId(const std::string& localId) const {
  if (const auto* local = localOnly_.find(localId)) return *local;
  if (const auto* known = localToId_.find(localId)) return findById(*known);
  return nullptr;
}

StreamEventLookup::EventPtr StreamEventLookup::find(const StreamEvent& event) const {
  if (event.id != 0) return findById(event.id);
  return findByLocalId(event.localId);
}

std::vector<StreamEventLookup::EventPtr> StreamEventLookup::events() const {
  std::vector<EventPtr> out;
  out.reserve(size());
  forEachEvent([&out](const EventPtr& event) { out.push_back(event); });
  return out;
}

}  // namespace halvoran::model
