/*
 * Gives access to a joined meeting's configuration and its logger, and to the shared facade that
 * drives its audio, video and observers.
 */
#pragma once

#include <memory>

#include "AudioVideoFacade.h"
#include "SessionSetup.h"

namespace halvoran::meeting {

// One meeting joined with one configuration.
class MeetingSession {
 public:
  virtual ~MeetingSession() = default;
  virtual const MeetingSessionConfiguration& configuration() const = 0;
  virtual std::shared_ptr<ConsoleLogger> logger() const = 0;
  virtual std::shared_ptr<AudioVideoFacade> audioVideo() = 0;
};

}  // namespace halvoran::meeting
