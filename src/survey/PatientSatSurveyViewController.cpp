/*
 * Runs a patient satisfaction survey: one page per question in a page view controller, then a
 * footer, DONE and Skip, inside a scroll view. Each answer a page reports is sent at once, and the
 * pager turns to the next page after a delay. While shown, it follows the store's active stream: a
 * stream with a survey replaces the survey data, and the first one without a survey after that
 * closes it, with a thank-you page after completion or a dismissal after a skip. DONE and a
 * confirmed Skip send a flag as an answer and keep the overlay up until the outcome and the
 * following stream settle it.
 */
#include "survey/PatientSatSurveyViewController.h"

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>

#include "core/di/DI.h"
#include "core/di/TestSuiteFlag.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/versions/DoWithVersion.h"
#include "model/helpers/StringHelpers.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/values/Font.h"
#include "survey/SurveyLayout.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::survey {
namespace {

using QuestionType = model::MembershipStream::PatientSatSurveyQuestionType;
using Direction = ui::PageViewController::Direction;

constexpr ui::CGFloat kContentBottomInset = 10;
constexpr ui::CGFloat kQuestionAreaInset = 20;
constexpr ui::CGFloat kBottomSpacing = 15;
constexpr ui::CGFloat kFooterInset = 30;
constexpr ui::CGFloat kButtonHeight = 54;
constexpr ui::CGFloat kButtonMinimumWidth = 205;
constexpr ui::CGFloat kSkipFontSize = 14;

// Converts seconds given as a double to platform::Duration, truncating toward zero in the cast.
platform::Duration seconds(double value) {
  return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(value));
}

ui::Color themeColor(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

void showOverlay() {
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
}

void dismissOverlay() {
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
}

// Answers are not tied to the screen: a request goes on after the survey closes.
void sendAnswer(QuestionType type, const std::string& name, const boost::json::value& value,
                std::function<void(bool)> done = nullptr) {
  // Only submit passes done; it receives whether the request was taken.
  core::updatePatientSatSurvey(uikit::ThemeConfiguration::container(),
                               uikit::installedEffectPorts(), type, name, value, std::move(done));
}

std::string surveyText(texts::PatientSatSurveyStrings textCase, std::string_view english) {
  return texts::localized(textCase, english);
}

// A button that fills its container: at least the standard width, the standard height, centred.
void placeInContainer(ui::View& button, ui::View& container) {
  pinToEdges(button, container);
  ui::LayoutConstraint::activate({
      button.centerXAnchor().constraintEqualTo(container.centerXAnchor()),
      button.centerYAnchor().constraintEqualTo(container.centerYAnchor()),
      button.heightAnchor().constraintEqualToConstant(kButtonHeight),
      button.widthAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinimumWidth),
  });
}

}  // namespace

PatientSatSurveyViewController::PatientSatSurveyViewController(Tag, Survey patientSatSurvey)
    : patientSatSurvey_(std::move(patientSatSurvey)) {}

std::shared_ptr<PatientSatSurveyViewController> PatientSatSurveyViewController::make(
    Survey patientSatSurvey) {
  return std::make_shared<PatientSatSurveyViewController>(Tag{}, std::move(patientSatSurvey));
}

std::shared_ptr<PatientSatSurveyViewController> PatientSatSurveyViewController::self() {
  return std::static_pointer_cast<PatientSatSurveyViewController>(shared_from_this());
}

bool PatientSatSurveyViewController::allRequiredQuestionsAnswered(
    const std::vector<Question>& questions) {
  return std::ranges::all_of(questions, [](const Question& question) {
    // An empty list gives true. A required question counts as answered as soon as it has any
    // value; an optional one never blocks.
    return !question.isRequired || question.value.has_value();
  });
}

// ---- building

void PatientSatSurveyViewController::viewDidLoad() {
  setupViews();
}

