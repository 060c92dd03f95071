#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class StarRatingViewController;

class StarRatingViewControllerDelegate {
 public:
  virtual ~StarRatingViewControllerDelegate() = default;
  virtual void starRatingQuestion(StarRatingViewController& question, int didAnswer,
                                  const std::string& questionName) = 0;
};

// A star-rating question: the title, five stars and the word of the chosen rating under them. A
// tap on a star gives that many stars and reports them; a second tap on the same star takes the
// rating back without a report. A rating saved in the state is shown without a report; a question
// without a saved rating keeps what is shown.
class StarRatingViewController : public SurveyQuestionPage<StarRatingViewControllerDelegate> {
  struct Tag {};

 public:
  static constexpr int kStarCount = 5;
  static constexpr ui::CGFloat kStarSide = 44;

  StarRatingViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<StarRatingViewController> make(std::string questionName);

  // The word of a rating in quotation marks; empty for 0 and nothing outside 0 to 5.
  static std::optional<std::string> ratingWord(int rating);

  int selectedRating() const { return selectedRating_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
  // The stars; the first gives one star.
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

  void ratingButtonTapped(ui::Control& button);
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  void questionDidChange(const Question& question) override;

 private:
  void setUpViews();
  std::shared_ptr<ui::StackView> setUpStack();
  void setUpTitle(ui::StackView& stack);
  void setUpStars(ui::StackView& stack);
  void setUpFooter(ui::StackView& stack);
  // Shows `rating`: its word under the stars, and that many stars filled.
  void showRating(int rating);

  int selectedRating_ = 0;
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> footerLabel_ = std::make_shared<ui::Label>();
  std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace halvoran::survey
