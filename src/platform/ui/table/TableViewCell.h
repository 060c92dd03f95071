#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table/ListContentConfiguration.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

enum class TableViewCellStyle { defaultStyle, value1, value2, subtitle };
enum class TableViewCellSelectionStyle { none, blue, gray, defaultStyle };
enum class TableViewCellAccessoryType {
  none,
  disclosureIndicator,
  detailDisclosureButton,
  checkmark,
  detailButton,
};

// One row of a table. Subclasses put their views in contentView() and override
// prepareForReuse (calling the base first) and setSelected.
class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::defaultStyle,
                         std::string reuseIdentifier = {});

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // Made on first use and kept as the first subview.
  std::shared_ptr<View> contentView();
  std::shared_ptr<Label> textLabel();
  // Only the styles other than the default have one.
  std::shared_ptr<Label> detailTextLabel();

  // A fresh configuration in the look of this cell's style: the texts side by side in the value
  // styles, stacked otherwise.
  ListContentConfiguration defaultContentConfiguration() const;
  // The configuration the content view shows; nothing until one is set.
  std::optional<ListContentConfiguration> contentConfiguration() const;
  // Shows `configuration`: the content view becomes a ListContentView (keeping the views already
  // in it), or the one it is takes the new configuration.
  void setContentConfiguration(ListContentConfiguration configuration);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  // Runs when the table hands this cell out again, never when it is first made.
  virtual void prepareForReuse();
  int reuseCount() const { return reuseCount_; }

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type) { accessoryType_ = type; }
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackground_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view) {
    selectedBackground_ = std::move(view);
  }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }

 private:
  friend class TableView;
  void beginReuse();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  bool selected_ = false;
  bool highlighted_ = false;
  int reuseCount_ = 0;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::defaultStyle;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::none;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<View> selectedBackground_;
  EdgeInsets separatorInset_{0, 16, 0, 0};
};

}  // namespace halvoran::ui
