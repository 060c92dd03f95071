/*
 * Converts media device types and session status codes to raw integers and readable texts. Device
 * types go through a table of seven texts, listed in the order of the raw values 0 to 6. Status
 * codes are looked up in a short list of named codes, and any unnamed raw code gets a generic
 * text.
 */
#include "platform/meeting/MediaRecords.h"

#include <array>
#include <utility>

#include "platform/meeting/RawValueTable.h"

namespace halvoran::meeting {
namespace {

// The texts line up with the enum's raw values: for example, raw value 4 is "Front camera".
constexpr RawValueTable<MediaDeviceType, 7> kMediaDeviceTypes{
    {"Bluetooth audio", "Wired headset", "Built-in speaker", "Handset", "Front camera",
     "Back camera", "Other device"},
    MediaDeviceType::other};

constexpr std::array kStatusCodeTexts{
    std::pair{MeetingSessionStatusCode::ok, std::string_view("OK")},
    std::pair{MeetingSessionStatusCode::videoSessionInvalid,
              std::string_view("Video session no longer valid")},
    std::pair{MeetingSessionStatusCode::audioSessionInvalid,
              std::string_view("Audio session no longer valid")},
};

}  // namespace

int rawValue(MediaDeviceType type) {
  return static_cast<int>(type);
}

std::optional<MediaDeviceType> mediaDeviceTypeFromRaw(int raw) {
  return kMediaDeviceTypes.fromRaw(raw);
}

std::string_view description(MediaDeviceType type) {
  return kMediaDeviceTypes.text(type);
}

int rawValue(MeetingSessionStatusCode code) {
  return static_cast<int>(code);
}

std::string description(MeetingSessionStatusCode code) {
  for (const auto& [named, text] : kStatusCodeTexts) {
    if (named == code) return std::string(text);
  }
  // An unnamed code such as raw 5 reads "Status code 5".
  return "Status code " + std::to_string(rawValue(code));
}

}  // namespace halvoran::meeting
