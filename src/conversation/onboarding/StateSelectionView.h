#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "conversation/onboarding/StatePickerStackView.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "model/Patient.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The queue status panel, which saves the chosen state. Held weakly.
class StateSelectionViewDelegate {
 public:
  virtual ~StateSelectionViewDelegate() = default;
  // The patient confirmed `stateCode`; `done` (possibly empty) is called once the save has ended.
  virtual void stateSelectionDidSubmit(const std::string& stateCode,
                                       std::function<void()> done) = 0;
};

// The location card shown before a visit in plans that ask where the patient is: a greeting, an
// explanation with its question in bold, and the state field with "ENTER CHAT". The first
// configure reports the page as shown; each press of the button is reported before the panel
// hears of it. Main thread only.
class StateSelectionView : public ui::View, public StatePickerStackViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kStackSpacing = 15;
  static constexpr ui::CGFloat kSpacingAfterTitles = 20;
  static constexpr ui::CGFloat kMessageFactor = 0.87;

  StateSelectionView(Tag, std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<StateSelectionView> make(
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  std::shared_ptr<StateSelectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StateSelectionViewDelegate> d) { delegate_ = std::move(d); }
  const std::optional<std::int64_t>& planId() const { return planId_; }
  const std::optional<std::string>& streamId() const { return streamId_; }
  bool shouldSendOnLoadSegmentEvent() const { return shouldSendOnLoadSegmentEvent_; }
  bool isDependent() const { return isDependent_; }
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::StackView>& titleStackView() const { return titleStackView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& descriptionLabel() const { return descriptionLabel_; }
  const std::shared_ptr<StatePickerStackView>& statePickerView() const { return statePicker_; }

  // Shows the card for the stream of `patient` (its plan and id are reported with the events),
  // starting the field on the signed-in patient's saved location. Nothing without a signed-in
  // patient or without the resource bundle.
  void configure(const std::shared_ptr<const model::Patient>& patient,
                 std::optional<std::int64_t> planId, std::optional<std::string> streamId);

  void statePickerDidSubmit(const std::string& stateCode, std::function<void()> done) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void showTexts(const std::string& title, const std::string& message);
  void send(core::SegmentPayload payload) const;

  std::weak_ptr<StateSelectionViewDelegate> delegate_;
  std::optional<std::int64_t> planId_;
  std::optional<std::string> streamId_;
  bool shouldSendOnLoadSegmentEvent_ = true;
  bool isDependent_ = false;
  const std::shared_ptr<ui::View> containerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> titleStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> descriptionLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<StatePickerStackView> statePicker_ = StatePickerStackView::make();
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  // The texts of the last configure, put back with the new fonts when the traits change.
  std::optional<std::pair<std::string, std::string>> configuredTexts_;
  bool placed_ = false;
};

}  // namespace halvoran::conversation
