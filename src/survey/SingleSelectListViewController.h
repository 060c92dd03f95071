#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "survey/SurveyQuestionPage.h"

namespace halvoran::survey {

class SingleSelectListViewController;

class SingleSelectListViewControllerDelegate {
 public:
  virtual ~SingleSelectListViewControllerDelegate() = default;
  virtual void singleSelectQuestion(SingleSelectListViewController& question,
                                    const std::string& didAnswer,
                                    const std::string& questionName) = 0;
};

// One option of the list: its text and a check mark shown only while the row is selected.
class SingleSelectTableViewCell : public ui::TableViewCell {
 public:
  static constexpr std::string_view kReuseIdentifier = "singleSelectTableViewCell";

  explicit SingleSelectTableViewCell(
      ui::TableViewCellStyle style = ui::TableViewCellStyle::defaultStyle,
      std::string reuseIdentifier = std::string(kReuseIdentifier))
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

  const std::string& titleString() const { return titleString_; }
  void setTitleString(std::string title) { titleString_ = std::move(title); }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::ImageView>& checkmarkImageView() const { return checkmarkImageView_; }

  // Lays out the option's text and the hidden check mark.
  void setupViews();
  void setSelected(bool selected, bool animated) override;

 private:
  std::string titleString_;
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::ImageView> checkmarkImageView_ = std::make_shared<ui::ImageView>();
};

// A question answered with one option of a list. The list never scrolls and is as tall as its
// rows, so the page scrolls instead. Choosing an option checks it and reports its text; a second
// tap on the chosen row only clears its check mark, and that row reports nothing more until
// another one is chosen. A choice saved in the state is checked without a report; a saved text
// that is not an option checks nothing, and a question without options leaves the page empty.
class SingleSelectListViewController
    : public SurveyQuestionPage<SingleSelectListViewControllerDelegate>,
      public ui::TableViewDataSource,
      public ui::TableViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kInitialTableHeight = 300;
  static constexpr ui::CGFloat kEstimatedRowHeight = 30;

  SingleSelectListViewController(Tag, std::string questionName)
      : SurveyQuestionPage(std::move(questionName)) {}
  static std::shared_ptr<SingleSelectListViewController> make(std::string questionName);

  // The row this page last chose; a choice saved in the state is not one.
  const std::optional<ui::IndexPath>& selectedCellIndexPath() const {
    return selectedCellIndexPath_;
  }
  const std::vector<std::string>& options() const { return options_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const ui::ConstraintPtr& tableViewHeightConstraint() const { return tableViewHeightConstraint_; }

  // Shows the title and the options, and checks `selected` when it is one of them, all without a
  // report.
  void configure(const std::string& title, std::vector<std::string> options,
                 const std::optional<std::string>& selected);

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  std::size_t numberOfRowsInSection(ui::TableView& table, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;
  void didDeselectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;

 protected:
  void questionDidChange(const Question& question) override;

 private:
  void setUpViews();
  void setUpScrollView();
  void setUpTitle();
  void setUpTable();

  std::optional<ui::IndexPath> selectedCellIndexPath_;
  std::vector<std::string> options_;
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
  ui::ConstraintPtr tableViewHeightConstraint_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::View> contentView_ = std::make_shared<ui::View>();
};

}  // namespace halvoran::survey
