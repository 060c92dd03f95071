#pragma once

#include <memory>
#include <string>

#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class StarRatingViewController;

class StarRatingViewControllerDelegate {
 public:
  virtual ~StarRatingViewControllerDelegate() = default;
  virtual void starRatingQuestion(StarRatingViewController& question, int didAnswer,
                                  const std::string& questionName) = 0;
};

// A star-rating question: the patient gives 1 to 5 stars.
class StarRatingViewController : public SurveyQuestionPage<StarRatingViewControllerDelegate> {
  struct Tag {};

 public:
  StarRatingViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<StarRatingViewController> make(std::string questionName);

  int selectedRating() const { return selectedRating_; }
  // The patient's choice of `rating` stars; a new rating goes to the delegate.
  void rate(int rating);

 private:
  int selectedRating_ = 0;
};

}  // namespace halvoran::survey
