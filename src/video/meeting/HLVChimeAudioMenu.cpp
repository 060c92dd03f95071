/*
 * Builds the sheet for picking an audio output during a meeting. It lists the session's audio
 * devices once, adds a Cancel action, then adds one action per device; tapping an action asks the
 * session to switch to that device. Three known raw types get localized titles, and any other
 * device shows its own label. Handset entries are left out while a wired headset is listed. The
 * sheet is anchored to `sourceView` as a popover and returned without being presented.
 */
#include <algorithm>

#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/AlertController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "video/meeting/HLVChime.h"

namespace halvoran::video {
namespace hlv_chime_audio_menu_detail {

// The raw device types the sheet names itself.
constexpr int kWiredHeadset = 1;
constexpr int kBuiltInSpeaker = 2;
constexpr int kHandset = 3;

int rawType(const meeting::MediaDevice& device) {
  return meeting::rawValue(device.type);
}

// A device of raw type `kBuiltInSpeaker` (2) gets the localized speaker title; a device of any
// unlisted raw type, such as 5, shows `device.label` unchanged.
std::string deviceTitle(const meeting::MediaDevice& device) {
  using texts::VideoStrings;
  switch (rawType(device)) {
    case kWiredHeadset:
      return texts::localized(VideoStrings::audioWiredOption, "iPhone (Wired Headphones)");
    case kBuiltInSpeaker:
      return texts::localized(VideoStrings::audioSpeakerOption, "iPhone (Speaker)");
    case kHandset:
      return texts::localized(VideoStrings::audioHandsetOption, "iPhone (Handset)");
    default:
      return device.label;
  }
}

}  // namespace hlv_chime_audio_menu_detail

std::shared_ptr<ui::AlertController> HLVChime::audioDeviceMenu(
    const std::shared_ptr<ui::View>& sourceView) {
  using namespace hlv_chime_audio_menu_detail;
  // The list is read once, when the sheet is built; devices that appear later are not added to an
  // open sheet.
  const auto devices = session_->audioVideo()->listAudioDevices();
  auto sheet = std::make_shared<ui::AlertController>(
      texts::localized(texts::VideoStrings::changeAudioSheetTitle, "Select Audio Device"),
      std::nullopt, ui::AlertControllerStyle::actionSheet);
  sheet->addAction(std::make_shared<ui::AlertAction>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::AlertActionStyle::cancel));
  // A wired headset takes the handset's place.
  const bool wired = std::any_of(devices.begin(), devices.end(), [](const auto& device) {
    return rawType(device) == kWiredHeadset;
  });
  for (const auto& device : devices) {
    // With a wired headset present, a handset entry is skipped, so the two never appear side by
    // side.
    if (wired && rawType(device) == kHandset) continue;
    sheet->addAction(std::make_shared<ui::AlertAction>(
        deviceTitle(device), ui::AlertActionStyle::defaultStyle,
        [weak = weak_from_this(), device](ui::AlertAction&) {
          if (const auto self = weak.lock())
            self->session_->audioVideo()->chooseAudioDevice(device);
        }));
  }
  uikit::anchorPopover(*sheet, sourceView);
  return sheet;
}

}  // namespace halvoran::video
