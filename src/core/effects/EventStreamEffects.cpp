/*
 * Runs the conversation's effects: it loads the open stream and pages of its events, fetches
 * single messages the real-time channel names, sends messages and pictures at once as local
 * events, and records survey answers. Each public function builds an EffectRun from the container
 * and ports, reads the main store's state, sends through the run and, in the callback, dispatches
 * EventStream or App actions before answering `done`. Page loads pair makeRequest with either
 * serverLoadedEvents or didFailLoading. Sends go through showLocal and sentOrRemoved: the local
 * event is shown with eventCreated, then the service's copy is dispatched with the same localId,
 * or the local event is dispatched to eventDeleted.
 */
#include "core/effects/EventStreamEffects.h"

#include <boost/json.hpp>

#include "core/effects/EffectSupport.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/cache/CacheAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "logging/Logger.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "net/GetMessagesApiResponse.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/values/Image.h"

namespace halvoran::core {
namespace {

using E = EventStream::Action;
using Page = net::GetMessagesApiResponse;
using QuestionType = model::MembershipStream::PatientSatSurveyQuestionType;

// Events travel in actions as shared pointers to const, so every holder sees the same immutable
// event.
std::shared_ptr<const model::StreamEvent> shared(model::StreamEvent event) {
  return std::make_shared<const model::StreamEvent>(std::move(event));
}

// Dispatches a loaded page; an answer without an events list counts as an empty page, so the
// loading flag never stays set.
void loadedPage(AppStore& store, const std::string& streamId, Page page, bool cache) {
  E::EventList events;
  for (auto& event : page.events.value_or(std::vector<model::StreamEvent>{})) {
    events.push_back(shared(std::move(event)));
  }
  // Only the first page (fetchEvents) passes `cache`; the stream is marked cached before its
  // events arrive.
  if (cache) store.dispatch(Cache::Action::cacheStream(streamId));
  // A page without a nextPage sets allLoaded, which fetchOlderEvents checks before asking for
  // more.
  store.dispatch(E::serverLoadedEvents(std::move(events), !page.nextPage, streamId));
}

void fetchPage(const EffectRun& run, const std::string& streamId, boost::json::object params,
               bool cache, std::function<void()> done) {
  // makeRequest goes out before the GET so the loading flag is already set while the page is on
  // its way; a second fetchOlderEvents meanwhile does nothing.
  run.store()->dispatch(E::makeRequest());
  run.send<Page>(net::HTTPMethod::get, net::Endpoint::Streams::messages(streamId),
                 std::make_shared<const boost::json::object>(std::move(params)), false,
                 [store = run.store(), streamId, cache, done = std::move(done)](auto response) {
                   if (auto page = recordOf(std::move(response))) {
                     loadedPage(*store, streamId, std::move(*page), cache);
                   } else {
                     // A failed page clears the loading state through didFailLoading, so a later
                     // fetch can try again.
                     store->dispatch(E::didFailLoading());
                   }
                   // `done` is answered on success and failure alike.
                   answer(done);
                 });
}

// The smallest id the service gave among the loaded events. A message still on its way (id 0)
// may sort anywhere, so the last row is not necessarily the oldest the service knows.
std::optional<std::int64_t> oldestServiceId(const EventStream::State::EventList& events) {
  std::optional<std::int64_t> oldest;
  for (const auto& event : events) {
    // For ids [0, 57, 42] the result is 42; id 0 is skipped. With only local events the result is
    // empty and no max_id is sent.
    if (event->id > 0 && (!oldest || event->id < *oldest)) oldest = event->id;
  }
  return oldest;
}

void streamUpdated(AppStore& store, model::MembershipStream stream) {
  store.dispatch(
      E::updateStream(std::make_shared<const model::MembershipStream>(std::move(stream))));
  // The view models are rebuilt only after the stream itself is updated, so they read the new
  // stream.
  store.dispatch(App::Action::updateStreamViewModels());
}

// "<name> said <body>", filled as every text of the library is: a body that looks like a
// placeholder is read out as it is, and a translation may put the two in its own order.
std::string announcement(const std::string& name, const std::string& body) {
  // Each "%@" takes the next value of the list in turn unless a translation orders them itself.
  return texts::localizedFormat(texts::EventStreamStrings::messageAccessibilityAnnouncement,
                                "%@ said %@", {name, body},
                                "Accessibility announcement for message");
}

void announce(const EffectRun& run, const model::StreamEvent& event) {
  const auto state = run.store()->state();
  const auto& user = state->currentUser.value();
  // With no signed-in user or no announcer, nothing is read out.
  if (!user || !run.ports().announcer) return;
  // A message by the signed-in user is announced under the localized "You" rather than their own
  // name.
  const auto name = event.author.id == user->id
                        ? texts::localized(texts::EventStreamStrings::youTitle, "You")
                        : event.author.name;
  // The text is built on the calling thread; only the announcement itself runs on the main thread.
  run.onMain([announcer = run.ports().announcer, text = announcement(name, event.body)] {
    announcer->announce(text);
  });
}

// Each question type accepts one JSON kind: a star answer of 4 passes, a star answer of "4" gives
// nothing, and updatePatientSatSurvey then answers false without sending.
std::optional<boost::json::value> surveyValue(QuestionType type, const boost::json::value& value) {
  switch (type) {
    case QuestionType::star:
      if (value.is_int64() || value.is_uint64()) return value;
      return std::nullopt;
    case QuestionType::binary:
      if (value.is_bool()) return value;
      return std::nullopt;
    case QuestionType::select:
    case QuestionType::text:
      if (value.is_string()) return value;
      return std::nullopt;
  }
  // Reached only for a type outside the listed cases.
  return std::nullopt;
}

// The signed-in patient as the author of a message.
model::StreamEventAuthor authorOf(const model::Patient& patient) {
  // The author type is always patient; the other fields are copied from the signed-in patient.
  model::StreamEventAuthor author;
  author.id = patient.id;
  author.name = patient.name;
  author.type = model::UserType::patient;
  author.profileImageUrl = patient.profileImageUrl;
  author.initials = patient.initials;
  author.pronouns = patient.pronouns;
  return author;
}

// Prepares the local event, completes it with `fill` and shows it at once. Nothing without a
// signed-in user or an open stream: a send there could only fail.
std::shared_ptr<const model::StreamEvent> showLocal(
    const EffectRun& run, const std::string& streamId, model::StreamEvent event,
    const std::function<void(model::StreamEvent&)>& fill) {
  const auto state = run.store()->state();
  // Returning null makes the caller answer false, so nothing is shown or sent.
  if (!state->currentUser.value() || streamId.empty()) return nullptr;
  // The common fields are set first, so `fill` can still change any of them.
  prepareLocalEvent(event, *state);
  fill(event);
  auto local = shared(std::move(event));
  // The event is dispatched before any request, so it appears at once.
  run.store()->dispatch(E::eventCreated(local));
  return local;
}

// The service's copy takes over the local event's localId (and, for a picture, the picked image,
// so the row does not load it again); a failed send removes the local event.
std::function<void(net::NetworkResponse<model::StreamEvent>)> sentOrRemoved(
    const EffectRun& run, std::shared_ptr<const model::StreamEvent> local,
    std::shared_ptr<const ui::Image> picture, std::function<void(bool)> done) {
  return [store = run.store(), local = std::move(local), picture = std::move(picture),
          done = std::move(done)](auto response) {
    auto sent = recordOf(std::move(response));
    if (sent) {
      // The shared localId ties the service's copy to the local row it takes over.
      sent->localId = local->localId;
      auto* content = std::get_if<model::ImageAttachmentContent>(&sent->metadata);
      if (picture && content && content->attachment) {
        // The attachment is held as const, so a copy is made to carry the picked image.
        auto attachment = std::make_shared<model::ImageAttachment>(*content->attachment);
        attachment->image = picture;
        content->attachment = std::move(attachment);
      }
      store->dispatch(E::eventCreated(shared(std::move(*sent))));
    } else {
      store->dispatch(E::eventDeleted(local));
    }
    // `done` gets true only when the service returned the event.
    answer(done, sent.has_value());
  };
}

}  // namespace

void prepareLocalEvent(model::StreamEvent& event, const App::State& state) {
  const auto& user = state.currentUser.value();
  if (!user) return;
  const auto& shown = state.activeStream->events.value();
  // Events are ordered newest first: with the front at 12.5 the new event gets 12.51; with none
  // shown it gets 0.01.
  event.position = (shown.empty() ? 0.0 : shown.front()->position) + 0.01;
  const auto& stream = state.activeStream->stream.value();
  // Without an open stream the event's stream id is left empty.
  event.streamId = stream ? stream->id : std::string();
  event.type = model::StreamEventType::message;
  event.author = authorOf(*user);
}

void broadcastTyping(const DI& container) {
  // Each lookup may be missing, so every later step checks the one before it.
  const auto store = container.resolve(DI::Name::mainStore);
  const auto state = store ? store->state() : nullptr;
  const auto& user = state ? state->currentUser.value() : nullptr;
  const auto& stream = state ? state->activeStream->stream.value() : nullptr;
  const auto error = [](std::string text) {
    logging::Logger::log([&] { return text; }, logging::LogType::error, logging::LogCategory::none,
                         "broadcastTyping");
  };
  // A missing user and a missing stream log the same line.
  if (!user || !stream) return error("Attempted to broadcast typing without a user.");
  const auto& connection = container.resolve(kRealtimeConnection);
  // Without a connection nothing is sent and nothing is logged; only a refused notice logs an
  // error.
  if (connection && !connection->publishTyping(stream->id, user->name)) {
    error("Failed to create payload to broadcast typing.");
  }
}

void fetchActiveStream(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  const auto id = activeStreamId(*run.store());
  // No request without a user or a stream id; `done` is still answered.
  if (!run.store()->state()->currentUser.value() || id.empty()) return answer(done);
  run.send<model::MembershipStream>(net::HTTPMethod::get, net::Endpoint::Streams::stream(id),
                                    nullptr, false,
                                    [store = run.store(), done = std::move(done)](auto response) {
                                      if (auto stream = recordOf(std::move(response))) {
                                        streamUpdated(*store, std::move(*stream));
                                      }
                                      answer(done);
                                    });
}

void fetchEvents(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  // Only the stream is checked here, not the signed-in user.
  if (!run.store()->state()->activeStream->stream.value()) return answer(done);
  fetchPage(run, activeStreamId(*run.store()), {{"limit", 100}}, true, std::move(done));
}

void fetchOlderEvents(const DI& container, const EffectPorts& ports, std::function<void()> done) {
  const EffectRun run(container, ports);
  const auto state = run.store()->state();
  const auto& active = *state->activeStream;
  const auto id = activeStreamId(*run.store());
  // Nothing while a page loads, once all are loaded, or without an open stream.
  if (active.fetchingEvents.value() || active.allLoaded || id.empty()) return answer(done);
  boost::json::object params{{"limit", EventStream::State::limit}};
  // With loaded ids 0, 310 and 295 the request asks for events before 295.
  if (const auto oldest = oldestServiceId(active.events.value())) params["max_id"] = *oldest;
  fetchPage(run, id, std::move(params), false, std::move(done));
}

void fetchStreamEvent(const DI& container, const EffectPorts& ports, std::int64_t messageId,
                      std::function<void()> done) {
  const EffectRun run(container, ports);
  // A message already in the models is not fetched again, so it is neither added nor announced
  // twice.
  if (run.store()->state()->models->streamEvents->findById(messageId)) return answer(done);
  run.send<model::StreamEvent>(
      net::HTTPMethod::get, net::Endpoint::message(messageId), nullptr, false,
      [run, done = std::move(done)](auto response) {
        if (auto event = recordOf(std::move(response))) {
          announce(run, *event);
          // Once the message has arrived, its author is no longer shown as typing in its stream.
          run.store()->dispatch(
              E::participantsTyping(event->streamId, {event->author.name}, false));
          run.store()->dispatch(E::eventCreated(shared(std::move(*event))));
        }
        answer(done);
      });
}

void sendMessage(const DI& container, const EffectPorts& ports, const std::string& text,
                 model::StreamEvent event, std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  const auto id = activeStreamId(*run.store());
  const auto local =
      showLocal(run, id, std::move(event), [&](model::StreamEvent& e) { e.body = text; });
  if (!local) return answer(done, false);
  // The body and type come from the local event, so the request matches what is shown.
  boost::json::object body{{"body", local->body},
                           {"message_type", model::json::rawValue(local->type)}};
  run.send<model::StreamEvent>(net::HTTPMethod::post, net::Endpoint::Streams::messages(id),
                               std::make_shared<const boost::json::object>(std::move(body)), false,
                               sentOrRemoved(run, local, nullptr, std::move(done)));
}

void sendAttachment(const DI& container, const EffectPorts& ports, const ui::Image& image,
                    model::StreamEvent event, std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  const auto id = activeStreamId(*run.store());
  // One shared picture is used by the local event and, through sentOrRemoved, by the service's
  // copy.
  const auto picture = std::make_shared<const ui::Image>(image);
  const auto local = showLocal(run, id, std::move(event), [&](model::StreamEvent& e) {
    e.metadata = model::ImageAttachmentContent{
        std::make_shared<const model::ImageAttachment>(model::ImageAttachment::local(picture))};
  });
  if (!local) return answer(done, false);
  // The form fields go as multipart parts with an empty body; the picture is the only content.
  const boost::json::object fields{{"message[body]", ""},
                                   {"message[message_type]", model::json::rawValue(local->type)}};
  auto request = run.request(net::HTTPMethod::post, net::Endpoint::Streams::messages(id),
                             std::make_shared<const boost::json::object>(fields));
  // Only decoded pixels can be encoded; any other image goes up empty and fails as unencodable.
  const platform::Bitmap none;
  const auto* pixels = picture->pixels() ? picture->pixels().get() : &none;
  run.sendOrUpload<model::StreamEvent>(std::move(request), pixels, "message[attachment]", false,
                                       sentOrRemoved(run, local, picture, std::move(done)));
}

void updatePatientSatSurvey(const DI& container, const EffectPorts& ports, QuestionType type,
                            const std::string& name, const boost::json::value& value,
                            std::function<void(bool)> done) {
  const EffectRun run(container, ports);
  const auto id = activeStreamId(*run.store());
  // The answer is checked against its question type before anything else, but it only decides
  // together with the user and stream checks below.
  const auto answerValue = surveyValue(type, value);
  if (!run.store()->state()->currentUser.value() || id.empty() || !answerValue) {
    return answer(done, false);
  }
  run.send<model::MembershipStream>(
      net::HTTPMethod::patch, net::Endpoint::Streams::updatePatientSatSurvey(id),
      std::make_shared<const boost::json::object>(boost::json::object{{name, *answerValue}}), false,
      [store = run.store(), done = std::move(done)](auto response) {
        auto stream = recordOf(std::move(response));
        const bool taken = stream.has_value();
        if (stream) streamUpdated(*store, std::move(*stream));
        // `done` is true only when the service returned the updated stream.
        answer(done, taken);
      });
}

}  // namespace halvoran::core
