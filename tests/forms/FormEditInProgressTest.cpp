#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FormPageFixture.h"
#include "SecurityFormFixture.h"
#include "conversation/subscriber/SubscriberIDCaptureViewController.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "forms/assessment/AssessmentScreenViewController.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/helpers/DateHelper.h"
#include "platform/ui/control/PageControl.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/service/LiveScreenTest.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "survey/PatientSatSurveyViewController.h"
#include "survey/TextInputQuestionViewController.h"
#include "uikit/controllers/StyledNavigation.h"

// A patient types into a field and, without leaving it, taps the button that sends: the tap ends
// the editing, and what the screen then holds decides. A screen that would refuse its values sends
// nothing; one that accepts them sends exactly what the fields show. One table over every screen
// that sends what a patient typed; the form hosts run against the local service, the others over
// the real store and effects on a scripted session.
namespace halvoran::forms {
namespace form_edit_in_progress_test {

namespace drive = ui::test_support;
using form_page_fixture::field;
using form_page_fixture::Type;
using Typed = std::vector<std::string>;
using Json = boost::json::value;

enum class Tap { submit, next, back, close, optOut };

// How a row reaches the screens: on the test's thread in virtual time, or on the main thread of
// the live rig.
class Ui {
 public:
  virtual ~Ui() = default;
  // Runs `step` on the main thread and lets what it started come to rest.
  virtual void run(const std::function<void()>& step) = 0;
  // Waits until `done` holds on the main thread.
  virtual bool until(const std::function<bool()>& done) = 0;
};

// One request as the service took it: the path under the API root (with "?" and the query for a
// query) and the body.
struct Sent {
  std::string method;
  std::string path;
  std::string body;
};

// One screen as the patient meets it.
class Host {
 public:
  virtual ~Host() = default;
  // Shows the screen over `root` with values it accepts: `typed` entered into the first inputs,
  // one by one, each editing ended.
  virtual void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) = 0;
  // Focuses input `i` of what is shown now and replaces its text with `text`, leaving it being
  // edited.
  virtual void edit(std::size_t i, const std::string& text) {
    const auto field = input(i);
    ASSERT_TRUE(field && drive::focus(*field));
    drive::replace(*field, {0, field->text().size()}, text);
  }
  virtual std::shared_ptr<ui::Control> button(Tap tap) const = 0;
  // Whether `request` carries this screen's values.
  virtual bool sends(const Sent& request) const = 0;
  // The values a request carries.
  virtual Json valuesOf(const Sent& request) const { return boost::json::parse(request.body); }
  // Before the edit: the page the edit happens on is shown.
  virtual void goToEditedPage(Ui&, Tap) {}
  // After the tap: the pages go on to their send where they allow it.
  virtual void finish(Ui&, Tap) {}

 protected:
  virtual std::shared_ptr<ui::TextField> input(std::size_t i) const = 0;
  void enter(std::size_t i, const std::string& text) {
    edit(i, text);
    ASSERT_TRUE(input(i)->resignFirstResponder());
  }
  void fill(Ui& ui, const Typed& typed) {
    ui.run([&] {
      for (std::size_t i = 0; i < typed.size(); ++i) enter(i, typed[i]);
    });
  }
  static std::shared_ptr<ui::TextField> inputOf(const FormPageBuilder& page, std::size_t i) {
    if (i >= page.fieldViews().size()) return nullptr;
    const auto view =
        std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(page.fieldViews()[i]);
    return view ? view->textField() : nullptr;
  }
  static bool isPresented(const ui::ViewControllerPtr& shown) {
    return shown->presentingViewController() && !shown->isBeingPresented();
  }
};

bool isRequest(const Sent& sent, const char* method, const std::string& path) {
  return sent.method == method && sent.path == path;
}

// A form screen of the engine's page design, as a navigation of pages or one page.
class PageHost : public Host {
 public:
  std::shared_ptr<ui::Control> button(Tap tap) const override {
    const auto& buttons = page().screenButtons();
    const auto action = actionOf(tap);
    for (const auto& button : buttons) {
      if (button->accessibilityIdentifier() == action) return button;
    }
    return buttons.empty() ? nullptr : buttons.front();
  }

