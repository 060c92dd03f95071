/*
 * Builds the screen for a single goal: a vertical scroll of wrapped labels over an action area,
 * filled from the goal once it is fetched. viewDidLoad builds the views (setupView) before it
 * fetches (loadGoal), because showGoal writes into the labels and the action stack. The fetch
 * answer moves to the main thread and then to a later turn before showGoal runs, and a weak
 * pointer drops it if the screen has gone. showGoal rebuilds the action area on each call, so
 * buttons_ stays index-aligned with the goal's action entries; actionButtonTapped relies on this.
 * A tap opens an assessment or a conversation and sends an analytics event. applyTraits re-derives
 * fonts, the provider row's axis and whether the action area is pinned whenever traits change.
 */
#include "records/goals/PatientGoalDetailViewController.h"

#include <utility>

#include "core/di/DI.h"
#include "core/effects/RecordsEffects.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "records/goals/GoalCards.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace goal_detail_detail {

constexpr ui::CGFloat kLargeFactor = 1.08;
// At a body size of 17, small fonts are 15 × 0.85 = 12.75 points.
constexpr ui::CGFloat kSmallFactor = 0.85;
// A low priority, so spacers give way before labels, which are held at required.
constexpr float kLowPriority = 250;

ui::CGFloat sized(ui::CGFloat factor) {
  // The result follows the user's current text size, so applyTraits must run again after a trait
  // change.
  return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * factor;
}

void wrapText(ui::Label& label, ui::TextAlignment alignment) {
  // Zero lines means unlimited, so long texts wrap instead of being cut.
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextAlignment(alignment);
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
}

void holdVertically(ui::View& view) {
  // Labels keep exactly their text's height, so spare or missing height falls on the spacers.
  view.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
}

std::shared_ptr<ui::View> spacer(bool resistsLow) {
  auto view = std::make_shared<ui::View>();
  // Low hugging lets the spacer stretch into any spare height.
  view->setContentHuggingPriority(ui::LayoutPriority{kLowPriority}, ui::LayoutAxis::vertical);
  // The spacer in the main stack also resists shrinking only weakly, so it can collapse when the
  // content is taller than the screen.
  if (resistsLow) {
    view->setContentCompressionResistancePriority(ui::LayoutPriority{kLowPriority},
                                                  ui::LayoutAxis::vertical);
  }
  return view;
}

}  // namespace goal_detail_detail

// Tag is private, so only make can build the controller, and it always ends up owned by a
// shared_ptr, which self() needs.
PatientGoalDetailViewController::PatientGoalDetailViewController(
    Tag, std::int64_t patientId, std::string goalId,
    std::shared_ptr<core::AnalyticsSender> analytics)
    : patientId_(patientId), goalId_(std::move(goalId)), analytics_(std::move(analytics)) {}

std::shared_ptr<PatientGoalDetailViewController> PatientGoalDetailViewController::make(
    std::int64_t patientId, std::string goalId, std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<PatientGoalDetailViewController>(Tag{}, patientId, std::move(goalId),
                                                           std::move(analytics));
}

std::shared_ptr<PatientGoalDetailViewController> PatientGoalDetailViewController::self() {
  // Valid only once a shared_ptr owns the object, so it cannot be called from the constructor.
  return std::static_pointer_cast<PatientGoalDetailViewController>(shared_from_this());
}

void PatientGoalDetailViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // setupView must come first: loadGoal's answer fills the views it builds.
  setupView();
  loadGoal();
}

void PatientGoalDetailViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Observation runs only while the screen is visible; viewDidDisappear cancels it.
  if (backButton_) backButton_->observeStore();
}

void PatientGoalDetailViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