void PatientSatSurveyViewController::setupViews() {
  // setUpQuestionArea and setUpBottomStack add to contentStack_ only after setUpScrollView has
  // placed it, and the bottom stack anchors to the question area, so the steps run in this order.
  setUpNavigationItem();
  setUpScrollView();
  buildPages();
  setUpQuestionArea();
  // Stops with no questions: setUpPageView reads pages_.front(), so the pager, footer, DONE and
  // Skip are built only when there is at least one page.
  if (pages_.empty()) return;
  setUpPageView();
  setUpBottomStack();
  updateDoneButton();
  applyLargeTextLayout();
}

void PatientSatSurveyViewController::setUpNavigationItem() {
  const auto& item = navigationItem();
  item->setTitle(surveyText(texts::PatientSatSurveyStrings::surveyTitle, "Survey"));
  auto skip = std::make_shared<ui::BarButtonItem>(
      surveyText(texts::PatientSatSurveyStrings::skipTitle, "Skip"), ui::BarButtonItemStyle::done);
  // Both this bar item and the Skip button under the footer lead to the same confirmation alert.
  skip->setAction(std::weak_ptr(self()), &PatientSatSurveyViewController::skipButtonTapped);
  item->setRightBarButtonItem(std::move(skip));
}

void PatientSatSurveyViewController::setUpScrollView() {
  const auto& root = view();
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::weak_ptr(self()), &PatientSatSurveyViewController::dismissKeyboard);
  // Touches still reach the buttons and pages; the tap only ends text editing as well.
  tap->setCancelsTouchesInView(false);
  root->addGestureRecognizer(tap);
  root->setBackgroundColor(themeColor(uikit::Styles::Color::background));
  root->addSubview(scrollView_);
  const auto safe = root->safeAreaLayoutGuide();
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      scrollView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
      scrollView_->topAnchor().constraintEqualTo(safe->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
  });
  auto& stack = *contentStack_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  scrollView_->addSubview(contentStack_);
  pinToEdges(stack, *scrollView_);
  // Equal widths leave only vertical scrolling.
  stack.widthAnchor().constraintEqualTo(scrollView_->widthAnchor())->setActive(true);
  // Its activation is left to applyLargeTextLayout, which turns it on only outside accessibility
  // sizes, in place of largeFontHeightConstraint_.
  bottomConstraint_ = stack.bottomAnchor().constraintEqualTo(
      root->layoutMarginsGuide()->bottomAnchor(), -kContentBottomInset);
}

void PatientSatSurveyViewController::buildPages() {
  const auto pager = self();
  // Pages follow the order of the questions, so an index into pages_ is also the question's
  // position.
  for (const auto& question : patientSatSurvey_.questions) {
    ui::ViewControllerPtr page;
    switch (question.type) {
      case QuestionType::star: {
        auto star = StarRatingViewController::make(question.name);
        star->setDelegate(std::weak_ptr<StarRatingViewControllerDelegate>(pager));
        page = star;
        break;
      }
      case QuestionType::select: {
        auto select = SingleSelectListViewController::make(question.name);
        select->setDelegate(std::weak_ptr<SingleSelectListViewControllerDelegate>(pager));
        page = select;
        break;
      }
      case QuestionType::binary: {
        auto binary = BinaryQuetionViewController::make(question.name);
        binary->setDelegate(std::weak_ptr<BinaryQuetionViewControllerDelegate>(pager));
        page = binary;
        break;
      }
      case QuestionType::text: {
        auto text = TextInputQuestionViewController::make(question.name);
        text->setDelegate(std::weak_ptr<TextInputQuestionViewControllerDelegate>(pager));
        // Text pages are also kept apart for dismissKeyboard and requiredAnswersShown.
        userInputViews_.push_back(text);
        page = text;
        break;
      }
    }
    page->view()->layoutIfNeeded();
    pages_.push_back(std::move(page));
  }
}

