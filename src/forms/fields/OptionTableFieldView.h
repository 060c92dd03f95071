#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/FieldViewBase.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/ImageView.h"

namespace halvoran::forms {

// One option row: a picture that shows whether the row is chosen, and the option's label.
class OptionTableViewCell : public ui::TableViewCell {
 public:
  static constexpr ui::CGFloat kMinimumHeight = 40;
  static constexpr ui::CGFloat kImageSize = 16;
  static constexpr ui::CGFloat kSpacing = 12;

  using ui::TableViewCell::TableViewCell;

  const std::optional<std::string>& labelText() const { return labelText_; }
  void setLabelText(std::optional<std::string> text) { labelText_ = std::move(text); }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::ImageView>& radioButtonImageView() const {
    return radioButtonImageView_;
  }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  // Lays out the picture and a label of `labelText`.
  void configure();
  void setSelected(bool selected, bool animated) override;

 protected:
  // The picture of a chosen or an unchosen row, by the interface style now.
  virtual std::optional<ui::Image> image(bool selected) const = 0;
  // The tint of the unchosen picture set when the row is laid out; none for the picture's own.
  virtual std::optional<ui::Color> unselectedTint() const { return std::nullopt; }

 private:
  std::optional<std::string> labelText_;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> radioButtonImageView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
};

// A field whose options are rows of a table that never scrolls: the table is always as tall as
// its rows (300 points until it first measures them), so the field sits whole in the page that
// scrolls around it. Every row gets a new cell. A text-size change sets the title's font again
// and builds every row anew; chosen rows stay chosen.
class OptionTableFieldView : public FieldViewBase,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
 public:
  static constexpr ui::CGFloat kInitialTableHeight = 300;
  static constexpr ui::CGFloat kEstimatedRowHeight = 40;

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const ui::ConstraintPtr& tableViewHeightConstraint() const { return tableViewHeightConstraint_; }

  // Never active: the field has no keyboard.
  bool isActive() const override { return false; }

  std::size_t numberOfRowsInSection(ui::TableView& table, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  using FieldViewBase::FieldViewBase;

  // Builds the field of `type`: the title, then the table of options; false when the view stays
  // empty.
  bool buildOptionTable(model::ActionMessagesFieldType type, bool multipleSelection,
                        const std::string& cellIdentifier);
  // A new cell for a row.
  virtual std::shared_ptr<OptionTableViewCell> makeCell() const = 0;
  // Whether a new row's reset to unchosen animates.
  virtual bool animatesRowReset() const { return false; }
  // The row of the first option with `value`; none when no option has it.
  std::optional<std::size_t> rowOfValue(const std::string& value) const;
  // The option's value reported for a tap on `indexPath`, when the row has a cell, the field a
  // name and the option a value.
  std::optional<std::string> reportableValue(ui::TableView& table, ui::IndexPath indexPath) const;

 private:
  const std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
  ui::ConstraintPtr tableViewHeightConstraint_;
};

}  // namespace halvoran::forms
