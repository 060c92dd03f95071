/*
 * Shared helpers for the field-view tests. RecordingFieldDelegate stands in for all four field
 * delegates and keeps what they report in one list. makeField builds the field description that a
 * view is made from. FieldHost owns a key window whose root controller holds the views, so they
 * can take the keyboard.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/fields/ActionMessageDateFieldView.h"
#include "forms/fields/ActionMessageSelectFieldView.h"
#include "forms/fields/ActionMessageTextAreaFieldView.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms::test_support {

using Report = std::pair<std::string, std::optional<std::string>>;

// Records what the field views report, in order.
class RecordingFieldDelegate final : public ActionMessageTextInputFieldViewDelegate,
                                     public ActionMessageTextAreaFieldViewDelegate,
                                     public ActionMessageSelectFieldViewDelegate,
                                     public ActionMessageDateFieldViewDelegate {
 public:
  void textInputChanged(const std::string& name, const std::optional<std::string>& value) override {
    reports.emplace_back(name, value);
  }
  void textAreaChanged(const std::string& name, const std::optional<std::string>& value) override {
    reports.emplace_back(name, value);
  }
  void selectOptionSelected(const std::string& name, const std::string& value) override {
    reports.emplace_back(name, value);
  }
  void dateSelected(const std::string& name, const std::string& value) override {
    reports.emplace_back(name, value);
  }
  // Every callback appends (name, value) here in call order, so one vector shows which fields
  // reported, what they sent and in what sequence.
  std::vector<Report> reports;
};

inline FieldViewBase::Field makeField(model::ActionMessagesFieldType type,
                                      std::optional<std::string> name = "answer",
                                      std::optional<std::string> label = "Label",
                                      std::optional<std::string> prefill = std::nullopt) {
  FieldViewBase::Field field;
  field.type = type;
  field.name = std::move(name);
  field.label = std::move(label);
  // value is set only when a prefill is given, so an empty string still counts as a prefill while
  // std::nullopt leaves the field without one.
  if (prefill) field.value = model::PrefillValue{std::move(prefill), std::nullopt};
  return field;
}

// A key window whose root screen holds the field views, so that they can take the keyboard and
// hear trait changes; each test makes one, on the manual runtime.
class FieldHost {
 public:
  // root_ is declared before window_ and so is already built when the window is made around it.
  FieldHost() : window_(ui::test_support::makeKeyWindow(root_)) {}

  template <class View>
  std::shared_ptr<View> add(std::shared_ptr<View> view) {
    // Returns the same pointer so a caller can add and keep the view in one expression.
    root_->view()->addSubview(view);
    return view;
  }
  std::shared_ptr<RecordingFieldDelegate> delegate = std::make_shared<RecordingFieldDelegate>();

 private:
  // Declared before root_ and window_, so it is constructed before them and destroyed after them.
  ui::test_support::UiEnvironment env_;
  ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::forms::test_support
