#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "conversation/onboarding/StreamInfoViewDelegate.h"
#include "core/analytics/AnalyticsSender.h"
#include "model/Patient.h"
#include "net/ApiRequest.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::ui {
class ViewController;
}

namespace halvoran::conversation {

// The queue status panel, through which the card reaches the conversation screen. Held weakly.
class PreEncounterActionMessageViewDelegate {
 public:
  virtual ~PreEncounterActionMessageViewDelegate() = default;
  // The panel's own delegate; null once the screen is gone.
  virtual std::shared_ptr<StreamInfoViewDelegate> streamInfoDelegate() const = 0;
};

// The card of plans that ask for a short assessment before a visit: a greeting, an explanation
// and "ANSWER QUESTIONS", which loads the plan's action message for the open stream and presents
// it. Main thread only.
class PreEncounterActionMessageView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kStackSpacing = 15;
  static constexpr ui::CGFloat kSpacingAfterDescription = 10;
  static constexpr ui::CGFloat kSpacingAfterButton = 10;

  PreEncounterActionMessageView(Tag, std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<PreEncounterActionMessageView> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  std::shared_ptr<PreEncounterActionMessageViewDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(std::weak_ptr<PreEncounterActionMessageViewDelegate> d) {
    delegate_ = std::move(d);
  }
  const std::string& actionMessageName() const { return actionMessageName_; }
  const std::optional<std::int64_t>& planId() const { return planId_; }
  const std::optional<std::string>& streamId() const { return streamId_; }
  bool isDependent() const { return isDependent_; }
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& descriptionLabel() const { return descriptionLabel_; }
  const std::shared_ptr<ui::View>& enterChatButtonContainer() const { return buttonContainer_; }
  const std::shared_ptr<uikit::FancyButton>& enterChatButton() const { return button_; }

  // Shows the card for the stream of `patient`, whose plan names `actionMessageName`. Nothing
  // without a signed-in patient or without the resource bundle.
  void configure(const std::shared_ptr<const model::Patient>& patient,
                 std::optional<std::int64_t> planId, std::optional<std::string> streamId,
                 std::string actionMessageName);
  // Loads the action message for the stream the conversation screen shows and presents it from
  // that screen, and reports the tap. Nothing while the panel, the screen or its stream is
  // missing. Every tap starts a load of its own.
  void openActionMessage();
  void buttonTapped() { openActionMessage(); }

  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void setFonts();

  std::weak_ptr<PreEncounterActionMessageViewDelegate> delegate_;
  std::string actionMessageName_;
  std::optional<std::int64_t> planId_;
  std::optional<std::string> streamId_;
  bool isDependent_ = false;
  const std::shared_ptr<ui::View> containerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> descriptionLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> buttonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
  const std::shared_ptr<core::AnalyticsSender> analytics_;
};

// Under the progress HUD, loads the action message `name` of the open stream with `params` as
// its query; when it came, presents it as the paged assessment in a styled navigation controller
// (a form sheet on a pad, full screen elsewhere) from `presenter`, if that is still there. A
// failed load presents nothing. Main thread only.
void presentPreEncounterAssessment(const std::string& name, net::Parameters params,
                                   std::weak_ptr<ui::ViewController> presenter);

}  // namespace halvoran::conversation
