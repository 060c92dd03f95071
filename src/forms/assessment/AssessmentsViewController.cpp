/*
 * Runs an assessment as a pager of AssessmentScreenViewController pages, one for each form screen,
 * with BACK, NEXT and SUBMIT buttons beneath it. The pages forward every answer here, and
 * assessmentResults_ keeps the answers by field name. Each change re-judges the shown page, and
 * NEXT or SUBMIT is enabled only while every field on that page is answered. Pages change only
 * through the buttons, and the pager's completion and animation callbacks reset which buttons are
 * shown. SUBMIT sends the answers as form_data through the core's action-message effect, with a
 * HUD and a guard against a second submission, while navigation and exit are reported to
 * analytics.
 */
#include "forms/assessment/AssessmentsViewController.h"

#include <boost/json.hpp>

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "forms/model/FormAnswersJson.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/FormTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

namespace assessments_detail {

using Direction = ui::PageViewControllerNavigationDirection;

// Reads one colour from the library's theme styles.
ui::Color themeColor(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

// The open conversation's click context, as the main store holds it now; empty without a store.
core::InStreamClickContext clickContext() {
  // The store is resolved afresh on each call, so an event carries the state at the moment it is
  // sent.
  const auto store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  return store ? core::inStreamClickContext(*store->state()) : core::InStreamClickContext{};
}

}  // namespace assessments_detail

// The guard's callback runs updateButtonStates and captures the raw this, which a member of this
// controller cannot outlive.
AssessmentsViewController::AssessmentsViewController(
    Tag, model::ActionMessages actionMessages, bool shouldSendStreamId,
    std::shared_ptr<core::AnalyticsSender> analytics)
    : actionMessages_(std::move(actionMessages)),
      shouldSendStreamId_(shouldSendStreamId),
      analytics_(std::move(analytics)),
      submitGuard_([this] { updateButtonStates(); }) {}

// Same Tag pattern as the pages: construction goes through here so the controller is always owned
// by a shared_ptr.
std::shared_ptr<AssessmentsViewController> AssessmentsViewController::make(
    model::ActionMessages actionMessages, bool shouldSendStreamId,
    std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<AssessmentsViewController>(Tag{}, std::move(actionMessages),
                                                     shouldSendStreamId, std::move(analytics));
}

// shared_from_this yields a pointer to a base class, so it is cast back to this class; it is valid
// only once make has put the controller in a shared_ptr.
std::shared_ptr<AssessmentsViewController> AssessmentsViewController::self() {
  return std::static_pointer_cast<AssessmentsViewController>(shared_from_this());
}

void AssessmentsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupNavigationBar();
  setupView();
}

// Cancel in the host's bar tint (white without one), faded while pressed or disabled.
void AssessmentsViewController::setupNavigationBar() {
  uikit::addLeftCancelButton(self());
  // The action holds the controller weakly, so the bar button does not keep the controller alive.
  navigationItem()->leftBarButtonItem()->setAction(std::weak_ptr(self()),
                                                   &AssessmentsViewController::cancelButtonTapped);
}

void AssessmentsViewController::cancelButtonTapped() {
  cancelAssessment();
}

// ---- building

void AssessmentsViewController::setupView() {
  const auto& header = actionMessages_.header;
  // The header is uppercased to become the title, e.g. "Health check" becomes "HEALTH CHECK"; with
  // no header the title is left unset.
  navigationItem()->setTitle(header ? std::optional(model::uppercased(*header)) : std::nullopt);
  view()->setBackgroundColor(assessments_detail::themeColor(uikit::Styles::Color::background));
  // The container is laid out even without a form, so an empty form still gets the background and
  // the inset frame.
  setUpContainer();
  // No form means no pages and no buttons.
  if (!actionMessages_.form) return;
  for (const auto& screen : actionMessages_.form->screens) {
    // Every page shares the same pharmacyOptions_, so there is one set of pharmacy lists across
    // the whole pager.
    auto page =
        AssessmentScreenViewController::make(screen, actionMessages_.body, pharmacyOptions_);
    // The page holds this controller only weakly, so there is no ownership cycle with pages_.
    page->setDelegate(std::weak_ptr<AssessmentScreenViewControllerDelegate>(self()));
    pages_.push_back(std::move(page));
  }
  // A form with no screens shows neither pager nor buttons.
  if (pages_.empty()) return;
  auto pageContainer = std::make_shared<ui::View>();
  addPageContainer(pageContainer);
  showFirstPage(pageContainer);
  // The row is added after the page container, so it sits below the pages in the stack; the
  // visibility then follows the first page.
  addButtonRow();
  updateButtonVisibility();
}

