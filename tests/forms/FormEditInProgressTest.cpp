#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormPageFixture.h"
#include "SecurityFormFixture.h"
#include "forms/assessment/AssessmentScreenViewController.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "platform/ui/control/PageControl.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"

// A patient types into a field and, without leaving it, taps a button: the tap ends the editing,
// and what the form then holds decides. A form that would refuse its answers sends nothing; one
// that accepts them sends exactly what the fields show.
namespace halvoran::forms {
namespace form_edit_in_progress_test {

namespace drive = ui::test_support;
using form_page_fixture::field;
using form_page_fixture::Screen;
using form_page_fixture::Type;
using Typed = std::vector<std::string>;

enum class Tap { submit, next, back };

// One form host as the patient meets it: opened and filled in with answers it accepts.
class Host {
 public:
  virtual ~Host() = default;
  // Shows the form over `root` and enters `typed` into the fields of its first page, one by one,
  // each editing ended.
  virtual void open(const ui::ViewControllerPtr& root, const Typed& typed) = 0;
  // The text input of field `i` on the page shown now.
  virtual std::shared_ptr<ui::TextField> input(std::size_t i) const = 0;
  virtual std::shared_ptr<ui::Control> button(Tap tap) const = 0;
  // Where this host's answers go: the start of its request line.
  virtual std::string request() const = 0;
  // Before the edit: the page the edit happens on is shown.
  virtual void goToEditedPage(Tap) {}
  // After the tap: a page change ends in a submission when the pages allow one.
  virtual void finish(Tap) {}

 protected:
  static void enter(const std::shared_ptr<ui::TextField>& input, const std::string& text) {
    ASSERT_TRUE(drive::focus(*input));
    drive::replace(*input, {0, input->text().size()}, text);
    ASSERT_TRUE(input->resignFirstResponder());
  }
  static std::shared_ptr<ui::TextField> inputOf(const FormPageBuilder& page, std::size_t i) {
    const auto view =
        std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(page.fieldViews().at(i));
    return view ? view->textField() : nullptr;
  }
  void fill(const Typed& typed) {
    for (std::size_t i = 0; i < typed.size(); ++i) enter(input(i), typed[i]);
  }
};

// A host of one page whose first button sends.
class OnePageHost : public Host {
 public:
  std::shared_ptr<ui::TextField> input(std::size_t i) const override { return inputOf(page(), i); }
  std::shared_ptr<ui::Control> button(Tap) const override { return page().screenButtons().at(0); }

 protected:
  virtual const FormPageBuilder& page() const = 0;
  void show(const ui::ViewControllerPtr& root, const ui::ViewControllerPtr& shown,
            const Typed& typed) {
    root->present(shown, false);
    drive::settle();
    fill(typed);
  }
};

// The consent form: a required name, signed off with opt-in.
class ConsentHost final : public OnePageHost {
 public:
  void open(const ui::ViewControllerPtr& root, const Typed& typed) override {
    model::ActionMessages form;
    form.name = "hie_consent";
    auto made = std::make_shared<model::ActionMessages::Form>();
    made->screens = {form_page_fixture::screenOf(
        {field(Type::text, "name", true)}, {form_page_fixture::button("hie_consent_opt_in")})};
    form.form = made;
    screen_ = std::make_shared<ActionMessageFormScreenVC>(
        made->screens.front(),
        std::make_shared<ActionMessageFormModel>(std::move(form), FormModel::Answers{}, 101));
    show(root, uikit::styled(screen_), typed);
  }
  std::string request() const override { return "POST patients/101/hie_consent/decisions "; }

 private:
  const FormPageBuilder& page() const override { return screen_->page(); }
  std::shared_ptr<ActionMessageFormScreenVC> screen_;
};

// An assessment of three pages, each with one required text; the second and third come
// prefilled.
class AssessmentHost final : public Host {
 public:
  ~AssessmentHost() override { ui::PageControl::resetAppearance(); }
  void open(const ui::ViewControllerPtr& root, const Typed& typed) override {
    model::ActionMessages form;
    form.name = "intake";
    auto made = std::make_shared<model::ActionMessages::Form>();
    made->screens = {form_page_fixture::screenOf({field(Type::text, "q0", true)}, {}),
                     form_page_fixture::screenOf({field(Type::text, "q1", true, "def")}, {}),
                     form_page_fixture::screenOf({field(Type::text, "q2", true, "ghi")}, {})};
    form.form = std::move(made);
    pager_ = AssessmentsViewController::make(std::move(form), false);
    root->present(uikit::styled(pager_), false);
    drive::settle();
    fill(typed);
  }
  std::shared_ptr<ui::TextField> input(std::size_t i) const override {
    const auto& shown = pager_->pageViewController()->viewControllers().at(0);
    return inputOf(std::static_pointer_cast<AssessmentScreenViewController>(shown)->page(), i);
  }
  std::shared_ptr<ui::Control> button(Tap tap) const override {
    switch (tap) {
      case Tap::submit:
        return pager_->submitButton();
      case Tap::next:
        return pager_->nextButton();
      case Tap::back:
        return pager_->previousButton();
    }
    return nullptr;
  }
  std::string request() const override { return "POST action_messages/intake"; }
  // NEXT is tapped on the first page, BACK on the second, SUBMIT on the last.
  void goToEditedPage(Tap tap) override {
    if (tap == Tap::back) advance(1);
    if (tap == Tap::submit) advance();
  }
  void finish(Tap tap) override {
    if (tap == Tap::submit) return;
    advance();
    drive::tap(*pager_->submitButton());
    drive::settle();
  }

