#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "forms/modal/AMModalModel.h"
#include "forms/page/FormPageBuilder.h"
#include "forms/page/RequestGuard.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"

namespace halvoran::forms {

// One form screen as a card centred over a dimmed backdrop, presented over the current context:
// a title bar in `primary` with the form's header, and below it the form page. The card moves to
// the top of the safe area while the keyboard shows for a field, and back to the centre after.
// It has no close button: it leaves only when its submission succeeds. The only action it carries
// out is "updateEmailForSSO"; a tap on any other button only ends editing. Made through `make`.
// Main queue only.
class AMModalVC : public ui::ViewController, public FormPageButtonTarget {
  struct Tag {};

 public:
  using Screen = model::ActionMessages::Form::Screen;
  using Delegate = settings::EditProfileFieldViewControllerDelegate;

  static constexpr double kBackdropAlpha = 0.8;
  static constexpr ui::CGFloat kCornerRadius = 8;
  static constexpr ui::CGFloat kTopInset = 10;
  static constexpr ui::CGFloat kTitleBarHeight = 50;
  static constexpr ui::CGFloat kTitleInset = 5;
  static constexpr double kPadInsetFactor = 0.25;
  static constexpr double kPhoneInsetFactor = 0.13;
  static constexpr double kMoveDuration = 0.2;
  static constexpr const char* kSubmitAction = "updateEmailForSSO";

  AMModalVC(Tag, std::shared_ptr<const Screen> formScreen, std::shared_ptr<AMModalModel> model);
  static std::shared_ptr<AMModalVC> make(std::shared_ptr<const Screen> formScreen,
                                         std::shared_ptr<AMModalModel> model);

  // The card's side inset for the main screen now: a quarter of its width on a pad, 13 % else.
  static ui::CGFloat horizontalInset();

  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::shared_ptr<AMModalModel>& model() const { return model_; }
  FormPageBuilder& page() const { return *page_; }
  // Told after a successful submission; held weakly.
  std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<ui::View>& modalView() const { return modalView_; }
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  const std::shared_ptr<ui::View>& contentTitleView() const { return contentTitleView_; }
  const std::shared_ptr<ui::Label>& contentTitle() const { return contentTitle_; }
  const ui::ConstraintPtr& modalCenterConstraint() const { return modalCenterConstraint_; }
  const ui::ConstraintPtr& modalTopConstraint() const { return modalTopConstraint_; }
  // The card's leading and trailing constraints, both at the horizontal inset.
  const std::pair<ui::ConstraintPtr, ui::ConstraintPtr>& modalLeadTrailConstraint() const {
    return modalLeadTrailConstraint_;
  }

  // Moves the card to the top and scrolls the edited field above the keyboard.
  void keyboardWillShow(ui::Rect keyboardFrame);
  // Moves the card back to the centre and the page to where it was.
  void keyboardWillHide();
  void actionButtonTapped(ui::Control& sender) override;
  // The submission has its answer: Submit leaves its loading state and the buttons are set again.
  void submissionEnded();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<AMModalVC> self();
  void setUpCard();
  void setUpTitleBar();
  void setUpContentView();
  // Pins the card to the top (true) or centres it, over 0.2 seconds.
  void moveCard(bool toTop);
  bool isCompactPhone() const;

  const std::shared_ptr<const Screen> formScreen_;
  const std::shared_ptr<AMModalModel> model_;
  std::shared_ptr<FormPageBuilder> page_;
  std::optional<RequestGuard> submitGuard_;
  std::weak_ptr<Delegate> delegate_;
  const std::shared_ptr<ui::View> modalView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> contentView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> contentTitleView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> contentTitle_ = std::make_shared<ui::Label>();
  ui::ConstraintPtr modalCenterConstraint_;
  ui::ConstraintPtr modalTopConstraint_;
  std::pair<ui::ConstraintPtr, ui::ConstraintPtr> modalLeadTrailConstraint_;
};

}  // namespace halvoran::forms
