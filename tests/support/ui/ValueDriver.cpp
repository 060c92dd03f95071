#include "support/ui/ValueDriver.h"

#include "support/Layers.h"

namespace halvoran::ui::test_support {

bool toggle(Switch& control) {
  return control.userToggle();
}

bool selectSegment(SegmentedControl& control, std::size_t index) {
  return control.userSelectSegment(index);
}

bool setDate(DatePicker& picker, DatePicker::Date date) {
  return picker.userPick(date);
}

bool selectRow(PickerView& picker, std::size_t row, std::size_t component) {
  return picker.userSelectRow(row, component);
}

bool chooseMenuAction(Button& button, const std::string& title) {
  if (!button.menu() || !button.acceptsTouches()) return false;
  const Action* action = button.menu()->action(title);
  if (!action) return false;
  // Choosing closes the menu before the action runs, as on the device; the action runs from a
  // copy, since it may give the button another menu.
  const Action chosen = *action;
  button.dismissMenu();
  chosen.perform();
  return true;
}

bool drawStroke(CanvasView& canvas, std::vector<Point> points) {
  return canvas.userDraw(std::move(points));
}

}  // namespace halvoran::ui::test_support
