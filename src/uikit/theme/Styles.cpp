#include "uikit/theme/Styles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/state/app/ThemeColourCacheHook.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::uikit {
namespace {

using C = Styles::Color;
using Pick = std::function<ui::Color()>;
using HostColor = std::optional<ui::Color> (HalvoranConfig::*)() const;

// The built colours, guarded: look-ups run on the main thread while the root reducer empties the
// cache on the store's queue. A colour built from a configuration that a reset has since replaced
// is handed out but not stored (its generation no longer matches).
struct ColorCache {
  std::mutex mutex;
  std::array<std::optional<ui::Color>, Styles::kColorCount> colors;
  std::uint64_t generation = 0;
};

// The root reducer runs this on the store's queue while it takes in a new configuration, before
// the state holding it is published. A colour looked up in between is built from the outgoing
// configuration and would outlive it, so the cache is emptied again once the state is out.
void emptyForNewConfiguration() {
  Styles::emptyColorCache();
  ThemeConfiguration::afterPendingUpdates([] { Styles::emptyColorCache(); });
}

// Never destroyed, so work still running on the runtime's threads at exit may use it.
ColorCache& colorCache() {
  static ColorCache* const instance = [] {
    auto made = std::make_unique<ColorCache>().release();
    ThemeConfiguration::installCacheReset(emptyForNewConfiguration);
    return made;
  }();
  return *instance;
}

std::size_t slot(C color) {
  return static_cast<std::size_t>(color);
}

Pick named(C color) {
  return [color] { return Styles::color(color); };
}
Pick fixed(ui::Color color) {
  return [color] { return color; };
}
Pick hex(std::string_view text) {
  return [text] { return colorFromHexString(text); };
}
// The host's colour in the configuration current when the value is picked, else `fallback`.
Pick host(HostColor field, Pick fallback) {
  return [field, fallback = std::move(fallback)] {
    const auto config = ThemeConfiguration::current();
    auto chosen = config ? ((*config).*field)() : std::nullopt;
    return chosen ? *std::move(chosen) : fallback();
  };
}

// The dark interface style picks `dark`; every other style (light, unspecified) picks `light`.
ui::Color lightDark(Pick light, Pick dark) {
  return ui::Color::dynamic(
      [light = std::move(light), dark = std::move(dark)](const ui::TraitCollection& traits) {
        return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark() : light();
      });
}

std::optional<ui::Color> dynamicRole(C color) {
  const auto primaryOr = [](C fallback) {
    return host(&HalvoranConfig::primaryColor, named(fallback));
  };
  switch (color) {
    case C::primary:
      return lightDark(primaryOr(C::coal_90),
                       host(&HalvoranConfig::primaryColorDarkMode, primaryOr(C::coal_70)));
    case C::background:
      return lightDark(fixed(ui::Color::white()), fixed(ui::Color::black()));
    case C::backgroundDark:
      return lightDark(named(C::coal_05), named(C::coal_90));
    case C::backgroundLight:
      return lightDark(fixed(ui::Color::white()), named(C::coal_80));
    case C::backgroundFlipped:
      return lightDark(fixed(ui::Color::black()), fixed(ui::Color::white()));
    case C::backgroundBlob:
      return lightDark(primaryOr(C::coal_90), fixed(ui::Color::white()));
    case C::quenorPrimary:
      return lightDark(primaryOr(C::coal_90), named(C::saphire_50));
    case C::quenorPrimarySubText:
      return lightDark(named(C::primary), fixed(ui::Color::white()));
    case C::border:
      return lightDark(named(C::coal_20), named(C::coal_70));
    case C::disabledButton:
      return lightDark(fixed(ui::Color::black().withAlphaComponent(0.2)), named(C::coal_90));
    case C::text:
      return lightDark(named(C::coal_90), fixed(ui::Color::white()));
    case C::link:
      return lightDark(hex("#005ea2"), hex("#23caca"));
    case C::greyHighlight:
      return lightDark(hex("#D3D3D3"), named(C::coal_50));
    case C::greyBorder:
      return lightDark(hex("#DCDCDC"), named(C::backgroundDark));
    case C::healthCoachBorder:
      return lightDark(named(C::aquamarine_50), named(C::aquamarine_70));
    case C::healthCoachBackground:
      return lightDark(named(C::aquamarine_10), named(C::aquamarine_80));
    case C::goalBackground:
      return lightDark(named(C::peridot_05), named(C::peridot_80));
    case C::shadowColor:
      return lightDark(named(C::coal_60), named(C::coal_90));
    default:
      return std::nullopt;
  }
}

// Roles fixed when built: the configuration is read now, `primary` resolved against the traits
// current now. The factors are single precision, as the brightness step takes them.
std::optional<ui::Color> staticRole(C color) {
  const auto hostOr = [](HostColor field, C fallback) { return host(field, named(fallback))(); };
  switch (color) {
    case C::primaryDark:
      return adjustedBrightness(Styles::color(C::primary), 0.5F);
    case C::primaryLight:
      return adjustedBrightness(Styles::color(C::primary), 1.3F);
    case C::goalBoarder:
      return Styles::color(C::peridot_60);
    case C::error:
      return hostOr(&HalvoranConfig::errorColor, C::ruby_60);
    case C::success:
      return hostOr(&HalvoranConfig::successColor, C::peridot_70);
    case C::support:
      return Styles::color(C::saphire_60);
    case C::warning:
      return hostOr(&HalvoranConfig::warningColor, C::citrine_50);
    case C::offHours:
      return hostOr(&HalvoranConfig::offHoursColor, C::coal_70);
    case C::unassigned:
      return hostOr(&HalvoranConfig::unassignedColor, C::aquamarine_80);
    case C::inactive:
      return Styles::color(C::ruby_40);
    case C::actionButtonGreen:
      return Styles::color(C::success);
    case C::assigned:
      return hostOr(&HalvoranConfig::assignedColor, C::success);
    default:
      return std::nullopt;
  }
}

// Palette shades and the four roles whose raw value is their colour.
ui::Color build(C color) {
  if (auto role = dynamicRole(color)) return *std::move(role);
  if (auto role = staticRole(color)) return *std::move(role);
  return colorFromHexString(Styles::rawValue(color));
}

}  // namespace

ui::Color Styles::color(Color color) {
  ColorCache& cache = colorCache();
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(cache.mutex);
    if (const auto& held = cache.colors[slot(color)]) return *held;
    generation = cache.generation;
  }
  // Built outside the lock: building asks for other colours.
  ui::Color built = build(color);
  const std::lock_guard lock(cache.mutex);
  auto& held = cache.colors[slot(color)];
  if (cache.generation != generation) return built;
  if (!held) held = built;
  return *held;
}

void Styles::emptyColorCache() {
  ColorCache& cache = colorCache();
  const std::lock_guard lock(cache.mutex);
  cache.colors = {};
  ++cache.generation;
}

}  // namespace halvoran::uikit
