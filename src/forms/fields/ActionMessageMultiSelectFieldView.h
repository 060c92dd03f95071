#pragma once

#include <memory>
#include <string>

#include "forms/fields/OptionTableFieldView.h"

namespace halvoran::forms {

// Told each tick and each untick of an option, separately.
class ActionMessageMultiSelectFieldViewDelegate {
 public:
  virtual ~ActionMessageMultiSelectFieldViewDelegate() = default;
  virtual void multiSelectOptionSelected(const std::string& fieldName,
                                         const std::string& value) = 0;
  virtual void multiSelectOptionDeselected(const std::string& fieldName,
                                           const std::string& value) = 0;
};

// A check-box option: ticked while chosen.
class ActionMessageMultiSelectFieldViewCell final : public OptionTableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "actionMessageMultiSelectFieldViewCell";
  using OptionTableViewCell::OptionTableViewCell;

 protected:
  std::optional<ui::Image> image(bool selected) const override;
};

// A "multiselect" field: any number of the table's options can be ticked; each tick and untick
// of an option with a value is reported. The prefilled list ticks the first option of each of its
// values without a report.
class ActionMessageMultiSelectFieldView final : public OptionTableFieldView {
  struct Tag {};

 public:
  ActionMessageMultiSelectFieldView(Tag, Field field);
  static std::shared_ptr<ActionMessageMultiSelectFieldView> make(Field field);

  std::shared_ptr<ActionMessageMultiSelectFieldViewDelegate> multiSelectDelegate() const {
    return multiSelectDelegate_.lock();
  }
  void setMultiSelectDelegate(std::weak_ptr<ActionMessageMultiSelectFieldViewDelegate> delegate) {
    multiSelectDelegate_ = std::move(delegate);
  }

  // Ticks the first option of each held value; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;

  void didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;
  void didDeselectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;

 protected:
  std::shared_ptr<OptionTableViewCell> makeCell() const override {
    return std::make_shared<ActionMessageMultiSelectFieldViewCell>(
        ui::TableViewCellStyle::defaultStyle,
        ActionMessageMultiSelectFieldViewCell::kReuseIdentifier);
  }
  bool animatesRowReset() const override;

 private:
  void tickOptionsValued(const std::vector<std::string>& values);

  std::weak_ptr<ActionMessageMultiSelectFieldViewDelegate> multiSelectDelegate_;
};

}  // namespace halvoran::forms