 protected:
  virtual const FormPageBuilder& page() const = 0;
  virtual std::string actionOf(Tap) const { return {}; }
  std::shared_ptr<ui::TextField> input(std::size_t i) const override { return inputOf(page(), i); }
  void show(Ui& ui, const ui::ViewControllerPtr& root, const ui::ViewControllerPtr& shown,
            const Typed& typed) {
    ui.run([&] { root->present(shown, false); });
    ASSERT_TRUE(ui.until([&] { return isPresented(shown); }));
    fill(ui, typed);
  }
};

// The consent form in two screens: a required name with NEXT and CLOSE, then a required city with
// BACK, opt-out and opt-in. BACK, CLOSE and opt-out ask for no answers.
class ConsentHost final : public PageHost {
 public:
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    using form_page_fixture::button;
    model::ActionMessages form;
    form.name = "hie_consent";
    auto made = std::make_shared<model::ActionMessages::Form>();
    made->screens = {
        form_page_fixture::screenOf({field(Type::text, "name", true)},
                                    {button("next"), button("close", true)}),
        form_page_fixture::screenOf({field(Type::text, "city", true)},
                                    {button("back", true), button("hie_consent_opt_out", true),
                                     button("hie_consent_opt_in")})};
    form.form = made;
    ui.run([&] {
      navigation_ = uikit::styled(std::make_shared<ActionMessageFormScreenVC>(
          made->screens.front(),
          std::make_shared<ActionMessageFormModel>(std::move(form), FormModel::Answers{}, 101)));
    });
    show(ui, root, navigation_, {typed.at(0)});
    if (typed.size() > 1) {
      tapAndWait(ui, Tap::next, 2);
      fill(ui, {typed.at(1)});
    }
  }
  bool sends(const Sent& request) const override {
    return isRequest(request, "POST", "patients/101/hie_consent/decisions");
  }
  // NEXT and CLOSE on the first screen, the others on the second.
  void goToEditedPage(Ui& ui, Tap tap) override {
    if (tap == Tap::next || tap == Tap::close) tapAndWait(ui, Tap::back, 1);
  }
  // A page left goes back to the second screen and opts in, when the buttons allow it.
  void finish(Ui& ui, Tap tap) override {
    if (tap == Tap::next) {
      // A refused NEXT stays on the first screen with the button disabled.
      ui.until([&] {
        const auto& shown = navigation_->viewControllers();
        return (shown.size() == 2 && shown.back()->view()->window()) ||
               (shown.size() == 1 && !button(Tap::next)->isEnabled());
      });
    }
    if (tap == Tap::back) {
      waitForScreens(ui, 1);
      tapAndWait(ui, Tap::next, 2);
    }
    if (tap == Tap::next || tap == Tap::back) tapAndWait(ui, Tap::submit, 2);
  }

 private:
  const FormPageBuilder& page() const override {
    return std::static_pointer_cast<ActionMessageFormScreenVC>(navigation_->topViewController())
        ->page();
  }
  std::string actionOf(Tap tap) const override {
    switch (tap) {
      case Tap::submit:
        return "hie_consent_opt_in";
      case Tap::next:
        return "next";
      case Tap::back:
        return "back";
      case Tap::close:
        return "close";
      case Tap::optOut:
        return "hie_consent_opt_out";
    }
    return {};
  }
  // Taps the button when it shows and is enabled on the screen shown, and waits for the
  // navigation to hold `screens` screens (or for the form to go).
  void tapAndWait(Ui& ui, Tap tap, std::size_t screens) {
    bool tapped = false;
    ui.run([&] {
      const auto shown = button(tap);
      tapped = shown && shown->accessibilityIdentifier() == actionOf(tap) && drive::tap(*shown);
    });
    if (tapped) waitForScreens(ui, screens);
  }
  // Waits for the navigation to show `screens` screens, or for the form to go; a page that does
  // not change is left as it is.
  void waitForScreens(Ui& ui, std::size_t screens) {
    ui.until([&] {
      const auto& shown = navigation_->viewControllers();
      return !navigation_->presentingViewController() ||
             (shown.size() == screens && shown.back()->view()->window());
    });
  }

  std::shared_ptr<ui::NavigationController> navigation_;
};

