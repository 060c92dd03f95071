/*
 * Formats a caption for debugging and builds the placeholder speaker used for status notes and
 * unknown speakers: id 0, attendee id "0", no initials, picture, pronouns or role, and the system
 * user type.
 */
#include "video/captions/Caption.h"

#include <utility>

namespace halvoran::video {

std::string Caption::debugDescription() const {
  return "Speaker: " + speaker.name + ". Text: " + content;
}

model::VideoAttendee anonymousAttendee(std::string name) {
  return model::VideoAttendee{.id = 0,
                              .attendeeId = "0",
                              .initials = "",
                              .name = std::move(name),
                              .profileImageUrl = "",
                              .pronouns = std::nullopt,
                              .role = model::ProviderRole::none,
                              .type = model::UserType::system};
}

}  // namespace halvoran::video
