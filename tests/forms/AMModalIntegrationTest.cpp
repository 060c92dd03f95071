// The single-sign-on e-mail modal through the library's own store, effects and REST layer against
// the local service.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "platform/ui/controller/AlertController.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::forms {
namespace am_modal_integration_test {

namespace drive = ui::test_support;

// The service's patient signed in, the modal presented over the host's screen in a key window.
class AMModalIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Starts the service with the given options and signs the patient in. Then, on the main thread,
  // it puts the e-mail form's modal over a fresh root in a key window; a fatal failure stops it
  // between steps.
  void open(testing_service::LocalService::Options options) {
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      root_ = std::make_shared<ui::ViewController>();
      window_ = drive::makeKeyWindow(root_);
      const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
      // The model starts with no answers and takes its action messages from the same built form as
      // the screen.
      modal_ = AMModalVC::make(form.screen, std::make_shared<AMModalModel>(
                                                form.actionMessages, FormModel::Answers{}, 0));
      root_->present(modal_, false);
    });
  }
  // Types the address twice and taps Submit.
  void submit(const std::string& address) {
    // Every field gets the same address. Editing ends after each one, which commits the text
    // before Submit is tapped.
    onMain([&] {
      for (const auto& view : modal_->page().fieldViews()) {
        const auto field = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(view);
        ASSERT_TRUE(drive::focus(*field->textField()));
        drive::type(*field->textField(), address);
        drive::endEditing(*window_);
      }
      ASSERT_TRUE(drive::tap(*modal_->page().screenButtons().at(0)));
    });
  }
  // Returns the parsed bodies of every PUT to the profile path that the service recorded, in the
  // order they arrived.
  std::vector<boost::json::value> profileUpdates() const {
    std::vector<boost::json::value> bodies;
    for (const auto& request : service_->received()) {
      if (request.method == "PUT" && request.path == "/api/sdk/v2/profile") {
        bodies.push_back(boost::json::parse(request.bodyText()));
      }
    }
    return bodies;
  }

  ui::ViewControllerPtr root_;
  std::shared_ptr<AMModalVC> modal_;
};

TEST_F(AMModalIntegrationTest, SubmitStoresTheAddressAsAProfileUpdateAndCloses) {
  open({});
  ASSERT_FALSE(HasFatalFailure());
  submit("ann@example.com");
  // Success shows as the root no longer presenting any controller.
  ASSERT_TRUE(eventually([this] { return !root_->presentedViewController(); }));
  const auto bodies = profileUpdates();
  ASSERT_EQ(bodies.size(), 1U);
  EXPECT_EQ(bodies[0], boost::json::parse(R"({"email":"ann@example.com"})"));
}

TEST_F(AMModalIntegrationTest, AFailedUpdateShowsTheAlertAndTheModalStays) {
  // The PUT to the profile path answers 500, and no stream carries a survey.
  open({{{"PUT", "profile"}}, std::nullopt});
  ASSERT_FALSE(HasFatalFailure());
  submit("ann@example.com");
  std::string title;
  // Polls the topmost presented controller until it is an alert, keeping its title for the check
  // below.
  ASSERT_TRUE(eventually([&] {
    const auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(uikit::topMostPresented(root_));
    if (alert) title = alert->title().value_or("");
    return alert != nullptr;
  }));
  EXPECT_EQ(title, "Oops, something went wrong");
  // The modal is still presented and keeps both answers; tapping OK dismisses the alert.
  onMain([this] {
    EXPECT_EQ(root_->presentedViewController(), modal_);
    EXPECT_EQ(modal_->model()->formResults().size(), 2U);
    EXPECT_TRUE(drive::tapAlertAction("OK"));
  });
  // Once the alert is gone, the Submit button stops loading and is enabled again.
  EXPECT_TRUE(eventually([this] {
    const auto& submit = modal_->page().screenButtons().at(0);
    return !submit->loading() && submit->isEnabled();
  }));
  // Dismissing the alert sends no new request, so there is one PUT in all.
  EXPECT_EQ(profileUpdates().size(), 1U);
}

}  // namespace am_modal_integration_test
}  // namespace halvoran::forms