// An assessment of three pages, each with one required text; the second and third come
// prefilled.
class AssessmentHost final : public Host {
 public:
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    model::ActionMessages form;
    form.name = "intake";
    auto made = std::make_shared<model::ActionMessages::Form>();
    made->screens = {form_page_fixture::screenOf({field(Type::text, "q0", true)}, {}),
                     form_page_fixture::screenOf({field(Type::text, "q1", true, "def")}, {}),
                     form_page_fixture::screenOf({field(Type::text, "q2", true, "ghi")}, {})};
    form.form = std::move(made);
    ui.run([&] {
      pager_ = AssessmentsViewController::make(std::move(form), false);
      navigation_ = uikit::styled(pager_);
      root->present(navigation_, false);
    });
    ASSERT_TRUE(ui.until([&] { return isPresented(navigation_) && shownPage(); }));
    fill(ui, typed);
  }
  std::shared_ptr<ui::Control> button(Tap tap) const override {
    switch (tap) {
      case Tap::next:
        return pager_->nextButton();
      case Tap::back:
        return pager_->previousButton();
      default:
        return pager_->submitButton();
    }
  }
  bool sends(const Sent& request) const override {
    return isRequest(request, "POST", "action_messages/intake/submissions");
  }
  // NEXT is tapped on the first page, BACK on the second, SUBMIT on the last.
  void goToEditedPage(Ui& ui, Tap tap) override {
    if (tap == Tap::back) advance(ui, 1);
    if (tap == Tap::submit) advance(ui);
  }
  void finish(Ui& ui, Tap tap) override {
    if (tap == Tap::submit) return;
    advance(ui);
    ui.run([&] { drive::tap(*pager_->submitButton()); });
  }

 private:
  std::shared_ptr<ui::TextField> input(std::size_t i) const override {
    const auto shown = shownPage();
    return shown ? inputOf(shown->page(), i) : nullptr;
  }
  std::shared_ptr<AssessmentScreenViewController> shownPage() const {
    const auto& shown = pager_->pageViewController()->viewControllers();
    return shown.empty() ? nullptr
                         : std::static_pointer_cast<AssessmentScreenViewController>(shown.front());
  }
  // NEXT while it shows and is enabled, `pages` times or up to the last page.
  void advance(Ui& ui, std::size_t pages = 3) {
    for (std::size_t i = 0; i < pages; ++i) {
      std::shared_ptr<AssessmentScreenViewController> before;
      bool tapped = false;
      ui.run([&] {
        before = shownPage();
        tapped = !pager_->nextButtonContainer()->isHidden() && drive::tap(*pager_->nextButton());
      });
      if (!tapped) return;
      if (!ui.until([&] { return shownPage() != before; })) return;
    }
  }

  std::shared_ptr<AssessmentsViewController> pager_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

// The single-sign-on e-mail collection in its modal card.
class SsoModalHost final : public PageHost {
 public:
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
    ui.run([&] {
      modal_ = AMModalVC::make(form.screen, std::make_shared<AMModalModel>(
                                                form.actionMessages, FormModel::Answers{}, 0));
    });
    show(ui, root, modal_, typed);
  }
  bool sends(const Sent& request) const override { return isRequest(request, "PUT", "profile"); }

 private:
  const FormPageBuilder& page() const override { return modal_->page(); }
  std::shared_ptr<AMModalVC> modal_;
};

// One of the security forms in its navigation controller.
class SecurityHost final : public PageHost {
 public:
  using Make = settings::SecSettingsAMFormBuilder::Built (*)();
  SecurityHost(Make make, const char* method, std::string path)
      : make_(make), method_(method), path_(std::move(path)) {}
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    auto form = make_();
    screen_ = SettingsAMFormScreen::make(std::move(form.second),
                                         AMSecSettingsModel::make(std::move(form.first)));
    show(ui, root, ui::NavigationController::make(screen_), typed);
  }
  bool sends(const Sent& request) const override { return isRequest(request, method_, path_); }

 private:
  const FormPageBuilder& page() const override { return screen_->page(); }
  Make make_;
  const char* method_;
  std::string path_;
  std::shared_ptr<SettingsAMFormScreen> screen_;
};

