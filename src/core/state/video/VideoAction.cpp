/*
 * Gives video actions equality and a readable description, case by case.
 */
#include "core/state/video/VideoAction.h"

#include "core/store/CaseEquality.h"
#include "model/VideoSession.h"

namespace halvoran::core::Video {
namespace {

bool same(const Action::VideoNowInitiated& a, const Action::VideoNowInitiated& b) {
  return a.videoNowData == b.videoNowData;
}
bool same(const Action::CreateSession& a, const Action::CreateSession& b) {
  // Two null sessions are equal and one null is not; otherwise only the ids are compared.
  if (!a.session || !b.session) return !a.session && !b.session;
  return a.session->id == b.session->id;
}
// Overload resolution prefers the exact non-template overloads above, so only the payload-free
// cases reach this one, and any two actions of the same such case are equal.
template <class C>
bool same(const C&, const C&) {
  return true;
}

struct Describe {
  std::string operator()(const Action::VideoNowInitiated& c) const {
    return "videoNowInitiated(streamId: \"" + c.videoNowData.streamId + "\")";
  }
  std::string operator()(const Action::CreateSession& c) const {
    // For example, a session with id 42 reads "createSession(id 42)", and a null one reads
    // "createSession(nil)".
    return "createSession(" +
           (c.session ? "id " + std::to_string(c.session->id) : std::string("nil")) + ")";
  }
  std::string operator()(const Action::EndSession&) const { return "endSession"; }
  std::string operator()(const Action::TriggerBackgroundVideoCheck&) const {
    return "triggerBackgroundVideoCheck";
  }
  std::string operator()(const Action::CompleteBackgroundVideoCheck&) const {
    return "completeBackgroundVideoCheck";
  }
};

}  // namespace

bool operator==(const Action& a, const Action& b) {
  return sameCase(a.value_, b.value_, [](const auto& x, const auto& y) { return same(x, y); });
}

std::string Action::description() const {
  return "Video.Action." + std::visit(Describe{}, value_);
}

}  // namespace halvoran::core::Video
