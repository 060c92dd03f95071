#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::forms {

struct CheckBoxConfig {
  // The component copies its state here on every tap.
  bool isSelected = false;
  // The horizontal inset of the content from the component's edges.
  ui::CGFloat padding = 0;
  // Shown beside the box; also the accessibility label.
  std::string labelText;
};

// Held weakly.
class CheckBoxViewDelegate {
 public:
  virtual ~CheckBoxViewDelegate() = default;
  virtual void checkBoxDidChange(bool isSelected) = 0;
};

// A check box followed by a wrapping text; a tap anywhere on it flips the box and tells the
// delegate. One accessibility element, a button labelled with the text. Main thread only.
class CheckboxView : public ui::View {
 protected:
  struct Tag {};

 public:
  static constexpr ui::CGFloat kBoxSide = 24;
  static constexpr ui::CGFloat kMarkSide = 20;
  static constexpr ui::CGFloat kLabelGap = 10;
  static constexpr double kLabelFontFactor = 0.87;

  explicit CheckboxView(Tag);
  // A config that says selected starts the box selected.
  static std::shared_ptr<CheckboxView> make(CheckBoxConfig config);

  const CheckBoxConfig& config() const { return config_; }
  std::shared_ptr<CheckBoxViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CheckBoxViewDelegate>& delegate) { delegate_ = delegate; }
  bool isSelected() const { return isSelected_; }

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::View>& checkbox() const { return checkbox_; }
  const std::shared_ptr<ui::ImageView>& checkmark() const { return checkmark_; }
  const std::shared_ptr<ui::View>& checkButton() const { return checkButton_; }

  // Flips the state, the picture and the config's copy, then tells the delegate.
  virtual void toggle();
  // Back to unticked (state, config and picture), telling nobody.
  void untick();
  // A new text beside the box (and in the config), its label sized to fit.
  void setLabelText(std::string text);
  void checkButtonTapped() { toggle(); }
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  virtual void setupView();

 private:
  void showState();
  void constrain(const std::shared_ptr<ui::View>& container);

  CheckBoxConfig config_;
  std::weak_ptr<CheckBoxViewDelegate> delegate_;
  const std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> checkbox_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::ImageView> checkmark_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::View> checkButton_ = std::make_shared<ui::View>();
  bool isSelected_ = false;
};

}  // namespace halvoran::forms
