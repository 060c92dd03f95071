#pragma once

#include <memory>
#include <optional>
#include <string>

#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class BinaryQuetionViewController;

class BinaryQuetionViewControllerDelegate {
 public:
  virtual ~BinaryQuetionViewControllerDelegate() = default;
  virtual void binaryQuestion(BinaryQuetionViewController& question, bool didAnswer,
                              const std::string& questionName) = 0;
};

// A question answered with agree (thumbs up) or disagree (thumbs down).
class BinaryQuetionViewController : public SurveyQuestionPage<BinaryQuetionViewControllerDelegate> {
  struct Tag {};

 public:
  BinaryQuetionViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<BinaryQuetionViewController> make(std::string questionName);

  const std::optional<bool>& answer() const { return answer_; }
  // The patient's agreement or disagreement; it goes to the delegate.
  void choose(bool agrees);

 private:
  std::optional<bool> answer_;
};

}  // namespace halvoran::survey
