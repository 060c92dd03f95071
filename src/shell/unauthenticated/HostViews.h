#pragma once

#include <memory>

namespace halvoran {
class HalvoranDelegate;
namespace ui {
class View;
}  // namespace ui
namespace core::App {
struct State;
}  // namespace core::App
}  // namespace halvoran

namespace halvoran::shell {

// The host's view for the state's configuration error: the delegate's answer for `sdkError`, null
// while there is no such error or no delegate.
std::shared_ptr<ui::View> hostErrorView(const core::App::State& state,
                                        const std::shared_ptr<HalvoranDelegate>& delegate);

// The host's delegate as the installed effect ports reach it now; null without ports or once the
// host let it go.
std::shared_ptr<HalvoranDelegate> installedHostDelegate();

}  // namespace halvoran::shell