 private:
  // NEXT while it shows and is enabled, `pages` times or up to the last page.
  void advance(std::size_t pages = 3) {
    for (std::size_t i = 0; i < pages && !pager_->nextButtonContainer()->isHidden() &&
                            pager_->nextButton()->isEnabled();
         ++i) {
      const auto before = pager_->pageViewController()->viewControllers();
      drive::tap(*pager_->nextButton());
      drive::settle();
      if (pager_->pageViewController()->viewControllers() == before) return;
    }
  }

  std::shared_ptr<AssessmentsViewController> pager_;
};

// The single-sign-on e-mail collection in its modal card.
class SsoModalHost final : public OnePageHost {
 public:
  void open(const ui::ViewControllerPtr& root, const Typed& typed) override {
    const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
    modal_ = AMModalVC::make(
        form.screen, std::make_shared<AMModalModel>(form.actionMessages, FormModel::Answers{}, 0));
    show(root, modal_, typed);
  }
  std::string request() const override { return "PUT profile "; }

 private:
  const FormPageBuilder& page() const override { return modal_->page(); }
  std::shared_ptr<AMModalVC> modal_;
};

// One of the security forms in its navigation controller.
class SecurityHost final : public OnePageHost {
 public:
  using Make = settings::SecSettingsAMFormBuilder::Built (*)();
  SecurityHost(Make make, std::string request) : make_(make), request_(std::move(request)) {}
  void open(const ui::ViewControllerPtr& root, const Typed& typed) override {
    auto form = make_();
    screen_ = SettingsAMFormScreen::make(std::move(form.second),
                                         AMSecSettingsModel::make(std::move(form.first)));
    show(root, ui::NavigationController::make(screen_), typed);
  }
  std::string request() const override { return request_; }