void PatientSatSurveyViewController::setUpQuestionArea() {
  auto& area = *questionArea_;
  area.setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::vertical);
  area.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  area.setTranslatesAutoresizingMaskIntoConstraints(false);
  contentStack_->addSubview(questionArea_);
  ui::LayoutConstraint::activate({
      area.topAnchor().constraintEqualTo(contentStack_->topAnchor()),
      area.leadingAnchor().constraintEqualTo(contentStack_->leadingAnchor()),
      area.trailingAnchor().constraintEqualTo(contentStack_->trailingAnchor()),
  });
  // At least the view's height less 20 points: for an 800-point view the area is at least 780
  // points. Active only at accessibility sizes.
  largeFontHeightConstraint_ = area.heightAnchor().constraintGreaterThanOrEqualTo(
      view()->heightAnchor(), ui::Multiplier{1}, -kQuestionAreaInset);
}

// Only this pager's own dots take the survey's colours; the host's pagers keep theirs.
void PatientSatSurveyViewController::setUpPageView() {
  auto& pager = *pageViewController_;
  pager.setDelegate(std::weak_ptr<ui::PageViewControllerDelegate>(self()));
  pager.setDataSource(std::weak_ptr<ui::PageViewControllerDataSource>(self()));
  // The pager opens on the first question.
  pager.setViewControllers({pages_.front()}, Direction::forward, true);
  if (const auto dots = pager.pageControl()) {
    dots->setPageIndicatorTintColor(themeColor(uikit::Styles::Color::border));
    dots->setCurrentPageIndicatorTintColor(themeColor(uikit::Styles::Color::text));
  }
  // Child containment order: addChild, then the child's view into the hierarchy, then didMove.
  addChild(pageViewController_);
  questionArea_->addSubview(pager.view());
  pinToEdges(*pager.view(), *questionArea_);
  pager.didMove(self());
}

void PatientSatSurveyViewController::setUpBottomStack() {
  auto bottom = std::make_shared<ui::StackView>();
  bottom->setAxis(ui::LayoutAxis::vertical);
  bottom->setAlignment(ui::StackAlignment::center);
  bottom->setDistribution(ui::StackDistribution::fill);
  bottom->setSpacing(kBottomSpacing);
  bottom->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  bottom->setTranslatesAutoresizingMaskIntoConstraints(false);
  contentStack_->addSubview(bottom);
  // The bottom stack sits directly under the question area and ends the content stack, so the
  // scrollable height is the two together.
  ui::LayoutConstraint::activate({
      bottom->leftAnchor().constraintEqualTo(contentStack_->leftAnchor()),
      bottom->rightAnchor().constraintEqualTo(contentStack_->rightAnchor()),
      bottom->bottomAnchor().constraintEqualTo(contentStack_->bottomAnchor()),
      bottom->topAnchor().constraintEqualTo(questionArea_->bottomAnchor()),
  });
  auto& footer = *footerLabel_;
  footer.setText(patientSatSurvey_.footer);
  footer.setAccessibilityLabel(patientSatSurvey_.footer);
  footer.setNumberOfLines(0);
  footer.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  footer.setTextAlignment(ui::TextAlignment::center);
  footer.setTextColor(themeColor(uikit::Styles::Color::text));
  applyFooterFont();
  bottom->addArrangedSubview(footerLabel_);
  footer.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      footer.leadingAnchor().constraintEqualTo(bottom->leadingAnchor(), kFooterInset),
      footer.trailingAnchor().constraintEqualTo(bottom->trailingAnchor(), -kFooterInset),
  });
  setUpDoneButton();
  bottom->addArrangedSubview(doneButtonContainer_);
  setUpSkipButton();
  bottom->addArrangedSubview(skipButtonContainer_);
}

