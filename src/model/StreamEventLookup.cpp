/*
 * Indexes a conversation's events for lookup and keeps each stream's events in list order. Events
 * the service knows are held by id in byId_, local ones by localId in localOnly_. localToId_ maps
 * a localId to the id that holds it, and origin_ remembers which localId a server event replaced.
 * ListOrder keeps, for each stream, a sorted list split into chunks of shared pointers. An edit
 * copies a stream or chunk only when another holder shares it, so those holders keep the old
 * contents. upsert and remove keep the maps and the ordered lists in step.
 */
#include "model/StreamEventLookup.h"

#include <algorithm>

namespace halvoran::model {
namespace {

// Whether `a` comes before `b` in a conversation's list.
bool listedBefore(const StreamEvent& a, const StreamEvent& b) {
  // Higher positions come first, then higher ids, then the greater localId. For example, positions
  // 12 and 9 list the 12 first, and two local events both at position 0 with id 0 are ordered by
  // localId.
  if (a.position != b.position) return a.position > b.position;
  if (a.id != b.id) return a.id > b.id;
  return a.localId > b.localId;
}

}  // namespace

bool StreamEventLookup::upsert(EventPtr event) {
  if (!event) return false;
  if (event->id == 0) {
    // A local event: if the service's copy is already here, the local one is stale.
    if (localToId_.find(event->localId) != nullptr) return false;
    const auto* held = localOnly_.find(event->localId);
    order_.replace(held != nullptr ? *held : nullptr, event);
    const std::string localId = event->localId;
    return localOnly_.assign(localId, std::move(event));
  }
  // Any local copy with this localId leaves the order and localOnly_; when one was removed,
  // origin_ records which localId this id replaced.
  if (const auto* local = localOnly_.find(event->localId)) order_.erase(*local);
  const bool replacedLocal = localOnly_.erase(event->localId);
  if (replacedLocal) origin_.assign(event->id, event->localId);
  const auto* known = byId_.find(event->id);
  if (known != nullptr) {
    const auto* origin = origin_.find(event->id);
    const auto& knownLocalId = (*known)->localId;
    // The known copy's localId is dropped from localToId_ unless it is the one this id replaced or
    // the one the new copy brings, so a localId that still names this event stays mapped.
    if ((origin == nullptr || *origin != knownLocalId) && knownLocalId != event->localId) {
      localToId_.erase(knownLocalId);
    }
  }
  order_.replace(known != nullptr ? *known : nullptr, event);
  // Written only when it changes, so that a copy delivered again leaves these shards shared.
  if (const auto* id = localToId_.find(event->localId); id == nullptr || *id != event->id) {
    localToId_.assign(event->localId, event->id);
  }
  const std::int64_t id = event->id;
  const bool inserted = byId_.assign(id, std::move(event));
  // True only when byId_ reports a new id that did not replace a local event, so a local event
  // turning into its server copy does not count as an insertion.
  return inserted && !replacedLocal;
}

bool StreamEventLookup::remove(const StreamEvent& event) {
  if (event.id == 0) {
    const auto* local = localOnly_.find(event.localId);
    if (local == nullptr) return false;
    order_.erase(*local);
    return localOnly_.erase(event.localId);
  }
  const auto* found = byId_.find(event.id);
  if (found == nullptr) return false;
  order_.erase(*found);
  // Both the event's own localId and the local one it replaced stop resolving to it.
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
  // A localId with no local event falls through to the server copy it was mapped to.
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

std::vector<StreamEventLookup::EventPtr> StreamEventLookup::inListOrder(
    const std::string& streamId) const {
  return order_.list(streamId);
}

// The first place whose event is not listed before `event`: where it stands or would go.
StreamEventLookup::ListOrder::Place StreamEventLookup::ListOrder::place(const Stream& stream,
                                                                        const StreamEvent& event) {
  const auto& chunks = stream.chunks;
  // Chunks are searched by their last event, then the chosen chunk by event, so finding a place
  // takes two binary searches. Both searches rely on every chunk staying sorted by listedBefore.
  const auto chunk = std::partition_point(
      chunks.begin(), chunks.end(), [&](const auto& c) { return listedBefore(*c->back(), event); });
  if (chunk == chunks.end()) {
    // The event goes after every other one: an empty stream gives place 0/0, any other stream the
    // end of its last chunk, so insert appends there.
    if (chunks.empty()) return {0, 0};
    return {chunks.size() - 1, chunks.back()->size()};
  }
  const auto index = std::partition_point((*chunk)->begin(), (*chunk)->end(),
                                          [&](const auto& e) { return listedBefore(*e, event); });
  return {static_cast<std::size_t>(chunk - chunks.begin()),
          static_cast<std::size_t>(index - (*chunk)->begin())};
}

std::optional<StreamEventLookup::ListOrder::Place> StreamEventLookup::ListOrder::find(
    const Stream& stream, const EventPtr& event) {
  const auto at = place(stream, *event);
  if (at.chunk < stream.chunks.size()) {
    const auto& chunk = *stream.chunks[at.chunk];
    if (at.index < chunk.size() && chunk[at.index] == event) return at;
  }
  // Positions that do not order (not a number) can defeat the search: look at every event.
  for (std::size_t c = 0; c < stream.chunks.size(); ++c) {
    const auto& chunk = *stream.chunks[c];
    const auto found = std::find(chunk.begin(), chunk.end(), event);
    if (found != chunk.end()) return Place{c, static_cast<std::size_t>(found - chunk.begin())};
  }
  return std::nullopt;
}

StreamEventLookup::ListOrder::Stream& StreamEventLookup::ListOrder::edit(
    const std::string& streamId) {
  auto& stream = streams_[streamId];
  if (!stream) {
    stream = std::make_shared<Stream>();
  } else if (stream.use_count() > 1) {
    // A stream shared with another holder is copied before the edit; its chunks stay shared until
    // they are edited themselves.
    stream = std::make_shared<Stream>(*stream);
  }
  return *stream;
}

StreamEventLookup::ListOrder::Chunk& StreamEventLookup::ListOrder::edit(
    std::shared_ptr<Chunk>& chunk) {
  if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
  return *chunk;
}

void StreamEventLookup::ListOrder::insert(const EventPtr& event) {
  auto& stream = edit(event->streamId);
  ++stream.size;
  if (stream.chunks.empty()) {
    stream.chunks.push_back(std::make_shared<Chunk>(1, event));
    return;
  }
  const auto at = place(stream, *event);
  auto& chunk = edit(stream.chunks[at.chunk]);
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(at.index), event);
  if (chunk.size() <= kChunk) return;
  // A full chunk splits in halves.
  const auto half = chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2);
  // A chunk that grows past kChunk events splits: the front half stays, and the back half becomes
  // a new chunk right after it, so order across chunks is kept.
  auto tail =
      std::make_shared<Chunk>(std::make_move_iterator(half), std::make_move_iterator(chunk.end()));
  chunk.erase(half, chunk.end());
  stream.chunks.insert(stream.chunks.begin() + static_cast<std::ptrdiff_t>(at.chunk) + 1,
                       std::move(tail));
}