void AssessmentsViewController::setUpContainer() {
  const auto& root = view();
  auto& container = *containerView_;
  container.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(containerView_);
  const auto safe = root->safeAreaLayoutGuide();
  // Low priority, so the safe-area edges win whenever they disagree with the root's height.
  auto height = container.heightAnchor().constraintEqualTo(root->heightAnchor());
  height->setPriority(ui::LayoutPriority::defaultLow());
  ui::LayoutConstraint::activate({
      container.topAnchor().constraintEqualTo(safe->topAnchor()),
      container.leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
      container.trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
      container.bottomAnchor().constraintEqualTo(safe->bottomAnchor(), -kContainerBottomInset),
      height,
  });
  auto& stack = *containerStackView_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  container.addSubview(containerStackView_);
  // The stack is inset by kSideInset on both sides and by kTopInset at the top, but runs to the
  // container's bottom.
  ui::LayoutConstraint::activate({
      stack.leadingAnchor().constraintEqualTo(container.leadingAnchor(), kSideInset),
      stack.trailingAnchor().constraintEqualTo(container.trailingAnchor(), -kSideInset),
      stack.topAnchor().constraintEqualTo(container.topAnchor(), kTopInset),
      stack.bottomAnchor().constraintEqualTo(container.bottomAnchor()),
  });
}

void AssessmentsViewController::addPageContainer(const ui::ViewPtr& pageContainer) {
  // Low vertical hugging and compression resistance let the pages take or give up the extra
  // height, so the button row keeps its natural height.
  pageContainer->setContentHuggingPriority(ui::LayoutPriority::defaultLow(),
                                           ui::LayoutAxis::vertical);
  pageContainer->setContentCompressionResistancePriority(ui::LayoutPriority::defaultLow(),
                                                         ui::LayoutAxis::vertical);
  containerStackView_->addArrangedSubview(pageContainer);
  // kSpacingAfterPages is the gap between the pages and the button row.
  containerStackView_->setCustomSpacing(kSpacingAfterPages, *pageContainer);
}

// The pages change only through the buttons: the inner scroll view does not scroll.
void AssessmentsViewController::showFirstPage(const ui::ViewPtr& pageContainer) {
  auto& pager = *pageViewController_;
  pager.setDelegate(std::weak_ptr<ui::PageViewControllerDelegate>(self()));
  pager.setDataSource(std::weak_ptr<ui::PageViewControllerDataSource>(self()));
  // Only the pager's direct subviews are searched; each scroll view found there has scrolling
  // turned off.
  for (const auto& subview : pager.view()->subviews()) {
    if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) {
      scroll->setScrollEnabled(false);
    }
  }
  // The first page is shown before the pager's view joins the hierarchy.
  pager.setViewControllers({pages_.front()}, assessments_detail::Direction::forward,
                           uikit::transitionsAnimate());
  stylePageControl();
  auto& pagerView = *pager.view();
  pagerView.setTranslatesAutoresizingMaskIntoConstraints(false);
  // Usual containment order: addChild, then add and constrain the view, then didMove.
  addChild(pageViewController_);
  pageContainer->addSubview(pager.view());
  // Low priority, so the edge constraints decide the height whenever the two conflict.
  auto height = pagerView.heightAnchor().constraintEqualTo(pageContainer->heightAnchor());
  height->setPriority(ui::LayoutPriority::defaultLow());
  ui::LayoutConstraint::activate({
      pagerView.topAnchor().constraintEqualTo(pageContainer->topAnchor()),
      pagerView.bottomAnchor().constraintEqualTo(pageContainer->bottomAnchor()),
      pagerView.leadingAnchor().constraintEqualTo(pageContainer->leadingAnchor()),
      pagerView.trailingAnchor().constraintEqualTo(pageContainer->trailingAnchor()),
      height,
  });
  pager.didMove(self());
}

