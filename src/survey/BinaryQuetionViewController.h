#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class BinaryQuetionViewController;

class BinaryQuetionViewControllerDelegate {
 public:
  virtual ~BinaryQuetionViewControllerDelegate() = default;
  virtual void binaryQuestion(BinaryQuetionViewController& question, bool didAnswer,
                              const std::string& questionName) = 0;
};

// A question answered with agree (thumbs up, true) or disagree (thumbs down, false). The answer is
// which button is selected: a tap selects its button, clears the other and reports the answer; a
// tap on the selected button clears it without a report. An answer saved in the state is shown
// without a report. The pictures follow the light or dark appearance.
class BinaryQuetionViewController : public SurveyQuestionPage<BinaryQuetionViewControllerDelegate> {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kButtonMinimumSide = 70;

  BinaryQuetionViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<BinaryQuetionViewController> make(std::string questionName);

  const std::shared_ptr<ui::StackView>& containerStackView() const { return containerStackView_; }
  const std::shared_ptr<ui::StackView>& buttonStackView() const { return buttonStackView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Button>& disagreeButton() const { return disagreeButton_; }
  const std::shared_ptr<ui::Button>& agreeButton() const { return agreeButton_; }

  // Shows the title and, when given, the answer, without a report.
  void configure(const std::string& title, std::optional<bool> answer);

  void disagreeButtonTapped();
  void agreeButtonTapped();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  void questionDidChange(const Question& question) override;

 private:
  // Builds the page: the views and constraints the first time, the fonts and the pictures for
  // the current appearance every time.
  void setupViews();
  void layOutViews();
  void layOutButton(const std::shared_ptr<ui::Button>& button,
                    void (BinaryQuetionViewController::*action)());
  void applyLook();
  void choose(ui::Button& tapped, ui::Button& other, bool answer);

  const std::shared_ptr<ui::StackView> containerStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> buttonStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Button> disagreeButton_ = ui::Button::make(ui::ButtonType::custom);
  const std::shared_ptr<ui::Button> agreeButton_ = ui::Button::make(ui::ButtonType::custom);
};

}  // namespace halvoran::survey
