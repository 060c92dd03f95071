#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/state/MainStore.h"
#include "model/MembershipStream.h"
#include "net/NetworkURLSession.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "survey/PatientSatSurveyViewController.h"

namespace halvoran::survey::testing {

using Survey = model::MembershipStream::PatientSatSurvey;
using QuestionType = model::MembershipStream::PatientSatSurveyQuestionType;
using StreamPtr = std::shared_ptr<const model::MembershipStream>;

// Keeps every request until the test answers it, so the test decides when (and in which order
// with the state) an answer arrives.
class HeldSession final : public net::NetworkURLSession {
 public:
  explicit HeldSession(std::shared_ptr<testing_net::FakeURLSession> inner)
      : inner_(std::move(inner)) {}
  void data(const URLRequest& request, net::DataCompletion completion) override;
  // Answers the oldest held request with `answer`; false when none is held.
  bool answer(net::DataResult answer);
  std::size_t held() const { return held_.size(); }
  // Forgets the held requests unanswered (their completions hold the client).
  void drop() { held_.clear(); }
  // Every request taken so far as "METHOD path body", the path under the API root.
  std::vector<std::string> sent() const { return sent_; }

 private:
  std::shared_ptr<testing_net::FakeURLSession> inner_;
  std::deque<std::pair<URLRequest, net::DataCompletion>> held_;
  std::vector<std::string> sent_;
};

// A question for a survey under test; `value` is the saved answer as its JSON text.
struct QuestionSpec {
  std::string name;
  QuestionType type = QuestionType::star;
  bool required = false;
  std::optional<std::string> value;
};

Survey makeSurvey(const std::vector<QuestionSpec>& questions, std::string urlText = "Tell us more");
// The stream as the service sends it: "s1" with `survey` when given.
std::string streamJson(const std::optional<Survey>& survey, const std::string& id = "s1");
StreamPtr makeSurveyStream(const std::optional<Survey>& survey, const std::string& id = "s1");

// The real main store and REST client over a held session, the container the screens read,
// installed effect ports and a recording HUD, a key window whose root presents the survey, and the
// resource bundle of the source tree.
class SurveyFixture : public ::testing::Test {
 protected:
  SurveyFixture();
  ~SurveyFixture() override;

  // A new store (and container) whose state has the patient signed in and `active` open.
  void restart(StreamPtr active);
  // Puts `stream` in the state as the active stream and runs the queues.
  void setStream(StreamPtr stream);
  // Opens the survey of `survey` in the styled navigation controller, as the conversation does,
  // with the active stream carrying it.
  std::shared_ptr<PatientSatSurveyViewController> open(const Survey& survey);
  // The page shown now, by its index among the pager's pages (-1 for none).
  int shownPage(const PatientSatSurveyViewController& pager) const;
  // "hidden", "disabled" or "enabled".
  static std::string doneLook(const PatientSatSurveyViewController& pager);

  const ui::test_support::UiEnvironment env_;
  const ui::test_support::InstalledRecordingHud hud_;
  std::shared_ptr<testing_net::FakeURLSession> fake_;
  std::shared_ptr<HeldSession> session_;
  std::shared_ptr<AppStore> store_;
  std::unique_ptr<DI> container_;
  core::EffectPorts previousPorts_;
  const ui::ViewControllerPtr presenter_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::survey::testing
