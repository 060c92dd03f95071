#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "forms/fields/ActionMessageFieldView.h"
#include "model/ActionMessages.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextInput.h"
#include "platform/ui/view/View.h"

namespace halvoran::forms {

// Puts `stackView` in `field` as its vertical content column: filling, `spacing` apart, on the
// field's four edges, its height tied to the field's at `heightPriority`.
void addFieldStack(ui::View& field, const std::shared_ptr<ui::StackView>& stackView,
                   ui::CGFloat spacing, ui::LayoutPriority heightPriority);

// The rules every field view of a form page follows: a view is built only for a field of a type
// it serves and with a label; the title is the label with " *" for a required field; texts use the
// field font, set again when the text size changes; the input box has a thin border and grows from
// 40 to 65 points at the accessibility text sizes; the keyboard carries a Done bar, and a tap on
// the view ends editing. Values are reported from user actions only, and only for a field with a
// name. Made with std::make_shared through each view's `make`; main queue only.
class FieldViewBase : public ui::View, public ActionMessageFieldView {
 public:
  using Field = model::ActionMessages::Form::Screen::Field;

  static constexpr ui::CGFloat kStackSpacing = 15;
  static constexpr ui::CGFloat kBorderWidth = 1;
  static constexpr ui::CGFloat kCornerRadius = 5;
  static constexpr ui::CGFloat kMinimumHeight = 40;
  static constexpr ui::CGFloat kLargeFontMinimumHeight = 65;
  static constexpr ui::CGFloat kDoneToolbarHeight = 50;

  // The system font at the body size in force now, minus 2 points.
  static ui::Font fieldFont();

  const Field& field() const { return field_; }
  // False when the field's type or a missing label left the view empty.
  bool isBuilt() const { return built_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }

  // True while the input control is first responder.
  bool isActive() const override;
  // Ends editing of the input control (Done, a tap on the view).
  void dismissKeyboard();
  virtual bool isAccessibilityContentSize() const;
  // Adds `inner` to `box`, its edges `inset` points inside the box's.
  static void pinInside(const std::shared_ptr<ui::View>& inner, ui::View& box,
                        ui::CGFloat inset = 0);

  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  explicit FieldViewBase(Field field);

  // The control that edits the value; null for views that have none.
  virtual ui::Responder* inputControl() const { return nullptr; }
  // Sets the field font on the input control (at build time and on a text-size change).
  virtual void applyFieldFont(const ui::Font& font) { (void)font; }

  // Builds the common part: the priorities, then (for a served type with a label) the stack with
  // the title, its height tied to the view's at `stackHeightPriority`. False when the view stays
  // empty.
  bool buildFrame(std::initializer_list<model::ActionMessagesFieldType> served,
                  ui::LayoutPriority stackHeightPriority);
  // A tap on the view ends editing without cancelling the touches of its subviews.
  void addTapToDismiss();
  // The bordered look of an input box.
  static void styleInputBox(ui::View& box);
  // The pair of minimum heights on `box`, one active by the text size.
  void addHeightConstraints(ui::View& box);
  // The normal or the large-font height, by the text size now; a missing constraint is skipped.
  void applyHeightRule();
  // The text of a held answer that the view shows when built; null for a list, a picture, or a
  // view left empty.
  const std::string* heldText(const HeldAnswer& answer) const;
  // The field's label and ": ", the input control's accessibility label.
  std::string inputAccessibilityLabel() const;
  // The Done bar above the keyboard of `input`.
  void addDoneToolbar(ui::TextInput& input);
  // The view as a shared pointer of its own type, for weak targets.
  template <class T>
  std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(sharedView());
  }

  const ui::ConstraintPtr& heightConstraint() const { return heightConstraint_; }
  const ui::ConstraintPtr& largeFontHeightConstraint() const { return largeFontHeightConstraint_; }

 private:
  const Field field_;
  bool built_ = false;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
  ui::ConstraintPtr heightConstraint_;
  ui::ConstraintPtr largeFontHeightConstraint_;
};

}  // namespace halvoran::forms
