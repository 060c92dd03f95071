/*
 * Builds and drives the star-rating page: a vertical stack centred in the view holds a wrapping
 * title, a row of kStarCount star buttons and an italic footer with the word for the current
 * rating. make builds the views once the page is owned by a shared_ptr. showRating is the one
 * place that sets selectedRating_, the footer word and which stars are filled. A tap turns the
 * star's position into a rating, clears a repeated rating and reports only new ones.
 * questionDidChange shows the title and any saved integer rating from the state, without a report.
 */
#include "survey/StarRatingViewController.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "survey/SurveyLayout.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace star_rating_detail {

// Sizes in points: the gap between title, star row and footer, the gap between stars, the title's
// inset from each side of the stack, and the footer's font size.
constexpr ui::CGFloat kStackSpacing = 15;
constexpr ui::CGFloat kStarSpacing = 8;
constexpr ui::CGFloat kTitleInset = 15;
constexpr ui::CGFloat kFooterFontSize = 18;

using Strings = texts::PatientSatSurveyStrings;

// Pairs a localisation key with the English text that texts::localized falls back on.
struct RatingWord {
  Strings textCase;
  std::string_view english;
};

// The words of the ratings 1 to 5; each text carries its own quotation marks.
constexpr std::array<RatingWord, StarRatingViewController::kStarCount> kRatingWords{{
    {Strings::starRatingOne, "\"Poor\""},
    {Strings::starRatingTwo, "\"Needs Improvemnt\""},
    {Strings::starRatingThree, "\"Okay\""},
    {Strings::starRatingFour, "\"Good\""},
    {Strings::starRatingFive, "\"Excellent\""},
}};

}  // namespace star_rating_detail

// setUpViews runs after make_shared because setUpStars calls shared_from_this, which needs the
// page to be owned by a shared_ptr already.
std::shared_ptr<StarRatingViewController> StarRatingViewController::make(std::string questionName) {
  auto page = std::make_shared<StarRatingViewController>(Tag{}, std::move(questionName));
  page->setUpViews();
  return page;
}

// Rating 0 gives an empty word (a blank footer), ratings outside 1 to kStarCount give no word, and
// the others index from zero: rating 3 reads entry 2, "Okay", localised.
std::optional<std::string> StarRatingViewController::ratingWord(int rating) {
  if (rating == 0) return std::string();
  if (rating < 0 || rating > kStarCount) return std::nullopt;
  const auto& word = star_rating_detail::kRatingWords[static_cast<std::size_t>(rating - 1)];
  return texts::localized(word.textCase, word.english);
}

// ---- building

void StarRatingViewController::setUpViews() {
  // The stack must exist before the other parts are added; their call order gives the stacked
  // order, with the title on top, then the stars, then the footer.
  const auto stack = setUpStack();
  setUpTitle(*stack);
  setUpStars(*stack);
  setUpFooter(*stack);
}