void PatientGoalDetailViewController::setupView() {
  backButton_ = uikit::addBackArrow(self());
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The stack must be inside the root view before fixedBottom_ ties the action stack to the root's
  // safe area.
  placeStack();
  using goal_detail_detail::holdVertically;
  for (const auto& label : {titleLabel_, providerLabel_, createdAtLabel_, categoryLabel_,
                            datesLabel_, reasonLabel_, statusLabel_}) {
    goal_detail_detail::wrapText(*label, ui::TextAlignment::natural);
  }
  goal_detail_detail::wrapText(*actionTitleLabel_, ui::TextAlignment::center);
  providerStack_->setAlignment(ui::StackAlignment::fill);
  providerStack_->setDistribution(ui::StackDistribution::fill);
  providerStack_->setSpacing(kSpacing);
  providerStack_->addArrangedSubview(providerLabel_);
  providerStack_->addArrangedSubview(createdAtLabel_);
  // The provider name keeps its natural width, and the creation time takes the rest of a
  // horizontal row.
  providerLabel_->setContentHuggingPriority(ui::LayoutPriority::required(),
                                            ui::LayoutAxis::horizontal);
  createdAtLabel_->setContentHuggingPriority(ui::LayoutPriority::defaultHigh(),
                                             ui::LayoutAxis::horizontal);
  actionStack_->setAxis(ui::LayoutAxis::vertical);
  actionStack_->setAlignment(ui::StackAlignment::fill);
  actionStack_->setDistribution(ui::StackDistribution::fill);
  actionStack_->setSpacing(kSpacing);
  // This spacer fills the action area until the first showGoal call, which clears every subview of
  // the area.
  actionStack_->addArrangedSubview(goal_detail_detail::spacer(false));
  // The reason stays hidden until a goal with a non-empty reason is shown.
  reasonLabel_->setHidden(true);
  // The order of this list is the order on screen, top to bottom.
  for (const ui::ViewPtr& view :
       {ui::ViewPtr(titleLabel_), ui::ViewPtr(providerStack_), ui::ViewPtr(categoryLabel_),
        ui::ViewPtr(datesLabel_), ui::ViewPtr(reasonLabel_), ui::ViewPtr(statusLabel_)}) {
    holdVertically(*view);
    stackView_->addArrangedSubview(view);
  }
  stackView_->setCustomSpacing(kSectionSpacing, *titleLabel_);
  stackView_->setCustomSpacing(kSectionSpacing, *categoryLabel_);
  // Sits between the content and the action area, pushing the action area down when the content is
  // short.
  stackView_->addArrangedSubview(goal_detail_detail::spacer(true));
  holdVertically(*actionStack_);
  stackView_->addArrangedSubview(actionStack_);
  // Created here but switched on and off by applyTraits: when active, it holds the action area
  // kSpacing above the bottom of the safe area.
  fixedBottom_ = actionStack_->bottomAnchor().constraintEqualTo(
      view()->safeAreaLayoutGuide()->bottomAnchor(), -kSpacing);
  // Must follow the creation of fixedBottom_, which applyTraits dereferences.
  applyTraits();
}

// The scroll view fills the screen; its content has the screen's width, with the stack inside.
void PatientGoalDetailViewController::placeStack() {
  const auto& root = view();
  const auto content = std::make_shared<ui::View>();
  for (const ui::ViewPtr& v : {ui::ViewPtr(scrollView_), content, ui::ViewPtr(stackView_)}) {
    // Without this, autoresizing masks would add constraints that conflict with the ones below.
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  root->addSubview(scrollView_);
  scrollView_->addSubview(content);
  content->addSubview(stackView_);
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(kSpacing);
  const auto safe = root->safeAreaLayoutGuide();
  // The content's edges define the scrollable size, and its equal width rules out horizontal
  // scrolling; the stack's bottom, kSpacing above the content's bottom, sets the content height.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      content->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      content->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(scrollView_->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scrollView_->trailingAnchor()),
      content->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      stackView_->topAnchor().constraintEqualTo(content->topAnchor(), kTopInset),
      stackView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kSpacing),
      stackView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kSpacing),
      stackView_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kSpacing),
  });
}

