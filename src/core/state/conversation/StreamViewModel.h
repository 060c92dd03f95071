#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace halvoran::model {
struct MembershipStream;
struct Provider;
}  // namespace halvoran::model

namespace halvoran::core {

// The home-screen card of one membership stream, with the four flags that tell how the patient
// has seen the stream. Cards are told apart by the stream id alone.
struct StreamViewModel {
  std::string id;
  std::shared_ptr<const model::MembershipStream> stream;
  std::string header;
  std::string details;
  bool typing = false;
  // How many "is typing" notices the card has had, kept across rebuilds: a grown count tells an
  // observer that this stream's notice was renewed.
  std::uint64_t typingNotices = 0;
  std::optional<std::string> timeSince;
  std::shared_ptr<const model::Provider> user;
  std::string imageUrl;
  bool isAssigned = false;
  bool hasBeenViewedThisSession = false;
  bool isBeingViewed = false;
  bool messageReceived = false;
  bool isScrolledToBottom = false;

  // Unread activity: the stream's active encounter has a provider and no waiting patient, the
  // card is unseen this session or has a new message, and it is not on screen scrolled to the end.
  bool showRedDot() const;

  friend bool operator==(const StreamViewModel& a, const StreamViewModel& b) {
    return a.id == b.id;
  }
};

}  // namespace halvoran::core
