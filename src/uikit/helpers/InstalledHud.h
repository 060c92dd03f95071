#pragma once

#include <memory>

namespace halvoran::core {
class Hud;
}  // namespace halvoran::core

namespace halvoran::uikit {

// The progress HUD that screens bracket their work with, as the facade installed it at start; null
// while none is installed. Safe from any thread; the HUD itself is used on the main queue.
std::shared_ptr<core::Hud> installedHud();
// Makes `hud` the installed one (null: none) and returns the previous one.
std::shared_ptr<core::Hud> installHud(std::shared_ptr<core::Hud> hud);

}  // namespace halvoran::uikit
