/*
 * Tests the in-stream action message form screen over the real store and effects, with network
 * answers scripted on a ScriptedScreenRig session. It covers moving between screens by button
 * action, when the back arrow observes the store, dismissal with its analytics events, the consent
 * decision bodies, submission success and failure with HUD and callback order, the signature and
 * pharmacy screens, and a screen rebuilt from earlier answers. Each request needs an answer queued
 * beforehand with answerOK or session->script, and analytics POSTs count as requests. mark sets
 * where sentSince starts reading the sent lines; events keeps the analytics POSTs from that
 * window, and decisions keeps every other line, including the profile GET.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "forms/fields/ActionMessagePharmacySelectFieldView.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "forms/pharmacy/PharmacySelectResultsViewController.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "forms/signature/HLVSignatureVC.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"
#include "uikit/controllers/StyledNavigation.h"

namespace halvoran::forms {
namespace action_message_form_screen_test {

namespace drive = ui::test_support;
using Screen = model::ActionMessages::Form::Screen;
using Field = Screen::Field;
using Button = Screen::Button;
using Type = model::ActionMessagesFieldType;
using Strings = std::vector<std::string>;

// The rig signs in a patient with this id and modelOf uses it as the default form patient, so
// events report "patient"; a different id such as 202 reports "dependent".
constexpr std::int64_t kSignedIn = 101;

// Three pixels with twelve bytes, all 0x80. OptInSendsAnswersAndSignatures compares the picture in
// the decision against these same pixels.
ui::Image aSignature() {
  auto pixels = std::make_shared<platform::Bitmap>();
  pixels->width = 3;
  pixels->height = 1;
  pixels->pixels.assign(12, 0x80);
  return ui::Image::bitmap(pixels);
}

// Signature fields get the subtext "Sign here (Patient)", from which the capture screen's title
// "Patient" is expected.
Field field(Type type, std::string name, bool required = false) {
  auto made = forms::test_support::makeField(type, std::move(name), "Label");
  made.required = required;
  if (type == Type::signature) made.subtext = "Sign here (Patient)";
  return made;
}

// Screens get no header and no third argument; only the body, fields and buttons vary.
std::shared_ptr<const Screen> screenOf(std::optional<std::string> body, std::vector<Field> fields,
                                       std::vector<Button> buttons) {
  return std::make_shared<const Screen>(Screen::make(std::nullopt, std::move(body), std::nullopt,
                                                     std::move(fields), std::move(buttons)));
}

// The action doubles as the identifier buttonOf matches. skipValidation defaults to true; buttons
// built with false follow the page's validation, as SignatureRequiredOptIn shows.
Button button(std::string action, bool skipValidation = true) {
  return Button{"Title " + action, std::move(action), skipValidation};
}

// Three screens: the first and the third share their body; the second carries the decision.
std::vector<std::shared_ptr<const Screen>> threeScreens() {
  return {
      screenOf("One", {field(Type::text, "agree")},
               {button("back"), button("next"), button("close"), button("later")}),
      screenOf("Two", {field(Type::signature, "sig")},
               {button("back"), button("next"), button("hie_consent_opt_out"),
                button("hie_consent_opt_in")}),
      screenOf("One", {}, {button("back"), button("next"), button("close")}),
  };
}

// Passing nullopt leaves form.form unset, so the model has no screens. The callback is installed
// only when one is given.
std::shared_ptr<ActionMessageFormModel> modelOf(
    std::optional<std::vector<std::shared_ptr<const Screen>>> screens,
    std::optional<std::string> name = "hie_consent", std::int64_t patient = kSignedIn,
    FormModel::Callback callback = nullptr) {
  model::ActionMessages form;
  form.name = std::move(name);
  form.header = "Consent";
  if (screens) {
    auto made = std::make_shared<model::ActionMessages::Form>();
    made->screens = std::move(*screens);
    form.form = std::move(made);
  }
  auto model =
      std::make_shared<ActionMessageFormModel>(std::move(form), FormModel::Answers{}, patient);
  if (callback) model->setSuccsessCallback(std::move(callback));
  return model;
}

// Sent lines have the form "METHOD path {json}", so parsing starts at the first '{'. A line
// without one makes find return npos and substr throw.
boost::json::value jsonOf(const std::string& line) {
  return boost::json::parse(line.substr(line.find('{')));
}

// A form presented from a root in a key window, over the real store and effects on a scripted
// session.
class ActionMessageFormScreenTest : public ::testing::Test {
 protected:
  // The first screen defaults to the model's first screen. Each call replaces navigation_ with a
  // new styled navigation controller, presents it without animation and settles, so the form is
  // fully on screen when open returns.
  std::shared_ptr<ActionMessageFormScreenVC> open(std::shared_ptr<ActionMessageFormModel> model,
                                                  std::shared_ptr<const Screen> first = nullptr) {
    if (!first) first = model->actionMessages().form->screens.front();
    auto screen = std::make_shared<ActionMessageFormScreenVC>(std::move(first), std::move(model));
    navigation_ = uikit::styled(screen);
    root_->present(navigation_, false);
    drive::settle();
    return screen;
  }
  // Null when the navigation's top controller is not a form screen.
  std::shared_ptr<ActionMessageFormScreenVC> top() const {
    return std::dynamic_pointer_cast<ActionMessageFormScreenVC>(navigation_->topViewController());
  }
  // A missing button adds a failure and returns null, so callers' ASSERTs or tapButton's check
  // stop there.
  static std::shared_ptr<uikit::FancyButton> buttonOf(ActionMessageFormScreenVC& screen,
                                                      const std::string& action) {
    for (const auto& made : screen.page().screenButtons()) {
      if (made->accessibilityIdentifier() == action) return made;
    }
    ADD_FAILURE() << "no button " << action;
    return nullptr;
  }
  // An answer for each request about to go out (the analytics POST included).
  void answerOK(int count = 1) {
    for (int i = 0; i < count; ++i) rig_.session->script(testing_net::httpAnswer(200, "{}"));
  }
  // Settles after the tap so pushes, pops and dismissals finish before the caller looks; returns
  // false when the button is missing or the tap was not delivered.
  bool tapButton(const std::string& action) {
    const auto made = buttonOf(*top(), action);
    const bool tapped = made && drive::tap(*made);
    drive::settle();
    return tapped;
  }
  // Cancel is the screen's right bar button item; a screen without one gives false.
  bool tapCancel(ActionMessageFormScreenVC& screen) {
    const auto& item = screen.navigationItem()->rightBarButtonItem();
    const bool tapped = item && drive::tap(*item);
    drive::settle();
    return tapped;
  }
  // Later reads see only what is sent from now on.
  void mark() { since_ = rig_.sent().size(); }
  // std::min keeps the start within the log when fewer lines have been sent than since_ counts.
  Strings sentSince() const {
    const auto sent = rig_.sent();
    return {sent.begin() + static_cast<std::ptrdiff_t>(std::min(since_, sent.size())), sent.end()};
  }
  // The analytics events sent so far.
  std::vector<boost::json::value> events() const {
    std::vector<boost::json::value> found;
    for (const auto& line : sentSince()) {
      if (line.starts_with("POST analytics ")) found.push_back(jsonOf(line));
    }
    return found;
  }
  Strings decisions() const {
    Strings found;
    for (const auto& line : sentSince()) {
      if (!line.starts_with("POST analytics ")) found.push_back(line);
    }
    return found;
  }
  // Builds the analytics event expected for a page and button; activity_type is fixed to
  // hie_consent and patient_type defaults to "patient".
  static boost::json::value event(const std::string& page, const std::string& buttonType,
                                  const std::string& patientType = "patient") {
    return boost::json::value{{"event_name", "instream_system_message"},
                              {"metadata",
                               {{"page_name", page},
                                {"patient_type", patientType},
                                {"activity_type", "hie_consent"},
                                {"button_type", buttonType}}}};
  }

  // env_ must be declared before rig_, since rig_ is built from env_.runtime(); root_ and window_
  // follow, so the key window exists before any test opens a form.
  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  halvoran::test_support::ScriptedScreenRig rig_{
      env_.runtime(),
      halvoran::test_support::signedIn(halvoran::test_support::makePatient(kSignedIn))};
  const ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(root_);
  std::shared_ptr<ui::NavigationController> navigation_;
  std::size_t since_ = 0;
};

// ---- actions

// next pushes a new screen on the same model, back pops it; the back arrow is on every screen but
// the first, Cancel on all; next on the last, back on the first and unknown actions do nothing.
TEST_F(ActionMessageFormScreenTest, ButtonsMoveBetweenScreens) {
  // The form is named "other", so no analytics go out and no answers need scripting; the last
  // check confirms the event list is empty.
  const auto model = modelOf(threeScreens(), "other");
  const auto first = open(model);
  EXPECT_FALSE(first->backButton());
  EXPECT_TRUE(first->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(first->navigationItem()->rightBarButtonItem()->title(), "Cancel");

  // On the first screen "back" has no screen to pop and "later" is no known action, so the stack
  // stays at one controller.
  for (const auto* idle : {"back", "later"}) {
    ASSERT_TRUE(tapButton(idle));
    EXPECT_EQ(navigation_->viewControllers().size(), 1U) << idle;
  }
  // An identifier without an entry on this screen.
  ui::Button stray;
  stray.setAccessibilityIdentifier("hie_consent_opt_in");
  first->actionButtonTapped(stray);
  ui::Button unnamed;
  first->actionButtonTapped(unnamed);
  drive::settle();
  EXPECT_TRUE(rig_.sent().empty());

  ASSERT_TRUE(tapButton("next"));
  const auto second = top();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->model(), model);
  EXPECT_EQ(second->formScreen(), model->actionMessages().form->screens[1]);
  EXPECT_TRUE(second->backButton());
  EXPECT_TRUE(second->navigationItem()->rightBarButtonItem());
  ASSERT_TRUE(tapButton("next"));
  EXPECT_TRUE(top()->backButton());
  // "next" on the last screen pushes nothing, leaving three controllers, and "back" then returns
  // to the very same second controller.
  ASSERT_TRUE(tapButton("next"));  // the last screen
  EXPECT_EQ(navigation_->viewControllers().size(), 3U);
  ASSERT_TRUE(tapButton("back"));
  EXPECT_EQ(top(), second);
  EXPECT_TRUE(events().empty());  // a form of another name reports no next or close
}

// The back arrow observes the store only while its screen shows.
TEST_F(ActionMessageFormScreenTest, BackArrowObservesWhileShown) {
  // The back arrow holds subscriptions while its screen is on top, drops them when another screen
  // covers it, and takes them up again after the pop.
  open(modelOf(threeScreens()));
  ASSERT_TRUE(tapButton("next"));
  const auto second = top();
  EXPECT_FALSE(second->backButton()->cancellables().empty());
  ASSERT_TRUE(tapButton("next"));
  EXPECT_TRUE(second->backButton()->cancellables().empty());
  ASSERT_TRUE(tapButton("back"));
  EXPECT_FALSE(second->backButton()->cancellables().empty());
}

// close and Cancel take the whole stack away; each reports its screen.
TEST_F(ActionMessageFormScreenTest, CloseAndCancelDismissTheForm) {
  struct Case {
    const char* name;
    bool cancel;
    std::optional<std::string> formName;
    std::vector<boost::json::value> expected;
  };
  // Traced expectations: close on screen one of hie_consent sends one event; a form named "other"
  // sends none; Cancel after next sends the next from screen {1} and the close from screen {2}. An
  // unnamed form sends only that close on Cancel, without a next event.
  const Case cases[] = {
      {"close", false, "hie_consent", {event("action_message_screen_{1}", "close")}},
      {"close other", false, "other", {}},
      {"cancel",
       true,
       "hie_consent",
       {event("action_message_screen_{1}", "next"), event("action_message_screen_{2}", "close")}},
      {"cancel unnamed", true, std::nullopt, {event("action_message_screen_{2}", "close")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // mark comes before open so each case's events are read apart from earlier cases; answerOK
    // queues one answer per expected event.
    mark();
    open(modelOf(threeScreens(), c.formName));
    answerOK(static_cast<int>(c.expected.size()));
    if (c.cancel) {
      ASSERT_TRUE(tapButton("next"));
      ASSERT_TRUE(tapCancel(*top()));
    } else {
      ASSERT_TRUE(tapButton("close"));
    }
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_EQ(events(), c.expected);
  }
}

// Cancel without a form, or on a screen the form does not hold, does nothing at all.
TEST_F(ActionMessageFormScreenTest, CancelWithoutItsScreenDoesNothing) {
  // The lone screen is in neither model: the first has no form at all, the second holds other
  // screens. Cancel must leave the form presented and send nothing, so each round dismisses by
  // hand before the next.
  const auto lone = screenOf("Elsewhere", {}, {button("next")});
  for (const auto& model : {modelOf(std::nullopt), modelOf(threeScreens())}) {
    const auto screen = open(model, lone);
    ASSERT_TRUE(tapCancel(*screen));
    EXPECT_EQ(root_->presentedViewController(), navigation_);
    EXPECT_TRUE(rig_.sent().empty());
    navigation_->dismiss(false);
    drive::settle();
  }
}

// ---- analytics

// Page names carry the screen number in braces, the first screen of the same body counts; the
// patient type compares the signed-in patient with the form's patient.
TEST_F(ActionMessageFormScreenTest, EventsNameTheScreenAndThePatient) {
  // Patient 202 differs from the signed-in 101, which turns the patient type into "dependent". The
  // close on screen three is named {1}, because its body matches screen one.
  for (const auto patient : {kSignedIn, std::int64_t{202}}) {
    const auto type = patient == kSignedIn ? "patient" : "dependent";
    SCOPED_TRACE(type);
    mark();
    open(modelOf(threeScreens(), "hie_consent", patient));
    answerOK(3);
    ASSERT_TRUE(tapButton("next"));
    ASSERT_TRUE(tapButton("next"));
    ASSERT_TRUE(tapButton("close"));
    EXPECT_EQ(events(),
              (std::vector<boost::json::value>{event("action_message_screen_{1}", "next", type),
                                               event("action_message_screen_{2}", "next", type),
                                               event("action_message_screen_{1}", "close", type)}));
  }
}

// Only bodies are compared: differing headers still match, two screens without a body match, and a
// body never matches its absence.
TEST(HIEConsentScreenNumber, SameBodyIsTheSameScreen) {
  const auto a = Screen::make(std::nullopt, "Body");
  const auto b = Screen::make("Other header", "Body");
  const auto none = Screen::make();
  EXPECT_TRUE(sameScreenBody(a, b));
  EXPECT_TRUE(sameScreenBody(none, Screen::make()));
  EXPECT_FALSE(sameScreenBody(a, none));
}

// ---- bodies

TEST(HIEConsentDecisionBody, OptOutSendsOnlyTheDecision) {
  // Opt-out takes no model, so answers and signatures already held are left out and no image goes
  // with it.
  const auto model = modelOf(threeScreens());
  model->formResults().emplace("agree", "yes");
  model->signatures().emplace("sig", aSignature());
  const auto decision = HIEConsentDecision::optOut();
  EXPECT_EQ(boost::json::value(*decision.attrs),
            boost::json::parse(R"({"hie_consent_decision": {"decision": "opt_out"}})"));
  EXPECT_TRUE(decision.images.empty());
}

// Answers in name order, the decision over an answer of that name, one picture per signature.
TEST(HIEConsentDecisionBody, OptInSendsAnswersAndSignatures) {
  // Traced: keys come out sorted as agree, colours, decision, each wrapped as
  // hie_consent_decision[name]. The answer named "decision" ("no") is overwritten by "opt_in", and
  // a list answer stays a JSON array. The one signature becomes one image under the same key
  // style.
  const auto model = modelOf(threeScreens());
  model->formResults().emplace("colours", std::vector<std::string>{"red", "blue"});
  model->formResults().emplace("agree", "yes");
  model->formResults().emplace("decision", "no");
  model->signatures().emplace("sig", aSignature());
  const auto decision = HIEConsentDecision::optIn(*model);
  EXPECT_EQ(boost::json::serialize(*decision.attrs),
            R"({"hie_consent_decision[agree]":"yes",)"
            R"("hie_consent_decision[colours]":["red","blue"],)"
            R"("hie_consent_decision[decision]":"opt_in"})");
  ASSERT_EQ(decision.images.size(), 1U);
  EXPECT_EQ(decision.images.begin()->first, "hie_consent_decision[sig]");
  EXPECT_EQ(decision.images.begin()->second, *aSignature().pixels());
}

// ---- submission

// Opt-out goes as JSON; success reloads the profile, then dismisses, then calls back, also when
// the reload fails.
TEST_F(ActionMessageFormScreenTest, SuccessReloadsDismissesThenCallsBack) {
  // The decision is answered 200 and the profile reload either 200 or 500. The callback records
  // whether the form was already gone or being dismissed when it ran, so both statuses must reach
  // it once and after the dismissal.
  for (const int profileStatus : {200, 500}) {
    SCOPED_TRACE(profileStatus);
    mark();
    hud_->calls.clear();
    bool dismissedFirst = false;
    int callbacks = 0;
    const auto model =
        modelOf(threeScreens(), "other", kSignedIn, [this, &dismissedFirst, &callbacks] {
          ++callbacks;
          dismissedFirst = !root_->presentedViewController() || navigation_->isBeingDismissed();
        });
    model->formResults().emplace("agree", "yes");
    open(model);
    ASSERT_TRUE(tapButton("next"));
    rig_.session->script(testing_net::httpAnswer(200, "{}"));
    // Only a 200 reload gets a patient body; the 500 answer carries "{}".
    rig_.session->script(testing_net::httpAnswer(
        profileStatus, profileStatus == 200 ? std::string(halvoran::fixtures::kPatient) : "{}"));
    ASSERT_TRUE(tapButton("hie_consent_opt_out"));
    const auto sent = decisions();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_TRUE(sent[0].starts_with("POST patients/101/hie_consent/decisions ")) << sent[0];
    EXPECT_EQ(jsonOf(sent[0]),
              boost::json::parse(R"({"hie_consent_decision": {"decision": "opt_out"}})"));
    EXPECT_TRUE(sent[1].starts_with("GET ")) << sent[1];
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(dismissedFirst);
    EXPECT_FALSE(root_->presentedViewController());
    // The decision's answer takes its HUD down; after a failed reload, a HUD the callback may
    // have put up for a reload that will not come goes too.
    const Strings hudCalls =
        profileStatus == 200 ? Strings{"show", "dismiss"} : Strings{"show", "dismiss", "dismiss"};
    EXPECT_EQ(hud_->calls, hudCalls);
  }
}

// A failure takes the HUD down and keeps the screen, its answers and its buttons; a second tap
// while a decision is out is ignored, the tapped button loading meanwhile.
TEST_F(ActionMessageFormScreenTest, FailureKeepsTheScreenAndOneDecisionAtATime) {
  // The decision fails with 500. While it is out, the tapped button shows loading and further
  // sends on either button are dropped, so only one decision is recorded.
  int callbacks = 0;
  const auto model = modelOf(threeScreens(), "other", kSignedIn, [&callbacks] { ++callbacks; });
  model->formResults().emplace("agree", "yes");
  open(model);
  ASSERT_TRUE(tapButton("next"));
  const auto screen = top();
  const auto optIn = buttonOf(*screen, "hie_consent_opt_in");
  const auto optOut = buttonOf(*screen, "hie_consent_opt_out");
  rig_.session->script(testing_net::httpAnswer(500, "{}"));
  ASSERT_TRUE(drive::tap(*optIn));
  EXPECT_TRUE(optIn->loading());
  EXPECT_TRUE(screen->isSendingDecision());
  optIn->sendActions(ui::touchUpInside);
  optOut->sendActions(ui::touchUpInside);
  drive::settle();
  EXPECT_EQ(decisions().size(), 1U);
  EXPECT_EQ(hud_->calls, (Strings{"show", "dismiss"}));
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(root_->presentedViewController(), navigation_);
  // After the failure the answers, the screen and both buttons remain, and the success callback
  // has not run.
  EXPECT_EQ(model->formResults().at("agree"), FormAnswer("yes"));
  EXPECT_FALSE(optIn->loading());
  EXPECT_TRUE(optIn->isEnabled());
  EXPECT_TRUE(optOut->isEnabled());
  EXPECT_EQ(callbacks, 0);

  // Two answers cover the new decision and its profile reload, so decisions now counts three: the
  // failed POST, the new POST and the GET.
  answerOK(2);
  ASSERT_TRUE(tapButton("hie_consent_opt_out"));
  EXPECT_EQ(decisions().size(), 3U);  // the decision and the profile
  EXPECT_EQ(callbacks, 1);
}

// A text still being edited is ended and sent with the opt-in.
TEST_F(ActionMessageFormScreenTest, OptInSendsATextStillBeingEdited) {
  // The text is typed but editing is never ended before the tap, so the opt-in itself must end
  // editing for the answer "yes" to appear in the body.
  const auto screens =
      std::vector{screenOf("Only", {field(Type::text, "agree")}, {button("hie_consent_opt_in")})};
  const auto screen = open(modelOf(screens));
  const auto text =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(screen->page().fieldViews()[0]);
  ASSERT_TRUE(text);
  ASSERT_TRUE(drive::focus(*text->textField()));
  drive::type(*text->textField(), "yes");
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(tapButton("hie_consent_opt_in"));
  const auto sent = decisions();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(jsonOf(sent[0]), boost::json::parse(R"({"hie_consent_decision[agree]": "yes",
                                                    "hie_consent_decision[decision]": "opt_in"})"));
}

// An opt-in behind a required signature is enabled only while a signature is held; the signature
// goes as a picture of a multipart body.
TEST_F(ActionMessageFormScreenTest, SignatureRequiredOptIn) {
  // The opt-in does not skip validation and the signature is required, so enablement follows
  // capture and clear. With a signature held, the body is multipart with the decision and a PNG
  // part.
  const auto screens = std::vector{screenOf("Only", {field(Type::signature, "sig", true)},
                                            {button("hie_consent_opt_in", false)})};
  const auto screen = open(modelOf(screens));
  const auto optIn = buttonOf(*screen, "hie_consent_opt_in");
  const auto sig =
      std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(screen->page().fieldViews()[0]);
  ASSERT_TRUE(sig);
  EXPECT_FALSE(optIn->isEnabled());
  sig->signatureCaptured(aSignature());
  EXPECT_TRUE(optIn->isEnabled());
  ASSERT_TRUE(drive::tap(*sig->clearButton()));
  EXPECT_FALSE(optIn->isEnabled());
  sig->signatureCaptured(aSignature());
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  ASSERT_TRUE(tapButton("hie_consent_opt_in"));
  const auto sent = decisions();
  ASSERT_FALSE(sent.empty());
  EXPECT_TRUE(sent[0].starts_with("POST patients/101/hie_consent/decisions ")) << sent[0];
  EXPECT_NE(sent[0].find(R"(name="hie_consent_decision[decision]")"), std::string::npos);
  EXPECT_NE(sent[0].find(R"(name="hie_consent_decision[sig]")"), std::string::npos);
  EXPECT_NE(sent[0].find("image/png"), std::string::npos);
}

// ---- the field screens

class NoPharmacyChosen final : public PharmacySelectSearchDelegate {
 public:
  // Always declines; only its identity is checked as the search's delegate.
  bool didChoosePharmacy(const model::Pharmacies::Pharmacy&) override { return false; }
};

// A tap on the signature box opens the capture screen over the form, titled from the subtext; a
// stroke and Accept close it, and the form holds and shows the signature.
TEST_F(ActionMessageFormScreenTest, TheSignatureBoxOpensTheCaptureScreenOverTheForm) {
  // Tapping the box presents a navigation controller from the form's navigation, not from root_.
  // The capture screen's delegate is the field view. The frame is set so the stroke from (10, 10)
  // to (40, 30) falls inside it, and Accept is the right bar item.
  const auto screens = std::vector{screenOf("Only", {field(Type::signature, "sig", true)},
                                            {button("hie_consent_opt_in", false)})};
  const auto screen = open(modelOf(screens));
  const auto sig =
      std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(screen->page().fieldViews()[0]);
  ASSERT_TRUE(sig);
  ASSERT_FALSE(drive::fireTap(*sig->sigBackgroundView()).empty());
  drive::settle();
  const auto shown =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->presentingViewController(), navigation_);
  const auto capture = std::dynamic_pointer_cast<HLVSignatureVC>(shown->topViewController());
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->title(), "Patient");
  EXPECT_EQ(capture->delegate(), sig);
  capture->signatureView()->setFrame({0, 0, 300, 100});
  ASSERT_TRUE(drive::drawStroke(*capture->signatureView()->canvas(), {{10, 10}, {40, 30}}));
  ASSERT_TRUE(drive::tap(*capture->navigationItem()->rightBarButtonItem()));
  drive::settle();
  EXPECT_FALSE(navigation_->presentedViewController());
  EXPECT_EQ(root_->presentedViewController(), navigation_) << "the form stays";
  EXPECT_EQ(screen->model()->signatures().count("sig"), 1U);
  EXPECT_TRUE(sig->signatureImgView()->image());
  EXPECT_TRUE(buttonOf(*screen, "hie_consent_opt_in")->isEnabled());
}

// The pharmacy search opens over the form for the asking field, as the form's first action
// screen, after the "add_pharmacy" event.
TEST_F(ActionMessageFormScreenTest, ThePharmacySearchOpensOverTheFormForTheField) {
  // mark comes after open and one answer is queued, so exactly the add_pharmacy event is read. The
  // search gets action screen 1, and the page name is built from it as a subscreen of screen 1.
  const auto screen = open(modelOf(threeScreens()));
  mark();
  answerOK();
  const auto field = std::make_shared<NoPharmacyChosen>();
  screen->openPharmacySearch(field);
  drive::settle();
  const auto shown =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(shown);
  const auto search =
      std::dynamic_pointer_cast<PharmacySelectSearchViewController>(shown->topViewController());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->pharmacySearchDelegate(), field);
  EXPECT_EQ(search->actionScreen(), 1);
  const auto sent = events();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].at("metadata").at("page_name"), "action_message_screen_1_subscreen_1");
  EXPECT_EQ(sent[0].at("metadata").at("button_type"), "add_pharmacy");
}

// ---- built again

// Forward, back, forward: the new screen shows the earlier answer and signature, its buttons
// enabled.
TEST_F(ActionMessageFormScreenTest, ScreenPushedAgainShowsTheAnswers) {
  // Screens are replaced with required fields and buttons that do not skip validation. Answers are
  // entered on screen two, then back and next build a new controller; its field views must be
  // filled from the model, keeping opt-in enabled.
  auto screens = threeScreens();
  screens[0] = screenOf("One", {field(Type::text, "agree", true)}, {button("next", false)});
  screens[1] =
      screenOf("Two", {field(Type::text, "name", true), field(Type::signature, "sig", true)},
               {button("back"), button("hie_consent_opt_in", false)});
  open(modelOf(screens));
  const auto first = top();
  const auto agree =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(first->page().fieldViews()[0]);
  ASSERT_TRUE(drive::focus(*agree->textField()));
  drive::type(*agree->textField(), "yes");
  drive::endEditing(*first->view());
  ASSERT_TRUE(tapButton("next"));
  const auto second = top();
  const auto name =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(second->page().fieldViews()[0]);
  ASSERT_TRUE(drive::focus(*name->textField()));
  drive::type(*name->textField(), "Ann");
  drive::endEditing(*second->view());
  std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(second->page().fieldViews()[1])
      ->signatureCaptured(aSignature());
  ASSERT_TRUE(tapButton("back"));
  ASSERT_TRUE(tapButton("next"));
  const auto again = top();
  ASSERT_NE(again, second);
  const auto shownName =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(again->page().fieldViews()[0]);
  EXPECT_EQ(shownName->textField()->text(), "Ann");
  const auto shownSig =
      std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(again->page().fieldViews()[1]);
  EXPECT_TRUE(shownSig->signatureImgView()->image());
  EXPECT_TRUE(buttonOf(*again, "hie_consent_opt_in")->isEnabled());
}

// ---- the pharmacy field

// A required pharmacy field "rx" prefilled with "b" over options "a", "b" and "c".
Field pharmacyField() {
  // The prefill "b" satisfies the required field as soon as the page appears, before anything is
  // chosen.
  auto made = field(Type::pharmacySelect, "rx", true);
  made.value = model::PrefillValue{"b", std::nullopt};
  for (const char* value : {"a", "b", "c"}) {
    made.options.push_back({.label = std::string("Pharmacy ") + value,
                            .value = value,
                            .addressLine1 = "1 Main St",
                            .addressLine2 = std::nullopt,
                            .city = "albany",
                            .state = "ny",
                            .zipcode = "12207",
                            .specialties = {}});
  }
  return made;
}

// at() throws when the page has no field view; the cast is null when the first view is not a
// pharmacy select.
std::shared_ptr<ActionMessagePharmacySelectFieldView> pharmacyViewOf(
    ActionMessageFormScreenVC& screen) {
  return std::dynamic_pointer_cast<ActionMessagePharmacySelectFieldView>(
      screen.page().fieldViews().at(0));
}

// ADD PHARMACY sends "add_pharmacy" and opens the search; the card chosen in the results closes
// the search and becomes the answer. Back and forward again, the page shows the added pharmacy
// chosen, and its prefill does not come back.
TEST_F(ActionMessageFormScreenTest, APharmacyFromTheSearchBecomesTheAnswerAndStays) {
  auto screens = threeScreens();
  screens[0] = screenOf("One", {}, {button("next")});
  screens[1] =
      screenOf("Two", {pharmacyField()}, {button("back"), button("hie_consent_opt_in", false)});
  const auto model = modelOf(screens);
  open(model);
  ASSERT_TRUE(tapButton("next"));
  const auto second = top();
  // The prefill is written into the answers on appearing, which is why opt-in is already enabled.
  EXPECT_EQ(model->formResults(), (FormModel::Answers{{"rx", "b"}})) << "the prefill, reported";
  EXPECT_TRUE(buttonOf(*second, "hie_consent_opt_in")->isEnabled());

  mark();
  ASSERT_TRUE(drive::tap(*pharmacyViewOf(*second)->addPharmacyButton()));
  drive::settle();
  const auto search =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(search);
  const auto query =
      std::dynamic_pointer_cast<PharmacySelectSearchViewController>(search->topViewController());
  ASSERT_TRUE(query);
  const auto sent = events();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].at("metadata").at("button_type"), "add_pharmacy");
  EXPECT_EQ(sent[0].at("metadata").at("page_name"), "action_message_screen_1_subscreen_1");

  // The search's own event and the search itself may go in either order: both get the list.
  const auto found = testing_net::httpAnswer(
      200, R"({"data":[{"id":41,"name":"Corner Drug","address_line1":"9 Elm St",
               "city":"albany","state":"ny","zipcode":"12207","specialties":[]}]})");
  rig_.session->script(found);
  rig_.session->script(found);
  ASSERT_TRUE(drive::tap(*query->searchButton()));
  drive::settle();
  const auto results =
      std::dynamic_pointer_cast<PharmacySelectResultsViewController>(search->topViewController());
  ASSERT_TRUE(results);
  // The results table gets a frame and a layout pass so it has rows to tap; row 0 is the single
  // result with id 41.
  results->tableView()->setFrame({0, 0, 390, 700});
  results->tableView()->layoutIfNeeded();
  ASSERT_TRUE(drive::tapRow(*results->tableView(), {0, 0}));
  drive::settle();
  // Choosing a result closes the search and replaces the answer "b" with the id "41" as a string.
  EXPECT_FALSE(navigation_->presentedViewController()) << "the search closed";
  EXPECT_EQ(model->formResults(), (FormModel::Answers{{"rx", "41"}}));
  EXPECT_EQ(pharmacyViewOf(*second)->chosenValue(), "41");

  ASSERT_TRUE(tapButton("back"));
  ASSERT_TRUE(tapButton("next"));
  const auto again = top();
  ASSERT_NE(again, second);
  const auto shown = pharmacyViewOf(*again);
  // On the rebuilt page the added pharmacy comes first, ahead of the three given options, giving
  // four. It is chosen and selected at row 0, and the prefill "b" does not overwrite the answer.
  ASSERT_EQ(shown->options().size(), 4U);
  EXPECT_EQ(shown->options()[0].value, "41");
  EXPECT_EQ(shown->options()[0].label, "Corner Drug");
  EXPECT_EQ(shown->chosenValue(), "41");
  EXPECT_EQ(shown->tableView()->indexPathsForSelectedRows(), (std::vector<ui::IndexPath>{{0, 0}}));
  EXPECT_EQ(model->formResults(), (FormModel::Answers{{"rx", "41"}})) << "no prefill again";
  EXPECT_TRUE(buttonOf(*again, "hie_consent_opt_in")->isEnabled());
}

}  // namespace action_message_form_screen_test
}  // namespace halvoran::forms