void StreamEventLookup::ListOrder::erase(const EventPtr& event) {
  const auto held = streams_.find(event->streamId);
  if (held == streams_.end()) return;
  const auto at = find(*held->second, event);
  if (!at) return;
  auto& stream = edit(event->streamId);
  // Removing the last event drops the whole stream entry rather than keeping an empty one.
  if (--stream.size == 0) {
    streams_.erase(event->streamId);
    return;
  }
  auto& chunk = edit(stream.chunks[at->chunk]);
  chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(at->index));
  // An emptied chunk is removed, so place never calls back() on an empty chunk.
  if (chunk.empty()) {
    stream.chunks.erase(stream.chunks.begin() + static_cast<std::ptrdiff_t>(at->chunk));
  }
}

void StreamEventLookup::ListOrder::replace(const EventPtr& before, const EventPtr& now) {
  if (before == now) return;
  if (before && now && before->streamId == now->streamId && before->position == now->position &&
      before->id == now->id && before->localId == now->localId) {
    // Another copy of the same event (a page fetched again): same place.
    const auto held = streams_.find(now->streamId);
    if (const auto at = held != streams_.end() ? find(*held->second, before) : std::nullopt) {
      // Swaps the pointer in place after unsharing both the stream and the chunk; the order is
      // unchanged because every field that orders the list is equal.
      edit(edit(now->streamId).chunks[at->chunk])[at->index] = now;
      return;
    }
  }
  // Otherwise the old event leaves its place, possibly in another stream, and the new one is
  // sorted in.
  if (before) erase(before);
  if (now) insert(now);
}

std::vector<StreamEventLookup::EventPtr> StreamEventLookup::ListOrder::list(
    const std::string& streamId) const {
  std::vector<EventPtr> out;
  const auto held = streams_.find(streamId);
  if (held == streams_.end()) return out;
  out.reserve(held->second->size);
  for (const auto& chunk : held->second->chunks)
    out.insert(out.end(), chunk->begin(), chunk->end());
  return out;
}

}  // namespace halvoran::model
