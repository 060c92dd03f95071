/*
 * Turns transcript events into caption rows and status notes off the main thread and hands the
 * main queue consistent copies. addTranscriptEvent queues each event on the serial caption queue,
 * where process changes the private working snapshot; deliver then sends a copy to the main queue,
 * stores it as the delivered snapshot under the mutex and calls the refresh handler. Lists are
 * never changed once shared: each event builds a new list from the old one and swaps the pointer.
 */
#include "video/captions/CaptionsModel.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "logging/Logger.h"
#include "model/helpers/DateHelper.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"

namespace halvoran::video {
namespace {

// The words of the entities, each entity's content split at every single space (so a double space
// gives an empty word); an absent list gives no words.
std::vector<std::string> entityWords(
    const std::optional<std::vector<meeting::TranscriptEntity>>& entities) {
  std::vector<std::string> words;
  if (!entities) return words;
  for (const auto& entity : *entities) {
    std::string_view rest = entity.content;
    // For "a b c" the loop takes "a" and "b", and the last word "c" is added after the loop.
    for (auto space = rest.find(' '); space != std::string_view::npos; space = rest.find(' ')) {
      words.emplace_back(rest.substr(0, space));
      rest.remove_prefix(space + 1);
    }
    words.emplace_back(rest);
  }
  return words;
}

// Hours and minutes of the event's second (milliseconds truncated toward zero), on the 24-hour
// clock in the device's zone.
std::string noteTime(std::int64_t eventTimeMs) {
  // Seconds beyond what the date type holds are clamped rather than overflowing it.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
  // For example 1999 ms gives second 1 and -1500 ms gives second -1.
  const std::int64_t seconds = std::clamp(eventTimeMs / 1000, -kLimit, kLimit);
  const platform::Date moment{std::chrono::seconds(seconds)};
  return model::DateHelper::format(model::DateHelper::Formatter::localHourMinute, moment);
}

std::string statusNoteText(const meeting::TranscriptionStatus& status) {
  // The status type's description and the note time fill the sentence, followed by the region and
  // configuration strings as given.
  return "Live transcription " + std::string(meeting::description(status.type)) + " at " +
         noteTime(status.eventTimeMs) + " in " + status.transcriptionRegion +
         " with configuration: " + status.transcriptionConfiguration;
}

}  // namespace

// The state that event work changes; the main queue sees it only through snapshots.
struct CaptionsModel::Working {
  Snapshot current;
  // Maps each result id to its row in captions, so later results with the same id replace that
  // row; entries are never removed, like the rows.
  std::unordered_map<std::string, std::size_t> captionIndices;
};

std::shared_ptr<CaptionsModel> CaptionsModel::make() {
  const auto runtime = platform::Runtime::shared();
  // new is used because the constructor is private and std::make_shared cannot reach it.
  return std::shared_ptr<CaptionsModel>(new CaptionsModel(
      runtime->makeSerialQueue(std::string(kCaptionQueueLabel)), runtime->mainQueue()));
}

CaptionsModel::CaptionsModel(platform::QueuePtr captionQueue, platform::QueuePtr mainQueue)
    : captionQueue_(std::move(captionQueue)),
      mainQueue_(std::move(mainQueue)),
      working_(std::make_shared<Working>()) {}

bool CaptionsModel::isLiveTranscriptionEnabled() const {
  return snapshot().isLiveTranscriptionEnabled;
}

std::shared_ptr<const CaptionsModel::Captions> CaptionsModel::captions() const {
  return snapshot().captions;
}

std::shared_ptr<const CaptionsModel::Captions> CaptionsModel::statusMessages() const {
  return snapshot().statusMessages;
}

CaptionsModel::Snapshot CaptionsModel::snapshot() const {
  const std::lock_guard lock(mutex_);
  // Returns a copy; the lists inside it are shared, not copied, and no code here changes them
  // after they are built.
  return delivered_;
}

std::map<std::string, model::VideoAttendee> CaptionsModel::attendeeNames() const {
  const std::lock_guard lock(mutex_);
  return attendeeNames_;
}

void CaptionsModel::setAttendeeNames(std::map<std::string, model::VideoAttendee> attendeeNames) {
  const std::lock_guard lock(mutex_);
  attendeeNames_ = std::move(attendeeNames);
}

CaptionsModel::RefreshHandler CaptionsModel::refreshCaptionsTableHandler() const {
  const std::lock_guard lock(mutex_);
  return refreshHandler_;
}

void CaptionsModel::setRefreshCaptionsTableHandler(RefreshHandler handler) {
  const std::lock_guard lock(mutex_);
  refreshHandler_ = std::move(handler);
}

void CaptionsModel::addTranscriptEvent(meeting::TranscriptEvent transcriptEvent) {
  // The captured shared pointer keeps the model alive until the queued work has run.
  captionQueue_->async([self = shared_from_this(), event = std::move(transcriptEvent)] {
    self->process(event);
    // Delivery follows every event, even one that changed nothing, and takes a copy of the working
    // snapshot as it stands after this event.
    self->deliver(self->working_->current);
  });
}

void CaptionsModel::process(const meeting::TranscriptEvent& event) {
  if (const auto* status = std::get_if<meeting::TranscriptionStatus>(&event)) {
    addStatus(*status);
  } else if (const auto* transcript = std::get_if<meeting::Transcript>(&event)) {
    addTranscript(*transcript);
  }
  // Any other kind of event changes nothing; the refresh still follows.
}

void CaptionsModel::addStatus(const meeting::TranscriptionStatus& status) {
  auto& current = working_->current;
  // A new list from the old one, so snapshots already delivered keep the notes they had.
  auto notes = std::make_shared<Captions>(*current.statusMessages);
  notes->push_back(std::make_shared<const Caption>(
      Caption{anonymousAttendee(""), false, statusNoteText(status), std::nullopt, std::nullopt}));
  current.statusMessages = std::move(notes);
  // Only started and stopped change the flag; other status types leave it as it was.
  if (status.type == meeting::TranscriptionStatusType::started) {
    current.isLiveTranscriptionEnabled = true;
  } else if (status.type == meeting::TranscriptionStatusType::stopped) {
    current.isLiveTranscriptionEnabled = false;
  }
}

void CaptionsModel::addTranscript(const meeting::Transcript& transcript) {
  // One copy of the rows per event, whatever number of results it carries.
  auto captions = std::make_shared<Captions>(*working_->current.captions);
  for (const auto& result : transcript.results) addResult(*captions, result);
  working_->current.captions = std::move(captions);
}

void CaptionsModel::addResult(Captions& captions, const meeting::TranscriptResult& result) {
  // A result with no alternatives adds or changes nothing.
  if (result.alternatives.empty()) return;
  const auto& alternative = result.alternatives.front();
  auto caption = std::make_shared<const Caption>(
      Caption{speakerOf(result, alternative), result.isPartial, alternative.transcript,
              entityWords(alternative.entities), alternative.items});
  // try_emplace stores the next row index only for an unseen id: ids "a", "b", "a" give rows 0 and
  // 1, and the second "a" replaces row 0.
  const auto [row, isNew] = working_->captionIndices.try_emplace(result.resultId, captions.size());
  if (isNew) {
    captions.push_back(std::move(caption));
  } else {
    captions[row->second] = std::move(caption);
  }
}

model::VideoAttendee CaptionsModel::speakerOf(
    const meeting::TranscriptResult& result,
    const meeting::TranscriptAlternative& alternative) const {
  // With no items there is no attendee id to look up, so the speaker gets an empty name.
  if (alternative.items.empty()) {
    logging::Logger::log(
        [&result] {
          return "Empty speaker name due to empty items array for result: " + result.resultId;
        },
        logging::LogType::debug, logging::LogCategory::none,
        "addTranscriptEvent(transcriptEvent:)");
    return anonymousAttendee("");
  }
  const auto& attendeeId = alternative.items.front().attendee.attendeeId;
  {
    // The map is read under the mutex because setAttendeeNames may run on another thread at the
    // same time.
    const std::lock_guard lock(mutex_);
    if (const auto found = attendeeNames_.find(attendeeId); found != attendeeNames_.end()) {
      return found->second;
    }
  }
  // An id missing from the map gives an anonymous speaker named with the localized speaker text.
  return anonymousAttendee(
      texts::localized(texts::VideoStrings::closedCaptionSpeakerText, "Speaker"));
}

void CaptionsModel::deliver(Snapshot snapshot) {
  mainQueue_->async([self = shared_from_this(), snapshot = std::move(snapshot)] {
    RefreshHandler handler;
    {
      const std::lock_guard lock(self->mutex_);
      self->delivered_ = snapshot;
      // The handler is copied under the lock, so a handler set meanwhile does not change the one
      // about to run.
      handler = self->refreshHandler_;
    }
    // The screen's handler runs outside the lock: it reads the model again.
    if (handler) handler();
  });
}

}  // namespace halvoran::video