// The form that adds a minor dependent, pushed from the family list: first name, last name and
// ZIP code typed, a birth date picked and the consent box ticked.
class AddDependentHost final : public Host {
 public:
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    using namespace std::chrono;
    screen_ = settings::AddMinorDependentViewController::make();
    const auto navigation = ui::NavigationController::make(screen_);
    ui.run([&] { root->present(navigation, false); });
    ui.run([&] {
      enter(0, typed.at(0));
      enter(1, typed.at(1));
      ASSERT_TRUE(drive::focus(*screen_->dateOfBirthField()->textField()));
      screen_->dateOfBirthField()->datePicker()->userPick(sys_days{2019y / June / 1} + hours(12));
      drive::endEditing(*screen_->view());
      enter(2, typed.at(2));
      screen_->userAgreementView()->checkButtonTapped();
    });
  }
  std::shared_ptr<ui::Control> button(Tap) const override { return screen_->addDependentButton(); }
  bool sends(const Sent& request) const override {
    return isRequest(request, "POST", "dependents");
  }

 private:
  std::shared_ptr<ui::TextField> input(std::size_t i) const override {
    const std::vector fields{screen_->firstNameField(), screen_->lastNameField(),
                             screen_->zipcodeField()};
    return fields.at(i)->textField();
  }
  std::shared_ptr<settings::AddMinorDependentViewController> screen_;
};

// The insurance subscriber-ID capture, as the conversation presents it.
class SubscriberIdHost final : public Host {
 public:
  explicit SubscriberIdHost(AppStore& store) : store_(store) {}
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    auto stream = *halvoran::test_support::makeStream("s1", 101);
    auto queue = std::make_shared<model::QueueStatus>();
    queue->status = model::QueueStatus::Status::subscriberVerify;
    stream.queueStatus = std::move(queue);
    store_.dispatch(EventStream::Action::updateStream(
        std::make_shared<const model::MembershipStream>(std::move(stream))));
    model::PayorPlan plan;
    auto payor = std::make_shared<model::Payor>();
    payor->name = "Acme Health";
    payor->subscriberIdDisplayLabel = "Member ID";
    plan.payor = std::move(payor);
    screen_ = conversation::SubscriberIDCaptureViewController::make(std::move(plan), false);
    ui.run([&] { root->present(uikit::styled(screen_), false); });
    fill(ui, typed);
  }
  std::shared_ptr<ui::Control> button(Tap) const override { return screen_->verifyButton(); }
  bool sends(const Sent& request) const override {
    return isRequest(request, "POST", "rte/benefit_check");
  }

 private:
  std::shared_ptr<ui::TextField> input(std::size_t) const override {
    return screen_->subscriberIDTextField();
  }
  AppStore& store_;
  std::shared_ptr<conversation::SubscriberIDCaptureViewController> screen_;
};

// The pharmacy search of a pharmacy field: name, city and ZIP code typed.
class PharmacySearchHost final : public Host {
 public:
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed& typed) override {
    screen_ = PharmacySelectSearchViewController::make();
    ui.run([&] { root->present(uikit::styled(screen_), false); });
    fill(ui, typed);
  }
  std::shared_ptr<ui::Control> button(Tap) const override { return screen_->searchButton(); }
  bool sends(const Sent& request) const override {
    return request.method == "GET" && request.path.starts_with("pharmacies/search?");
  }
  // The query's pairs as an object.
  Json valuesOf(const Sent& request) const override {
    boost::json::object values;
    auto query = request.path.substr(request.path.find('?') + 1);
    while (!query.empty()) {
      const auto end = query.find('&');
      const auto pair = query.substr(0, end);
      const auto equals = pair.find('=');
      values[pair.substr(0, equals)] = pair.substr(equals + 1);
      query = end == std::string::npos ? std::string() : query.substr(end + 1);
    }
    return values;
  }

 private:
  std::shared_ptr<ui::TextField> input(std::size_t i) const override {
    const std::vector fields{screen_->nameFieldView(), screen_->cityFieldView(),
                             screen_->zipcodeFieldView()};
    return fields.at(i)->textField();
  }
  std::shared_ptr<PharmacySelectSearchViewController> screen_;
};

