/*
 * A survey page with a thumbs-down and a thumbs-up button under the question's title. make builds
 * the page and runs setupViews, which lays out the views once and then applies the fonts and
 * images; a trait change applies them again. A tap selects that button, clears the other and
 * reports the answer to the delegate, while a tap on the button already selected only clears it.
 * questionDidChange shows the title and any stored answer.
 */
#include "survey/BinaryQuetionViewController.h"

#include "platform/texts/ConversationTexts.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "survey/SurveyLayout.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace binary_question_detail {

constexpr ui::CGFloat kContainerSpacing = 15;
// Gap between the two thumb buttons in their row.
constexpr ui::CGFloat kButtonSpacing = 45;

}  // namespace binary_question_detail

std::shared_ptr<BinaryQuetionViewController> BinaryQuetionViewController::make(
    std::string questionName) {
  auto page = std::make_shared<BinaryQuetionViewController>(Tag{}, std::move(questionName));
  // Called here, not in the constructor: layOutButton calls shared_from_this, which needs the page
  // already owned by a shared_ptr.
  page->setupViews();
  return page;
}

// ---- building

void BinaryQuetionViewController::setupViews() {
  // The container gains a superview only in layOutViews, so later calls, such as from
  // traitCollectionDidChange, skip the layout and do not add views or constraints twice.
  if (!containerStackView_->superview()) layOutViews();
  applyLook();
}

void BinaryQuetionViewController::layOutViews() {
  const auto& root = view();
  auto& container = *containerStackView_;
  container.setAxis(ui::LayoutAxis::vertical);
  container.setAlignment(ui::StackAlignment::center);
  container.setDistribution(ui::StackDistribution::fill);
  container.setSpacing(binary_question_detail::kContainerSpacing);
  container.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  container.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(containerStackView_);
  // Centred vertically, and the two inequalities keep the container inside the root view when its
  // content is tall.
  ui::LayoutConstraint::activate({
      container.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      container.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      container.topAnchor().constraintGreaterThanOrEqualTo(root->topAnchor()),
      container.bottomAnchor().constraintLessThanOrEqualTo(root->bottomAnchor()),
      container.centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });

  auto& title = *titleLabel_;
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  title.setTextColor(surveyTextColor());
  container.addArrangedSubview(titleLabel_);

  auto& buttons = *buttonStackView_;
  buttons.setAxis(ui::LayoutAxis::horizontal);
  buttons.setSpacing(binary_question_detail::kButtonSpacing);
  buttons.setAlignment(ui::StackAlignment::center);
  buttons.setDistribution(ui::StackDistribution::fill);
  container.addArrangedSubview(buttonStackView_);

  disagreeButton_->setAccessibilityLabel(texts::localized(
      texts::PatientSatSurveyStrings::disagreeButtonAccessibilityLabel, "Disagree."));
  // Disagree is added first, so it comes before agree in the horizontal row.
  layOutButton(disagreeButton_, &BinaryQuetionViewController::disagreeButtonTapped);
  agreeButton_->setAccessibilityLabel(
      texts::localized(texts::PatientSatSurveyStrings::agreeButtonAccessibilityLabel, "Agree."));
  layOutButton(agreeButton_, &BinaryQuetionViewController::agreeButtonTapped);
}

void BinaryQuetionViewController::layOutButton(const std::shared_ptr<ui::Button>& shared,
                                               void (BinaryQuetionViewController::*action)()) {
  auto& button = *shared;
  button.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::fill);
  button.setContentVerticalAlignment(ui::ContentVerticalAlignment::fill);
  button.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  button.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                 ui::LayoutAxis::horizontal);
  // The button holds the page weakly, so it does not keep the page alive.
  button.addTarget(
      std::weak_ptr(std::static_pointer_cast<BinaryQuetionViewController>(shared_from_this())),
      action, ui::touchUpInside);
  button.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      button.widthAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinimumSide),
      button.heightAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinimumSide),
  });
  buttonStackView_->addArrangedSubview(shared);
}

// The fonts follow the text size, the pictures the light or dark appearance.
void BinaryQuetionViewController::applyLook() {
  titleLabel_->setFont(surveyTitleFont());
  // The empty thumb is the normal image and the filled one the selected image, so the selection
  // state alone decides which shows.
  disagreeButton_->setImage(uikit::Styles::thumbsDownEmptyImage(), ui::controlStateNormal);
  disagreeButton_->setImage(uikit::Styles::thumbsDownFilledImage(), ui::controlStateSelected);
  agreeButton_->setImage(uikit::Styles::thumbsUpEmptyImage(), ui::controlStateNormal);
  agreeButton_->setImage(uikit::Styles::thumbsUpFilledImage(), ui::controlStateSelected);
}

void BinaryQuetionViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  SurveyQuestionPage::traitCollectionDidChange(previous);
  setupViews();
}

// ---- answers

void BinaryQuetionViewController::disagreeButtonTapped() {
  choose(*disagreeButton_, *agreeButton_, false);
}

void BinaryQuetionViewController::agreeButtonTapped() {
  choose(*agreeButton_, *disagreeButton_, true);
}

void BinaryQuetionViewController::choose(ui::Button& tapped, ui::Button& other, bool answer) {
  // Trace: with agree selected, a tap on agree clears it and tells the delegate nothing; a tap on
  // disagree then selects disagree, clears agree and sends false.
  if (tapped.isSelected()) {
    tapped.setSelected(false);
    return;
  }
  tapped.setSelected(true);
  other.setSelected(false);
  // No call when the delegate is gone.
  if (const auto pager = delegate()) pager->binaryQuestion(*this, answer, questionName());
}

void BinaryQuetionViewController::configure(const std::string& title, std::optional<bool> answer) {
  titleLabel_->setText(title);
  titleLabel_->setAccessibilityLabel(title);
  // With no stored answer the buttons keep whatever selection they already show.
  if (!answer) return;
  agreeButton_->setSelected(*answer);
  disagreeButton_->setSelected(!*answer);
}

void BinaryQuetionViewController::questionDidChange(const Question& question) {
  // A missing value or a value without a boolean both give no answer, so only the title changes.
  configure(question.title, question.value ? question.value->boolValue : std::nullopt);
}

}  // namespace halvoran::survey
