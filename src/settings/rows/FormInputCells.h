#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/time/DateProvider.h"
#include "platform/ui/table/TableViewCell.h"
#include "settings/rows/FormFieldInput.h"

namespace halvoran::settings {

// "M/d/yyyy" in UTC (so a birthday never moves with the device's zone); nothing for no date.
std::optional<std::string> formInputDisplayDate(std::optional<platform::Date> date);
// "Yes" and "No" of Boolean rows, each looked up once.
const std::string& formInputYesText();
const std::string& formInputNoText();

// The list a row is drawn in: the kinds each supports differ.
enum class FormInputList { profile, security };

// Draws the row into the cell's content: the label in bold above its value, the value as the
// list shows that kind, a divider as a heading. A kind the list does not support is a programming
// error: it stops debug builds; otherwise the content stays empty and one error line names the
// kind. False then.
bool showFormInput(ui::TableViewCell& cell, const FormFieldInput& input, FormInputList list);

// A cell that draws one settings row.
class FormCell {
 public:
  virtual ~FormCell() = default;
};

// A row of a profile list. Made anew for every row, never dequeued.
class FormInputCell : public ui::TableViewCell, public FormCell {
  struct Tag {};

 public:
  static constexpr std::string_view kReuseIdentifier = "n/a";

  explicit FormInputCell(Tag);
  static std::shared_ptr<FormInputCell> make();

  bool disable() const { return disable_; }
  // Locked rows show no pencil.
  void setDisable(bool disable);

 private:
  bool disable_ = false;
};

// A row of the security list, dequeued under the identifier the security screen registers.
class AMFormInputCell : public ui::TableViewCell, public FormCell {
 public:
  AMFormInputCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  const std::shared_ptr<FormFieldInput>& fieldInput() const { return fieldInput_; }
  bool disable() const { return disable_; }
  void setDisable(bool disable);

  // Keeps the row, shows the pencil unless it is locked, and draws it.
  virtual void configure(const std::shared_ptr<FormFieldInput>& input);

 private:
  std::shared_ptr<FormFieldInput> fieldInput_;
  bool disable_ = false;
};

}  // namespace halvoran::settings
