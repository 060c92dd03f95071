#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/ActionMessageFieldView.h"
#include "forms/model/PharmacyOptionList.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "model/ActionMessages.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::forms {

// A "pharmacy_select" field: a table of pharmacy cards that never scrolls (as tall as its cards,
// 300 points until it first measures them) over "ADD PHARMACY". No title, required marker or
// subtext. The patient chooses at most one card; its pharmacy id goes to the host under the
// field's name, and a choice taken back or replaced is first reported as absent. ADD PHARMACY asks
// the host to open the search; the pharmacy chosen there comes back to `didChoosePharmacy`, goes
// to the top of the list, is chosen and reported, and the page scrolls back to its top. A
// prefilled id is chosen and reported once, when the page first builds the view; never after a
// choice or an added pharmacy. The cards come from the field's `PharmacyOptionList`, shared with
// the other views of the field, so added pharmacies outlive the view. Main queue only.
class ActionMessagePharmacySelectFieldView final : public ui::View,
                                                   public ActionMessageFieldView,
                                                   public PharmacySelectSearchDelegate,
                                                   public ui::TableViewDataSource,
                                                   public ui::TableViewDelegate {
  struct Tag {};

 public:
  using Field = model::ActionMessages::Form::Screen::Field;
  using Option = Field::Option;

  static constexpr const char* kCardReuseIdentifier = "universalCardCell";
  static constexpr ui::CGFloat kStackSpacing = 15;
  static constexpr ui::CGFloat kInitialTableHeight = 300;
  static constexpr ui::CGFloat kEstimatedRowHeight = 40;
  static constexpr ui::CGFloat kCardLineWidth = 13;

  ActionMessagePharmacySelectFieldView(Tag, Field field, std::shared_ptr<PharmacyOptionList> list);
  // The view of `field` over `options` (filled from the record when still empty); a list of its
  // own when none is given. A field of another type gives an empty view.
  static std::shared_ptr<ActionMessagePharmacySelectFieldView> make(
      Field field, std::shared_ptr<PharmacyOptionList> options = nullptr);

  std::shared_ptr<ActionMessagePharmacySelectFieldViewDelegate> pharmacySelectDelegate() const {
    return pharmacySelectDelegate_.lock();
  }
  void setPharmacySelectDelegate(
      std::weak_ptr<ActionMessagePharmacySelectFieldViewDelegate> delegate) {
    pharmacySelectDelegate_ = std::move(delegate);
  }

  const Field& field() const { return field_; }
  const std::vector<Option>& options() const { return options_->options(); }
  bool isBuilt() const { return built_; }
  bool shouldPrefill() const { return shouldPrefill_; }
  // The pharmacy id chosen now; none while no card is.
  const std::optional<std::string>& chosenValue() const { return chosenValue_; }
  // The cell of the chosen card, when the table shows it.
  std::shared_ptr<ui::TableViewCell> previouslySelectedCell() const;
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<uikit::FancyButton>& addPharmacyButton() const {
    return addPharmacyButton_;
  }
  const ui::ConstraintPtr& tableViewHeightConstraint() const { return tableViewHeightConstraint_; }

  // Never: the field has no keyboard.
  bool isActive() const override { return false; }
  // Chooses the card of a pharmacy id the host holds, without a report; the prefill no longer
  // applies.
  void showAnswer(const HeldAnswer& answer) override;
  // Chooses and reports the prefilled card, once: the page runs it when it first builds the view,
  // after setting the delegate. A prefill of no card's id reports nothing.
  void applyPrefill();

  void addPharmacyButtonTapped();
  // Takes a pharmacy with its address line 1, city, state, ZIP code, id and name; false, and the
  // field unchanged, for one lacking any of them.
  bool didChoosePharmacy(const model::Pharmacies::Pharmacy& pharmacy) override;
  // Puts the option on top of the list, chooses and reports it, and scrolls the page to its top.
  // Nothing without a field name or an option value.
  void addPharmacy(const Option& option);

  std::size_t numberOfRowsInSection(ui::TableView& table, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
  std::optional<ui::IndexPath> willSelectRowAt(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;
  void didDeselectRowAt(ui::TableView& table, ui::IndexPath indexPath) override;

  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void setUpTable();
  void setUpButton();
  void setButtonTitle();
  void choose(std::size_t row);
  void clearChoice();
  void report(const std::optional<std::string>& value) const;
  void scrollPageToTop() const;
  std::optional<std::size_t> chosenRow() const;
  std::optional<std::size_t> rowOfValue(const std::string& value) const;

  const Field field_;
  const std::shared_ptr<PharmacyOptionList> options_;
  bool built_ = false;
  bool shouldPrefill_ = true;
  std::optional<std::string> chosenValue_;
  std::weak_ptr<ActionMessagePharmacySelectFieldViewDelegate> pharmacySelectDelegate_;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
  const std::shared_ptr<uikit::FancyButton> addPharmacyButton_ = uikit::FancyButton::make();
  ui::ConstraintPtr tableViewHeightConstraint_;
};

}  // namespace halvoran::forms
