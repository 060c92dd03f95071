#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "model/helpers/DateHelper.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/net/TokenFixtures.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms::component_fixture {

// The shipped pictures, a container whose clock reads `now`, a key window to show components in,
// and the device's zone given back when the test ends.
class ComponentFixture {
 public:
  explicit ComponentFixture(platform::Date now = {})
      : clock_(std::make_shared<testing_net::FixedDateProvider>(now)),
        container_({core::DI::service(core::DI::Name::dateProvider,
                                      [clock = clock_](auto&) { return clock; })},
                   core::DI::Context{env_.runtime(), nullptr}),
        zone_(model::DateHelper::deviceTimeZone()) {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    uikit::ThemeConfiguration::useContainer(&container_);
    window_->makeKeyAndVisible();
  }
  ~ComponentFixture() {
    model::DateHelper::setDeviceTimeZone(zone_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
  }
  ComponentFixture(const ComponentFixture&) = delete;
  ComponentFixture& operator=(const ComponentFixture&) = delete;

  void show(const std::shared_ptr<ui::View>& view) const { window_->addSubview(view); }
  const std::shared_ptr<ui::Window>& window() const { return window_; }

 private:
  ui::test_support::UiEnvironment env_;
  std::shared_ptr<testing_net::FixedDateProvider> clock_;
  core::DI container_;
  std::string zone_;
  std::shared_ptr<ui::Window> window_ = ui::Window::make();
};

// A touch on `view` reaches the recognizers of the nearest view, from `view` up, that has any.
inline void touch(ui::View& view) {
  for (ui::View* v = &view; v; v = v->superview().get()) {
    if (!v->gestureRecognizers().empty()) {
      ui::test_support::fireTap(*v);
      return;
    }
  }
}

// The constant of the active constraint from `a`'s `attribute` to `b` (null: to no item).
inline std::optional<ui::CGFloat> constantOf(const ui::View& a, ui::LayoutAttribute attribute,
                                             const ui::View* b) {
  for (const auto& c : ui::test_support::constraintsOf(a, attribute)) {
    const ui::LayoutItem* second = c->secondItem().get();
    if (c->firstItem().get() == &a && second == b) return c->constant();
  }
  return std::nullopt;
}

inline ui::CGFloat bodySize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}

}  // namespace halvoran::forms::component_fixture
