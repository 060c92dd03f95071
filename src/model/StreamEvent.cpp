/*
 * Decodes conversation events and their parts from service JSON and defines how rows and image
 * contents compare. StreamEvent::fromJson reads the flat keys, then decodes the raw metadata and
 * an optional attachment and passes both through contentFor to get the typed EventContent variant.
 * The billing flag comes from the metadata's type text. Each decoded event gets a fresh localId,
 * and its list position starts as its id.
 */
#include "model/StreamEvent.h"

#include <sstream>

#include "model/RecordDecoding.h"
#include "model/helpers/DecimalText.h"
#include "platform/foundation/Uuid.h"

namespace halvoran::model {

using namespace records;

bool operator==(const ImageAttachmentContent& a, const ImageAttachmentContent& b) {
  // An image with no attachment counts as having no url, so two such images are equal, and one of
  // them equals an image whose attachment has no url.
  const auto url = [](const ImageAttachmentContent& c) {
    return c.attachment ? c.attachment->url : std::nullopt;
  };
  return url(a) == url(b);
}

bool operator==(const StreamEventRow& a, const StreamEventRow& b) {
  // Rows of the same event differ when only one of them is a continuation.
  if (a.isContinuation != b.isContinuation) return false;
  // One shared event equals itself; the check spares reading it in long unchanged lists.
  if (a.event == b.event) return true;
  if (!a.event || !b.event) return false;
  return *a.event == *b.event;
}

Decoded<StreamEventMetadata::ActionButton> StreamEventMetadata::ActionButton::fromJson(
    const JsonValue& value) {
  ActionButton b;
  ObjectReader in(value);
  in.enumeration("action", b.action, ActionButtonAction::unknown)
      .optional("action_message_name", b.actionMessageName)
      .optional("label", b.label)
      .optional("stream_id", b.streamId);
  optionalMoment(in, "expires_at", b.expiresAt);
  // A button whose expiry is missing, null or does not parse gets the decoding moment as its
  // expiry.
  if (!b.expiresAt) b.expiresAt = decodingNow();
  return in.finish(std::move(b));
}

Decoded<StreamEventMetadata> StreamEventMetadata::fromJson(const JsonValue& value) {
  StreamEventMetadata m;
  ObjectReader in(value);
  in.optional("action", m.action)
      .optional("description", m.description)
      .optional("action_button", m.actionButton);
  std::optional<std::string_view> type;
  in.optional("type", type);
  // Only the exact text "non-billable" marks the message; a missing type or any other text gives
  // none.
  m.messageType = type == "non-billable" ? MessageType::nonBillable : MessageType::none;
  return in.finish(std::move(m));
}

Decoded<TranslatedMessage> TranslatedMessage::fromJson(const JsonValue& value) {
  TranslatedMessage t;
  ObjectReader in(value);
  in.required("id", t.id).required("body", t.body);
  requiredMomentOrNow(in, "created_at", t.createdAt);
  in.optional("headline", t.headline)
      .required("language_code", t.languageCode)
      .required("message_id", t.messageId)
      .optional("metadata", t.metadata);
  requiredMomentOrNow(in, "updated_at", t.updatedAt);
  return in.finish(std::move(t));
}

StreamEvent StreamEvent::empty() {
  StreamEvent e;
  e.createdAt = decodingNow();
  e.author = StreamEventAuthor::placeholder();
  e.localId = platform::uuidString();
  return e;
}

namespace {

EventContent contentFor(StreamEventType type, const StreamEventMetadata& metadata,
                        std::shared_ptr<const ImageAttachment> attachment) {
  // Messages carry an image only when an attachment was sent. Encounter and universal events carry
  // an action only when the metadata's action text is a known StreamEventAction. Every other case,
  // including an unknown action text, carries nothing.
  switch (type) {
    case StreamEventType::message:
      if (attachment) return ImageAttachmentContent{std::move(attachment)};
      return std::monostate{};
    case StreamEventType::encounter:
    case StreamEventType::universal: {
      const auto action =
          metadata.action ? json::fromRaw<StreamEventAction>(*metadata.action) : std::nullopt;
      if (!action) return std::monostate{};
      return ActionContent{*action, metadata.description, metadata.actionButton};
    }
    default:
      return std::monostate{};
  }
}

}  // namespace

Decoded<StreamEvent> StreamEvent::fromJson(const JsonValue& value) {
  StreamEvent e;
  // Every decode draws a new localId, so two decodes of the same service event share their id but
  // not their localId.
  e.localId = platform::uuidString();
  ObjectReader in(value);
  in.required("id", e.id);
  requiredMomentOrNow(in, "created_at", e.createdAt);
  in.optional("headline", e.headline)
      .required("body", e.body)
      .required("sender", e.author)
      .optional("encounter_id", e.encounterId)
      .optional("encounter", e.encounter)
      .required("stream_id", e.streamId);
  // An unrecognised "message_type" becomes unknown, which contentFor maps to no content.
  requiredCase(in, "message_type", e.type, StreamEventType::unknown);
  StreamEventMetadata metadata;
  std::shared_ptr<const ImageAttachment> attachment;
  in.required("metadata", metadata).optional("attachment", attachment);
  e.isNonBillable = metadata.messageType == MessageType::nonBillable;
  e.metadata = contentFor(e.type, metadata, std::move(attachment));
  in.optional("translated_message", e.translatedMessage).optional("translate", e.translate);
  // The position starts as the id, so id 12 gives 12.0; ListOrder lists higher positions first.
  e.position = static_cast<double>(e.id);
  return in.finish(std::move(e));
}

std::string StreamEvent::description() const {
  const std::string pos = decimalText(position);
  std::ostringstream out;
  out << "StreamEvent <" << static_cast<const void*>(this) << ">: Pos: " << pos << ", id: " << id
      << ", localId: " << localId << ", message: " << body;
  return out.str();
}

}  // namespace halvoran::model
