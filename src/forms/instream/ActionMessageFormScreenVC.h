#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/SegmentPayload.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/model/ActionMessageFormModel.h"
#include "forms/page/FormPageBuilder.h"
#include "forms/page/RequestGuard.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "model/ActionMessages.h"
#include "net/ApiRequest.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::forms {

// The consent decision a screen sends: the attributes and the signature pictures, each under its
// key. Built in field-name order, so the same answers always make the same body.
struct HIEConsentDecision {
  net::Parameters attrs;
  std::map<std::string, platform::Bitmap> images;

  static constexpr const char* kRoot = "hie_consent_decision";
  // {"hie_consent_decision": {"decision": "opt_out"}} and no pictures, whatever was answered.
  static HIEConsentDecision optOut();
  // Every answer under "hie_consent_decision[<name>]" (a text, or a list of texts), then
  // "hie_consent_decision[decision]" = "opt_in" (over an answer of that name), and every signature
  // with pixels under the same kind of key.
  static HIEConsentDecision optIn(const ActionMessageFormModel& model);
};

// Whether two screen records count as the same screen for analytics: their bodies are equal (two
// absent bodies included).
bool sameScreenBody(const model::ActionMessages::Form::Screen& a,
                    const model::ActionMessages::Form::Screen& b);

// One screen of a form shown from the conversation or the data-sharing settings, inside the modal
// navigation controller its opener presents; the form's later screens are pushed onto it with the
// same model. The page comes from the form page builder. Cancel (on the right of every screen)
// dismisses the whole form; every screen but the first has the back arrow. The screen buttons go
// to the next or the previous screen, close the form, or send the patient's consent decision
// (opting out or in) under the progress HUD; one decision at a time. The consent form
// ("hie_consent") reports its next and close buttons, and every form its Cancel, as analytics.
// Main queue only.
class ActionMessageFormScreenVC : public ui::ViewController,
                                  public FormPageButtonTarget,
                                  public ActionMessageSignatureFieldViewDelegate,
                                  public ActionMessagePharmacySelectFieldViewDelegate {
 public:
  using Screen = model::ActionMessages::Form::Screen;

  // The button actions of this screen, matched exactly.
  enum class ButtonAction { next, back, close, hieConsentOptOut, hieConsentOptIn };
  static std::optional<ButtonAction> buttonAction(const std::string& action);

  static constexpr const char* kConsentFormName = "hie_consent";
  static constexpr const char* kEventName = "instream_system_message";

  ActionMessageFormScreenVC(std::shared_ptr<const Screen> formScreen,
                            std::shared_ptr<ActionMessageFormModel> model);

  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::shared_ptr<ActionMessageFormModel>& model() const { return model_; }
  // The page, made on first use (the screen must be held by a shared pointer by then).
  FormPageBuilder& page();
  // The back arrow; null on the form's first screen and before the view loads.
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  // Whether a consent decision is being sent.
  bool isSendingDecision() const { return decisionGuard_ && decisionGuard_->running(); }

  void setupCancelButton();
  void cancelButtonTapped();
  void setupBackButton();
  void actionButtonTapped(ui::Control& sender) override;

  void optOutOfHIEConsent(const std::shared_ptr<uikit::FancyButton>& button = nullptr);
  void optInToHIEConsent(const std::shared_ptr<uikit::FancyButton>& button = nullptr);

  // 1 + the position of the form's first screen with this screen's body; none without a form or
  // such a screen.
  std::optional<int> screenNumber() const;
  // The event for `buttonType`; none when there is no screen number.
  std::optional<core::SegmentPayload> analyticsPayload(const std::string& buttonType) const;

  // ---- field views
  void signatureChanged(const std::string& fieldName,
                        const std::optional<ui::Image>& image) override;
  void openSignatureScreen(const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView,
                           const std::string& title,
                           const std::optional<ui::Image>& image) override;
  void pharmacyFieldValueChanged(const std::string& name,
                                 const std::optional<std::string>& value) override;
  void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<ActionMessageFormScreenVC> self();
  void showNextScreen();
  void showPreviousScreen();
  void trackButtonTap(const std::string& clickType) const;
  void sendEvent(const std::string& buttonType) const;
  void sendHIEConsentDecision(HIEConsentDecision decision,
                              const std::shared_ptr<uikit::FancyButton>& button);
  void decisionSent();
  void decisionFailed();

  const std::shared_ptr<const Screen> formScreen_;
  const std::shared_ptr<ActionMessageFormModel> model_;
  std::shared_ptr<FormPageBuilder> page_;
  std::optional<RequestGuard> decisionGuard_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
};

}  // namespace halvoran::forms
