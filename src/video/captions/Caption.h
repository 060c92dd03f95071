#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/VideoSession.h"
#include "platform/meeting/TranscriptEvent.h"

namespace halvoran::video {

// One line of the live captions, or one transcription status note. Captions are shared and never
// change: a refinement of a result makes a new caption that takes the old one's row.
struct Caption {
  model::VideoAttendee speaker;
  bool isPartial = false;
  std::string content;
  // The single words of the result's recognised entities.
  std::optional<std::vector<std::string>> entities;
  // The items of the result's first alternative.
  std::optional<std::vector<meeting::TranscriptItem>> items;

  // "Speaker: <name>. Text: <content>".
  std::string debugDescription() const;
};

using CaptionPtr = std::shared_ptr<const Caption>;

// The speaker of status notes and of results whose speaker cannot be told: nobody, with `name`.
model::VideoAttendee anonymousAttendee(std::string name);

}  // namespace halvoran::video
