#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

class PickerView;

// Held weakly.
class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual std::size_t numberOfComponents(PickerView& picker) = 0;
  virtual std::size_t numberOfRowsInComponent(PickerView& picker, std::size_t component) = 0;
};

// Held weakly. An attributed title wins over a plain one.
class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> titleForRow(PickerView& picker, std::size_t row,
                                                 std::size_t component) {
    (void)picker, (void)row, (void)component;
    return std::nullopt;
  }
  virtual std::optional<AttributedString> attributedTitleForRow(PickerView& picker, std::size_t row,
                                                                std::size_t component) {
    (void)picker, (void)row, (void)component;
    return std::nullopt;
  }
  virtual void didSelectRow(PickerView& picker, std::size_t row, std::size_t component) {
    (void)picker, (void)row, (void)component;
  }
};

// Spinning wheels of rows. Selecting in code tells the delegate nothing; a user's pick does. The
// data source is first asked when the picker is first read or selected in, as when it comes on
// screen; afterwards only when reloaded.
class PickerView : public View {
 public:
  using View::View;

  void setDataSource(std::weak_ptr<PickerViewDataSource> source) { source_ = std::move(source); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Asks the data source again; selections past the new ends move to the last row.
  void reloadAllComponents();
  std::size_t numberOfComponents() const;
  std::size_t numberOfRows(std::size_t component) const;
  // -1 for a component without rows.
  int selectedRow(std::size_t component) const;
  void selectRow(std::size_t row, std::size_t component, bool animated = false);
  // The title the row shows: the attributed title's text, else the plain title, else "?".
  std::string title(std::size_t row, std::size_t component);
  // False when the row or component does not exist.
  bool userSelectRow(std::size_t row, std::size_t component);

 private:
  void ensureLoaded() const;
  void load() const;

  std::weak_ptr<PickerViewDataSource> source_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  mutable std::vector<std::size_t> rows_;
  mutable std::vector<std::size_t> selected_;
  mutable bool loaded_ = false;
};

}  // namespace halvoran::ui