// Only this pager's own dots take the assessment's look; no appearance registry is written, so
// the host's pagers and the survey keep theirs.
void AssessmentsViewController::stylePageControl() {
  const auto dots = pageViewController_->pageControl();
  // Without a page control there is nothing to style.
  if (!dots) return;
  dots->setPageIndicatorTintColor(assessments_detail::themeColor(uikit::Styles::Color::border));
  dots->setCurrentPageIndicatorTintColor(
      assessments_detail::themeColor(uikit::Styles::Color::text));
  // The dots only show the position; they take no touches.
  dots->setUserInteractionEnabled(false);
}

void AssessmentsViewController::addButtonRow() {
  auto row = std::make_shared<ui::StackView>();
  row->setAxis(ui::LayoutAxis::horizontal);
  // fillEqually gives every slot in the row the same width.
  row->setDistribution(ui::StackDistribution::fillEqually);
  row->setAlignment(ui::StackAlignment::fill);
  row->setSpacing(kButtonSpacing);
  containerStackView_->addArrangedSubview(row);
  using texts::AssessmentStrings;
  // The second argument is the text used when no localized one is found.
  addButton(*row, previousButtonContainer_, previousButton_,
            texts::localized(AssessmentStrings::backButtonText, "BACK"),
            &AssessmentsViewController::goToPreviousPage);
  addButton(*row, nextButtonContainer_, nextButton_,
            texts::localized(AssessmentStrings::nextButtonText, "NEXT"),
            &AssessmentsViewController::goToNextPage);
  addButton(*row, submitButtonContainer_, submitButton_,
            texts::localized(AssessmentStrings::submitButtonText, "SUBMIT"),
            &AssessmentsViewController::submit);
  // Disabled until updateButtonStates judges the shown page, which updateButtonVisibility does
  // right after this.
  nextButton_->setEnabled(false);
  submitButton_->setEnabled(false);
}

// Each button sits centred in its own slot, exactly kButtonWidth wide and at least
// kButtonMinHeight tall. The slot's side edges hold the button only at high priority, so the
// required fixed width wins when the slot is narrower or wider, and centring keeps it in the
// middle.
void AssessmentsViewController::addButton(ui::StackView& row,
                                          const std::shared_ptr<ui::View>& container,
                                          const std::shared_ptr<uikit::FancyButton>& button,
                                          std::string title,
                                          void (AssessmentsViewController::*action)()) {
  // Low horizontal hugging lets the slot stretch to its equal share of the row.
  container->setContentHuggingPriority(ui::LayoutPriority::defaultLow(),
                                       ui::LayoutAxis::horizontal);
  row.addArrangedSubview(container);
  button->setConfig(uikit::FancyButton::Config::normal);
  button->setTitle(std::move(title));
  button->updateTitle();
  button->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  button->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                  ui::LayoutAxis::horizontal);
  // The target is held weakly, like the cancel action.
  button->addTarget(std::weak_ptr(self()), action, ui::touchUpInside);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(button);
  auto leading = button->leadingAnchor().constraintEqualTo(container->leadingAnchor());
  auto trailing = button->trailingAnchor().constraintEqualTo(container->trailingAnchor());
  leading->setPriority(ui::LayoutPriority::defaultHigh());
  trailing->setPriority(ui::LayoutPriority::defaultHigh());
  ui::LayoutConstraint::activate({
      button->topAnchor().constraintEqualTo(container->topAnchor()),
      button->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      leading,
      trailing,
      button->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
      button->centerYAnchor().constraintEqualTo(container->centerYAnchor()),
      button->heightAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinHeight),
      button->widthAnchor().constraintEqualToConstant(kButtonWidth),
  });
}