bool PatientGoalDetailViewController::shouldPinActionButtons() const {
  const auto& device = ui::Device::current();
  // On a pad the action area always scrolls with the content.
  if (device.userInterfaceIdiom() == ui::UserInterfaceIdiom::pad) return false;
  switch (device.orientation()) {
    case ui::DeviceOrientation::unknown:
    case ui::DeviceOrientation::portrait:
    case ui::DeviceOrientation::portraitUpsideDown:
    case ui::DeviceOrientation::faceUp:
      // At accessibility text sizes the action area would take too much of the screen, so it
      // scrolls instead.
      return !uikit::isAccessibilityCategory(*this);
    default:
      // Landscape orientations and face-down land here.
      return false;
  }
}

// The provider row's axis, the pinned action area and every font follow the text size.
void PatientGoalDetailViewController::applyTraits() {
  using goal_detail_detail::kLargeFactor;
  using goal_detail_detail::sized;
  providerStack_->setAxis(uikit::isAccessibilityCategory(*this) ? ui::LayoutAxis::vertical
                                                                : ui::LayoutAxis::horizontal);
  // The constraint was created in setupView; this only switches whether it is active.
  fixedBottom_->setActive(shouldPinActionButtons());
  titleLabel_->setFont(ui::Font::boldSystemFont(sized(kLargeFactor)));
  providerLabel_->setFont(ui::Font::boldSystemFont(sized(goal_detail_detail::kSmallFactor)));
  createdAtLabel_->setFont(ui::Font::systemFont(sized(goal_detail_detail::kSmallFactor)));
  // The action title and the body labels share one size, recomputed on each call.
  for (const auto& label : {categoryLabel_, datesLabel_, reasonLabel_, actionTitleLabel_}) {
    label->setFont(ui::Font::systemFont(sized(kLargeFactor)));
  }
  statusLabel_->setFont(ui::Font::boldSystemFont(sized(kLargeFactor)));
}

void PatientGoalDetailViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Traits can change before setupView has run; fixedBottom_ is still null until then.
  if (fixedBottom_) applyTraits();
}

void PatientGoalDetailViewController::loadGoal() {
  // The ports are captured so the answer can dismiss the HUD they hold.
  const auto ports = uikit::installedEffectPorts();
  core::fetchGoal(uikit::ThemeConfiguration::container(), ports, patientId_, goalId_,
                  [weak = std::weak_ptr(self()), ports](std::optional<model::IndividualGoal> goal) {
                    uikit::runOnMain([weak, ports, goal = std::move(goal)] {
                      // The HUD is dismissed on failure too; a missing goal leaves the screen as
                      // it was.
                      if (ports.hud) ports.hud->dismissThemed();
                      if (!goal) return;
                      // Applied on a later turn, if the screen is still there.
                      auto apply = [weak, goal] {
                        if (const auto screen = weak.lock()) screen->showGoal(*goal);
                      };
                      // An installed main queue takes the work; otherwise runOnMain schedules it.
                      if (ports.mainQueue) return ports.mainQueue->async(std::move(apply));
                      uikit::runOnMain(std::move(apply));
                    });
                  });
}

void PatientGoalDetailViewController::showGoal(model::IndividualGoal goal) {
  // Stored before any view changes, since actionButtonTapped looks entries up in goal_.
  goal_ = std::move(goal);
  const auto& g = *goal_;
  navigationItem()->setTitle(g.title);
  titleLabel_->setText(g.title);
  providerLabel_->setText(g.providerName);
  createdAtLabel_->setText(g.createdAtDate);
  categoryLabel_->setText(g.categoryName);
  // Overdue is judged now, using the same rule as the goals list.
  datesLabel_->setText(goalDatesText(g.startDate, g.endDate, isPastDue(g.pastDueDate, goalsNow())));
  reasonLabel_->setText(g.abandonmentReason);
  reasonLabel_->setHidden(g.abandonmentReason.empty());
  statusLabel_->setText(texts::localized(texts::PatientGoalsStrings::statusGoalText, "Status") +
                        ": " + model::displayTitle(g.status));
  const auto shown = actionStack_->subviews();  // a copy: removing changes the list
  for (const auto& old : shown) old->removeFromSuperview();
  // Old buttons are dropped with their views, so index i of buttons_ matches index i of the new
  // action entries.
  buttons_.clear();
  actionTitleLabel_->setText(g.actionButtonBody);
  // The action title goes back first, above the buttons.
  actionStack_->addArrangedSubview(actionTitleLabel_);
  for (const auto& entry : g.actionButtons) addActionButton(entry);
}

