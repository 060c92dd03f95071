#pragma once

#include <string>

namespace halvoran::core {

// An invitation to join a video visit now, in one stream.
struct VideoNowData {
  std::string streamId;
  std::string providerName;
  std::string patientName;

  friend bool operator==(const VideoNowData&, const VideoNowData&) = default;
};

}  // namespace halvoran::core