void PatientSatSurveyViewController::setUpDoneButton() {
  // DONE starts hidden and disabled; updateDoneButton at the end of setupViews, a later stream or
  // a swipe to the last page can reveal it.
  doneButtonContainer_->setHidden(true);
  const auto title = texts::localized(texts::SharedStrings::doneButtonTitle, "DONE");
  auto& done = *doneButton_;
  // The visible title is upper-cased; the accessibility label keeps the localized text as it is.
  done.setTitle(model::uppercased(title));
  done.updateTitle();
  done.setAccessibilityLabel(title);
  done.addTarget(std::weak_ptr(self()), &PatientSatSurveyViewController::doneButtonTapped,
                 ui::touchUpInside);
  done.setEnabled(false);
  doneButtonContainer_->addSubview(doneButton_);
  placeInContainer(done, *doneButtonContainer_);
}

void PatientSatSurveyViewController::setUpSkipButton() {
  const auto title = surveyText(texts::PatientSatSurveyStrings::skipTitle, "Skip");
  ui::AttributedString underlined(title);
  ui::TextAttributes underline;
  underline.underlineStyle = ui::UnderlineStyle::single;
  underline.strokeColor = ui::Color::black();
  // The underline spans the whole title, from 0 to its length.
  underlined.addAttributes(underline, {0, underlined.length()});
  auto& skip = *skipButton_;
  skip.setAttributedTitle(std::move(underlined), ui::controlStateNormal);
  skip.titleLabel()->setFont(ui::Font::boldSystemFont(kSkipFontSize));
  // The same text colour in every state, so pressing or disabling Skip does not change its title's
  // colour.
  for (const unsigned state : {ui::controlStateNormal, ui::controlStateHighlighted,
                               ui::controlStateDisabled, ui::controlStateSelected}) {
    skip.setTitleColor(themeColor(uikit::Styles::Color::text), state);
  }
  skip.setAccessibilityLabel(title);
  skip.addTarget(std::weak_ptr(self()), &PatientSatSurveyViewController::skipButtonTapped,
                 ui::touchUpInside);
  skipButtonContainer_->addSubview(skipButton_);
  placeInContainer(skip, *skipButtonContainer_);
}

void PatientSatSurveyViewController::applyFooterFont() {
  // Two points under the body text size, so it follows the text size setting: a 17-point body
  // gives a 15-point italic footer.
  footerLabel_->setFont(
      ui::Font::italicSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2));
}

// At accessibility sizes the question area keeps nearly a screen's height and the footer and the
// buttons are reached by scrolling.
void PatientSatSurveyViewController::applyLargeTextLayout() {
  const bool large = isAccessibilityContentSize();
  // Exactly one of the two is active at a time: the bottom pin normally, the tall question area at
  // accessibility sizes.
  if (bottomConstraint_) bottomConstraint_->setActive(!large);
  if (largeFontHeightConstraint_) largeFontHeightConstraint_->setActive(large);
}

bool PatientSatSurveyViewController::isAccessibilityContentSize() const {
  return uikit::isAccessibilityCategory(*this);
}

void PatientSatSurveyViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::ViewController::traitCollectionDidChange(previous);
  // A trait change can come before the view is loaded, when none of these views are in place yet.
  if (!isViewLoaded()) return;
  applyFooterFont();
  applyLargeTextLayout();
  // Scrolls back to the top, since the layout may have switched between the two constraints.
  scrollView_->setContentOffset({0, 0}, true);
}

// ---- observing

void PatientSatSurveyViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a store in the container nothing is observed.
  if (!store) return;
  // Delivered on the main queue and held in cancellables_, which viewDidDisappear cancels, so
  // streams are followed only while the screen is shown; the weak capture lets the screen go while
  // subscribed.
  cancellables_.insert(store->publisher()
                           .receive(platform::Runtime::shared()->mainQueue())
                           .sink([weak = std::weak_ptr(self())](const auto& state) {
                             const auto screen = weak.lock();
                             if (!screen) return;
                             const auto& stream = state->activeStream->stream;
                             core::DoWithVersion(screen, stream, [&] {
                               screen->handleStreamUpdate(stream.value());
                             });
                           }));
}

void PatientSatSurveyViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
}

void PatientSatSurveyViewController::handleStreamUpdate(const StreamPtr& stream) {
  // Counts every stream handled; submissionAnswered compares it with the count taken when a
  // submission started.
  ++streamsSeen_;
  if (stream && stream->patientSatSurvey) {
    // Later checks of answers and DONE read the questions of this newest survey.
    patientSatSurvey_ = *stream->patientSatSurvey;
    showsSurvey_ = true;
    if (allRequiredQuestionsAnswered(patientSatSurvey_.questions)) {
      // DONE is refreshed after kDoneUpdateDelay, and only when every required answer is in;
      // otherwise this stream leaves DONE as it is. Each such stream schedules one more timer in
      // timers_.
      timers_.insert(core::afterOnMain(*platform::Runtime::shared(), seconds(kDoneUpdateDelay),
                                       [weak = std::weak_ptr(self())] {
                                         if (const auto screen = weak.lock()) {
                                           screen->updateDoneButton();
                                         }
                                       }));
    }
    // A stream that still carries the survey after the request was taken means the service left it
    // open, so the overlay comes down.
    if (submission_ && submission_->taken) settleSubmission();
    return;
  }
  // A stream without a survey closes nothing unless a stream with one came before, so repeats are
  // ignored.
  if (!showsSurvey_) return;
  showsSurvey_ = false;
  dismissOverlay();
  // Any pending submission ends with the survey; a late outcome then finds none and does nothing.
  submission_.reset();
  if (!surveySkipped_) {
    // After a completion a thank-you page is presented over this screen; after a skip this
    // screen's presenter dismisses it.
    showThankYouPage();
  } else if (const auto presenter = presentingViewController()) {
    presenter->dismiss(uikit::transitionsAnimate());
  }
}

void PatientSatSurveyViewController::updateDoneButton() {
  const bool answered = allRequiredQuestionsAnswered(patientSatSurvey_.questions);
  // Both follow the same test, unlike didFinishAnimating, which only reveals the button.
  doneButtonContainer_->setHidden(!answered);
  doneButton_->setEnabled(answered);
}

void PatientSatSurveyViewController::showThankYouPage() {
  auto page = PostSurveyViewController::make(
      patientSatSurvey_.postSurveyThankYou, patientSatSurvey_.postSurveyText,
      patientSatSurvey_.postSurveyUrlText, patientSatSurvey_.postSurveyUrl);
  page->setDelegate(std::weak_ptr<PostSurveyViewControllerDelegate>(self()));
  // Wrapped by uikit::styled and shown full screen; this screen stays its delegate for
  // postSurveyDidClose.
  auto wrapper = uikit::styled(page);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  present(wrapper, uikit::transitionsAnimate());
}

void PatientSatSurveyViewController::postSurveyDidClose() {
  // Two steps: the thank-you page goes first, and only in its completion does this screen's
  // presenter dismiss this screen.
  dismiss(uikit::transitionsAnimate(), [weak = std::weak_ptr(self())] {
    const auto screen = weak.lock();
    if (!screen) return;
    if (const auto presenter = screen->presentingViewController()) {
      presenter->dismiss(uikit::transitionsAnimate());
    }
  });
}

// ---- pages

std::optional<std::size_t> PatientSatSurveyViewController::indexOf(
    const ui::ViewController& page) const {
  // Matches by identity, so a page not in pages_ gives nullopt.
  const auto found = std::ranges::find_if(
      pages_, [&page](const ui::ViewControllerPtr& candidate) { return candidate.get() == &page; });
  if (found == pages_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - pages_.begin());
}

