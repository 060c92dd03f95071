/*
 * Builds survey screens under test on the real store, with a session that holds every request.
 * `makeSurvey` turns short `QuestionSpec`s into a `Survey`, whose saved answers are given as JSON
 * text. `streamJson` and `surveyObject` render a survey into a stream's wire JSON. `HeldSession`
 * logs each request as a line and queues it until `answer` replays it to the `FakeURLSession` with
 * a scripted result. `SurveyFixture` wires the environment, bundle path, effect ports, store and
 * key window, and `open` puts the survey in the active stream before presenting the pager.
 */
#include "SurveyFixture.h"

#include <boost/json.hpp>
#include <filesystem>

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/core/EffectContainer.h"
#include "support/model/Fixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::survey::testing {
namespace survey_fixture {

// Logged URLs lose this prefix; a URL outside it is logged in full.
constexpr std::string_view kApiRoot = "https://api.example.test/sdk/v2/";

// A type outside the four cases reaches the fallback after the switch and is written as "binary".
std::string typeName(QuestionType type) {
  switch (type) {
    case QuestionType::star:
      return "star";
    case QuestionType::select:
      return "select";
    case QuestionType::binary:
      return "binary";
    case QuestionType::text:
      return "text";
  }
  return "binary";
}

// The first member set wins, in the order bool, int, string; a value with none of them set becomes
// JSON null.
boost::json::value valueJson(const Survey::Field::Value& value) {
  if (value.boolValue) return *value.boolValue;
  if (value.intValue) return *value.intValue;
  if (value.stringValue) return boost::json::string(*value.stringValue);
  return nullptr;
}

// Each question's title goes out as "label". "value" and "options" are written only when the
// question has them.
boost::json::object surveyObject(const Survey& survey) {
  boost::json::array fields;
  for (const auto& q : survey.questions) {
    boost::json::object field{{"label", q.title},
                              {"name", q.name},
                              {"type", typeName(q.type)},
                              {"required", q.isRequired}};
    if (q.value) field["value"] = valueJson(*q.value);
    if (q.options) field["options"] = boost::json::value_from(*q.options);
    fields.push_back(std::move(field));
  }
  return {{"footer", survey.footer},
          {"fields", std::move(fields)},
          {"post_survey_thank_you", survey.postSurveyThankYou},
          {"post_survey_text", survey.postSurveyText},
          {"post_survey_url", survey.postSurveyUrl},
          {"post_survey_url_text", survey.postSurveyUrlText}};
}

}  // namespace survey_fixture
using namespace survey_fixture;

void HeldSession::data(const URLRequest& request, net::DataCompletion completion) {
  auto path = request.url.starts_with(kApiRoot) ? request.url.substr(kApiRoot.size()) : request.url;
  const auto& body = request.httpBody;
  // An empty body still leaves the trailing space, e.g. "GET streams/s1 ".
  sent_.push_back(request.httpMethod + " " + path + " " +
                  (body ? std::string(body->begin(), body->end()) : std::string()));
  held_.emplace_back(request, std::move(completion));
}

bool HeldSession::answer(net::DataResult answer) {
  if (held_.empty()) return false;
  // Requests are answered oldest first.
  auto [request, completion] = std::move(held_.front());
  held_.pop_front();
  // The answer is scripted on the fake just before the held request is replayed to it, so the fake
  // answers that request with it.
  inner_->script(std::move(answer));
  inner_->data(request, std::move(completion));
  return true;
}

void tapStar(StarRatingViewController& page, int rating) {
  // A failed `ASSERT` here only returns from this helper; callers that must stop have to check
  // `HasFatalFailure`. Ratings are 1-based, so rating 3 taps `buttons()[2]`.
  ASSERT_GE(rating, 1);
  ASSERT_LE(static_cast<std::size_t>(rating), page.buttons().size());
  EXPECT_TRUE(ui::test_support::tap(*page.buttons()[static_cast<std::size_t>(rating - 1)]));
}

void layOutOptions(SingleSelectListViewController& page) {
  auto& table = *page.tableView();
  // The table gets a frame 320 wide and as tall as its height constraint's constant, then lays
  // out, so its rows exist before `tapRow` looks for them.
  table.setFrame(ui::Rect{0, 0, 320, page.tableViewHeightConstraint()->constant()});
  table.layoutSubviews();
}

void tapOption(SingleSelectListViewController& page, std::size_t row) {
  layOutOptions(page);
  EXPECT_TRUE(ui::test_support::tapRow(*page.tableView(), ui::IndexPath{0, row}));
}

void tapThumb(BinaryQuetionViewController& page, bool agrees) {
  EXPECT_TRUE(ui::test_support::tap(agrees ? *page.agreeButton() : *page.disagreeButton()));
}

void typeAnswer(TextInputQuestionViewController& page, const std::string& text) {
  const auto& field = *page.userInputView();
  ASSERT_TRUE(ui::test_support::focus(*field.textView()));
  ui::test_support::type(*field.textView(), text);
  const auto& items = field.toolbar()->items();
  // The text is confirmed by tapping the second of exactly two toolbar items.
  ASSERT_EQ(items.size(), 2U);
  EXPECT_TRUE(ui::test_support::tap(*items[1]));
}

