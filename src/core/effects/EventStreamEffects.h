#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/effects/EffectPorts.h"
#include "model/MembershipStream.h"

namespace halvoran::model {
struct StreamEvent;
}  // namespace halvoran::model
namespace halvoran::ui {
class Image;
}  // namespace halvoran::ui

namespace halvoran::core {
class DI;
namespace App {
struct State;
}
}  // namespace halvoran::core

namespace halvoran::core {

// The conversation's effects. Each reads the main store's state when it starts, sends at most one
// request through the container's ApiService (never silent, so failures also reach its failure
// callback), dispatches what came back and then calls `done`.

// GET the open stream; on success updateStream, then updateStreamViewModels. Nothing without a
// user or an open stream.
void fetchActiveStream(const DI& container, const EffectPorts& ports,
                       std::function<void()> done = nullptr);
// makeRequest, then GET the newest 100 events; on success cacheStream and the page.
void fetchEvents(const DI& container, const EffectPorts& ports,
                 std::function<void()> done = nullptr);
// makeRequest, then GET the page of 50 before the oldest event the service gave ("max_id", the
// smallest service id loaded); nothing while a page is loading or once everything is loaded.
void fetchOlderEvents(const DI& container, const EffectPorts& ports,
                      std::function<void()> done = nullptr);
// GET a message announced by the real-time channel (unless it is known), announce it, mark its
// author as no longer typing and add it.
void fetchStreamEvent(const DI& container, const EffectPorts& ports, std::int64_t messageId,
                      std::function<void()> done = nullptr);
// Shows `event` (fresh from StreamEvent::empty) with `text` at once, POSTs it and replaces it by
// the service's copy, or removes it when the send fails. `done` says whether the message went
// out; without a user or an open stream nothing is shown or sent and `done(false)` keeps the text
// with the caller.
void sendMessage(const DI& container, const EffectPorts& ports, const std::string& text,
                 model::StreamEvent event, std::function<void(bool sent)> done = nullptr);
// Shows `event` (fresh from StreamEvent::empty) with `image` at once, uploads the image's pixels
// as a JPEG and replaces the local event by the service's copy (showing the picked image, so it is
// not downloaded again), or removes it when the upload fails. An image without pixels cannot be
// encoded and fails like any upload. `done` says whether the picture went out; without a user or
// an open stream nothing is shown or sent.
void sendAttachment(const DI& container, const EffectPorts& ports, const ui::Image& image,
                    model::StreamEvent event, std::function<void(bool sent)> done = nullptr);
// PATCH one survey answer of the open stream; on success updateStream, then
// updateStreamViewModels. `done` says whether the service took the answer (an answer of the wrong
// type for its question is not sent).
void updatePatientSatSurvey(const DI& container, const EffectPorts& ports,
                            model::MembershipStream::PatientSatSurveyQuestionType type,
                            const std::string& name, const boost::json::value& value,
                            std::function<void(bool taken)> done = nullptr);

// Tells the open stream's others, through the real-time connection, that the signed-in patient is
// typing; nothing goes through the store. Without a user or an open stream, or when no notice can
// be made, it writes an error line instead.
void broadcastTyping(const DI& container);

// Fills a local event from `state`: just above the newest event shown (0.01 when none), in the
// open stream, a message by the signed-in user. Without a user the event stays as it came.
void prepareLocalEvent(model::StreamEvent& event, const App::State& state);

}  // namespace halvoran::core