ui::ViewControllerPtr PatientSatSurveyViewController::viewControllerBefore(
    ui::PageViewController&, const ui::ViewControllerPtr& current) {
  const auto index = current ? indexOf(*current) : std::nullopt;
  // No wrap-around: with three pages, before index 0 and after index 2 are both null, which stops
  // the swipe at either end.
  return index && *index > 0 ? pages_[*index - 1] : nullptr;
}

ui::ViewControllerPtr PatientSatSurveyViewController::viewControllerAfter(
    ui::PageViewController&, const ui::ViewControllerPtr& current) {
  const auto index = current ? indexOf(*current) : std::nullopt;
  return index && *index + 1 < pages_.size() ? pages_[*index + 1] : nullptr;
}

std::size_t PatientSatSurveyViewController::presentationCount(ui::PageViewController&) {
  return pages_.size();
}

std::size_t PatientSatSurveyViewController::presentationIndex(ui::PageViewController& pages) {
  const auto& shown = pages.viewControllers();
  // With nothing shown, or a shown page not found, the dots mark the first page.
  if (shown.empty() || !shown.front()) return 0;
  return indexOf(*shown.front()).value_or(0);
}

// Only a user's swipe onto the last page reveals DONE; whether it is enabled stays as it was.
void PatientSatSurveyViewController::didFinishAnimating(ui::PageViewController& pages, bool,
                                                        const std::vector<ui::ViewControllerPtr>&,
                                                        bool) {
  const auto& shown = pages.viewControllers();
  if (!shown.empty() && !pages_.empty() && shown.front() == pages_.back()) {
    doneButtonContainer_->setHidden(false);
  }
}

void PatientSatSurveyViewController::advancePage(const ui::ViewController& page, double delay) {
  const auto index = indexOf(page);
  if (!index) return;
  // next is fixed when scheduled and checked against pages_ when the timer fires; answering the
  // last of three pages schedules 3, which does nothing.
  timers_.insert(core::afterOnMain(*platform::Runtime::shared(), seconds(delay),
                                   [weak = std::weak_ptr(self()), next = *index + 1] {
                                     const auto screen = weak.lock();
                                     if (!screen || next >= screen->pages_.size()) return;
                                     screen->pageViewController_->setViewControllers(
                                         {screen->pages_[next]}, Direction::forward, true);
                                   }));
}

// ---- answers

void PatientSatSurveyViewController::starRatingQuestion(StarRatingViewController& question,
                                                        int didAnswer,
                                                        const std::string& questionName) {
  // The rating goes out as a JSON number; select and text answers are wrapped as JSON strings and
  // binary ones go out as JSON booleans.
  sendAnswer(QuestionType::star, questionName, didAnswer);
  advancePage(question, kPageTurnDelay);
}

void PatientSatSurveyViewController::singleSelectQuestion(SingleSelectListViewController& question,
                                                          const std::string& didAnswer,
                                                          const std::string& questionName) {
  sendAnswer(QuestionType::select, questionName, boost::json::string(didAnswer));
  advancePage(question, kPageTurnDelay);
}

void PatientSatSurveyViewController::binaryQuestion(BinaryQuetionViewController& question,
                                                    bool didAnswer,
                                                    const std::string& questionName) {
  sendAnswer(QuestionType::binary, questionName, didAnswer);
  advancePage(question, kPageTurnDelay);
}

void PatientSatSurveyViewController::textInputQuestion(TextInputQuestionViewController& question,
                                                       const std::string& didAnswer,
                                                       const std::string& questionName) {
  sendAnswer(QuestionType::text, questionName, boost::json::string(didAnswer));
  advancePage(question, kPageTurnDelay);
}

// ---- DONE and Skip

// A free text still being typed is finished first, so it is sent before the survey is closed, and
// the survey is closed only while its required answers stand as the pages show them.
void PatientSatSurveyViewController::doneButtonTapped() {
  // When not ready, nothing is sent and DONE stays disabled until updateDoneButton enables it
  // again after a later stream.
  if (!uikit::readyToSend(*this, [this] { return requiredAnswersShown(); })) {
    doneButton_->setEnabled(false);
    return;
  }
  // Completion goes out as a binary answer under this key with the value true.
  submit(false, "is_completed_mobile");
}

