// The consent form screen through the library's own store, effects and REST layer against the
// local service.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/instream/ActionMessageFormScreenVC.h"
#include "forms/signature/HLVSignatureVC.h"
#include "forms/signature/SignatureCanvas.h"
#include "platform/graphics/ImageDecoding.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "support/Layers.h"
#include "support/net/PythonPeer.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/PictureFixtures.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::forms {
namespace action_message_form_screen_integration_test {

namespace drive = ui::test_support;
namespace bj = boost::json;
using Screen = model::ActionMessages::Form::Screen;
using Type = model::ActionMessagesFieldType;

// Only POSTs to this path count as decisions. The patient segment 101 matches the patient id given
// to the form's model in open.
constexpr const char* kDecisionsPath = "/api/sdk/v2/patients/101/hie_consent/decisions";

// Writes two lowercase hex digits per byte, so {0x0a, 0xff} becomes "0aff". The three-character
// buffer leaves room for snprintf's terminating NUL. The raw body travels to the peer script this
// way inside a JSON string.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  std::string hex;
  char pair[3];
  for (const auto byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// Inverse of hexOf, reading two characters at a time, so "0aff" gives {10, 255}. A trailing odd
// character is skipped because the loop needs i + 1 < size, and std::stoi throws on a pair that is
// not hex.
std::vector<std::uint8_t> bytesOf(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The service's patient signed in; a one-screen consent form (a name and a required signature)
// presented over a root in a key window.
class ActionMessageFormScreenIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // ASSERTs inside a helper only return from the helper, so HasFatalFailure is checked after each
  // step before going on. The screen is built on the main thread: the Opt out button is built with
  // true, the Opt in button with false, and the signature is required. open returns only once the
  // styled form has finished presenting.
  void open(testing_service::LocalService::Options options = {}) {
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      auto name = test_support::makeField(Type::text, "full_name", "Full name");
      auto sig = test_support::makeField(Type::signature, "sig", "Signature");
      sig.subtext = "Sign here (Patient)";
      sig.required = true;
      const auto screen = std::make_shared<const Screen>(Screen::make(
          "Share?", std::nullopt, std::nullopt, {name, sig},
          {{"Opt out", "hie_consent_opt_out", true}, {"Opt in", "hie_consent_opt_in", false}}));
      model::ActionMessages form;
      form.name = "hie_consent";
      auto made = std::make_shared<model::ActionMessages::Form>();
      made->screens = {screen};
      form.form = std::move(made);
      screen_ = std::make_shared<ActionMessageFormScreenVC>(
          screen,
          std::make_shared<ActionMessageFormModel>(std::move(form), FormModel::Answers{}, 101));
      root_ = std::make_shared<ui::ViewController>();
      window_ = drive::makeKeyWindow(root_);
      root_->present(uikit::styled(screen_), false);
    });
    ASSERT_TRUE(eventually([this] {
      return root_->presentedViewController() &&
             !root_->presentedViewController()->isBeingPresented();
    }));
  }
  // Index 0 is Opt out and index 1 is Opt in, in the order open builds them; the tap runs on the
  // main thread.
  void tapButton(std::size_t i) {
    onMain([this, i] { ASSERT_TRUE(drive::tap(*screen_->page().screenButtons().at(i))); });
  }
  // Scans everything the service received and keeps only the decision POSTs, so counts tell one
  // send from a resend.
  std::vector<testing_service::ReceivedRequest> decisions() const {
    std::vector<testing_service::ReceivedRequest> found;
    for (const auto& request : service_->received()) {
      if (request.method == "POST" && request.path == kDecisionsPath) found.push_back(request);
    }
    return found;
  }

  ui::ViewControllerPtr root_;
  std::shared_ptr<ActionMessageFormScreenVC> screen_;
};