// ---- pages and buttons

std::optional<std::size_t> AssessmentsViewController::indexOf(
    const ui::ViewControllerPtr& page) const {
  // Matched by pointer identity; a controller not in pages_ gives nullopt.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] == page) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> AssessmentsViewController::shownIndex() const {
  const auto& shown = pageViewController_->viewControllers();
  // The pager's first shown controller counts; nothing shown gives nullopt.
  return shown.empty() ? std::nullopt : indexOf(shown.front());
}

int AssessmentsViewController::currentPageNumber() const {
  // One-based, and 1 when nothing is shown; e.g. index 2 gives 3.
  return static_cast<int>(shownIndex().value_or(0)) + 1;
}

std::string AssessmentsViewController::currentPageNumberText() const {
  return std::to_string(currentPageNumber());
}

// With one page only SUBMIT shows. With three pages, index 0 shows NEXT, index 1 shows BACK and
// NEXT, and index 2 shows BACK and SUBMIT. With no shown index, first and last are both false, so
// BACK and NEXT show.
void AssessmentsViewController::updateButtonVisibility() {
  const auto shown = shownIndex();
  const bool single = pages_.size() == 1;
  const bool first = !single && shown == 0;
  const bool last = !single && !first && shown == pages_.size() - 1;
  previousButtonContainer_->setHidden(single || first);
  nextButtonContainer_->setHidden(single || last);
  submitButtonContainer_->setHidden(!single && !last);
  updateButtonStates();
}

// nullopt when nothing is shown, there is no form, or the shown index has no screen. Otherwise
// true only when every field of that screen has an answer in assessmentResults_; a screen without
// fields counts as answered.
std::optional<bool> AssessmentsViewController::shownPageAnswered() const {
  const auto shown = shownIndex();
  if (!shown || !actionMessages_.form) return std::nullopt;
  const auto& screens = actionMessages_.form->screens;
  if (*shown >= screens.size()) return std::nullopt;
  return std::ranges::all_of(screens[*shown]->fields, [this](const auto& field) {
    return FormModel::isFieldAnswered(assessmentResults_, field);
  });
}

void AssessmentsViewController::updateButtonStates() {
  const auto complete = shownPageAnswered();
  // A page that cannot be judged leaves the buttons alone; a judged page implies a shown index, so
  // the dereference below holds.
  if (!complete) return;
  // A submission that runs keeps SUBMIT loading; its end sets the buttons again.
  const bool last = *shownIndex() + 1 == pages_.size();
  // Only one button changes: SUBMIT on the last page and NEXT on any other, so a one-page form
  // only ever enables SUBMIT.
  if (last && submitGuard_.running()) return;
  (last ? submitButton_ : nextButton_)->setEnabled(*complete);
}

// A field of the shown page still being edited reports its text before a button acts, and the
// buttons follow; a page left or sent is the page the patient sees.
bool AssessmentsViewController::endEditingAndCheckPage() {
  // Re-judges once the pending edit has reported; a page that cannot be judged counts as
  // unanswered.
  const auto revalidate = [this] {
    updateButtonStates();
    return shownPageAnswered().value_or(false);
  };
  const auto shown = shownIndex();
  // readyToSend gets the shown page together with revalidate, and its result is returned; with no
  // shown page the check runs at once.
  return shown ? uikit::readyToSend(*pages_[*shown], revalidate) : revalidate();
}

void AssessmentsViewController::showPage(std::size_t index,
                                         ui::PageViewControllerNavigationDirection direction) {
  // The completion resets the buttons only when the transition finished and the controller is
  // still alive.
  pageViewController_->setViewControllers({pages_[index]}, direction, uikit::transitionsAnimate(),
                                          [weak = std::weak_ptr(self())](bool finished) {
                                            const auto pager = weak.lock();
                                            if (pager && finished) pager->updateButtonVisibility();
                                          });
}

