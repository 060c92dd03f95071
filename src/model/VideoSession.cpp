/*
 * Builds the video records from JSON: each fromJson fills a default-made struct through one
 * chained ObjectReader, naming its required and optional keys, and hands the struct to finish,
 * which yields the Decoded result.
 */
#include "model/VideoSession.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

Decoded<VideoURLs> VideoURLs::fromJson(const JsonValue& value) {
  VideoURLs u;
  ObjectReader in(value);
  in.optional("audio_fallback_url", u.audioFallback)
      .optional("audio_host_url", u.audioHost)
      .optional("signaling_url", u.signaling)
      .optional("turn_control_url", u.turnControl);
  return in.finish(std::move(u));
}

Decoded<VideoAttendee> VideoAttendee::fromJson(const JsonValue& value) {
  VideoAttendee a;
  ObjectReader in(value);
  // Only id is required; enumeration is given none for role and system for type as their fallback
  // cases.
  in.required("id", a.id)
      .optional("attendee_id", a.attendeeId)
      .optional("initials", a.initials)
      .optional("name", a.name)
      .optional("profile_image_url", a.profileImageUrl)
      .optional("pronouns", a.pronouns)
      .enumeration("role", a.role, ProviderRole::none)
      .enumeration("type", a.type, UserType::system);
  return in.finish(std::move(a));
}

Decoded<VideoSession> VideoSession::fromJson(const JsonValue& value) {
  VideoSession s;
  ObjectReader in(value);
  // Keys and fields differ here: session_id fills meetingId and token fills joinToken, while id
  // and stream_id are the required keys.
  in.required("id", s.id)
      .enumeration("type", s.type, VideoType::none, /*lenientType=*/true)
      .optional("session_id", s.meetingId)
      .optional("token", s.joinToken)
      .required("stream_id", s.streamId)
      .optional("urls", s.videoURLs)
      .optional("external_user_id", s.externalUserId)
      .optional("attendee_id", s.attendeeId)
      .optional("attendees", s.attendees);
  return in.finish(std::move(s));
}

}  // namespace halvoran::model
