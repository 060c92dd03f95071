#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/VideoSession.h"
#include "platform/dispatch/Queue.h"
#include "platform/meeting/TranscriptEvent.h"
#include "video/captions/Caption.h"

namespace halvoran::video {

// The live captions of one video visit. Transcript events arrive on any thread and are worked in
// order on the model's serial queue: one caption per result id, in the order the ids first came,
// each refined in place, and one note per transcription status event. Nothing is ever removed.
//
// After every event the main queue receives a snapshot of the whole model taken after that event,
// then the refresh handler runs there. The readers below answer the last snapshot the main queue
// received, so a screen that reads the count and then the rows sees one state.
class CaptionsModel : public std::enable_shared_from_this<CaptionsModel> {
 public:
  using Captions = std::vector<CaptionPtr>;
  using RefreshHandler = std::function<void()>;

  static constexpr std::string_view kCaptionQueueLabel = "com.halvoran.chime.transcript";

  // The model as the main queue last saw it.
  struct Snapshot {
    std::shared_ptr<const Captions> captions = std::make_shared<const Captions>();
    std::shared_ptr<const Captions> statusMessages = std::make_shared<const Captions>();
    bool isLiveTranscriptionEnabled = false;
  };

  // Takes its queues from the process-wide runtime.
  static std::shared_ptr<CaptionsModel> make();

  bool isLiveTranscriptionEnabled() const;
  std::shared_ptr<const Captions> captions() const;
  std::shared_ptr<const Captions> statusMessages() const;
  Snapshot snapshot() const;
  const platform::QueuePtr& captionQueue() const { return captionQueue_; }

  // The visit's attendees by their meeting attendee id: the speakers of the captions.
  std::map<std::string, model::VideoAttendee> attendeeNames() const;
  void setAttendeeNames(std::map<std::string, model::VideoAttendee> attendeeNames);

  // Runs on the main queue once after every event; may be set from the main thread at any time.
  RefreshHandler refreshCaptionsTableHandler() const;
  void setRefreshCaptionsTableHandler(RefreshHandler handler);

  // Returns at once; the event is worked on the caption queue.
  void addTranscriptEvent(meeting::TranscriptEvent transcriptEvent);

 private:
  struct Working;

  CaptionsModel(platform::QueuePtr captionQueue, platform::QueuePtr mainQueue);
  void process(const meeting::TranscriptEvent& event);
  void addStatus(const meeting::TranscriptionStatus& status);
  void addTranscript(const meeting::Transcript& transcript);
  void addResult(Captions& captions, const meeting::TranscriptResult& result);
  model::VideoAttendee speakerOf(const meeting::TranscriptResult& result,
                                 const meeting::TranscriptAlternative& alternative) const;
  void deliver(Snapshot snapshot);

  const platform::QueuePtr captionQueue_;
  const platform::QueuePtr mainQueue_;
  // Touched only by work on the caption queue.
  std::shared_ptr<Working> working_;

  mutable std::mutex mutex_;  // guards the three below
  Snapshot delivered_;
  std::map<std::string, model::VideoAttendee> attendeeNames_;
  RefreshHandler refreshHandler_;
};

}  // namespace halvoran::video
