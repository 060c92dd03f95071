// Camera and microphone permission over the host's answers: the status read as it comes, and
// request answers delivered once, on the global queue.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "platform/ui/media/CaptureDevice.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// Answers with one status for every type and a fixed decision; it may answer a request twice.
class ScriptedHost final : public CaptureAccessHost {
 public:
  // Answering more than once (2 in the request test) checks that CaptureDevice passes on only one
  // answer.
  ScriptedHost(AuthorizationStatus status, bool grants, int answers = 1)
      : status_(status), grants_(grants), answers_(answers) {}
  // Every status query is logged, so the test can confirm that each read reaches the host exactly
  // once.
  AuthorizationStatus authorizationStatus(MediaType type) override {
    asked.push_back(type);
    return status_;
  }
  void requestAccess(MediaType type, std::function<void(bool)> answer) override {
    requested.push_back(type);
    // Answers synchronously, on the caller's stack, as many times as configured.
    for (int i = 0; i < answers_; ++i) answer(grants_);
  }
  std::vector<MediaType> asked;
  std::vector<MediaType> requested;

 private:
  AuthorizationStatus status_;
  bool grants_;
  int answers_;
};

// nullopt stands for no host at all; the last entry is outside the named cases and must come back
// unchanged.
const std::optional<AuthorizationStatus> kStatuses[] = {
    std::nullopt,
    AuthorizationStatus::notDetermined,
    AuthorizationStatus::restricted,
    AuthorizationStatus::denied,
    AuthorizationStatus::authorized,
    static_cast<AuthorizationStatus>(7),
};
const MediaType kTypes[] = {MediaType::video, MediaType::audio};

TEST(CaptureDevice, ReadsTheHostsStatusAsItComesAndAuthorisesWithoutOne) {
  test_support::UiEnvironment env;
  for (const auto& status : kStatuses) {
    for (const auto type : kTypes) {
      SCOPED_TRACE(static_cast<int>(status.value_or(AuthorizationStatus::authorized)));
      auto host = status ? std::make_shared<ScriptedHost>(*status, true) : nullptr;
      CaptureDevice::setHost(host);
      // With no host, the status reads as authorized.
      EXPECT_EQ(CaptureDevice::authorizationStatus(type),
                status.value_or(AuthorizationStatus::authorized));
      if (host) {
        EXPECT_EQ(host->asked, std::vector<MediaType>{type});
      }
    }
  }
  // The last host set in the loop returns the out-of-range value, which CaptureDevice reports as
  // it came.
  EXPECT_EQ(static_cast<int>(CaptureDevice::authorizationStatus(MediaType::video)), 7);
}

// Each answer (no host grants) arrives once, after the call returned, when the queues run.
TEST(CaptureDevice, ARequestIsAnsweredOnceAndNeverOnTheCallersStack) {
  test_support::UiEnvironment env;
  for (const auto& status : kStatuses) {
    for (const auto type : kTypes) {
      for (const bool grants : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(status.value_or(AuthorizationStatus::authorized))
                     << (type == MediaType::video ? " video " : " audio ") << grants);
        auto host = status ? std::make_shared<ScriptedHost>(*status, grants, 2) : nullptr;
        CaptureDevice::setHost(host);
        std::vector<bool> answers;
        CaptureDevice::requestAccess(type, [&](bool granted) { answers.push_back(granted); });
        // The host answered synchronously, yet the callback has not run before requestAccess
        // returns.
        EXPECT_TRUE(answers.empty());
        test_support::pump();
        // The host's two answers collapse to one, and with no host the answer is a grant.
        EXPECT_EQ(answers, std::vector<bool>{host ? grants : true});
        if (host) {
          EXPECT_EQ(host->requested, std::vector<MediaType>{type});
        }
      }
    }
  }
}

// On the threaded runtime the answer runs on a worker of the global queue, whichever thread the
// host answered on.
TEST(CaptureDevice, TheAnswerRunsOnTheGlobalQueueOfTheThreadedRuntime) {
  const auto runtime = platform::Runtime::makeThreaded(2);
  // install returns the runtime it replaces, which is restored at the end of the test.
  const auto previous = platform::Runtime::install(runtime);
  for (const bool fromAnotherThread : {false, true}) {
    SCOPED_TRACE(fromAnotherThread);
    struct Host final : CaptureAccessHost {
      bool another = false;
      AuthorizationStatus authorizationStatus(MediaType) override {
        return AuthorizationStatus::notDetermined;
      }
      void requestAccess(MediaType, std::function<void(bool)> answer) override {
        if (another) {
          // The answer comes from a separate thread, which is joined before requestAccess returns
          // to the host.
          std::thread([answer] { answer(false); }).join();
        } else {
          answer(false);
        }
      }
    };
    auto host = std::make_shared<Host>();
    host->another = fromAnotherThread;
    CaptureDevice::setHost(host);
    // The future blocks the test until the callback has run on a worker.
    std::promise<std::pair<bool, bool>> seen;
    const auto caller = std::this_thread::get_id();
    // The counter is atomic because the callback runs on another thread.
    std::atomic<int> calls{0};
    CaptureDevice::requestAccess(MediaType::audio, [&](bool granted) {
      ++calls;
      seen.set_value(
          {runtime->globalQueue()->isCurrent() && std::this_thread::get_id() != caller, granted});
    });
    EXPECT_EQ(seen.get_future().get(), (std::pair<bool, bool>{true, false}));
    // A second call would also throw from set_value, but the count makes a double delivery
    // explicit.
    EXPECT_EQ(calls.load(), 1);
  }
  // Clears the host and reinstalls the previous runtime so that later tests start from the
  // defaults.
  CaptureDevice::setHost(nullptr);
  platform::Runtime::install(previous);
}

}  // namespace
}  // namespace halvoran::ui
