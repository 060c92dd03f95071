#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/table/ListContentConfiguration.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"
#include "settings/rows/FormFieldInput.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::settings {

// Told when the patient taps the profile picture.
class UserProfileHeaderDelegate {
 public:
  virtual ~UserProfileHeaderDelegate() = default;
  virtual void didTapAvatar() = 0;
};

// The top of the profile screen: the ringed avatar (tap to change the picture) beside a "Basic
// Information" card with the first and the last name, each with its label, value and icon. Under
// accessibility text sizes the avatar stands centred above a card as wide as the header. Built
// once by setUpView; a text-size change re-applies the layout and the rows. Main thread.
class UserProfileHeader : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kAvatarSide = 104;
  static constexpr ui::CGFloat kRingWidth = 4;
  static constexpr ui::CGFloat kAvatarFontSize = 50;
  static constexpr ui::CGFloat kVerticalInset = 29;
  static constexpr ui::CGFloat kSideInset = 16;
  static constexpr ui::CGFloat kCardGap = 4;
  static constexpr ui::CGFloat kLineHeight = 1;

  explicit UserProfileHeader(Tag);
  static std::shared_ptr<UserProfileHeader> make();

  std::shared_ptr<UserProfileHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UserProfileHeaderDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<uikit::AvatarView>& avatar() const { return avatar_; }
  const FormFieldInputPtr& firstNameField() const { return firstNameField_; }
  void setFirstNameField(FormFieldInputPtr field) { firstNameField_ = std::move(field); }
  const FormFieldInputPtr& lastNameField() const { return lastNameField_; }
  void setLastNameField(FormFieldInputPtr field) { lastNameField_ = std::move(field); }

  // Builds the avatar and the card; nothing until both name fields are set.
  void setUpView();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  // Re-applies the layout of the current text size and the rows' texts and fonts.
  void updateForContentSize();
  void avatarTapped();

  const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::StackView>& contentStackView() const { return contentStackView_; }
  const std::shared_ptr<ui::ListContentView>& headerContentView() const {
    return headerContentView_;
  }
  const std::shared_ptr<ui::ListContentView>& firstContentView() const { return firstContentView_; }
  const std::shared_ptr<ui::ListContentView>& lastContentView() const { return lastContentView_; }
  const std::shared_ptr<ui::View>& line() const { return line_; }
  const ui::ConstraintPtr& contentLeadingConstraint() const { return contentLeadingConstraint_; }
  const ui::ConstraintPtr& contentTrailingConstraint() const { return contentTrailingConstraint_; }
  // The stack's four edge constraints to the header: top, bottom, leading, trailing.
  const std::vector<ui::ConstraintPtr>& stackEdgeConstraints() const { return stackEdges_; }

 private:
  std::shared_ptr<UserProfileHeader> self();
  std::shared_ptr<uikit::AvatarView> makeAvatar();
  bool accessibilitySize() const;
  void applyLayout();
  void applyRows();
  std::shared_ptr<ui::ListContentView> addRow(const ui::ListContentConfiguration& configuration);
  static ui::ListContentConfiguration headerConfiguration();
  static ui::ListContentConfiguration nameConfiguration(const FormFieldInput& field);

  std::weak_ptr<UserProfileHeaderDelegate> delegate_;
  std::shared_ptr<uikit::AvatarView> avatar_;
  FormFieldInputPtr firstNameField_;
  FormFieldInputPtr lastNameField_;
  std::optional<ui::ListContentConfiguration> headerConfig_;
  std::optional<ui::ListContentConfiguration> firstNameConfig_;
  std::optional<ui::ListContentConfiguration> lastNameConfig_;
  const std::shared_ptr<ui::View> backgroundView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> contentStackView_ = std::make_shared<ui::StackView>();
  std::shared_ptr<ui::ListContentView> headerContentView_;
  std::shared_ptr<ui::ListContentView> firstContentView_;
  const std::shared_ptr<ui::View> line_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::ListContentView> lastContentView_;
  ui::ConstraintPtr contentLeadingConstraint_;
  ui::ConstraintPtr contentTrailingConstraint_;
  std::vector<ui::ConstraintPtr> stackEdges_;
};

}  // namespace halvoran::settings
