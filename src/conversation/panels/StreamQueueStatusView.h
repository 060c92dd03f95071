#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "conversation/onboarding/PreEncounterActionMessageView.h"
#include "conversation/onboarding/StateSelectionView.h"
#include "conversation/onboarding/StreamInfoViewDelegate.h"
#include "core/analytics/AnalyticsSender.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "platform/ui/view/View.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::ui {
class ViewController;
}

namespace halvoran::conversation {

// The panel in place of the message input while the patient cannot chat yet. Before a visit it
// shows one onboarding card (the plan's pre-encounter questions, else the location card); while
// the patient waits it shows the service's queue status, coloured by status, with "EXIT QUEUE"
// (which cancels the waiting visit after a confirmation) or "VERIFY INSURANCE" (which opens the
// subscriber-ID capture). It keeps only what its button needs; the conversation screen decides
// which configure to call. Main thread only.
class StreamQueueStatusView : public ui::View,
                              public StateSelectionViewDelegate,
                              public PreEncounterActionMessageViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kInset = 14;
  static constexpr ui::CGFloat kSpacing = 8;
  static constexpr ui::CGFloat kContainerBottomGap = 10;
  static constexpr ui::CGFloat kHeadlineFactor = 1.5;
  static constexpr ui::CGFloat kButtonMinimumWidth = 175;
  static constexpr const char* kButtonColor = "#1A1A1A";

  StreamQueueStatusView(Tag, std::shared_ptr<core::AnalyticsSender> analytics);
  // Events (the panel's and its cards') go to `analytics`, or to the service when none is given.
  static std::shared_ptr<StreamQueueStatusView> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  ~StreamQueueStatusView() override = default;

  std::shared_ptr<StreamInfoViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StreamInfoViewDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::View>& stackViewContainer() const { return stackViewContainer_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& headline() const { return headline_; }
  const std::shared_ptr<ui::TextView>& body() const { return body_; }
  const std::shared_ptr<ui::View>& buttonContainerView() const { return buttonContainer_; }
  const std::shared_ptr<uikit::FancyButton>& button() const { return button_; }
  const std::function<void()>& buttonClosure() const { return buttonClosure_; }
  const std::shared_ptr<PreEncounterActionMessageView>& preEncounterActionMessageView() const {
    return preEncounterCard_;
  }
  const std::shared_ptr<StateSelectionView>& stateSelectionView() const {
    return stateSelectionCard_;
  }
  // Whether the stream belongs to a dependent of the signed-in patient; none before a configure.
  const std::optional<bool>& isDependent() const { return isDependent_; }
  const std::optional<std::string>& streamId() const { return streamId_; }
  const std::string& lastAccessibilitySent() const { return lastAccessibilitySent_; }

  // Shows the onboarding card that fits the stream: the pre-encounter card when its plan names a
  // pre-encounter action message, else the location card. The other card keeps whatever
  // visibility it had.
  virtual void configure(const model::MembershipStream& stream);
  // Shows `queueStatus` as the service words it. "unassigned" offers "EXIT QUEUE" for the
  // stream's waiting visit (disabled, and bound to nothing, while the stream has none);
  // "subscriber-verify" offers "VERIFY INSURANCE"; the other statuses hide the button but keep
  // what it was bound to. A new non-empty headline is announced once.
  virtual void configure(const model::MembershipStream& stream,
                         const model::QueueStatus& queueStatus);

  // Runs what the button is bound to, if anything.
  void buttonAction();

  void stateSelectionDidSubmit(const std::string& stateCode, std::function<void()> done) override;
  std::shared_ptr<StreamInfoViewDelegate> streamInfoDelegate() const override { return delegate(); }

 private:
  void setupView();
  void setupTexts();
  void setupButton();
  void setupCards();
  void setFonts();
  void computeDependent(const model::MembershipStream& stream);
  void resetButton();
  void showButton(const std::string& title, bool enabled);
  void announce(const std::string& headline);
  void bindExitQueue(const std::shared_ptr<const model::Encounter>& encounter);
  void bindVerifyInsurance();
  std::weak_ptr<StreamQueueStatusView> weakSelf();

  std::weak_ptr<StreamInfoViewDelegate> delegate_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::View> stackViewContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> headline_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::TextView> body_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<ui::View> buttonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
  std::function<void()> buttonClosure_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  const std::shared_ptr<PreEncounterActionMessageView> preEncounterCard_;
  const std::shared_ptr<StateSelectionView> stateSelectionCard_;
  std::optional<bool> isDependent_;
  std::optional<std::string> streamId_;
  std::string lastAccessibilitySent_;
};

// The exit-queue flow for the waiting visit `encounterUuid`: over the controller on top of the key
// window's root (nothing without a key window or a root), the keyboard of the panel's screen
// closes and "Exit Queue?" asks. "End Session" sets the panel's button loading and asks for the
// location again, then cancels the visit and, whatever the answer, fetches the open stream again.
void confirmExitQueue(std::weak_ptr<StreamQueueStatusView> panel, const std::string& encounterUuid);

// Presents the subscriber-ID capture for the signed-in patient's first payor plan from
// `presenter`, in the styled navigation controller, as a form sheet on a pad and full screen
// elsewhere. Nothing without a signed-in patient or without payor plans.
void showSubscriberIDCapture(ui::ViewController& presenter, bool isDependent,
                             std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

}  // namespace halvoran::conversation
