#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Traits.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "settings/datasharing/HIEPerson.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::settings {

// Hears the buttons of a consent row, each with the row's person. Held weakly.
class DataSharingTableViewCellDelegate {
 public:
  virtual ~DataSharingTableViewCellDelegate() = default;
  virtual void didTapOptOut(const HIEPerson& patient) = 0;
  virtual void didTapNeedsReview(const HIEPerson& patient) = 0;
  virtual void didTapRevise(const HIEPerson& patient) = 0;
  virtual void didTapView(const HIEPerson& patient) = 0;
};

// The two rows of a consent row side by side, or stacked: always side by side on a pad; stacked on
// a phone held upright, lying face up or of unknown orientation; sideways (or face down) stacked
// only for an accessibility text size.
ui::LayoutAxis dataSharingMainStackAxis(ui::UserInterfaceIdiom idiom,
                                        ui::DeviceOrientation orientation,
                                        ui::ContentSizeCategory category);

// One person of the data-sharing list: the consent status symbol, the avatar, the name, and the
// buttons that fit the person's decision (opted in: OPT-OUT and VIEW; opted out: REVISE; anything
// else: NEEDS REVIEW). It decides nothing: each button hands the person to the delegate.
class DataSharingTableViewCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "DataSharingTableViewCell";
  static constexpr ui::CGFloat kInset = 16;
  static constexpr ui::CGFloat kSpacing = 10;
  static constexpr ui::CGFloat kStatusSide = 20;
  static constexpr ui::CGFloat kAvatarSide = 40;
  static constexpr ui::CGFloat kAvatarFontSize = 25;
  static constexpr ui::CGFloat kAvatarBorderWidth = 2;

  DataSharingTableViewCell(Tag, const std::string& reuseIdentifier);
  static std::shared_ptr<DataSharingTableViewCell> make(
      const std::string& reuseIdentifier = kReuseIdentifier);

  const std::optional<HIEPerson>& patientModel() const { return patientModel_; }
  std::shared_ptr<DataSharingTableViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<DataSharingTableViewCellDelegate>& delegate) {
    delegate_ = delegate;
  }
  const std::shared_ptr<ui::StackView>& mainStackView() const { return mainStackView_; }
  const std::shared_ptr<ui::StackView>& nameStackView() const { return nameStackView_; }
  const std::shared_ptr<ui::StackView>& buttonStackView() const { return buttonStackView_; }
  const std::shared_ptr<ui::ImageView>& statusImageView() const { return statusImageView_; }
  const std::shared_ptr<uikit::AvatarView>& avatarView() const { return avatarView_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<uikit::FancyButton>& optOutButton() const { return optOutButton_; }
  const std::shared_ptr<uikit::FancyButton>& needsReviewButton() const {
    return needsReviewButton_;
  }
  const std::shared_ptr<uikit::FancyButton>& reviseButton() const { return reviseButton_; }
  const std::shared_ptr<uikit::FancyButton>& viewButton() const { return viewButton_; }

  // Shows `person`; every property that varies between people is set here, so a reused row
  // keeps nothing of the person it showed before.
  void configure(const HIEPerson& person);
  template <model::HIEPatientModel P>
  void configure(const P& person) {
    configure(HIEPerson::of(person));
  }

  ui::LayoutAxis mainStackAxis() const;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  void optOutButtonTapped();
  void needsReviewButtonTapped();
  void reviseButtonTapped();
  void viewButtonTapped();

 private:
  std::shared_ptr<DataSharingTableViewCell> self();
  void setupView();
  void setUpMainStack();
  void setUpNameRow();
  void setUpButtonRow();
  void applyTraits();
  void setUpButton(uikit::FancyButton& button, void (DataSharingTableViewCell::*action)());
  void showDecision(const std::optional<std::string>& decision);
  // Hands the person to the delegate through `tap`, when both are there.
  template <class Tap>
  void handOn(Tap tap) const;

  std::optional<HIEPerson> patientModel_;
  std::weak_ptr<DataSharingTableViewCellDelegate> delegate_;
  const std::shared_ptr<ui::StackView> mainStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> nameStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> buttonStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> statusImageView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<uikit::AvatarView> avatarView_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> nameLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<uikit::FancyButton> optOutButton_ = uikit::FancyButton::make();
  const std::shared_ptr<uikit::FancyButton> needsReviewButton_ = uikit::FancyButton::make();
  const std::shared_ptr<uikit::FancyButton> reviseButton_ = uikit::FancyButton::make();
  const std::shared_ptr<uikit::FancyButton> viewButton_ = uikit::FancyButton::make();
};

}  // namespace halvoran::settings
