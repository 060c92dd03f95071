#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/MembershipStream.h"
#include "platform/ui/control/PickerView.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::conversation {

// Held weakly.
class StatePickerStackViewDelegate {
 public:
  virtual ~StatePickerStackViewDelegate() = default;
  // The patient pressed "ENTER CHAT" with `stateCode` (never empty) chosen; `done` (possibly
  // empty) is called once whatever the press started has ended.
  virtual void statePickerDidSubmit(const std::string& stateCode, std::function<void()> done) = 0;
};

// The state field of the location card: a text field edited with a one-column wheel of the US
// states, a divider and the "ENTER CHAT" button, enabled exactly while a state is chosen. The
// placeholder row "Select State" counts as no choice. Main thread only.
class StatePickerStackView : public ui::StackView,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kIconSize = 20;
  static constexpr ui::CGFloat kDividerHeight = 2;

  explicit StatePickerStackView(Tag);
  static std::shared_ptr<StatePickerStackView> make();

  std::shared_ptr<StatePickerStackViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StatePickerStackViewDelegate> d) { delegate_ = std::move(d); }

  const std::optional<model::SupportedStates::State>& selectedState() const { return selected_; }
  const std::vector<model::SupportedStates::State>& states() const { return states_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  const std::shared_ptr<ui::TextField>& inputTextField() const { return inputTextField_; }
  const std::shared_ptr<ui::StackView>& inputStackView() const { return inputStackView_; }
  const std::shared_ptr<ui::ImageView>& chatBubbleImageView() const { return chatBubble_; }
  const std::shared_ptr<ui::ImageView>& dropArrowImageView() const { return dropArrow_; }
  const std::shared_ptr<ui::View>& bottomDividerView() const { return divider_; }
  const std::shared_ptr<ui::View>& enterChatButtonContainer() const { return buttonContainer_; }
  const std::shared_ptr<uikit::FancyButton>& enterChatButton() const { return button_; }

  // Starts on the state with `stateCode` unless the patient already chose one. Nothing happens
  // for no code, an empty code or a code not in the table.
  void preselect(const std::optional<std::string>& stateCode);
  // Closes the wheel and hands the chosen code to the delegate; nothing without a choice. `done`
  // is called when what the delegate started ends, at once when there is nothing to start.
  void submit(std::function<void()> done = nullptr);
  void submitButtonTapped() { submit(); }
  // Ends editing of the field (the "Done" item above the wheel).
  void doneButtonTapped();

  std::size_t numberOfComponents(ui::PickerView& picker) override;
  std::size_t numberOfRowsInComponent(ui::PickerView& picker, std::size_t component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, std::size_t row,
                                         std::size_t component) override;
  void didSelectRow(ui::PickerView& picker, std::size_t row, std::size_t component) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void addDoneToolbar();
  void showSelection();
  void installSize(ui::View& view, ui::CGFloat width, ui::CGFloat height);

  std::weak_ptr<StatePickerStackViewDelegate> delegate_;
  std::optional<model::SupportedStates::State> selected_;
  std::vector<model::SupportedStates::State> states_ = model::SupportedStates::states();
  const std::shared_ptr<ui::PickerView> pickerView_ = std::make_shared<ui::PickerView>();
  const std::shared_ptr<ui::TextField> inputTextField_ = std::make_shared<ui::TextField>();
  const std::shared_ptr<ui::StackView> inputStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::ImageView> chatBubble_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::ImageView> dropArrow_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::View> divider_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::View> buttonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> button_ = uikit::FancyButton::make();
  std::vector<ui::ConstraintPtr> sizeConstraints_;
  bool wired_ = false;
};

}  // namespace halvoran::conversation