Survey makeSurvey(const std::vector<QuestionSpec>& questions, std::string urlText) {
  Survey survey;
  for (const auto& spec : questions) {
    Survey::Field field;
    field.title = "Question " + spec.name;
    field.name = spec.name;
    field.type = spec.type;
    field.isRequired = spec.required;
    field.options = spec.options;
    // `boost::json::parse` throws on malformed text. "5" sets `intValue`, "true" sets `boolValue`,
    // and a quoted string sets `stringValue`. Any other JSON kind, such as 1.5, leaves a `Value`
    // with nothing set.
    if (spec.value) {
      const auto parsed = boost::json::parse(*spec.value);
      Survey::Field::Value value;
      if (parsed.is_bool()) value.boolValue = parsed.as_bool();
      if (parsed.is_int64()) value.intValue = parsed.as_int64();
      if (parsed.is_string()) value.stringValue = std::string(parsed.as_string());
      field.value = value;
    }
    survey.questions.push_back(std::move(field));
  }
  survey.footer = "Your answers help us improve.";
  survey.postSurveyThankYou = "Thank you!";
  survey.postSurveyText = "We appreciate your feedback.";
  survey.postSurveyUrl = "https://example.test/more";
  survey.postSurveyUrlText = std::move(urlText);
  return survey;
}

std::string streamJson(const std::optional<Survey>& survey, const std::string& id) {
  // Starts from the shared stream fixture. Only `id` is replaced, and "patient_sat_survey" is
  // written only when a survey is given, so without one the fixture's own content stays.
  auto stream = boost::json::parse(fixtures::kStream).as_object();
  stream["id"] = id;
  if (survey) stream["patient_sat_survey"] = surveyObject(*survey);
  return boost::json::serialize(stream);
}

StreamPtr makeSurveyStream(const std::optional<Survey>& survey, const std::string& id) {
  // 101 matches the patient that `restart` signs in.
  auto stream = *test_support::makeStream(id, 101);
  stream.patientSatSurvey = survey;
  return std::make_shared<const model::MembershipStream>(std::move(stream));
}

SurveyFixture::SurveyFixture() {
  const auto& runtime = env_.runtime();
  // Order matters: the bundle path is set before the images are registered, the fake exists before
  // the session that wraps it, and the session exists before `restart` builds the store over it.
  platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." /
                                    "resources");
  uikit::registerBundleImages();
  fake_ = std::make_shared<testing_net::FakeURLSession>(runtime);
  session_ = std::make_shared<HeldSession>(fake_);
  restart(makeSurveyStream(std::nullopt));
  core::EffectPorts ports;
  ports.mainQueue = runtime->mainQueue();
  ports.animated = false;
  // Effects run on the manual runtime's main queue without animation. The ports they replace are
  // kept for the destructor.
  previousPorts_ = uikit::installEffectPorts(ports);
  window_ = ui::test_support::makeKeyWindow(presenter_);
}

SurveyFixture::~SurveyFixture() {
  // Held completions are released first, before the ports and theme container they may reach are
  // put back.
  session_->drop();
  uikit::installEffectPorts(previousPorts_);
  uikit::ThemeConfiguration::useContainer(nullptr);
  platform::ResourceBundle::setPath(std::nullopt);
}

// The store and container are replaced together. `useContainer` is given a raw pointer, so it must
// be repointed at the new container before the old one is freed by this assignment.
void SurveyFixture::restart(StreamPtr active) {
  const auto& runtime = env_.runtime();
  auto state = test_support::signedIn(test_support::makePatient(101));
  state.activeStream = EventStream::State(std::move(active));
  auto made = test_support::makeStoreContainer(runtime, std::move(state), session_);
  store_ = std::move(made.store);
  container_ = std::move(made.container);
  uikit::ThemeConfiguration::useContainer(container_.get());
}

void SurveyFixture::setStream(StreamPtr stream) {
  store_->dispatch(EventStream::Action::updateStream(std::move(stream)));
  // Pumping lets the effects of the dispatched action run before the test checks anything.
  ui::test_support::pump();
}

// The stream goes into the state first, so the pager's pages find the survey there. The
// presentation is full screen and unanimated, and `pump` lets it finish. `presenter_` keeps the
// navigation controller, and the caller gets the pager.
std::shared_ptr<PatientSatSurveyViewController> SurveyFixture::open(const Survey& survey) {
  setStream(makeSurveyStream(survey));
  auto pager = PatientSatSurveyViewController::make(survey);
  auto navigation = uikit::styled(pager);
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  presenter_->present(navigation, false);
  ui::test_support::pump();
  return pager;
}

// Pages are matched by pointer against the first shown controller; -1 also covers a shown
// controller that is not one of the pages.
int SurveyFixture::shownPage(const PatientSatSurveyViewController& pager) const {
  const auto& shown = pager.pageViewController()->viewControllers();
  if (shown.empty()) return -1;
  const auto& pages = pager.pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] == shown.front()) return static_cast<int>(i);
  }
  return -1;
}

// A hidden container wins over the button's enabled state.
std::string SurveyFixture::doneLook(const PatientSatSurveyViewController& pager) {
  if (pager.doneButtonContainer()->isHidden()) return "hidden";
  return pager.doneButton()->isEnabled() ? "enabled" : "disabled";
}

}  // namespace halvoran::survey::testing