// A survey of one required free-text question whose answer the service holds; DONE shows.
class SurveyTextHost final : public Host {
 public:
  explicit SurveyTextHost(AppStore& store) : store_(store) {}
  void open(Ui& ui, const ui::ViewControllerPtr& root, const Typed&) override {
    model::MembershipStream::PatientSatSurvey survey;
    model::MembershipStream::PatientSatSurvey::Field question;
    question.name = "comments";
    question.title = "Anything else?";
    question.type = model::MembershipStream::PatientSatSurveyQuestionType::text;
    question.isRequired = true;
    question.value.emplace().stringValue = "Great";
    survey.questions = {std::move(question)};
    auto stream = *halvoran::test_support::makeStream("s1", 101);
    stream.patientSatSurvey = survey;
    store_.dispatch(EventStream::Action::updateStream(
        std::make_shared<const model::MembershipStream>(std::move(stream))));
    ui.run([&] {
      pager_ = survey::PatientSatSurveyViewController::make(survey);
      root->present(uikit::styled(pager_), false);
    });
  }
  void edit(std::size_t, const std::string& text) override {
    auto& field = *page()->userInputView()->textView();
    ASSERT_TRUE(drive::focus(field));
    drive::replace(field, {0, static_cast<std::size_t>(field.text().size())}, text);
  }
  std::shared_ptr<ui::Control> button(Tap) const override { return pager_->doneButton(); }
  bool sends(const Sent& request) const override {
    return isRequest(request, "PATCH", "streams/s1/surveys");
  }

 private:
  std::shared_ptr<ui::TextField> input(std::size_t) const override { return nullptr; }
  std::shared_ptr<survey::TextInputQuestionViewController> page() const {
    return pager_->userInputViews().at(0);
  }
  AppStore& store_;
  std::shared_ptr<survey::PatientSatSurveyViewController> pager_;
};

enum class Kind {
  consent,
  assessment,
  ssoModal,
  securityEmail,
  securityPassword,
  mfaPhone,
  addDependent,
  subscriberId,
  pharmacySearch,
  surveyText,
};

// The form hosts run against the local service.
bool runsLive(Kind kind) {
  return kind == Kind::consent || kind == Kind::assessment || kind == Kind::ssoModal;
}

std::unique_ptr<Host> hostOf(Kind kind, AppStore& store) {
  using namespace security_form_fixture;  // NOLINT(google-build-using-namespace)
  switch (kind) {
    case Kind::consent:
      return std::make_unique<ConsentHost>();
    case Kind::assessment:
      return std::make_unique<AssessmentHost>();
    case Kind::ssoModal:
      return std::make_unique<SsoModalHost>();
    case Kind::securityEmail:
      return std::make_unique<SecurityHost>(&emailForm, "PATCH", "security/email");
    case Kind::securityPassword:
      return std::make_unique<SecurityHost>(&passwordForm, "PATCH", "security/password");
    case Kind::mfaPhone:
      return std::make_unique<SecurityHost>(&phoneForm, "PATCH", "mfa/phone_number");
    case Kind::addDependent:
      return std::make_unique<AddDependentHost>();
    case Kind::subscriberId:
      return std::make_unique<SubscriberIdHost>(store);
    case Kind::pharmacySearch:
      return std::make_unique<PharmacySearchHost>();
    case Kind::surveyText:
      return std::make_unique<SurveyTextHost>(store);
  }
  return nullptr;
}

// What each host is filled in with before the edit: values it accepts.
Typed acceptedValues(Kind kind) {
  switch (kind) {
    case Kind::consent:
      return {"Ann", "Paris"};
    case Kind::assessment:
      return {"abc"};
    case Kind::ssoModal:
      return {"ann@example.com", "ann@example.com"};
    case Kind::securityEmail:
      return {"secret-123", "ann@example.com", "ann@example.com"};
    case Kind::securityPassword:
      return {"secret-123", "Newer-pass-2", "Newer-pass-2"};
    case Kind::mfaPhone:
      return {"secret-123", "5551234567"};
    case Kind::addDependent:
      return {"Ann", "Lee", "12345"};
    case Kind::subscriberId:
      return {"ABC123"};
    case Kind::pharmacySearch:
      return {"Corner", "Austin", "78701"};
    case Kind::surveyText:
      return {};
  }
  return {};
}

struct Row {
  const char* what;
  Kind host;
  Tap tap;
  // The field still being edited at the tap, and the text it shows then.
  std::size_t field;
  std::string shown;
  // The values of the requests expected, in order; none: nothing may be sent.
  std::vector<const char*> sent;
};

