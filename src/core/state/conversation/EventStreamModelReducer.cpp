#include "core/state/conversation/EventStreamModelReducer.h"

#include "core/state/conversation/EventStreamAction.h"
#include "core/state/models/Models.h"
#include "core/store/Cases.h"
#include "model/StreamEvent.h"

namespace halvoran::core {
namespace {

using E = EventStream::Action;
using Lookup = model::StreamEventLookup;
using EventPtr = Lookup::EventPtr;

// The event already held that `event` stands for: the one with its server id first (a copy
// delivered again keeps the first copy's place), else the local event with its localId.
EventPtr heldCopyOf(const Lookup& events, const model::StreamEvent& event) {
  if (event.id != 0) {
    if (auto byId = events.findById(event.id)) return byId;
  }
  auto byLocal = events.findByLocalId(event.localId);
  if (byLocal && byLocal->id != 0 && event.id != 0 && byLocal->id != event.id) return nullptr;
  return byLocal;
}

// Adds `event` in the place of the event it stands for. Storing it drops every element that
// matches it by id or by localId, so the live copy of a sent message and the send's answer
// leave one event.
void addInPlace(Lookup& events, const EventPtr& event) {
  if (!event) return;
  const auto held = heldCopyOf(events, *event);
  if (!held || held->position == event->position) {
    events.upsert(event);
    return;
  }
  auto placed = std::make_shared<model::StreamEvent>(*event);
  placed->position = held->position;
  events.upsert(std::move(placed));
}

// The event without its decoded picture; the same event when it holds none.
EventPtr withoutPicture(const EventPtr& event) {
  const auto* image = std::get_if<model::ImageAttachmentContent>(&event->metadata);
  if (image == nullptr || !image->attachment || !image->attachment->image) return event;
  auto attachment = std::make_shared<model::ImageAttachment>(*image->attachment);
  attachment->image = nullptr;
  auto changed = std::make_shared<model::StreamEvent>(*event);
  changed->metadata = model::ImageAttachmentContent{std::move(attachment)};
  return changed;
}

// The pictures are shared with the screens that read them: events and attachments holding one
// are replaced by copies without it, so the cells load the picture again from its urls.
void dropPictures(Lookup& events) {
  for (const auto& event : events.events()) {
    auto changed = withoutPicture(event);
    if (changed != event) events.upsert(std::move(changed));
  }
}

}  // namespace

App::State EventStreamModelReducer::handle(const halvoran::core::Action& action,
                                           App::State state) const {
  const auto* stream = action.as<E>();
  if (stream == nullptr) return state;
  // Writes a changed copy of the set under a new version.
  const auto change = [&state](const auto& edit) {
    auto events = state.models->streamEvents.value();
    edit(events);
    state.models.edit().streamEvents = Version(std::move(events));
  };
  std::visit(Overloaded{
                 [&](const E::ServerLoadedEvents& c) {
                   change([&](Lookup& events) {
                     for (const auto& event : *c.events) events.upsert(event);
                   });
                 },
                 [&](const E::EventCreated& c) {
                   change([&](Lookup& events) { addInPlace(events, c.event); });
                 },
                 [&](const E::EventDeleted& c) {
                   change([&](Lookup& events) {
                     if (c.event) events.remove(*c.event);
                   });
                 },
                 [&](const E::EventDeletedBy& c) {
                   change([&](Lookup& events) {
                     if (auto held = events.findById(c.id)) events.remove(*held);
                   });
                 },
                 onCases<E::InvalidateCachedResources>([&] { change(dropPictures); }),
                 ignoring<E::UpdateStream, E::SetActiveStream, E::StreamViewStateUpdated,
                          E::ParticipantsTyping, E::MakeRequest, E::DidFailLoading, E::Reset>(),
             },
             stream->value());
  return state;
}

}  // namespace halvoran::core