bool PatientSatSurveyViewController::requiredAnswersShown() const {
  const auto& questions = patientSatSurvey_.questions;
  if (!allRequiredQuestionsAnswered(questions)) return false;
  // Stored values are not enough: a required text page must not be blank now, so text answered and
  // then erased fails. A text page whose question is not in the survey counts as optional.
  return std::ranges::all_of(userInputViews_, [&questions](const auto& page) {
    const auto question = std::ranges::find(questions, page->questionName(), &Question::name);
    const bool required = question != questions.end() && question->isRequired;
    return !required || !page->userInputView()->leftBlank();
  });
}

void PatientSatSurveyViewController::skipButtonTapped() {
  showSkipAlert();
}

void PatientSatSurveyViewController::showSkipAlert() {
  // Without the library's resource bundle Skip shows nothing and does nothing.
  if (!platform::ResourceBundle::sdk()) return;
  const auto title =
      surveyText(texts::PatientSatSurveyStrings::skipSurveyAlertTitle, "Skip Survey");
  // %d takes the page count: five questions read "all 5 questions".
  const auto message = texts::localizedFormat(
      texts::PatientSatSurveyStrings::skipSurveyAlertMessage,
      "We value your feedback. You are leaving this survey without completing all %d questions.",
      {pages_.size()}, "Survey skip alert message");
  uikit::presentNoYesAlert(self(), title, message, ui::AlertActionStyle::defaultStyle,
                           [weak = std::weak_ptr(self())] {
                             if (const auto screen = weak.lock()) screen->confirmSkip();
                           });
}

void PatientSatSurveyViewController::confirmSkip() {
  // Set before the request, so a closing stream dismisses rather than thanking; submissionAnswered
  // clears it again if the request is refused.
  surveySkipped_ = true;
  submit(true, "is_skipped");
}

// The overlay stays until the outcome is known: a refused request ends it at once (and takes back
// a skip); a taken one waits for the stream the service sent, which either closes the survey or
// leaves it open.
void PatientSatSurveyViewController::submit(bool skip, const std::string& key) {
  showOverlay();
  // streamsAtStart lets the later outcome tell whether a stream arrived after this point.
  submission_ = Submission{.skip = skip, .taken = false, .streamsAtStart = streamsSeen_};
  sendAnswer(QuestionType::binary, key, true, [weak = std::weak_ptr(self())](bool taken) {
    // The outcome is handled on the main thread; if the screen is gone the overlay is still taken
    // down.
    uikit::runOnMain([weak, taken] {
      if (const auto screen = weak.lock()) {
        screen->submissionAnswered(taken);
      } else {
        dismissOverlay();
      }
    });
  });
}

void PatientSatSurveyViewController::submissionAnswered(bool taken) {
  // Nothing pending: it was settled already or ended by a closing stream.
  if (!submission_) return;
  if (!taken) {
    if (submission_->skip) surveySkipped_ = false;
    submission_.reset();
    dismissOverlay();
    return;
  }
  submission_->taken = true;
  // Trace: started at 4 streams and 5 seen now with the survey shown, a stream came after the
  // request, so it settles; at 4 the overlay waits for handleStreamUpdate.
  if (streamsSeen_ > submission_->streamsAtStart && showsSurvey_) settleSubmission();
}

void PatientSatSurveyViewController::settleSubmission() {
  submission_.reset();
  dismissOverlay();
}

void PatientSatSurveyViewController::dismissKeyboard() {
  // Ends editing on each text page, whichever one holds the keyboard.
  for (const auto& page : userInputViews_)
    page->userInputView()->textView()->resignFirstResponder();
}

}  // namespace halvoran::survey
