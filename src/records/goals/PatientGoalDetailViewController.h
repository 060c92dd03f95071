#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/assessment/RefreshViewDelegate.h"
#include "model/PatientGoals.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::records {

// One goal of one patient: title, provider and creation time, category, dates with the overdue
// mark, the reason it was abandoned, its status, and one button per action the service offers.
// It loads the goal when its view loads and again whenever an assessment it opened is submitted.
// Main thread only.
class PatientGoalDetailViewController : public ui::ViewController,
                                        public forms::RefreshViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kSpacing = 16;
  static constexpr ui::CGFloat kTopInset = 41;
  static constexpr ui::CGFloat kSectionSpacing = 20;
  static constexpr ui::CGFloat kButtonMinimumHeight = 32;

  PatientGoalDetailViewController(Tag, std::int64_t patientId, std::string goalId,
                                  std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<PatientGoalDetailViewController> make(
      std::int64_t patientId, std::string goalId,
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::optional<model::IndividualGoal>& goal() const { return goal_; }
  std::int64_t patientId() const { return patientId_; }
  const std::string& goalId() const { return goalId_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::StackView>& providerStackView() const { return providerStack_; }
  const std::shared_ptr<ui::Label>& providerLabel() const { return providerLabel_; }
  const std::shared_ptr<ui::Label>& providerCreatedAtLabel() const { return createdAtLabel_; }
  const std::shared_ptr<ui::Label>& goalCatagoryLabel() const { return categoryLabel_; }
  const std::shared_ptr<ui::Label>& datesLabel() const { return datesLabel_; }
  const std::shared_ptr<ui::Label>& abandonmentReasonLabel() const { return reasonLabel_; }
  const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<ui::StackView>& actionButtonStackView() const { return actionStack_; }
  const std::shared_ptr<ui::Label>& actionButtonTitleLabel() const { return actionTitleLabel_; }
  // The buttons shown, one per action of the goal, in order.
  const std::vector<std::shared_ptr<uikit::FancyButton>>& actionButtons() const { return buttons_; }
  const ui::ConstraintPtr& fixedBottomConstraint() const { return fixedBottom_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // Fetches the goal and shows it if the screen is still there; a failure changes nothing.
  void loadGoal();
  void showGoal(model::IndividualGoal goal);
  // A submitted assessment: the goal is loaded again.
  void refreshView() override { loadGoal(); }
  // The action of every action button: the button's own entry of the goal's actions runs.
  void actionButtonTapped(ui::Control& sender);
  // Whether the action area stays at the bottom of the screen: on a phone held upright (or lying
  // face up, or of unknown orientation) at a text size below the accessibility sizes.
  bool shouldPinActionButtons() const;

 private:
  std::shared_ptr<PatientGoalDetailViewController> self();
  void setupView();
  void placeStack();
  void applyTraits();
  void addActionButton(const model::IndividualGoal::ActionButton& entry);
  void performGoalAction(const model::IndividualGoal::ActionButton& entry);
  void openAssessment(const std::string& name, const std::string& modelId);
  void openConversation(const std::string& streamId);
  void trackGoalAction(const std::string& value) const;

  std::optional<model::IndividualGoal> goal_;
  const std::int64_t patientId_;
  const std::string goalId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> providerStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> providerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> createdAtLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> categoryLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> datesLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> reasonLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> statusLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> actionStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> actionTitleLabel_ = std::make_shared<ui::Label>();
  std::vector<std::shared_ptr<uikit::FancyButton>> buttons_;
  ui::ConstraintPtr fixedBottom_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
};

}  // namespace halvoran::records