// What a row expects to be sent.
const std::vector<const char*> none;
std::vector<const char*> one(const char* values) {
  return {values};
}
std::vector<const char*> inOrder(std::vector<const char*> values) {
  return values;
}

constexpr const char* kDependent =
    R"({"first_name":"Ann","last_name":"Lee","dob":"2019-06-01T00:00:00Z","zipcode":"12345",
        "agree_to_dependent_care_agreement":true})";

const std::vector<Row> kRows = {
    // consent: NEXT and CLOSE on the first screen, BACK, opt-out and opt-in on the second; a page
    // left goes on to opt in when the screens allow it
    {"consent opt-in, city emptied", Kind::consent, Tap::submit, 0, "", none},
    {"consent opt-in, city changed", Kind::consent, Tap::submit, 0, "Rome",
     one(R"({"hie_consent_decision[name]":"Ann","hie_consent_decision[city]":"Rome",
         "hie_consent_decision[decision]":"opt_in"})")},
    {"consent opt-out, city emptied", Kind::consent, Tap::optOut, 0, "",
     one(R"({"hie_consent_decision":{"decision":"opt_out"}})")},
    {"consent NEXT, name emptied", Kind::consent, Tap::next, 0, "", none},
    {"consent NEXT, name changed", Kind::consent, Tap::next, 0, "Bo",
     one(R"({"hie_consent_decision[name]":"Bo","hie_consent_decision[city]":"Paris",
         "hie_consent_decision[decision]":"opt_in"})")},
    {"consent BACK, city emptied", Kind::consent, Tap::back, 0, "", none},
    {"consent BACK, city changed", Kind::consent, Tap::back, 0, "Rome",
     one(R"({"hie_consent_decision[name]":"Ann","hie_consent_decision[city]":"Rome",
         "hie_consent_decision[decision]":"opt_in"})")},
    {"consent CLOSE, name changed", Kind::consent, Tap::close, 0, "Bo", none},
    // assessment: NEXT on the first page, BACK on the second, SUBMIT on the last; a page change
    // ends in SUBMIT on the last page when the pages allow it
    {"assessment SUBMIT, answer emptied", Kind::assessment, Tap::submit, 0, "", none},
    {"assessment SUBMIT, answer changed", Kind::assessment, Tap::submit, 0, "xyz",
     one(R"({"form_data":{"q0":"abc","q1":"def","q2":"xyz"}})")},
    {"assessment NEXT, answer emptied", Kind::assessment, Tap::next, 0, "", none},
    {"assessment NEXT, answer changed", Kind::assessment, Tap::next, 0, "xyz",
     one(R"({"form_data":{"q0":"xyz","q1":"def","q2":"ghi"}})")},
    {"assessment BACK, answer emptied", Kind::assessment, Tap::back, 0, "", none},
    {"assessment BACK, answer changed", Kind::assessment, Tap::back, 0, "xyz",
     one(R"({"form_data":{"q0":"abc","q1":"xyz","q2":"ghi"}})")},
    // the single-sign-on address
    {"sso, address emptied", Kind::ssoModal, Tap::submit, 0, "", none},
    {"sso, address made invalid", Kind::ssoModal, Tap::submit, 0, "ann@example", none},
    {"sso, address ends in a line feed", Kind::ssoModal, Tap::submit, 0, "ann@example.com\n", none},
    {"sso, address ends in CR LF", Kind::ssoModal, Tap::submit, 0, "ann@example.com\r\n", none},
    {"sso, address ends in a line separator", Kind::ssoModal, Tap::submit, 0,
     "ann@example.com\xE2\x80\xA8", none},
    {"sso, confirmation made unequal", Kind::ssoModal, Tap::submit, 1, "ann@example.org", none},
    {"sso, confirmation typed again", Kind::ssoModal, Tap::submit, 1, "ann@example.com",
     one(R"({"email":"ann@example.com"})")},
    // the security e-mail form
    {"security e-mail, password emptied", Kind::securityEmail, Tap::submit, 0, "", none},
    {"security e-mail, address made invalid", Kind::securityEmail, Tap::submit, 1, "ann@", none},
    {"security e-mail, address ends in a line feed", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\n", none},
    {"security e-mail, address ends in CR LF", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\r\n", none},
    {"security e-mail, address ends in a line separator", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\xE2\x80\xA8", none},
    {"security e-mail, confirmation made unequal", Kind::securityEmail, Tap::submit, 2,
     "Ann@example.com", none},
    {"security e-mail, password changed", Kind::securityEmail, Tap::submit, 0, "secret-456",
     one(R"({"current_password":"secret-456","email":"ann@example.com"})")},
    // the security password form
    {"security password, new password of 7", Kind::securityPassword, Tap::submit, 1, "Short-1",
     none},
    {"security password, confirmation made unequal", Kind::securityPassword, Tap::submit, 2,
     "Newer-pass-3", none},
    {"security password, current one emptied", Kind::securityPassword, Tap::submit, 0, "", none},
    {"security password, current one changed", Kind::securityPassword, Tap::submit, 0, "secret-456",
     one(R"({"current_password":"secret-456","password":"Newer-pass-2",
         "password_confirmation":"Newer-pass-2"})")},
    // the multi-factor phone form
    {"mfa phone, number emptied", Kind::mfaPhone, Tap::submit, 1, "", none},
    {"mfa phone, password of 7", Kind::mfaPhone, Tap::submit, 0, "secret1", none},
    {"mfa phone, number changed", Kind::mfaPhone, Tap::submit, 1, "(555) 765-4321",
     one(R"({"current_password":"secret-123","phone":"5557654321","mfa_channel":"sms"})")},
    // adding a minor dependent
    {"dependent, first name emptied", Kind::addDependent, Tap::submit, 0, "", none},
    {"dependent, first name of spaces", Kind::addDependent, Tap::submit, 0, "   ", none},
    {"dependent, ZIP code of 4", Kind::addDependent, Tap::submit, 2, "1234", none},
    {"dependent, first name changed", Kind::addDependent, Tap::submit, 0, "Bo",
     one(R"({"first_name":"Bo","last_name":"Lee","dob":"2019-06-01T00:00:00Z","zipcode":"12345",
         "agree_to_dependent_care_agreement":true})")},
    {"dependent, last name typed with trailing spaces", Kind::addDependent, Tap::submit, 1, "Lee  ",
     one(kDependent)},
    // the insurance subscriber ID (a blank one keeps VERIFY disabled as it is typed)
    {"subscriber ID changed", Kind::subscriberId, Tap::submit, 0, "XYZ 9",
     one(R"({"subscriber_id":"XYZ 9"})")},
    // the pharmacy search refuses nothing: an emptied value leaves the query
    {"pharmacy search, city emptied", Kind::pharmacySearch, Tap::submit, 1, "",
     one(R"({"name":"Corner","zipcode":"78701"})")},
    {"pharmacy search, ZIP code changed", Kind::pharmacySearch, Tap::submit, 2, "10001",
     one(R"({"name":"Corner","city":"Austin","zipcode":"10001"})")},
    // the survey's free text, answered before
    {"survey text emptied", Kind::surveyText, Tap::submit, 0, " ", none},
    {"survey text changed", Kind::surveyText, Tap::submit, 0, "Better",
     inOrder({R"({"comments":"Better"})", R"({"is_completed_mobile":true})"})},
};

// Runs one row on `ui` over `root`: the screen opened with accepted values, the edit, the tap,
// what follows; once `quiet` holds, the requests that carry the screen's values, given by `sent`,
// are checked.
void runRow(const Row& row, Host& host, Ui& ui, const ui::ViewControllerPtr& root,
            const std::function<std::vector<Sent>()>& sent, const std::function<bool()>& quiet) {
  const auto since = sent().size();
  host.open(ui, root, acceptedValues(row.host));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  host.goToEditedPage(ui, row.tap);
  std::shared_ptr<ui::Control> tapped;
  ui.run([&] {
    host.edit(row.field, row.shown);
    tapped = host.button(row.tap);
    ASSERT_TRUE(tapped && tapped->isEnabled()) << "the edit is not reported before the tap";
    drive::tap(*tapped);
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  host.finish(ui, row.tap);
  const auto values = [&] {
    std::vector<Json> found;
    const auto all = sent();
    for (std::size_t i = since; i < all.size(); ++i) {
      if (host.sends(all[i])) found.push_back(host.valuesOf(all[i]));
    }
    return found;
  };
  std::vector<Json> expected;
  for (const auto* body : row.sent) expected.push_back(boost::json::parse(body));
  // Every request started has had its answer, and those expected have come.
  EXPECT_TRUE(ui.until([&] { return quiet() && values().size() >= expected.size(); }));
  EXPECT_EQ(values(), expected);
  if (row.sent.empty() && row.tap == Tap::submit) {
    ui.run([&] { EXPECT_FALSE(tapped->isEnabled()) << "the button shows refused"; });
  }
  ui.run([&] {
    root->dismiss(false);
    ui::PageControl::resetAppearance();
  });
  ASSERT_TRUE(ui.until([&] { return !root->presentedViewController(); }));
}

// Every screen over the real store and effects on a scripted session that answers every request
// with success, in virtual time.
class FormEditInProgressTest : public ::testing::Test, public Ui {
 protected:
  FormEditInProgressTest() { model::DateHelper::setDeviceTimeZone("UTC"); }
  ~FormEditInProgressTest() override { model::DateHelper::setDeviceTimeZone(zone_); }
  void run(const std::function<void()>& step) override {
    step();
    drive::settle();
  }
  bool until(const std::function<bool()>& done) override {
    drive::settle();
    return done();
  }
  // The patient signed in with the conversation "s1" open, where the survey and the subscriber
  // ID belong.
  static App::State withConversation() {
    auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(101));
    state.activeStream = EventStream::State(halvoran::test_support::makeStream("s1", 101));
    return state;
  }
  std::vector<Sent> sent() const {
    std::vector<Sent> requests;
    for (const auto& line : rig_.sent()) {
      const auto method = line.find(' ');
      const auto path = line.find(' ', method + 1);
      requests.push_back({line.substr(0, method), line.substr(method + 1, path - method - 1),
                          line.substr(path + 1)});
    }
    return requests;
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  const std::string zone_ = model::DateHelper::deviceTimeZone();
  halvoran::test_support::ScriptedScreenRig rig_{env_.runtime(), withConversation()};
  const ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(root_);
};

TEST_F(FormEditInProgressTest, AButtonTappedWhileEditingActsOnWhatTheFieldsShow) {
  for (const auto& row : kRows) {
    if (runsLive(row.host)) continue;
    SCOPED_TRACE(row.what);
    for (int i = 0; i < 4; ++i) rig_.session->script(testing_net::httpAnswer(200, "{}"));
    const auto host = hostOf(row.host, *rig_.store);
    runRow(
        row, *host, *this, root_, [this] { return sent(); }, [] { return true; });
  }
}

// The form hosts through the library's own store, effects and REST layer against the local
// service, on the rig's main thread.
class FormEditInProgressIntegrationTest : public testing_service::LiveScreenTest, public Ui {
 protected:
  void run(const std::function<void()>& step) override { onMain(step); }
  bool until(const std::function<bool()>& done) override { return eventually(done); }
  // Every send shows the HUD and takes it down once answered.
  bool requestsAnswered() const {
    const auto& calls = (*hud_)->calls;
    return std::ranges::count(calls, "show") <= std::ranges::count(calls, "dismiss");
  }
  std::vector<Sent> sent() const {
    constexpr std::string_view kRoot = "/api/sdk/v2/";
    std::vector<Sent> requests;
    for (const auto& request : service_->received()) {
      if (!request.path.starts_with(kRoot)) continue;
      auto path = request.path.substr(kRoot.size());
      if (!request.query.empty()) path += "?" + request.query;
      requests.push_back({request.method, std::move(path), request.bodyText()});
    }
    return requests;
  }
};

TEST_F(FormEditInProgressIntegrationTest, AButtonTappedWhileEditingActsOnWhatTheFieldsShow) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  ui::ViewControllerPtr root;
  onMain([&] {
    root = std::make_shared<ui::ViewController>();
    window_ = drive::makeKeyWindow(root);
  });
  for (const auto& row : kRows) {
    if (!runsLive(row.host)) continue;
    SCOPED_TRACE(row.what);
    // Screens are made and let go on the main thread.
    std::unique_ptr<Host> host;
    onMain([&] { host = hostOf(row.host, store()); });
    runRow(
        row, *host, *this, root, [this] { return sent(); }, [this] { return requestsAnswered(); });
    onMain([&] { host.reset(); });
  }
}

}  // namespace form_edit_in_progress_test
}  // namespace halvoran::forms