std::shared_ptr<ui::StackView> StarRatingViewController::setUpStack() {
  const auto& root = view();
  auto stack = std::make_shared<ui::StackView>();
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::center);
  stack->setDistribution(ui::StackDistribution::fill);
  stack->setSpacing(star_rating_detail::kStackSpacing);
  stack->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(stack);
  // The stack spans the full width and is centred vertically, but it may never reach past the
  // view's top or bottom.
  ui::LayoutConstraint::activate({
      stack->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      stack->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      stack->topAnchor().constraintGreaterThanOrEqualTo(root->topAnchor()),
      stack->bottomAnchor().constraintLessThanOrEqualTo(root->bottomAnchor()),
      stack->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
  return stack;
}

void StarRatingViewController::setUpTitle(ui::StackView& stack) {
  auto& title = *titleLabel_;
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setFont(surveyTitleFont());
  title.setTextColor(surveyTextColor());
  title.setTextAlignment(ui::TextAlignment::center);
  title.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  stack.addArrangedSubview(titleLabel_);
  title.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The stack centres its children, so these constraints give the title its width: 15 points in
  // from each side of the stack.
  ui::LayoutConstraint::activate({
      title.leadingAnchor().constraintEqualTo(stack.leadingAnchor(),
                                              star_rating_detail::kTitleInset),
      title.trailingAnchor().constraintEqualTo(stack.trailingAnchor(),
                                               -star_rating_detail::kTitleInset),
  });
}

void StarRatingViewController::setUpStars(ui::StackView& stack) {
  auto row = std::make_shared<ui::StackView>();
  row->setAxis(ui::LayoutAxis::horizontal);
  row->setSpacing(star_rating_detail::kStarSpacing);
  row->setAlignment(ui::StackAlignment::fill);
  row->setDistribution(ui::StackDistribution::fill);
  row->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  stack.addArrangedSubview(row);
  // A star shows the empty image normally and the filled one when selected; showRating switches
  // that state.
  const auto empty = uikit::Styles::bundleImage("starEmpty");
  const auto filled = uikit::Styles::bundleImage("starFilled");
  // The target is held weakly, so the buttons do not keep the page alive.
  const auto self = std::static_pointer_cast<StarRatingViewController>(shared_from_this());
  // Button i of buttons_ stands for rating i + 1, and buttons_ keeps the row's order;
  // ratingButtonTapped depends on both.
  for (int rating = 1; rating <= kStarCount; ++rating) {
    auto star = ui::Button::make(ui::ButtonType::custom);
    star->setImage(empty, ui::controlStateNormal);
    star->setImage(filled, ui::controlStateSelected);
    star->setTintColor(surveyTextColor());
    // Each star names its own rating, e.g. "Set 3 star rating." for the third star.
    star->setAccessibilityLabel(
        texts::localizedFormat(star_rating_detail::Strings::starButtonAccessibilityLabel,
                               "Set %d star rating.", {rating}));
    star->addTarget(std::weak_ptr(self), &StarRatingViewController::ratingButtonTapped,
                    ui::touchUpInside);
    star->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        star->widthAnchor().constraintEqualToConstant(kStarSide),
        star->heightAnchor().constraintEqualToConstant(kStarSide),
    });
    row->addArrangedSubview(star);
    buttons_.push_back(std::move(star));
  }
}

void StarRatingViewController::setUpFooter(ui::StackView& stack) {
  auto& footer = *footerLabel_;
  // Starts blank, the same as ratingWord(0).
  footer.setText(std::string());
  footer.setFont(ui::Font::italicSystemFont(star_rating_detail::kFooterFontSize));
  footer.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  stack.addArrangedSubview(footerLabel_);
}

void StarRatingViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  SurveyQuestionPage::traitCollectionDidChange(previous);
  // surveyTitleFont derives from the preferred body size, so the title font is rebuilt when the
  // traits change.
  titleLabel_->setFont(surveyTitleFont());
}

// ---- rating

void StarRatingViewController::showRating(int rating) {
  // Stars with an index below the rating are filled: 3 fills buttons 0 to 2, 0 or a negative
  // rating fills none, and 7 fills all five and leaves the footer without a word.
  selectedRating_ = rating;
  const auto word = ratingWord(rating);
  footerLabel_->setText(word);
  footerLabel_->setAccessibilityLabel(word);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setSelected(static_cast<int>(i) < rating);
  }
}

void StarRatingViewController::ratingButtonTapped(ui::Control& button) {
  // Finds the tapped control by address among the star buttons.
  const auto found =
      std::ranges::find_if(buttons_, [&button](const auto& star) { return star.get() == &button; });
  // A control that is not one of the stars is ignored.
  if (found == buttons_.end()) return;
  const int rating = static_cast<int>(found - buttons_.begin()) + 1;
  // Tapping the current rating again clears it to 0, and the delegate is not told.
  if (rating == selectedRating_) {
    showRating(0);
    return;
  }
  showRating(rating);
  // Only a new rating is reported; without a delegate it is shown but goes nowhere.
  if (const auto pager = delegate()) pager->starRatingQuestion(*this, rating, questionName());
}

void StarRatingViewController::questionDidChange(const Question& question) {
  titleLabel_->setText(question.title);
  titleLabel_->setAccessibilityLabel(question.title);
  // Without a saved integer answer the stars and footer keep what they show.
  if (!question.value || !question.value->intValue) return;
  // A saved rating far outside the scale still shows as none or all stars, without a word.
  const auto saved = static_cast<int>(std::clamp<std::int64_t>(
      *question.value->intValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  // showRating sends no report here, so a saved rating is shown again without being answered
  // again.
  if (saved != selectedRating_) showRating(saved);
}

}  // namespace halvoran::survey
