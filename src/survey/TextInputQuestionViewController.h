#pragma once

#include <memory>
#include <string>

#include "platform/ui/view/TextView.h"
#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class TextInputQuestionViewController;

class TextInputQuestionViewControllerDelegate {
 public:
  virtual ~TextInputQuestionViewControllerDelegate() = default;
  virtual void textInputQuestion(TextInputQuestionViewController& question,
                                 const std::string& didAnswer, const std::string& questionName) = 0;
};

// A question answered in free text.
class TextInputQuestionViewController
    : public SurveyQuestionPage<TextInputQuestionViewControllerDelegate> {
  struct Tag {};

 public:
  TextInputQuestionViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<TextInputQuestionViewController> make(std::string questionName);

  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
  // Sends the text as typed to the delegate.
  void submit();

 private:
  const std::shared_ptr<ui::TextView> textView_ = std::make_shared<ui::TextView>();
};

}  // namespace halvoran::survey
