/*
 * Applies video actions to the state; every other action passes through unchanged. The invitation
 * lives in the shared models, while the session and the check flag are top-level state.
 */
#include "core/state/video/VideoReducer.h"

#include "core/state/models/Models.h"
#include "core/state/video/VideoAction.h"
#include "core/store/Cases.h"

namespace halvoran::core {

App::State VideoReducer::handle(const halvoran::core::Action& action, App::State state) const {
  const auto* video = action.as<Video::Action>();
  if (!video) return state;
  using V = Video::Action;
  std::visit(Overloaded{
                 [&](const V::VideoNowInitiated& c) {
                   state.models.edit().videoNowSession =
                       Version<std::optional<VideoNowData>>(c.videoNowData);
                 },
                 [&](const V::CreateSession& c) { state.activeVideoSession = Version(c.session); },
                 [&](const V::EndSession&) {
                   // Ending clears both the invitation and the joined session.
                   state.models.edit().videoNowSession =
                       Version<std::optional<VideoNowData>>(std::nullopt);
                   state.activeVideoSession.reset();
                 },
                 [&](const V::TriggerBackgroundVideoCheck&) {
                   // The flag stays set until a completion action clears it; a repeated trigger
                   // only stores it again.
                   state.backgroundVideoCheckRequired = Version(true);
                 },
                 [&](const V::CompleteBackgroundVideoCheck&) {
                   state.backgroundVideoCheckRequired = Version(false);
                 },
             },
             video->value());
  return state;
}

}  // namespace halvoran::core