 private:
  const FormPageBuilder& page() const override { return screen_->page(); }
  Make make_;
  std::string request_;
  std::shared_ptr<SettingsAMFormScreen> screen_;
};

enum class Kind { consent, assessment, ssoModal, securityEmail, securityPassword, mfaPhone };

std::unique_ptr<Host> hostOf(Kind kind) {
  using namespace security_form_fixture;  // NOLINT(google-build-using-namespace)
  switch (kind) {
    case Kind::consent:
      return std::make_unique<ConsentHost>();
    case Kind::assessment:
      return std::make_unique<AssessmentHost>();
    case Kind::ssoModal:
      return std::make_unique<SsoModalHost>();
    case Kind::securityEmail:
      return std::make_unique<SecurityHost>(&emailForm, "PATCH security/email ");
    case Kind::securityPassword:
      return std::make_unique<SecurityHost>(&passwordForm, "PATCH security/password ");
    case Kind::mfaPhone:
      return std::make_unique<SecurityHost>(&phoneForm, "PATCH mfa/phone_number ");
  }
  return nullptr;
}

// What each host is filled in with before the edit: answers it accepts.
Typed acceptedAnswers(Kind kind) {
  switch (kind) {
    case Kind::consent:
      return {"Ann"};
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
  // The body of the one request expected; none: nothing may be sent.
  std::optional<const char*> sent;
};

const std::vector<Row> kRows = {
    // consent: the decision carries the answers only when the form takes them
    {"consent, name emptied", Kind::consent, Tap::submit, 0, "", std::nullopt},
    {"consent, name changed", Kind::consent, Tap::submit, 0, "Bo",
     R"({"hie_consent_decision[name]":"Bo","hie_consent_decision[decision]":"opt_in"})"},
    // assessment: NEXT on the first page, BACK on the second, SUBMIT on the last; a page change
    // ends in SUBMIT on the last page when the pages allow it
    {"assessment SUBMIT, answer emptied", Kind::assessment, Tap::submit, 0, "", std::nullopt},
    {"assessment SUBMIT, answer changed", Kind::assessment, Tap::submit, 0, "xyz",
     R"({"form_data":{"q0":"abc","q1":"def","q2":"xyz"}})"},
    {"assessment NEXT, answer emptied", Kind::assessment, Tap::next, 0, "", std::nullopt},
    {"assessment NEXT, answer changed", Kind::assessment, Tap::next, 0, "xyz",
     R"({"form_data":{"q0":"xyz","q1":"def","q2":"ghi"}})"},
    {"assessment BACK, answer emptied", Kind::assessment, Tap::back, 0, "", std::nullopt},
    {"assessment BACK, answer changed", Kind::assessment, Tap::back, 0, "xyz",
     R"({"form_data":{"q0":"abc","q1":"xyz","q2":"ghi"}})"},
    // the single-sign-on address
    {"sso, address emptied", Kind::ssoModal, Tap::submit, 0, "", std::nullopt},
    {"sso, address made invalid", Kind::ssoModal, Tap::submit, 0, "ann@example", std::nullopt},
    {"sso, address ends in a line feed", Kind::ssoModal, Tap::submit, 0, "ann@example.com\n",
     std::nullopt},
    {"sso, address ends in CR LF", Kind::ssoModal, Tap::submit, 0, "ann@example.com\r\n",
     std::nullopt},
    {"sso, address ends in a line separator", Kind::ssoModal, Tap::submit, 0,
     "ann@example.com\xE2\x80\xA8", std::nullopt},
    {"sso, confirmation made unequal", Kind::ssoModal, Tap::submit, 1, "ann@example.org",
     std::nullopt},
    {"sso, confirmation typed again", Kind::ssoModal, Tap::submit, 1, "ann@example.com",
     R"({"email":"ann@example.com"})"},
    // the security e-mail form
    {"security e-mail, password emptied", Kind::securityEmail, Tap::submit, 0, "", std::nullopt},
    {"security e-mail, address made invalid", Kind::securityEmail, Tap::submit, 1, "ann@",
     std::nullopt},
    {"security e-mail, address ends in a line feed", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\n", std::nullopt},
    {"security e-mail, address ends in CR LF", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\r\n", std::nullopt},
    {"security e-mail, address ends in a line separator", Kind::securityEmail, Tap::submit, 1,
     "ann@example.com\xE2\x80\xA8", std::nullopt},
    {"security e-mail, confirmation made unequal", Kind::securityEmail, Tap::submit, 2,
     "Ann@example.com", std::nullopt},
    {"security e-mail, password changed", Kind::securityEmail, Tap::submit, 0, "secret-456",
     R"({"current_password":"secret-456","email":"ann@example.com"})"},
    // the security password form
    {"security password, new password of 7", Kind::securityPassword, Tap::submit, 1, "Short-1",
     std::nullopt},
    {"security password, confirmation made unequal", Kind::securityPassword, Tap::submit, 2,
     "Newer-pass-3", std::nullopt},
    {"security password, current one emptied", Kind::securityPassword, Tap::submit, 0, "",
     std::nullopt},
    {"security password, current one changed", Kind::securityPassword, Tap::submit, 0, "secret-456",
     R"({"current_password":"secret-456","password":"Newer-pass-2",
         "password_confirmation":"Newer-pass-2"})"},
    // the multi-factor phone form
    {"mfa phone, number emptied", Kind::mfaPhone, Tap::submit, 1, "", std::nullopt},
    {"mfa phone, password of 7", Kind::mfaPhone, Tap::submit, 0, "secret1", std::nullopt},
    {"mfa phone, number changed", Kind::mfaPhone, Tap::submit, 1, "(555) 765-4321",
     R"({"current_password":"secret-123","phone":"5557654321","mfa_channel":"sms"})"},
};

// Every form host over the real store and effects on a scripted session that answers nothing.
class FormEditInProgressTest : public ::testing::Test {
 protected:
  // Every request of the row is answered with success.
  void startRow() {
    since_ = rig_.sent().size();
    for (int i = 0; i < 4; ++i) rig_.session->script(testing_net::httpAnswer(200, "{}"));
  }
  // The bodies of the requests sent to `request` since the row started.
  std::vector<boost::json::value> bodiesSentTo(const std::string& request) const {
    std::vector<boost::json::value> bodies;
    const auto sent = rig_.sent();
    for (std::size_t i = since_; i < sent.size(); ++i) {
      const auto& line = sent[i];
      if (line.starts_with(request))
        bodies.push_back(boost::json::parse(line.substr(line.find('{'))));
    }
    return bodies;
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  halvoran::test_support::ScriptedScreenRig rig_{
      env_.runtime(), halvoran::test_support::signedIn(halvoran::test_support::makePatient(101))};
  const ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(root_);
  std::size_t since_ = 0;
};

TEST_F(FormEditInProgressTest, AButtonTappedWhileEditingActsOnWhatTheFieldsShow) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    startRow();
    const auto host = hostOf(row.host);
    host->open(root_, acceptedAnswers(row.host));
    host->goToEditedPage(row.tap);
    const auto input = host->input(row.field);
    ASSERT_TRUE(drive::focus(*input));
    drive::replace(*input, {0, input->text().size()}, row.shown);
    const auto tapped = host->button(row.tap);
    ASSERT_TRUE(tapped->isEnabled()) << "the edit is not reported before the tap";
    drive::tap(*tapped);
    drive::settle();
    host->finish(row.tap);
    const auto sent = bodiesSentTo(host->request());
    if (row.sent) {
      EXPECT_EQ(sent, std::vector{boost::json::parse(*row.sent)});
    } else {
      EXPECT_EQ(sent, std::vector<boost::json::value>{});
      if (row.tap == Tap::submit) {
        EXPECT_FALSE(tapped->isEnabled()) << "the button shows refused";
      }
    }
    root_->dismiss(false);
    drive::settle();
  }
}

}  // namespace form_edit_in_progress_test
}  // namespace halvoran::forms
