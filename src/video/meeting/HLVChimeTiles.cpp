#include <algorithm>

#include "model/helpers/DecimalText.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/View.h"
#include "video/meeting/ChimeLog.h"
#include "video/meeting/HLVChime.h"

// The meeting's video tiles become the local and the remote render view. Content tiles (shared
// screens) are never shown.
namespace halvoran::video {
namespace hlv_chime_tiles_detail {

// The local preview's frame.
constexpr double kPreviewCornerRadius = 14;
constexpr double kPreviewBorderWidth = 2;
// The raw device type of the built-in speaker.
constexpr int kBuiltInSpeaker = 2;

std::shared_ptr<meeting::DefaultVideoRenderView> framedPreview() {
  auto view = std::make_shared<meeting::DefaultVideoRenderView>();
  view->layer().cornerRadius = kPreviewCornerRadius;
  view->setClipsToBounds(true);
  view->layer().borderColor = ui::Color::white().cgColor();
  view->layer().borderWidth = kPreviewBorderWidth;
  view->setBackgroundColor(ui::Color::black());
  view->setContentMode(ui::ContentMode::scaleAspectFit);
  return view;
}

}  // namespace hlv_chime_tiles_detail

using chime_log::debug;

std::optional<double> HLVChime::tileAspect(const meeting::VideoTileState& tile) {
  if (tile.videoStreamContentWidth == 0 || tile.videoStreamContentHeight == 0) return std::nullopt;
  return static_cast<double>(tile.videoStreamContentWidth) /
         static_cast<double>(tile.videoStreamContentHeight);
}

std::string HLVChime::deviceText(const meeting::MediaDevice& device) {
  return device.label + ", type: " + std::string(meeting::description(device.type));
}

void HLVChime::videoTileDidAdd(const meeting::VideoTileState& tileState) {
  onMain([tileState](HLVChime& self) {
    debug([&] { return "Video Tile did add " + std::to_string(tileState.tileId); },
          "videoTileDidAdd(tileState:)");
    if (tileState.isContent) return;
    if (tileState.isLocalTile) {
      self.addLocalTile(tileState);
    } else {
      self.addRemoteTile(tileState);
    }
  });
}

// The same view now shows `tile`.
void HLVChime::rebind(VideoStream& stream, const meeting::VideoTileState& tile) {
  session_->audioVideo()->unbindVideoView(stream.tile.tileId);
  session_->audioVideo()->bindVideoView(stream.view, tile.tileId);
  stream.tile = tile;
}

// Every local tile routes the audio to the built-in speaker; the first makes the framed, mirrored
// preview, later ones only re-bind it.
void HLVChime::addLocalTile(const meeting::VideoTileState& tile) {
  routeAudioToSpeaker();
  if (publisher_) return rebind(*publisher_, tile);
  const auto view = hlv_chime_tiles_detail::framedPreview();
  // A tile without a size leaves the aspect as it was (none for a first preview).
  if (!startingAspect_) startingAspect_ = tileAspect(tile);
  session_->audioVideo()->bindVideoView(view, tile.tileId);
  publisher_ = VideoStream{view, tile};
  view->setMirror(true);
  report([view, aspect = startingAspect_](ChimeDelegate& receiver, const auto&) {
    receiver.didAddLocalVideo(view, aspect);
  });
}

void HLVChime::routeAudioToSpeaker() {
  const auto devices = session_->audioVideo()->listAudioDevices();
  const auto speaker = std::find_if(devices.begin(), devices.end(), [](const auto& device) {
    return meeting::rawValue(device.type) == hlv_chime_tiles_detail::kBuiltInSpeaker;
  });
  if (speaker == devices.end()) return;
  session_->audioVideo()->chooseAudioDevice(*speaker);
  const auto text = deviceText(*speaker);
  debug([&] { return "Changed to audio device: " + text; }, "videoTileDidAdd(tileState:)");
  sendStatus("Active audio device: " + text);
}

void HLVChime::addRemoteTile(const meeting::VideoTileState& tile) {
  if (subscriber_) return rebind(*subscriber_, tile);
  const auto view = std::make_shared<meeting::DefaultVideoRenderView>();
  session_->audioVideo()->bindVideoView(view, tile.tileId);
  if (const auto aspect = tileAspect(tile)) startingRemoteAspect_ = aspect;
  view->setContentMode(ui::ContentMode::scaleAspectFit);
  subscriber_ = VideoStream{view, tile};
  report([view](ChimeDelegate& receiver, const auto&) { receiver.didAddRemoteVideo(view); });
  sendStatus("Patient and provider joined the video session");
}

void HLVChime::videoTileDidRemove(const meeting::VideoTileState& tileState) {
  onMain([tileState](HLVChime& self) { self.removeTile(tileState); });
}

// A removed tile is unbound; the stored view goes only when it shows that tile.
void HLVChime::removeTile(const meeting::VideoTileState& tile) {
  if (tile.isContent) return;
  session_->audioVideo()->unbindVideoView(tile.tileId);
  auto& stored = tile.isLocalTile ? publisher_ : subscriber_;
  if (stored && stored->tile.tileId != tile.tileId) return;
  dropView(stored);
  if (tile.isLocalTile) startingAspect_.reset();
  debug(tile.isLocalTile ? "Local Tile did remove" : "Remote Tile did remove",
        "videoTileDidRemove(tileState:)");
}

void HLVChime::videoTileDidPause(const meeting::VideoTileState& /*tileState*/) {
  onMain([](HLVChime&) { debug("videoTileDidPause", "videoTileDidPause(tileState:)"); });
}

void HLVChime::videoTileDidResume(const meeting::VideoTileState& /*tileState*/) {
  onMain([](HLVChime&) { debug("videoTileDidResume", "videoTileDidResume(tileState:)"); });
}

void HLVChime::videoTileSizeDidChange(const meeting::VideoTileState& tileState) {
  onMain([tileState](HLVChime& self) { self.resizeTile(tileState); });
}

// A new size gives a new aspect (the local one is kept as the starting aspect); a tile without a
// size changes nothing.
void HLVChime::resizeTile(const meeting::VideoTileState& tile) {
  debug("videoTileSizeDidChange", "videoTileSizeDidChange(tileState:)");
  const auto aspect = tileAspect(tile);
  if (tile.isContent || !aspect) return;
  if (tile.isLocalTile) startingAspect_ = aspect;
  debug(
      [&] {
        return std::string(tile.isLocalTile ? "New Aspect from calc: "
                                            : "New Aspect from calc for remote: ") +
               model::decimalText(*aspect);
      },
      "videoTileSizeDidChange(tileState:)");
  report([isLocal = tile.isLocalTile, value = *aspect](ChimeDelegate& receiver, const auto&) {
    receiver.didChangeAspect(isLocal, value);
  });
}

}  // namespace halvoran::video
