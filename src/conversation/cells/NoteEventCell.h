#pragma once

#include <memory>
#include <optional>
#include <string>

#include "conversation/cells/CacheableCell.h"
#include "conversation/cells/NoteEventCellDelegate.h"
#include "conversation/views/TranslatedMessageView.h"
#include "model/StreamEvent.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::conversation {

// The colour scheme of a note's card.
enum class NoteCellDesign { none, nonBillable, goal };

// The row of an event that is more than a chat message: a bordered card with a coloured stripe
// at one edge, a header with a "details" hint and a chevron, the body, the translation and an
// optional action button, whose tap goes to the delegate. The presenter fills it; a reused cell
// keeps all of that until it is filled again and loses only its key.
class NoteEventCell : public ui::TableViewCell, public CacheableCell {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kCardInset = 15;
  static constexpr ui::CGFloat kStripeWidth = 4;

  NoteEventCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<NoteEventCell> make(const std::string& reuseIdentifier = {});

  model::ActionButtonAction action() const { return action_; }
  void setAction(model::ActionButtonAction action) { action_ = action; }
  const std::optional<std::string>& streamId() const { return streamId_; }
  void setStreamId(std::optional<std::string> id) { streamId_ = std::move(id); }
  const std::optional<std::string>& actionMessageName() const { return actionMessageName_; }
  void setActionMessageName(std::optional<std::string> name) {
    actionMessageName_ = std::move(name);
  }
  NoteCellDesign cellDesign() const { return cellDesign_; }
  // Takes effect with updateDesign().
  void setCellDesign(NoteCellDesign design) { cellDesign_ = design; }
  std::shared_ptr<NoteEventCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NoteEventCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Paints the stripes and the card in the colours of `cellDesign`.
  void updateDesign();
  // The action button's tap: the delegate, while it lives, hears the row's action.
  void actionButtonTapped();

  const std::shared_ptr<ui::View>& line() const { return line_; }
  const std::shared_ptr<ui::View>& lineTrailing() const { return lineTrailing_; }
  const std::shared_ptr<ui::Label>& details() const { return details_; }
  const std::shared_ptr<ui::Label>& chevron() const { return chevron_; }
  const std::shared_ptr<ui::View>& container() const { return container_; }
  const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<ui::Label>& bodyLbl() const { return bodyLbl_; }
  const std::shared_ptr<uikit::FancyButton>& actionButton() const { return actionButton_; }
  const std::shared_ptr<TranslatedMessageView>& translatedMessageView() const {
    return translatedMessageView_;
  }

  const std::optional<std::string>& cellCacheKey() const override { return cellCacheKey_; }
  void setCellCacheKey(std::optional<std::string> key) override { cellCacheKey_ = std::move(key); }

  void prepareForReuse() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<NoteEventCell> self();
  void setUp();
  void setUpHeader();
  void setUpBody();
  void setUpCell();
  void layOutCard();
  void layOutStripes();
  std::shared_ptr<ui::StackView> headerRow();
  void layOutStack();

  std::optional<std::string> cellCacheKey_;
  model::ActionButtonAction action_ = model::ActionButtonAction::unknown;
  std::optional<std::string> streamId_;
  std::optional<std::string> actionMessageName_;
  NoteCellDesign cellDesign_ = NoteCellDesign::none;
  std::weak_ptr<NoteEventCellDelegate> delegate_;
  const std::shared_ptr<ui::View> line_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> lineTrailing_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> details_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> chevron_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> container_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> headerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bodyLbl_ = std::make_shared<ui::Label>();
  const std::shared_ptr<uikit::FancyButton> actionButton_ = uikit::FancyButton::make();
  const std::shared_ptr<TranslatedMessageView> translatedMessageView_ =
      TranslatedMessageView::make();
};

}  // namespace halvoran::conversation
