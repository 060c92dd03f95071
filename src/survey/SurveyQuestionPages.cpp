/*
 * Gives simple factories and answer methods for the four question pages. Each answer method keeps
 * the answer where the page has a field for it, then passes it with the question's name to the
 * delegate, if one is still alive.
 */
#include "survey/BinaryQuetionViewController.h"
#include "survey/SingleSelectListViewController.h"
#include "survey/StarRatingViewController.h"
#include "survey/TextInputQuestionViewController.h"

namespace halvoran::survey {

std::shared_ptr<StarRatingViewController> StarRatingViewController::make(std::string questionName) {
  return std::make_shared<StarRatingViewController>(Tag{}, std::move(questionName));
}

void StarRatingViewController::rate(int rating) {
  // A repeat of the current rating changes nothing and is not reported.
  if (rating == selectedRating_) return;
  selectedRating_ = rating;
  if (const auto pager = delegate()) pager->starRatingQuestion(*this, rating, questionName());
}

std::shared_ptr<SingleSelectListViewController> SingleSelectListViewController::make(
    std::string questionName) {
  return std::make_shared<SingleSelectListViewController>(Tag{}, std::move(questionName));
}

void SingleSelectListViewController::select(const std::string& option) {
  // Every call is reported, a repeat of the same option included.
  selectedOption_ = option;
  if (const auto pager = delegate()) pager->singleSelectQuestion(*this, option, questionName());
}

std::shared_ptr<BinaryQuetionViewController> BinaryQuetionViewController::make(
    std::string questionName) {
  return std::make_shared<BinaryQuetionViewController>(Tag{}, std::move(questionName));
}

void BinaryQuetionViewController::choose(bool agrees) {
  // As with select, every call is reported, even when the answer does not change.
  answer_ = agrees;
  if (const auto pager = delegate()) pager->binaryQuestion(*this, agrees, questionName());
}

std::shared_ptr<TextInputQuestionViewController> TextInputQuestionViewController::make(
    std::string questionName) {
  auto page = std::make_shared<TextInputQuestionViewController>(Tag{}, std::move(questionName));
  // The text view is placed in the page's root view before the page is returned.
  page->view()->addSubview(page->textView_);
  return page;
}

void TextInputQuestionViewController::submit() {
  // Reports whatever the text view holds, without checking its contents.
  if (const auto pager = delegate())
    pager->textInputQuestion(*this, textView_->text(), questionName());
}

}  // namespace halvoran::survey
