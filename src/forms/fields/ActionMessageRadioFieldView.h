#pragma once

#include <memory>
#include <string>

#include "forms/fields/OptionTableFieldView.h"

namespace halvoran::forms {

// Told the value of each option the patient chooses, the chosen one again included.
class ActionMessageRadioFieldViewDelegate {
 public:
  virtual ~ActionMessageRadioFieldViewDelegate() = default;
  virtual void radioOptionSelected(const std::string& fieldName, const std::string& value) = 0;
};

// A radio option: filled while chosen, else empty in the text colour.
class ActionMessageRadioOptionTableViewCell final : public OptionTableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "actionMessageRadioOptionTableViewCell";
  using OptionTableViewCell::OptionTableViewCell;

 protected:
  std::optional<ui::Image> image(bool selected) const override;
  std::optional<ui::Color> unselectedTint() const override;
};

// A "radio" field: one option of the table can be chosen. Choosing a row reports its option's
// value, again when the row was already chosen; nothing is ever withdrawn. A prefilled value
// chooses the first option of that value without a report.
class ActionMessageRadioFieldView final : public OptionTableFieldView {
  struct Tag {};

 public:
  ActionMessageRadioFieldView(Tag, Field field, bool wrapperDesign);
  // Every host passes false for `wrapperDesign`.
  static std::shared_ptr<ActionMessageRadioFieldView> make(Field field, bool wrapperDesign = false);

  bool wrapperDesign() const { return wrapperDesign_; }
  std::shared_ptr<ActionMessageRadioFieldViewDelegate> radioDelegate() const {
    return radioDelegate_.lock();
  }
  void setRadioDelegate(std::weak_ptr<ActionMessageRadioFieldViewDelegate> delegate) {
    radioDelegate_ = std::move(delegate);
  }

  // Chooses the prefilled option again, without a report (hosts run it when their screen
  // appears); a prefill of no option's value, or a list, chooses nothing.
  void applyPrefill();
  // Chooses the first option of a held value; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;

  void didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;

 protected:
  std::shared_ptr<OptionTableViewCell> makeCell() const override {
    return std::make_shared<ActionMessageRadioOptionTableViewCell>(
        ui::TableViewCellStyle::defaultStyle,
        ActionMessageRadioOptionTableViewCell::kReuseIdentifier);
  }

 private:
  void chooseOptionValued(const std::string& value);

  const bool wrapperDesign_;
  std::weak_ptr<ActionMessageRadioFieldViewDelegate> radioDelegate_;
};

}  // namespace halvoran::forms
