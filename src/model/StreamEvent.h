#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "model/Attachment.h"
#include "model/Encounter.h"
#include "model/Provider.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {

enum class StreamEventType {
  unknown,
  message,
  progressNote,
  encounter,
  assessmentResult,
  automatedMessage,
  preEncounterAlert,
  universal
};

enum class MessageType { none, nonBillable };
enum class ActionButtonAction { navigate, videoNow, assessment, unknown };
enum class StreamEventAction { dismiss, cancel, transfer, videoNow, actionMessage, goal };

// The raw "metadata" object of an event.
struct StreamEventMetadata {
  // A button that a provider's message carries.
  struct ActionButton {
    ActionButtonAction action = ActionButtonAction::unknown;
    std::optional<std::string> actionMessageName;
    std::optional<std::string> label;
    std::optional<std::string> streamId;
    std::optional<platform::Date> expiresAt;

    static json::Decoded<ActionButton> fromJson(const json::JsonValue& value);
    friend bool operator==(const ActionButton&, const ActionButton&) = default;
  };

  std::optional<std::string> action;
  std::optional<std::string> description;
  std::optional<ActionButton> actionButton;
  MessageType messageType = MessageType::none;

  static json::Decoded<StreamEventMetadata> fromJson(const json::JsonValue& value);
};

// The typed extra content of an event: nothing, an image, or an action notice.
struct ImageAttachmentContent {
  std::shared_ptr<const ImageAttachment> attachment;
  // Images compare by their urls.
  friend bool operator==(const ImageAttachmentContent& a, const ImageAttachmentContent& b);
};
struct ActionContent {
  StreamEventAction action = StreamEventAction::dismiss;
  std::optional<std::string> description;
  std::optional<StreamEventMetadata::ActionButton> actionButton;
  friend bool operator==(const ActionContent&, const ActionContent&) = default;
};
using EventContent = std::variant<std::monostate, ImageAttachmentContent, ActionContent>;

// An event's translation into the patient's language.
struct TranslatedMessage {
  std::int64_t id = 0;
  std::string body;
  platform::Date createdAt{};
  std::optional<std::string> headline;
  std::string languageCode;
  std::int64_t messageId = 0;
  std::optional<StreamEventMetadata> metadata;
  platform::Date updatedAt{};

  static json::Decoded<TranslatedMessage> fromJson(const json::JsonValue& value);
};

// One entry of a conversation. `id` 0 marks a local event the service does not know yet; it is
// known by its `localId` until the service's copy (which takes over the same localId) replaces
// it.
//
// The fields that a conversation's rows are built, compared and measured by come first, so that a
// long list reads one or two cache lines of each event.
struct StreamEvent {
  std::int64_t id = 0;
  platform::Date createdAt{};
  std::string localId;
  StreamEventType type = StreamEventType::unknown;
  StreamEventAuthor author;
  std::optional<std::string> headline;
  std::string body;
  EventContent metadata;
  std::optional<platform::Date> readReceipt;
  std::optional<std::string> encounterId;
  std::shared_ptr<const Encounter> encounter;
  std::string streamId;
  std::optional<TranslatedMessage> translatedMessage;
  std::optional<bool> translate;
  bool isNonBillable = false;
  double position = 0.0;

  // A new local event: a fresh localId, now, the placeholder author, type unknown.
  static StreamEvent empty();
  static json::Decoded<StreamEvent> fromJson(const json::JsonValue& value);

  bool hasSameAuthor(const StreamEvent& other) const { return author == other.author; }
  // "StreamEvent <0x...>: Pos: 12.0, id: 12, localId: ..., message: ..."
  std::string description() const;

  // Both known to the service: same id; otherwise the same localId. (Not transitive across a
  // local event and its server copy, so events are never keyed by it: see StreamEventLookup.)
  friend bool operator==(const StreamEvent& a, const StreamEvent& b) {
    if (a.id != 0 && b.id != 0) return a.id == b.id;
    return a.localId == b.localId;
  }
};

// One row of the conversation table.
struct StreamEventRow {
  std::shared_ptr<const StreamEvent> event;
  bool isContinuation = false;
};
struct DateSeparatorRow {
  platform::Date day;
};
using StreamEventItem = std::variant<StreamEventRow, DateSeparatorRow>;
bool operator==(const StreamEventRow& a, const StreamEventRow& b);
inline bool operator==(const DateSeparatorRow& a, const DateSeparatorRow& b) {
  return a.day == b.day;
}

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::StreamEventType> {
  using T = StreamEventType;
  static constexpr std::array table{
      std::pair{T::unknown, std::string_view("Unknown")},
      std::pair{T::message, std::string_view("Message")},
      std::pair{T::progressNote, std::string_view("Progress")},
      std::pair{T::encounter, std::string_view("Encounter")},
      std::pair{T::assessmentResult, std::string_view("AssessmentResult")},
      std::pair{T::automatedMessage, std::string_view("AutomatedMessage")},
      std::pair{T::preEncounterAlert, std::string_view("PreEncounterAlert")},
      std::pair{T::universal, std::string_view("Universal")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::MessageType> {
  static constexpr std::array table{
      std::pair{MessageType::none, std::string_view("none")},
      std::pair{MessageType::nonBillable, std::string_view("non-billable")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::ActionButtonAction> {
  using A = ActionButtonAction;
  static constexpr std::array table{std::pair{A::navigate, std::string_view("navigate")},
                                    std::pair{A::videoNow, std::string_view("video_now")},
                                    std::pair{A::assessment, std::string_view("assessment")},
                                    std::pair{A::unknown, std::string_view("unknown")}};
};

template <>
struct halvoran::model::json::RawValues<halvoran::model::StreamEventAction> {
  using A = StreamEventAction;
  static constexpr std::array table{std::pair{A::dismiss, std::string_view("dismiss")},
                                    std::pair{A::cancel, std::string_view("cancel")},
                                    std::pair{A::transfer, std::string_view("transfer")},
                                    std::pair{A::videoNow, std::string_view("video_now")},
                                    std::pair{A::actionMessage, std::string_view("action_message")},
                                    std::pair{A::goal, std::string_view("goal")}};
};
