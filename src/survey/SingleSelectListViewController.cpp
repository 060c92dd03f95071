/*
 * Provides a single-choice question page and its row cell. A page is built by make, filled by
 * questionDidChange through configure with the title, options and any saved answer, and tells its
 * delegate the chosen option's text with the question name. The table never scrolls itself: it
 * sits below the title inside the page's scroll view, and while the page is visible its height
 * constraint follows the table's content size, so the whole page scrolls as one. The chosen row is
 * remembered in selectedCellIndexPath_ so the next tap can clear the old checkmark.
 */
#include "survey/SingleSelectListViewController.h"

#include <algorithm>

#include "platform/texts/ConversationTexts.h"
#include "survey/SurveyLayout.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace single_select_detail {

constexpr ui::CGFloat kCellInset = 10;
constexpr ui::CGFloat kCheckmarkTrailing = 20;
constexpr ui::CGFloat kTitleSideInset = 30;
constexpr ui::CGFloat kTitleTop = 60;

}  // namespace single_select_detail

// ---- the row

void SingleSelectTableViewCell::setupViews() {
  // No selection highlight: the checkmark is the only sign of the choice.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setAccessibilityTraits(ui::accessibilityTraitButton);
  const auto content = contentView();
  pinToEdges(*content, *this);
  content->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));

  auto& title = *titleLabel_;
  title.setTextAlignment(ui::TextAlignment::natural);
  title.setText(titleString_);
  title.setAccessibilityLabel(titleString_);
  // Views are built from titleString_, so the title must already be set when this runs, as
  // cellForRowAt does before calling it.
  title.setFont(surveyAnswerFont());
  title.setTextColor(surveyTextColor());
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  // Required vertical compression resistance keeps a wrapped title from being clipped; its top and
  // bottom insets then set the automatic row height.
  title.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  title.setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(titleLabel_);

  auto& checkmark = *checkmarkImageView_;
  checkmark.setImage(uikit::Styles::bundleImage("hlvCheckmark"));
  checkmark.setTintColor(surveyTextColor());
  checkmark.setAccessibilityLabel(texts::localized(
      texts::PatientSatSurveyStrings::singleSelectAccessibilityLabel, "Selected image."));
  checkmark.setHidden(true);
  checkmark.setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(checkmarkImageView_);

  // The checkmark sits 20 points in from the right, centred on the title, and never to the left of
  // the title's end, so a long title wraps before reaching it.
  ui::LayoutConstraint::activate({
      title.leadingAnchor().constraintEqualTo(content->leadingAnchor(),
                                              single_select_detail::kCellInset),
      title.topAnchor().constraintEqualTo(content->topAnchor(), single_select_detail::kCellInset),
      title.bottomAnchor().constraintEqualTo(content->bottomAnchor(),
                                             -single_select_detail::kCellInset),
      checkmark.trailingAnchor().constraintEqualTo(content->trailingAnchor(),
                                                   -single_select_detail::kCheckmarkTrailing),
      checkmark.leadingAnchor().constraintGreaterThanOrEqualTo(title.trailingAnchor()),
      checkmark.centerYAnchor().constraintEqualTo(title.centerYAnchor()),
      checkmark.topAnchor().constraintGreaterThanOrEqualTo(content->topAnchor()),
      checkmark.bottomAnchor().constraintLessThanOrEqualTo(content->bottomAnchor()),
  });
}

void SingleSelectTableViewCell::setSelected(bool selected, bool animated) {
  ui::TableViewCell::setSelected(selected, animated);
  // The checkmark is shown exactly while the cell is selected.
  checkmarkImageView_->setHidden(!selected);
}

// ---- the page

std::shared_ptr<SingleSelectListViewController> SingleSelectListViewController::make(
    std::string questionName) {
  auto page = std::make_shared<SingleSelectListViewController>(Tag{}, std::move(questionName));
  // Setup needs shared_from_this in setUpTable, so it runs only once the page is owned by this
  // shared_ptr.
  page->setUpViews();
  return page;
}

void SingleSelectListViewController::setUpViews() {
  setUpScrollView();
  setUpTitle();
  setUpTable();
}

void SingleSelectListViewController::setUpScrollView() {
  const auto& root = view();
  root->addSubview(scrollView_);
  pinToEdges(*scrollView_, *root);
  scrollView_->addSubview(contentView_);
  pinToEdges(*contentView_, *scrollView_);
  // Matching the scroll view's width stops horizontal scrolling and gives the wrapping labels a
  // fixed width; the height comes from the content.
  contentView_->widthAnchor().constraintEqualTo(scrollView_->widthAnchor())->setActive(true);
}

void SingleSelectListViewController::setUpTitle() {
  auto& title = *titleLabel_;
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setTextAlignment(ui::TextAlignment::center);
  title.setFont(surveyTitleFont());
  title.setTextColor(surveyTextColor());
  title.setTranslatesAutoresizingMaskIntoConstraints(false);
  contentView_->addSubview(titleLabel_);
  // The title keeps 30 points from each side and 60 from the top.
  ui::LayoutConstraint::activate({
      title.leadingAnchor().constraintEqualTo(contentView_->leadingAnchor(),
                                              single_select_detail::kTitleSideInset),
      title.trailingAnchor().constraintEqualTo(contentView_->trailingAnchor(),
                                               -single_select_detail::kTitleSideInset),
      title.topAnchor().constraintEqualTo(contentView_->topAnchor(),
                                          single_select_detail::kTitleTop),
  });
}