void AssessmentsViewController::goToNextPage() {
  const bool answered = endEditingAndCheckPage();
  // NEXT is disabled at once, even when the move is refused; it comes back once the new page is
  // judged answered, or once an answer change completes the current page.
  nextButton_->setEnabled(false);
  const auto shown = shownIndex();
  if (!shown || !answered) return;
  // Tracked before the move, so the event names the page being left.
  trackNavigation(true);
  // On the last page this does not move; the check keeps the index within pages_.
  if (*shown + 1 < pages_.size()) showPage(*shown + 1, assessments_detail::Direction::forward);
}

void AssessmentsViewController::goToPreviousPage() {
  // BACK does not depend on answers; this call only flushes the pending edit and refreshes the
  // buttons.
  endEditingAndCheckPage();
  const auto shown = shownIndex();
  if (!shown) return;
  trackNavigation(false);
  if (*shown > 0) showPage(*shown - 1, assessments_detail::Direction::reverse);
}

// ---- page view controller

ui::ViewControllerPtr AssessmentsViewController::viewControllerBefore(
    ui::PageViewController&, const ui::ViewControllerPtr& current) {
  const auto index = indexOf(current);
  // Nothing comes before the first page, and nothing for a controller that is not in pages_.
  return index && *index > 0 ? pages_[*index - 1] : nullptr;
}

ui::ViewControllerPtr AssessmentsViewController::viewControllerAfter(
    ui::PageViewController&, const ui::ViewControllerPtr& current) {
  const auto index = indexOf(current);
  // Nothing comes after the last page, and nothing for a controller that is not in pages_.
  return index && *index + 1 < pages_.size() ? pages_[*index + 1] : nullptr;
}

std::size_t AssessmentsViewController::presentationCount(ui::PageViewController&) {
  // The number of dots and the current one come from pages_ and the shown page.
  return pages_.size();
}

std::size_t AssessmentsViewController::presentationIndex(ui::PageViewController&) {
  return shownIndex().value_or(0);
}

void AssessmentsViewController::didFinishAnimating(ui::PageViewController&, bool,
                                                   const std::vector<ui::ViewControllerPtr>&,
                                                   bool) {
  // Any animation that ends, finished or not, resets the buttons; the arguments are ignored.
  updateButtonVisibility();
}

// ---- answers

void AssessmentsViewController::updateValue(const std::string& fieldName,
                                            const std::optional<std::string>& value) {
  // A missing or empty value removes the answer, so a cleared field counts as unanswered again.
  if (value && !value->empty()) {
    assessmentResults_.insert_or_assign(fieldName, FormAnswer(*value));
  } else {
    assessmentResults_.erase(fieldName);
  }
  updateButtonStates();
}

void AssessmentsViewController::addSelection(const std::string& fieldName,
                                             const std::string& value) {
  FormModel::addSelectionTo(assessmentResults_, fieldName, value);
  updateButtonStates();
}

void AssessmentsViewController::removeSelection(const std::string& fieldName,
                                                const std::string& value) {
  // Buttons are re-judged only when a selection was actually removed.
  if (FormModel::removeSelectionFrom(assessmentResults_, fieldName, value)) updateButtonStates();
}

void AssessmentsViewController::openPharmacySearch(
    std::shared_ptr<PharmacySelectSearchDelegate> field) {
  // The search is told the one-based number of the shown page.
  presentPharmacySearch(self(), std::move(field), currentPageNumber(), analytics_);
}

// ---- leaving

void AssessmentsViewController::dismissPager() {
  uikit::hlv_dissmissVC(*this);
}

void AssessmentsViewController::cancelAssessment() {
  // With no answers yet the pager closes without asking.
  if (assessmentResults_.empty()) return dismissPager();
  using texts::AssessmentStrings;
  const auto builder = uikit::alertBuilder()->init(
      self(),
      texts::localized(AssessmentStrings::exitAssessmentAlertTitle,
                       "Are you sure you want to exit this assessment?"),
      texts::localized(AssessmentStrings::exitAssessmentAlertMessage,
                       "Your progress will be lost if you close this modal."),
      ui::AlertControllerStyle::alert);
  const auto& alert = builder->alert();
  // Cancel only closes the alert and leaves the answers as they are.
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
                             ui::AlertActionStyle::cancel, nullptr));
  alert->addAction(builder->actionBuilder(
      texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
      ui::AlertActionStyle::defaultStyle, [weak = std::weak_ptr(self())](ui::AlertAction&) {
        // OK closes the pager first and then sends the exit event, which still names the shown
        // page.
        if (const auto pager = weak.lock()) {
          pager->dismissPager();
          pager->trackExit();
        }
      }));
  builder->present();
}

