#pragma once

#include <memory>
#include <string>

#include "model/PatientLabs.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::records {

// The card of one lab order or result: the test names in bold, when it was ordered and when the
// results came, who ordered it, the laboratory and a chevron, with a coloured strip along the
// card's trailing edge (the colour tells orders from results). A placeholder record (one with an
// `emptyStateText`) shows "Labs" over its text alone and cannot be tapped. Main thread only.
class PatientLabTableViewCell : public ui::TableViewCell {
  struct Tag {};

 public:
  static constexpr const char* kReuseIdentifier = "PatientLabTableViewCell";
  static constexpr ui::CGFloat kCardInset = 12;
  static constexpr ui::CGFloat kCornerRadius = 10;
  static constexpr ui::CGFloat kLineWidth = 17;
  static constexpr ui::CGFloat kContentTop = 25;
  static constexpr ui::CGFloat kContentLeading = 16;
  static constexpr ui::CGFloat kStripOverlap = 12;
  static constexpr ui::CGFloat kTextSpacing = 6;
  static constexpr ui::CGFloat kStackGap = 8;
  static constexpr ui::CGFloat kGroupGap = 16;
  static constexpr int kTypeLines = 4;

  PatientLabTableViewCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<PatientLabTableViewCell> make(
      const std::string& reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::View>& cardView() const { return cardView_; }
  const std::shared_ptr<ui::View>& trailingLineView() const { return trailingLineView_; }
  const std::shared_ptr<ui::View>& contentContainerView() const { return contentContainerView_; }
  const std::shared_ptr<ui::StackView>& mainStackView() const { return mainStackView_; }
  const std::shared_ptr<ui::StackView>& verticalStackView() const { return verticalStackView_; }
  const std::shared_ptr<ui::Label>& labTypesLabel() const { return labTypesLabel_; }
  const std::shared_ptr<ui::Label>& orderedOnLabel() const { return orderedOnLabel_; }
  const std::shared_ptr<ui::Label>& recievedOnLabel() const { return recievedOnLabel_; }
  const std::shared_ptr<ui::Label>& orderedByLabel() const { return orderedByLabel_; }
  const std::shared_ptr<ui::Label>& labOraganizationLabel() const { return labOraganizationLabel_; }
  const std::shared_ptr<ui::StackView>& rightChevronStackView() const {
    return rightChevronStackView_;
  }
  const std::shared_ptr<ui::ImageView>& chevronImageView() const { return chevronImageView_; }

  // Fills the card from `lab`, its strip in `lineColor`.
  void configure(const ui::Color& lineColor, const model::PatientLab::Data& lab);
  void prepareForReuse() override;

 private:
  void setupView();
  void placeCard();
  void setupTexts();
  void setupChevron();

  const std::shared_ptr<ui::View> cardView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> trailingLineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> contentContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> mainStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> verticalStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> labTypesLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> orderedOnLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> recievedOnLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> orderedByLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> labOraganizationLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> rightChevronStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> chevronImageView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::records