// The name typed, the box tapped, a stroke drawn on the capture screen and accepted: one
// multipart body with the bracket keys and one PNG of the box at the screen's scale.
TEST_F(ActionMessageFormScreenIntegrationTest, OptInSendsTheAnswersAndTheDrawnSignature) {
  // The tap on the signature box must fire at least one handler, otherwise the capture screen
  // never appears.
  open();
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<ActionMessageSignatureFieldView> sig;
  onMain([this, &sig] {
    const auto name =
        std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(screen_->page().fieldViews()[0]);
    ASSERT_TRUE(drive::focus(*name->textField()));
    drive::type(*name->textField(), "Ada Lovelace");
    drive::endEditing(*screen_->view());
    sig =
        std::dynamic_pointer_cast<ActionMessageSignatureFieldView>(screen_->page().fieldViews()[1]);
    ASSERT_FALSE(drive::fireTap(*sig->sigBackgroundView()).empty());
  });
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<HLVSignatureVC> capture;
  // Waits for the capture navigation controller to finish presenting over the form and for its top
  // controller to be the signature screen, keeping it for the next step.
  ASSERT_TRUE(eventually([this, &capture] {
    const auto shown =
        std::dynamic_pointer_cast<ui::NavigationController>(screen_->presentedViewController());
    if (!shown || shown->isBeingPresented()) return false;
    capture = std::dynamic_pointer_cast<HLVSignatureVC>(shown->topViewController());
    return capture != nullptr;
  }));
  onMain([&capture] {
    // The toolkit solves no constraints: the box gets the size its constraints give it.
    capture->signatureView()->setFrame({{0, 0}, signatureBoxSize({302, 700})});
    ASSERT_TRUE(drive::drawStroke(*capture->signatureView()->canvas(), {{4, 4}, {14, 4}}));
    ASSERT_TRUE(drive::tap(*capture->navigationItem()->rightBarButtonItem()));
  });
  ASSERT_FALSE(HasFatalFailure());
  // The capture screen must be gone before the Opt in state is read, since Accept dismisses it.
  ASSERT_TRUE(eventually([this] { return !screen_->presentedViewController(); }));
  onMain([this, &sig] {
    EXPECT_TRUE(sig->signatureImgView()->image());
    // Opt in does not skip validation and the signature is required, so it becomes enabled only
    // once the captured signature is held.
    ASSERT_TRUE(screen_->page().screenButtons()[1]->isEnabled());
  });
  ASSERT_FALSE(HasFatalFailure());
  tapButton(1);
  // A successful send dismisses the whole form, which is the signal that the request has gone.
  ASSERT_TRUE(eventually([this] { return !root_->presentedViewController(); }));

  const auto sent = decisions();
  ASSERT_EQ(sent.size(), 1U);
  // The content type and the hex body are packed into one JSON object for parse_multipart.py. In
  // its output, a part whose filename is null is a text field, decoded here to "name=value"; every
  // other part is kept as an image.
  const auto input = bj::serialize(bj::object{{"content_type", *sent[0].header("Content-Type")},
                                              {"body_hex", hexOf(sent[0].body)}});
  const auto peer = testing_net::runPeerScript("parse_multipart.py", input);
  const auto out = bj::parse(peer.output).as_object();
  ASSERT_TRUE(out.contains("parts")) << peer.output;
  std::vector<std::string> texts;
  std::vector<bj::object> images;
  for (const auto& value : out.at("parts").as_array()) {
    const auto& part = value.as_object();
    if (part.at("filename").is_null()) {
      const auto bytes = bytesOf(std::string(part.at("body_hex").as_string()));
      texts.push_back(std::string(part.at("name").as_string()) + "=" +
                      std::string(bytes.begin(), bytes.end()));
    } else {
      images.push_back(part);
    }
  }
  // The list is compared in order, so the order of the text parts in the body matters as well as
  // their content.
  EXPECT_EQ(texts, (std::vector<std::string>{"hie_consent_decision[decision]=opt_in",
                                             "hie_consent_decision[full_name]=Ada Lovelace"}));
  ASSERT_EQ(images.size(), 1U);
  EXPECT_EQ(images[0].at("name").as_string(), "hie_consent_decision[sig]");
  EXPECT_EQ(images[0].at("content_type").as_string(), "image/png");
  const auto png = bytesOf(std::string(images[0].at("body_hex").as_string()));
  // The PNG's chunk list before the image data must be exactly these two entries.
  EXPECT_EQ(halvoran::test_support::pngPreamble(png), (std::vector<std::string>{"IHDR", "sRGB 0"}))
      << "the signature says its colours are sRGB";
  const auto decoded = platform::decodeImage(png);
  ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(decoded));
  const auto& bitmap = std::get<platform::Bitmap>(decoded);
  // Expected pixel size is the box size times the main screen's scale, each cast to int, so the
  // image is drawn at device resolution.
  const auto scale = ui::Screen::main().scale();
  const auto box = signatureBoxSize({302, 700});
  EXPECT_EQ(bitmap.width, static_cast<int>(box.width * scale));
  EXPECT_EQ(bitmap.height, static_cast<int>(box.height * scale));
}

// Opt out skips validation, so with nothing typed or signed it still sends, and the body is JSON
// holding only the decision.
TEST_F(ActionMessageFormScreenIntegrationTest, OptOutSendsJson) {
  open();
  ASSERT_FALSE(HasFatalFailure());
  tapButton(0);
  ASSERT_TRUE(eventually([this] { return !root_->presentedViewController(); }));
  const auto sent = decisions();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(bj::parse(sent[0].bodyText()),
            bj::parse(R"({"hie_consent_decision": {"decision": "opt_out"}})"));
}

// A failing service keeps the screen; a second tap sends again.
TEST_F(ActionMessageFormScreenIntegrationTest, AFailureKeepsTheScreenForAnotherTry) {
  // The service is told to fail POSTs on the decisions path; waiting for isSendingDecision to turn
  // false marks the end of the failed attempt before the screen is checked.
  testing_service::LocalService::Options options;
  options.fail.emplace_back("POST", "patients/101/hie_consent/decisions");
  open(std::move(options));
  ASSERT_FALSE(HasFatalFailure());
  tapButton(0);
  ASSERT_TRUE(eventually([this] { return !screen_->isSendingDecision(); }));
  EXPECT_EQ(decisions().size(), 1U);
  bool presented = false;
  onMain([&] { presented = root_->presentedViewController() != nullptr; });
  EXPECT_TRUE(presented);
  // The screen stayed, so a second tap must reach the service again, making two recorded
  // decisions.
  tapButton(0);
  ASSERT_TRUE(eventually([this] { return decisions().size() == 2U; }));
}

}  // namespace action_message_form_screen_integration_test
}  // namespace halvoran::forms
