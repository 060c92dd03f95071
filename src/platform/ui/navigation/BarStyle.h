/*
 * The look choice shared by navigation bars and toolbars.
 */
#pragma once

namespace halvoran::ui {

enum class BarStyle { defaultStyle, black };

}  // namespace halvoran::ui
