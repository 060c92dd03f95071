/*
 * Declares a question page answered by picking one option from a list: select stores the option as
 * the current choice and passes it, with the question's name, to the delegate that the base page
 * holds weakly.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class SingleSelectListViewController;

class SingleSelectListViewControllerDelegate {
 public:
  virtual ~SingleSelectListViewControllerDelegate() = default;
  virtual void singleSelectQuestion(SingleSelectListViewController& question,
                                    const std::string& didAnswer,
                                    const std::string& questionName) = 0;
};

// A question answered with one option of a list.
class SingleSelectListViewController
    : public SurveyQuestionPage<SingleSelectListViewControllerDelegate> {
  // Code outside the class cannot name this tag, so pages are built through make and not through
  // the public constructor.
  struct Tag {};

 public:
  SingleSelectListViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<SingleSelectListViewController> make(std::string questionName);

  const std::optional<std::string>& selectedOption() const { return selectedOption_; }
  // The patient's choice of `option`; it goes to the delegate.
  void select(const std::string& option);

 private:
  // Empty until select is first called; each later call replaces it, a repeat of the same option
  // included.
  std::optional<std::string> selectedOption_;
};

}  // namespace halvoran::survey