void SingleSelectListViewController::setUpTable() {
  auto& table = *tableView_;
  const auto self = std::static_pointer_cast<SingleSelectListViewController>(shared_from_this());
  table.setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  table.setAllowsMultipleSelection(false);
  // Scrolling is off because the enclosing scroll view scrolls the page; automatic row height with
  // an estimate lets each row size to its wrapped title, and the empty footer keeps separators
  // from showing below the last row.
  table.setScrollEnabled(false);
  table.setTableFooterView(std::make_shared<ui::View>());
  table.setSeparatorInset({});
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kEstimatedRowHeight);
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  table.registerClass<SingleSelectTableViewCell>(
      std::string(SingleSelectTableViewCell::kReuseIdentifier));
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  contentView_->addSubview(tableView_);
  // Starts at kInitialTableHeight until the content-size observer installed in viewWillAppear
  // replaces the constant with the real height.
  tableViewHeightConstraint_ = table.heightAnchor().constraintEqualToConstant(kInitialTableHeight);
  ui::LayoutConstraint::activate({
      table.leadingAnchor().constraintEqualTo(contentView_->leadingAnchor()),
      table.trailingAnchor().constraintEqualTo(contentView_->trailingAnchor()),
      table.topAnchor().constraintEqualTo(titleLabel_->bottomAnchor()),
      table.bottomAnchor().constraintLessThanOrEqualTo(contentView_->bottomAnchor()),
      tableViewHeightConstraint_,
  });
}

// ---- appearance

// The list follows its rows' height only while the page is on screen.
void SingleSelectListViewController::viewWillAppear(bool animated) {
  // The closure holds the page weakly, so the table keeping it does not keep the page alive; if
  // rows total 180 points, the height constraint becomes 180 and the table lays out again.
  tableView_->setContentSizeObserver(
      [weak = std::weak_ptr(std::static_pointer_cast<SingleSelectListViewController>(
           shared_from_this()))](ui::Size size) {
        const auto page = weak.lock();
        if (!page || !page->tableViewHeightConstraint_) return;
        page->tableViewHeightConstraint_->setConstant(size.height);
        page->tableView_->setNeedsLayout();
      });
  SurveyQuestionPage::viewWillAppear(animated);
}

void SingleSelectListViewController::viewDidDisappear(bool animated) {
  SurveyQuestionPage::viewDidDisappear(animated);
  // Removed once off screen so hidden pages stop resizing; viewWillAppear installs it again.
  tableView_->setContentSizeObserver(nullptr);
}

void SingleSelectListViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  SurveyQuestionPage::traitCollectionDidChange(previous);
  titleLabel_->setFont(surveyTitleFont());
  // Reloading rebuilds every row, since cellForRowAt makes new cells, so they pick up fonts for
  // the new text size.
  tableView_->reloadData();
}

// ---- content

void SingleSelectListViewController::configure(const std::string& title,
                                               std::vector<std::string> options,
                                               const std::optional<std::string>& selected) {
  titleLabel_->setText(title);
  titleLabel_->setAccessibilityLabel(title);
  options_ = std::move(options);
  tableView_->reloadData();
  // With no saved answer, or one not among the options, no row is preselected. Options
  // {"Yes","No","Maybe"} with saved "No" select row 1 of section 0, without animation or
  // scrolling.
  if (!selected) return;
  const auto found = std::ranges::find(options_, *selected);
  if (found == options_.end()) return;
  tableView_->selectRow(ui::IndexPath{0, static_cast<std::size_t>(found - options_.begin())}, false,
                        ui::TableViewScrollPosition::none);
}

void SingleSelectListViewController::questionDidChange(const Question& question) {
  // A question without options, or with an empty list, leaves the page as it was.
  if (!question.options || question.options->empty()) return;
  std::optional<std::string> saved;
  if (question.value) saved = question.value->stringValue;
  configure(question.title, *question.options, saved);
}

std::size_t SingleSelectListViewController::numberOfRowsInSection(ui::TableView&, std::size_t) {
  return options_.size();
}

// Every row gets a new cell.
std::shared_ptr<ui::TableViewCell> SingleSelectListViewController::cellForRowAt(
    ui::TableView&, ui::IndexPath indexPath) {
  // A row past the options gets no cell.
  if (indexPath.row >= options_.size()) return nullptr;
  auto cell = std::make_shared<SingleSelectTableViewCell>();
  cell->setTitleString(options_[indexPath.row]);
  cell->setSelected(false, true);
  cell->setupViews();
  return cell;
}

// ---- choosing

void SingleSelectListViewController::didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) {
  // A tap first unchecks the remembered row; if that cell cannot be found the tap ends there, and
  // tapping the already chosen row only removes its checkmark and tells the delegate nothing.
  if (selectedCellIndexPath_) {
    const auto previous = table.cellForRow(*selectedCellIndexPath_);
    if (!previous) return;
    previous->setSelected(false, true);
    if (*selectedCellIndexPath_ == indexPath) return;
  }
  // Example: with row 0 chosen, a tap on row 2 unchecks row 0, checks row 2 and sends options_[2];
  // the delegate is told only when a cell and an option exist for the row.
  selectedCellIndexPath_ = indexPath;
  const auto cell = table.cellForRow(indexPath);
  if (!cell || indexPath.row >= options_.size()) return;
  cell->setSelected(true, true);
  if (const auto pager = delegate()) {
    pager->singleSelectQuestion(*this, options_[indexPath.row], questionName());
  }
}

void SingleSelectListViewController::didDeselectRowAt(ui::TableView&, ui::IndexPath) {
  // Clearing the remembered row when the table deselects stops the next tap from trying to uncheck
  // it.
  selectedCellIndexPath_.reset();
}

}  // namespace halvoran::survey
