#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsSender.h"
#include "model/Customer.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "settings/support/SupportEmailButton.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/images/RemoteImageView.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::conversation {

// Asks the patient for the subscriber ID of the health plan before a stream in "subscriber-verify"
// opens: it shows what the plan calls the ID, the copay message and the insurer, sends the typed ID
// to the service's benefit check, and closes as soon as the open stream leaves "subscriber-verify".
// It dispatches nothing itself: the outcome reaches it through the open stream in the state.
//
// Editing: the loading note hidden, "VERIFY", enabled while the typed text is not blank.
// Verifying: the note shown, "VERIFYING" with a spinner, disabled. Both the typed text and the
// state survive a rebuild on a trait change, and a check's answer updates the views shown then.
class SubscriberIDCaptureViewController : public ui::ViewController,
                                          public ui::TextFieldDelegate,
                                          public settings::SupportEmailButtonDelegate {
 public:
  // Events go to `analytics`, or to the service when none is given.
  SubscriberIDCaptureViewController(model::PayorPlan payorPlan, bool isDependent,
                                    std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  static std::shared_ptr<SubscriberIDCaptureViewController> make(
      model::PayorPlan payorPlan, bool isDependent,
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const model::PayorPlan& payorPlan() const { return payorPlan_; }
  bool isDependent() const { return isDependent_; }
  const std::optional<std::string>& subscriberID() const { return subscriberID_; }
  bool isVerifying() const { return verifying_; }

  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& topLabel() const { return topLabel_; }
  const std::shared_ptr<ui::Label>& copayLabel() const { return copayLabel_; }
  const std::shared_ptr<ui::StackView>& providerStackView() const { return providerStackView_; }
  const std::shared_ptr<ui::Label>& providerTitleLabel() const { return providerTitleLabel_; }
  const std::shared_ptr<ui::Label>& providerLabel() const { return providerLabel_; }
  const std::shared_ptr<ui::Label>& requiredFieldsLabel() const { return requiredFieldsLabel_; }
  const std::shared_ptr<ui::StackView>& subscriberIDStackView() const {
    return subscriberIDStackView_;
  }
  const std::shared_ptr<ui::Label>& subscriberIDLabel() const { return subscriberIDLabel_; }
  const std::shared_ptr<ui::TextField>& subscriberIDTextField() const {
    return subscriberIDTextField_;
  }
  const std::shared_ptr<ui::Label>& insuranceCardLabel() const { return insuranceCardLabel_; }
  const std::shared_ptr<uikit::RemoteImageView>& insuranceCardImageView() const {
    return insuranceCardImageView_;
  }
  const std::shared_ptr<ui::Label>& loadingMessageLabel() const { return loadingMessageLabel_; }
  const std::shared_ptr<uikit::FancyButton>& verifyButton() const { return verifyButton_; }
  const std::shared_ptr<settings::SupportEmailButton>& supportEmailButton() const {
    return supportEmailButton_;
  }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  uikit::KeyboardObserver& keyboardObserver() { return keyboardObserver_; }
  const platform::CancellableSet& cancellables() const { return cancellables_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // The edit is applied at its UTF-16 range: the verify button follows the result, which becomes
  // the subscriber ID; a range that does not fit the text refuses the edit.
  bool shouldChangeCharactersIn(ui::TextField& field, ui::Range16 range,
                                const std::string& replacement) override;
  void presentMailComposer(const std::shared_ptr<ui::MailComposeViewController>& composer) override;

  virtual void didTapVerifyButton();
  virtual void setupViews();
  virtual void setupTopSection();
  virtual void setupProviderSection();
  virtual void setupSubscriberIDSection();
  virtual void imageViewTapped();
  virtual void clearStackViews();
  virtual void removeContentViews();
  void didTapCancelButton();
  void backgroundViewTapped();

 private:
  void observeStore();
  void handleStreamUpdate(const core::App::State& state);
  void showEditing();
  void showVerifying();
  void enableVerifyForText(const std::string& text);
  void trackExitAction();

  std::shared_ptr<ui::StackView> stackView_;
  std::shared_ptr<ui::Label> topLabel_;
  std::shared_ptr<ui::Label> copayLabel_;
  std::shared_ptr<ui::StackView> providerStackView_;
  std::shared_ptr<ui::Label> providerTitleLabel_;
  std::shared_ptr<ui::Label> providerLabel_;
  std::shared_ptr<ui::Label> requiredFieldsLabel_;
  std::shared_ptr<ui::StackView> subscriberIDStackView_;
  std::shared_ptr<ui::Label> subscriberIDLabel_;
  std::shared_ptr<ui::TextField> subscriberIDTextField_;
  std::shared_ptr<ui::Label> insuranceCardLabel_;
  std::shared_ptr<uikit::RemoteImageView> insuranceCardImageView_;
  std::shared_ptr<ui::Label> loadingMessageLabel_;
  std::shared_ptr<uikit::FancyButton> verifyButton_;
  std::shared_ptr<settings::SupportEmailButton> supportEmailButton_;
  uikit::KeyboardObserver keyboardObserver_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::TapGestureRecognizer> backgroundTap_;
  const model::PayorPlan payorPlan_;
  const bool isDependent_;
  std::optional<std::string> subscriberID_;
  bool verifying_ = false;
  platform::CancellableSet cancellables_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

}  // namespace halvoran::conversation
