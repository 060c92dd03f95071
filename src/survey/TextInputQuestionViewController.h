#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class UserInputView;

class UserInputViewDelegate {
 public:
  virtual ~UserInputViewDelegate() = default;
  virtual void userInputView(UserInputView& view, const std::string& didFinishWith) = 0;
};

// The free-text field of the survey: a box icon, a text view that grows with its text (it never
// scrolls) and a line under both. It shows a placeholder until the patient types. When editing
// ends with something besides white space, the text goes to the delegate as typed; a blank text
// brings the placeholder back and reports nothing. The keyboard carries a Done item that ends
// editing.
class UserInputView : public ui::View, public ui::TextViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kUnderlineHeight = 1;
  static constexpr ui::CGFloat kUnderlineGap = 3;
  static constexpr ui::CGFloat kToolbarHeight = 50;

  explicit UserInputView(Tag);
  static std::shared_ptr<UserInputView> make();

  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
  std::shared_ptr<UserInputViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UserInputViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::string& placeholderText() const { return placeholderText_; }
  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::View>& underlineView() const { return underlineView_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
  // Whether the patient's last edit left the field blank, so that it shows its placeholder again
  // and no answer, until a text is finished or a saved one shown.
  bool leftBlank() const { return leftBlank_; }
  // Shows a saved answer, without a report.
  void showAnswer(const std::string& text);

  void doneButtonAction();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void textViewDidBeginEditing(ui::TextView& view) override;
  void textViewDidEndEditing(ui::TextView& view) override;

 private:
  void setupViews();
  void setUpTextView();
  void setUpUnderline(ui::StackView& row);
  void setUpToolbar();

  const std::shared_ptr<ui::TextView> textView_ = std::make_shared<ui::TextView>();
  std::weak_ptr<UserInputViewDelegate> delegate_;
  std::string placeholderText_;
  bool leftBlank_ = false;
  const std::shared_ptr<ui::ImageView> iconView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::View> underlineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Toolbar> toolbar_ = std::make_shared<ui::Toolbar>();
};

class TextInputQuestionViewController;

class TextInputQuestionViewControllerDelegate {
 public:
  virtual ~TextInputQuestionViewControllerDelegate() = default;
  virtual void textInputQuestion(TextInputQuestionViewController& question,
                                 const std::string& didAnswer, const std::string& questionName) = 0;
};

// A question answered in free text: the title over the field, centred on the screen except at
// the accessibility text sizes, where the page scrolls instead. The field's finished text is
// reported with the question's name. A text saved in the state replaces what the field shows,
// without a report; a question without a saved text leaves the field as it is.
class TextInputQuestionViewController
    : public SurveyQuestionPage<TextInputQuestionViewControllerDelegate>,
      public UserInputViewDelegate {
  struct Tag {};

 public:
  TextInputQuestionViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<TextInputQuestionViewController> make(std::string questionName);

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UserInputView>& userInputView() const { return userInputView_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const ui::ConstraintPtr& centerConstraint() const { return centerConstraint_; }

  // Shows the title and, when given, the text in the field, without a report.
  void configure(const std::string& title, const std::optional<std::string>& text);
  virtual bool isAccessibilityContentSize() const;

  void userInputView(UserInputView& view, const std::string& didFinishWith) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  void questionDidChange(const Question& question) override;

 private:
  void setupViews();
  void setUpStack();
  void setUpTitle();
  void setUpField();
  void applyCentring();

  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<UserInputView> userInputView_ = UserInputView::make();
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::View> topSpacer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> bottomSpacerView_ = std::make_shared<ui::View>();
  ui::ConstraintPtr centerConstraint_;
};

}  // namespace halvoran::survey
