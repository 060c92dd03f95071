#pragma once

#include <halvoran/HalvoranActionModal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::shell {

// The contact rows' font: the system font of min((body − 2) × 1.3, 35) points.
ui::Font contactLineFont(bool bold);
// `text` in the link look: the contact rows' regular font, the theme's link colour, underlined.
ui::AttributedString underlinedLinkText(const std::string& text);

// One contact row of the banner's modal: an optional symbol tinted in the link colour, as tall and
// wide as the text beside it, then the text. A row with an address shows its text as a link and
// hands the address to the system when tapped; a row without one shows a bold heading.
class ContactLineItem : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kSpacing = 5;

  explicit ContactLineItem(Tag) {}
  static std::shared_ptr<ContactLineItem> make();

  const std::shared_ptr<ui::StackView>& mainStack() const { return mainStack_; }
  const std::shared_ptr<ui::ImageView>& imgIcon() const { return imgIcon_; }
  const std::shared_ptr<ui::Label>& lblContact() const { return lblContact_; }
  const std::string& rawText() const { return rawText_; }
  // True for a row without an address: it keeps the heading look, with or without an icon.
  bool needsTitleDesign() const { return needsTitleDesign_; }
  const std::optional<std::string>& lineItemURL() const { return lineItemURL_; }

  void configure(const HalvoranContactOption& option);
  // Sets the label again by the text size now, in the look the row was built with.
  void updateFont();
  // What a tap on a row with an address does: asks the system to open it.
  void openURLForItem();

 private:
  void setUp();
  void addIcon(HalvoranContactIcon icon);

  const std::shared_ptr<ui::StackView> mainStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> imgIcon_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::Label> lblContact_ = std::make_shared<ui::Label>();
  std::string rawText_;
  bool needsTitleDesign_ = false;
  std::optional<std::string> lineItemURL_;
};

// The sheet that the banner's action row opens: the modal title in the bar with Done, a bold
// header, a sub-header and the contact rows, in a column that scrolls. Fonts follow the text size
// after the main queue turns; the rows stop growing at 35 points, the header and sub-header never.
class PinnedBannerModal : public ui::ViewController {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kStackSpacing = 35;
  static constexpr ui::CGFloat kHeaderGap = 15;
  static constexpr ui::CGFloat kSubHeaderGap = 42;
  static constexpr ui::CGFloat kSideInset = 16;
  static constexpr ui::CGFloat kTopInset = 25;

  explicit PinnedBannerModal(Tag) {}
  static std::shared_ptr<PinnedBannerModal> make();

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& mainStack() const { return mainStack_; }
  const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::vector<std::shared_ptr<ContactLineItem>>& contactItems() const {
    return contactItems_;
  }

  // Fills the sheet; called once, before it is shown.
  void configure(const HalvoranActionModal& modal);
  void updateFonts();
  // Dismisses the sheet with its navigation controller.
  void doneButtonAction();

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void addDoneButton();
  void addText(const std::shared_ptr<ui::Label>& label, const std::string& text, ui::CGFloat gap);

  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> mainStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> headerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bodyLabel_ = std::make_shared<ui::Label>();
  std::vector<std::shared_ptr<ContactLineItem>> contactItems_;
};

}  // namespace halvoran::shell
