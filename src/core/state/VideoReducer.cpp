/*
 * Applies video actions to App::State. A started video-now session goes into the models and a
 * created session becomes the active one. Ending clears both, and the background video check flag
 * is raised by its trigger and lowered by its completion. Actions of other families return the
 * state unchanged.
 */
#include "core/state/VideoReducer.h"

#include "core/state/VideoAction.h"

namespace halvoran {

App::State VideoReducer::handle(const halvoran::Action& action, App::State state) const {
  const auto* video = action.as<Video::Action>();
  if (!video) return state;
  using V = Video::Action;
  const auto& v = video->value();
  if (const auto* c = std::get_if<V::VideoNowInitiated>(&v)) {
    state.models.videoNowSession = Version<std::optional<VideoNowData>>(c->videoNowData);
  } else if (const auto* c = std::get_if<V::CreateSession>(&v)) {
    state.activeVideoSession = Version(c->session);
  } else if (std::holds_alternative<V::EndSession>(v)) {
    state.models.videoNowSession = Version<std::optional<VideoNowData>>(std::nullopt);
    // reset leaves no Version at all, which the debug text shows as nil.
    state.activeVideoSession.reset();
  } else if (std::holds_alternative<V::TriggerBackgroundVideoCheck>(v)) {
    state.backgroundVideoCheckRequired = Version(true);
  } else if (std::holds_alternative<V::CompleteBackgroundVideoCheck>(v)) {
    state.backgroundVideoCheckRequired = Version(false);
  }
  return state;
}

}  // namespace halvoran