// The answers as they stand once the field being typed in has reported its text, and only while
// the page is answered; one submission at a time, SUBMIT loading meanwhile.
void AssessmentsViewController::submit() {
  // Without an action-message name there is nothing to submit.
  if (!actionMessages_.name) return;
  if (!endEditingAndCheckPage()) return;
  // When begin refuses, the submission already running is left alone.
  if (!submitGuard_.begin(submitButton_)) return;
  boost::json::object attrs;
  if (shouldSendStreamId_) {
    const auto& stream = assessments_detail::clickContext().activeStream;
    // stream_id is the active stream of the open conversation, or the empty text when there is
    // none.
    attrs["stream_id"] = stream ? stream->id : std::string();
  }
  attrs["form_data"] = answersJson(assessmentResults_);
  const auto ports = uikit::installedEffectPorts();
  // The HUD is shown only when one is installed; the same pointer is captured, so the HUD shown is
  // the one dismissed.
  if (ports.hud) ports.hud->showThemed(true);
  core::submitActionMessage(uikit::ThemeConfiguration::container(), ports, *actionMessages_.name,
                            std::make_shared<const boost::json::object>(std::move(attrs)),
                            [weak = std::weak_ptr(self()), hud = ports.hud](bool succeeded) {
                              // The end is moved onto the main queue before the HUD or the
                              // controller is touched.
                              uikit::runOnMain([weak, hud, succeeded] {
                                if (hud) hud->dismissThemed();
                                if (const auto pager = weak.lock())
                                  pager->submissionEnded(succeeded);
                              });
                            });
}

void AssessmentsViewController::submissionEnded(bool succeeded) {
  // The guard ends whatever the result; a failure leaves the pager open with its answers.
  submitGuard_.end();
  if (!succeeded) return;
  dismissPager();
  // After a success, the refresh delegate, if there is one, is asked to reload.
  if (const auto delegate = refreshDelegate()) delegate->refreshView();
}

// ---- analytics

void AssessmentsViewController::trackNavigation(bool next) {
  const auto context = assessments_detail::clickContext();
  auto payload = core::inStreamClickPayload(actionMessages_.name, context);
  auto& metadata = *payload.metadata;
  metadata.pageName = core::formPageName(currentPageNumber());
  metadata.buttonType = next ? "next" : "previous";
  // Refreshed on every event from the payload's patient type.
  isDependent_ = metadata.patientType == "dependent";
  sendEvent(payload);
}

void AssessmentsViewController::trackExit() {
  const auto context = assessments_detail::clickContext();
  // The exit payload carries no action name; the name goes into activityType instead, and no
  // button type is given.
  auto payload = core::inStreamClickPayload(std::nullopt, context);
  payload.eventName = "exit_action";
  auto& metadata = *payload.metadata;
  metadata.pageName = core::formPageName(currentPageNumber());
  metadata.buttonType.reset();
  metadata.activityType = actionMessages_.name;
  metadata.activationType = "exit_action_message";
  isDependent_ = metadata.patientType == "dependent";
  sendEvent(payload);
}

void AssessmentsViewController::sendEvent(const core::SegmentPayload& payload) {
  // An injected sender is used when present; otherwise a service sender is built on the container
  // for this one event.
  if (analytics_) return core::sendSegmentEvent(payload, *analytics_);
  core::ServiceAnalyticsSender service(uikit::ThemeConfiguration::container());
  core::sendSegmentEvent(payload, service);
}

}  // namespace halvoran::forms
