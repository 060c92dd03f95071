#pragma once

#include <string>
#include <vector>

#include "platform/ui/canvas/CanvasView.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/control/DatePicker.h"
#include "platform/ui/control/PickerView.h"
#include "platform/ui/control/SegmentedControl.h"
#include "platform/ui/control/Switch.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// A user's change of each value control; false when the control ignored it.
bool toggle(Switch& control);
bool selectSegment(SegmentedControl& control, std::size_t index);
bool setDate(DatePicker& picker, DatePicker::Date date);
bool selectRow(PickerView& picker, std::size_t row, std::size_t component = 0);
// Opens the button's menu and picks the action titled `title`.
bool chooseMenuAction(Button& button, const std::string& title);
// A finger stroke on the canvas through `points`.
bool drawStroke(CanvasView& canvas, std::vector<Point> points);

}  // namespace halvoran::ui::test_support