void PatientGoalDetailViewController::addActionButton(
    const model::IndividualGoal::ActionButton& entry) {
  // The helper returns both the tappable button and the container that lays it out.
  auto made = makeActionButton(entry.buttonAction, entry.buttonText, entry.actionMessageName,
                               kButtonMinimumHeight);
  // The target is weak, so a button does not keep the controller alive.
  made.button->addTarget(std::weak_ptr(self()),
                         &PatientGoalDetailViewController::actionButtonTapped,
                         ui::ControlEvent::touchUpInside);
  actionStack_->addArrangedSubview(made.container);
  // The section gap follows each button's container.
  actionStack_->setCustomSpacing(kSectionSpacing, *made.container);
  buttons_.push_back(std::move(made.button));
}

// Each button stands for its own entry, so two entries of one action never stand in for each
// other.
void PatientGoalDetailViewController::actionButtonTapped(ui::Control& sender) {
  // A tap is ignored before a goal is shown, and also when the button has no accessibility
  // identifier.
  if (!goal_ || !sender.accessibilityIdentifier()) return;
  // Matching is by object identity within both lists' bounds. With two identical entries at
  // indices 0 and 1, tapping the second button finds i = 1 and runs entry 1.
  for (std::size_t i = 0; i < buttons_.size() && i < goal_->actionButtons.size(); ++i) {
    if (buttons_[i].get() != &sender) continue;
    const auto entry = goal_->actionButtons[i];
    // Any other action string does nothing, although its button is shown.
    if (entry.buttonAction == "load_action_message" || entry.buttonAction == "navigate") {
      performGoalAction(entry);
    }
    return;
  }
}

void PatientGoalDetailViewController::performGoalAction(
    const model::IndividualGoal::ActionButton& entry) {
  // A navigate entry needs a resource that maps to a stream id; otherwise nothing opens and no
  // event is sent.
  if (entry.buttonAction == "navigate") {
    const auto stream = entry.resource ? navigateStreamId(*entry.resource) : std::nullopt;
    if (!stream) return;
    openConversation(*stream);
    // The event is sent only after the conversation has been opened.
    return trackGoalAction("start_chat");
  }
  // Every other action needs both a message name and a resource.
  if (!entry.actionMessageName || !entry.resource) return;
  openAssessment(*entry.actionMessageName, *entry.resource);
  trackGoalAction(goalActionValue(entry.actionMessageName));
}

void PatientGoalDetailViewController::openAssessment(const std::string& name,
                                                     const std::string& modelId) {
  // The screen is also passed, weakly, as the refresh delegate, so a submitted assessment reloads
  // the goal through refreshView.
  presentActionMessageAssessment(self(), std::weak_ptr<forms::RefreshViewDelegate>(self()), name,
                                 modelId);
}

// Back to the home screen on a phone; on a pad the goals screens close.
void PatientGoalDetailViewController::openConversation(const std::string& streamId) {
  // The stream is activated even when there is no navigation controller to leave the screen with.
  activateStream(streamId);
  const auto navigation = navigationController();
  if (!navigation) return;
  if (traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    navigation->dismiss(uikit::transitionsAnimate());
  } else {
    navigation->popToRootViewController(uikit::transitionsAnimate());
  }
}

void PatientGoalDetailViewController::trackGoalAction(const std::string& value) const {
  // Event from the goal-details screen in the patient goals area; unlike the list's card tap, it
  // carries no status.
  const auto payload =
      patientCarePayload("patient_goal_details", "patient_goals", value, std::nullopt, patientId_);
  trackPatientCare(payload, analytics_);
}

}  // namespace halvoran::records
