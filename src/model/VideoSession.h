/*
 * Records of a video visit: the session, its media URLs and the people in it, each with a static
 * fromJson. Session and attendee compare equal by id alone, and VideoType gets a RawValues table
 * for its raw texts.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/UserType.h"
#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"

namespace halvoran::model {

// none is the fallback case handed to the decoder for a session's type.
enum class VideoType { none, openTok, chime };

// The media addresses of a meeting.
struct VideoURLs {
  std::string audioFallback;
  std::string audioHost;
  std::string signaling;
  std::string turnControl;
  static json::Decoded<VideoURLs> fromJson(const json::JsonValue& value);
};

// One person in a meeting.
struct VideoAttendee {
  std::int64_t id = 0;
  std::string attendeeId;
  std::string initials;
  std::string name;
  std::string profileImageUrl;
  // Optional, unlike the other texts, so a missing pronoun stays apart from an empty one.
  std::optional<std::string> pronouns;
  ProviderRole role = ProviderRole::none;
  UserType type = UserType::system;

  static json::Decoded<VideoAttendee> fromJson(const json::JsonValue& value);
  // Only id counts, so two attendees with the same id but different names or roles are equal.
  friend bool operator==(const VideoAttendee& a, const VideoAttendee& b) { return a.id == b.id; }
};

// The meeting the service arranged for a video visit.
struct VideoSession {
  std::int64_t id = 0;
  VideoType type = VideoType::none;
  std::optional<std::string> meetingId;
  std::optional<std::string> joinToken;
  std::string streamId;
  std::optional<VideoURLs> videoURLs;
  std::optional<std::string> externalUserId;
  std::optional<std::string> attendeeId;
  std::vector<VideoAttendee> attendees;

  static json::Decoded<VideoSession> fromJson(const json::JsonValue& value);
  // Likewise by id alone, so two copies of one session with different tokens or attendees are
  // equal.
  friend bool operator==(const VideoSession& a, const VideoSession& b) { return a.id == b.id; }
};

}  // namespace halvoran::model

template <>
struct halvoran::model::json::RawValues<halvoran::model::VideoType> {
  // The raw text of openTok keeps its camel case.
  static constexpr std::array table{std::pair{VideoType::none, std::string_view("none")},
                                    std::pair{VideoType::openTok, std::string_view("openTok")},
                                    std::pair{VideoType::chime, std::string_view("chime")}};
};
