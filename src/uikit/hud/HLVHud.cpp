/*
 * Drives the process-wide status overlay. Static operations wrap their work in main-queue tasks
 * that run on the shared instance. Each task calls setup, which builds or reuses the background,
 * the rounded toolbar box, the label and one content view, then sizes and positions the box and
 * fades it in. The instance's own alpha marks a live display cycle. hideHUD fades the box out and
 * tears every subview down, and a generation counter turns the end of an abandoned fade into a
 * no-op. Settings sit in one static struct that each setup reads; themed entry points write the
 * theme into it first.
 */
#include "uikit/hud/HLVHud.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/effects/EffectPorts.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Keyboard.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/Window.h"
#include "uikit/hud/ProgressView.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

namespace {

// Smallest width and height of the box in points; a box without text is exactly this square.
constexpr ui::CGFloat kMinimumSide = 120;
// Widest the status text may lay out before it wraps; setupSize caps the text's height at
// kTextHeight.
constexpr ui::CGFloat kTextWidth = 310;
constexpr ui::CGFloat kTextHeight = 410;
// Length of both the fade-in and the fade-out of the box.
constexpr double kFadeSeconds = 0.15;
// How long the progress ring takes to move to a new value.
constexpr double kRingSeconds = 0.2;
// The box appears from 1.4 times its size and rests at 1/1.4 of it.
constexpr ui::CGFloat kAppearScale = 1.4;
constexpr ui::CGFloat kRestingScale = 1 / kAppearScale;
// Scale the box shrinks to while it fades out.
constexpr ui::CGFloat kHiddenScale = 0.3;
// Touches still pass through during either fade.
constexpr unsigned kFadeOptions = ui::animationAllowUserInteraction | ui::animationCurveEaseIn;

// Takes the application's first window, or the main screen's bounds when no window exists yet.
ui::Rect windowBounds() {
  const auto windows = ui::Application::shared().windows();
  return windows.empty() ? ui::Screen::main().bounds() : windows.front()->bounds();
}

// Detaches the view and releases this reference. Null does nothing, so tearDownHUD can drop views
// that were never made.
template <class V>
void drop(std::shared_ptr<V>& view) {
  if (!view) return;
  view->removeFromSuperview();
  view.reset();
}

// Adds `view` to `box` unless it already has a superview.
void place(ui::View& box, const std::shared_ptr<ui::View>& view) {
  if (!view->superview()) box.addSubview(view);
}

// Adapts the core Hud interface to the themed static entry points; it keeps no state of its own.
class HudPort final : public core::Hud {
 public:
  void showThemed(bool interaction) override { HLVHud::showThemed(interaction); }
  void showSucceedThemed(const std::string& text, bool interaction, double delay) override {
    HLVHud::showSucceedThemed(text, interaction, delay);
  }
  void showFailedThemed(const std::string& text, bool interaction, double delay) override {
    HLVHud::showFailedThemed(text, interaction, delay);
  }
  void showIconThemed(const std::string& text, core::HudIcon icon, bool interaction,
                      double delay) override {
    // noCamera shows without a haptic, while copy fires the success haptic.
    switch (icon) {
      case core::HudIcon::noCamera:
        return HLVHud::showThemed(text, AlertIcon::noCamera, interaction, delay, std::nullopt);
      case core::HudIcon::copy:
        return HLVHud::showThemed(text, AlertIcon::copy, interaction, delay,
                                  HLVHud::Haptic::success);
    }
  }
  void dismissThemed() override { HLVHud::dismissThemed(); }
};

}  // namespace

// Default for every appearance setting. A present hapticGenerator means haptics are on, and it is
// made in place at start. resetShared restores all of these by assigning a fresh Settings.
struct HLVHud::Settings {
  AnimationType animationType = AnimationType::systemActivityIndicator;
  std::optional<ui::NotificationFeedbackGenerator> hapticGenerator{std::in_place};
  ui::Color colorBackground = ui::Color::black().withAlphaComponent(0.2);
  ui::Color colorHUD = ui::Color::systemGray();
  ui::Color colorStatus = ui::Color::label();
  ui::Color colorAnimation = ui::Color::lightGray();
  ui::Color colorProgress = ui::Color::lightGray();
  ui::Font fontStatus = ui::Font::boldSystemFont(24);
  ui::Image imageSuccess = ui::Image::checkmark().withTintColor(ui::Color::systemGreen(),
                                                                ui::RenderingMode::alwaysOriginal);
  ui::Image imageError =
      ui::Image::remove().withTintColor(ui::Color::systemRed(), ui::RenderingMode::alwaysOriginal);
};

HLVHud::Settings& HLVHud::settings() {
  // Every access asserts the main thread, because setters and queued show tasks share this one
  // static without a lock.
  ui::assertUiThread("HLVHud settings");
  static Settings s;
  return s;
}

HLVHud& HLVHud::shared() {
  // Never destroyed, so no queued work outlives it.
  static auto* const instance = new std::shared_ptr<HLVHud>([] {
    auto hud = std::make_shared<HLVHud>(ui::Screen::main().bounds());
    // Starting at alpha 0 sends the first show through the fade-in branch of presentHUD.
    hud->setAlpha(0);
    return hud;
  }());
  return **instance;
}

HLVHud::HLVHud(ui::Rect frame) : ui::View(frame) {}
HLVHud::~HLVHud() = default;

// ---- settings

AnimationType HLVHud::animationType() {
  return settings().animationType;
}
void HLVHud::setAnimationType(AnimationType type) {
  settings().animationType = type;
}
ui::Color HLVHud::colorBackground() {
  return settings().colorBackground;
}
void HLVHud::setColorBackground(ui::Color color) {
  settings().colorBackground = std::move(color);
}
ui::Color HLVHud::colorHUD() {
  return settings().colorHUD;
}
void HLVHud::setColorHUD(ui::Color color) {
  settings().colorHUD = std::move(color);
}
ui::Color HLVHud::colorStatus() {
  return settings().colorStatus;
}
void HLVHud::setColorStatus(ui::Color color) {
  settings().colorStatus = std::move(color);
}
ui::Color HLVHud::colorAnimation() {
  return settings().colorAnimation;
}
void HLVHud::setColorAnimation(ui::Color color) {
  settings().colorAnimation = std::move(color);
}
ui::Color HLVHud::colorProgress() {
  return settings().colorProgress;
}
void HLVHud::setColorProgress(ui::Color color) {
  settings().colorProgress = std::move(color);
}
ui::Font HLVHud::fontStatus() {
  return settings().fontStatus;
}
void HLVHud::setFontStatus(ui::Font font) {
  settings().fontStatus = std::move(font);
}
ui::Image HLVHud::imageSuccess() {
  return settings().imageSuccess;
}
void HLVHud::setImageSuccess(ui::Image image) {
  settings().imageSuccess = std::move(image);
}
ui::Image HLVHud::imageError() {
  return settings().imageError;
}
void HLVHud::setImageError(ui::Image image) {
  settings().imageError = std::move(image);
}
bool HLVHud::hapticsEnabled() {
  return settings().hapticGenerator.has_value();
}
// Enabling always makes a fresh generator, replacing any existing one. Disabling drops it, which
// hapticsEnabled, setup and presentHUD all read as off.
void HLVHud::setHapticsEnabled(bool enabled) {
  auto& generator = settings().hapticGenerator;
  if (enabled) {
    generator.emplace();
  } else {
    generator.reset();
  }
}

// ---- operations

void HLVHud::enqueue(std::function<void(HLVHud&)> work) {
  // Because every operation goes through this, calls from any thread run in posting order on the
  // main thread against shared().
  ui::UiTimers::post([work = std::move(work)] { work(shared()); });
}

void HLVHud::show(Status status, bool interaction, std::optional<Haptic> haptic) {
  enqueue([status = std::move(status), interaction, haptic](HLVHud& hud) {
    // hide is false, so a plain show stays until dismiss or remove. Its empty Content makes setup
    // choose the loading animation.
    hud.setup(status, {}, false, interaction, std::nullopt, haptic);
  });
}

void HLVHud::show(Status status, AnimatedIcon icon, bool interaction, std::optional<double> delay,
                  std::optional<Haptic> haptic) {
  enqueue([status = std::move(status), icon, interaction, delay, haptic](HLVHud& hud) {
    hud.setup(status, Content::ofIcon(icon), true, interaction, delay, haptic);
  });
}

void HLVHud::showSucceed(Status status, bool interaction, std::optional<double> delay) {
  // Each result shortcut pairs its animated icon with a matching haptic: success for succeed and
  // added, error for failed.
  show(std::move(status), AnimatedIcon::succeed, interaction, delay, Haptic::success);
}

void HLVHud::showFailed(Status status, bool interaction, std::optional<double> delay) {
  show(std::move(status), AnimatedIcon::failed, interaction, delay, Haptic::error);
}

void HLVHud::showAdded(Status status, bool interaction, std::optional<double> delay) {
  show(std::move(status), AnimatedIcon::added, interaction, delay, Haptic::success);
}

void HLVHud::show(Status status, AlertIcon icon, bool interaction, std::optional<double> delay,
                  std::optional<Haptic> haptic) {
  // Tinted with the colour of this moment; without the symbol the loading animation shows.
  auto image = symbolImage(icon);
  // Under showThemed this runs after applyTheme in the same task, so it picks up the theme's
  // primary colour.
  if (image) image = image->withTintColor(colorAnimation(), ui::RenderingMode::alwaysOriginal);
  enqueue([status = std::move(status), image = std::move(image), interaction, delay,
           haptic](HLVHud& hud) {
    hud.setup(status, Content::ofImage(image), true, interaction, delay, haptic);
  });
}

void HLVHud::showSuccess(Status status, std::optional<ui::Image> image, bool interaction,
                         std::optional<double> delay) {
  enqueue([status = std::move(status), image = std::move(image), interaction, delay](HLVHud& hud) {
    // The default image is read from settings when the task runs, not when the call is made.
    hud.setup(status, Content::ofImage(image.value_or(settings().imageSuccess)), true, interaction,
              delay, Haptic::success);
  });
}

void HLVHud::showError(Status status, std::optional<ui::Image> image, bool interaction,
                       std::optional<double> delay) {
  enqueue([status = std::move(status), image = std::move(image), interaction, delay](HLVHud& hud) {
    hud.setup(status, Content::ofImage(image.value_or(settings().imageError)), true, interaction,
              delay, Haptic::error);
  });
}

void HLVHud::showProgress(ui::CGFloat progress, bool interaction) {
  // With no status, the label is hidden and the ring sits in the middle of the square box.
  showProgress(std::nullopt, progress, interaction);
}

void HLVHud::showProgress(Status status, ui::CGFloat progress, bool interaction) {
  enqueue([status = std::move(status), progress, interaction](HLVHud& hud) {
    // Progress never hides by itself and carries no haptic. Repeated calls reuse one ring and
    // animate it to each new value.
    hud.setup(status, Content::ofProgress(progress), false, interaction, std::nullopt,
              std::nullopt);
  });
}

void HLVHud::dismiss() {
  // Fades the box out; remove instead tears it down with no animation.
  enqueue([](HLVHud& hud) { hud.hideHUD(); });
}

void HLVHud::remove() {
  enqueue([](HLVHud& hud) { hud.removeHUD(); });
}

// ---- themed entry points

ui::Font HLVHud::themedStatusFont() {
  // Example: a body size of 17 gives 2 × 15 = 30 points, and the 56.1 cap applies from a body size
  // of 30.05 up. The static keeps the first value even if the body size later changes.
  static const ui::Font font = ui::Font::boldSystemFont(
      std::min(2 * (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2), 56.1));
  return font;
}

void HLVHud::applyTheme(bool withText) {
  // These writes go to the shared settings, so they also hold for later unthemed shows until
  // changed.
  setAnimationType(AnimationType::circleRotateChase);
  setColorHUD(Styles::color(Styles::Color::backgroundDark));
  setColorAnimation(Styles::color(Styles::Color::primary));
  if (!withText) return;
  setColorStatus(Styles::color(Styles::Color::text));
  setFontStatus(themedStatusFont());
}

void HLVHud::showThemed(bool interaction) {
  // The theme and the show run in one posted task, keeping the settings change in order with other
  // queued work. show posts again, so the display itself runs one queue turn later.
  ui::UiTimers::post([interaction] {
    applyTheme(false);
    show(std::nullopt, interaction, std::nullopt);
  });
}

void HLVHud::dismissThemed() {
  ui::UiTimers::post([] { dismiss(); });
}

void HLVHud::showSucceedThemed(Status status, bool interaction, double delay) {
  ui::UiTimers::post([status = std::move(status), interaction, delay] {
    applyTheme(true);
    showSucceed(status, interaction, delay);
  });
}

void HLVHud::showFailedThemed(Status status, bool interaction, double delay) {
  ui::UiTimers::post([status = std::move(status), interaction, delay] {
    applyTheme(true);
    showFailed(status, interaction, delay);
  });
}

void HLVHud::showThemed(Status status, AlertIcon icon, bool interaction, double delay,
                        std::optional<Haptic> haptic) {
  ui::UiTimers::post([status = std::move(status), icon, interaction, delay, haptic] {
    applyTheme(true);
    show(status, icon, interaction, delay, haptic);
  });
}

// One HudPort per process, handed out through a shared owner.
std::shared_ptr<core::Hud> HLVHud::port() {
  static const auto port = std::make_shared<HudPort>();
  return port;
}

// ---- the show sequence

void HLVHud::setup(Status status, const Content& content, bool hide, bool interaction,
                   std::optional<double> delay, std::optional<Haptic> haptic) {
  // Order matters here. Notifications register only before the background exists, the toolbar
  // needs the background, and the label needs the toolbar. setupSize must follow the content step
  // so it can centre every content view.
  setupNotifications();
  setupBackground(interaction);
  setupToolbar();
  setupLabel(status);
  auto& s = settings();
  // Preparing early lets the haptic that presentHUD fires after the fade-in start with less delay.
  if (haptic && s.hapticGenerator) s.hapticGenerator->prepare();
  // At most one branch builds a content view, and removeContent inside it detaches the others from
  // the box.
  if (content.progress) {
    if (!content.icon && !content.image) setupProgress(*content.progress);
  } else if (!content.icon && !content.image) {
    setupAnimation();
  } else if (!content.icon) {
    setupStaticImage(*content.image);
  } else if (!content.image) {
    setupAnimatedIcon(*content.icon);
  }
  setupSize();
  setupPosition(nullptr);
  presentHUD(haptic);
  // Only icon, image and result shows hide by themselves.
  if (!hide) return;
  const auto text = labelStatus_ ? labelStatus_->text() : std::nullopt;
  // Default delay is 0.03 s per character plus 1.25 s. For example, a 20-character status stays
  // 0.6 + 1.25 = 1.85 s, and no text stays 1.25 s.
  const double seconds =
      delay.value_or(static_cast<double>(model::characterCount(text.value_or(""))) * 0.03 + 1.25);
  // presentHUD has already cancelled any earlier timer, so at most one hide is pending. The
  // callback zeroes timer_ first, so hasPendingHide is false before the fade starts.
  timer_ = ui::UiTimers::after(ui::UiTimers::Seconds{seconds}, [this] {
    timer_ = 0;
    hideHUD();
  });
}

void HLVHud::setupNotifications() {
  // The background exists only during a live cycle, so observers are added once per cycle;
  // tearDownHUD removes them all under the `this` token.
  if (viewBackground_) return;
  auto& center = ui::NotificationCenter::defaultCenter();
  for (const char* name : {ui::notifications::keyboardWillShow, ui::notifications::keyboardWillHide,
                           ui::notifications::keyboardDidShow, ui::notifications::keyboardDidHide,
                           ui::notifications::deviceOrientationDidChange}) {
    // Keyboard and rotation events re-centre the box, using the keyboard's animation duration when
    // the notification carries one.
    center.addObserver(
        name, nullptr, [this](const ui::Notification& n) { setupPosition(&n); }, this);
  }
}

std::shared_ptr<ui::Window> HLVHud::hostWindow() {
  const auto windows = ui::Application::shared().windows();
  if (!windows.empty()) return windows.front();
  // Never shown: nothing becomes visible, and the next display cycle looks again.
  ownWindow_ = ui::Window::make();
  return ownWindow_;
}

void HLVHud::setupBackground(bool interaction) {
  if (!viewBackground_) {
    // Sized to the instance's bounds, the screen's at creation; setupPosition then resizes it to
    // the window bounds.
    viewBackground_ = std::make_shared<ui::View>(bounds());
    hostWindow()->addSubview(viewBackground_);
  }
  // With interaction on, the background is clear and passes touches to the app. Otherwise it dims
  // the screen and blocks touches behind the box.
  viewBackground_->setBackgroundColor(interaction ? ui::Color::clear()
                                                  : settings().colorBackground);
  viewBackground_->setUserInteractionEnabled(!interaction);
}

void HLVHud::setupToolbar() {
  if (!toolbarHUD_) {
    toolbarHUD_ = std::make_shared<ui::Toolbar>(ui::Rect{});
    toolbarHUD_->setTranslucent(true);
    toolbarHUD_->setClipsToBounds(true);
    // The corner radius, together with masksToBounds, clips every subview to the rounded box.
    toolbarHUD_->layer().cornerRadius = 10;
    toolbarHUD_->layer().masksToBounds = true;
    viewBackground_->addSubview(toolbarHUD_);
  }
  toolbarHUD_->setBackgroundColor(settings().colorHUD);
}

void HLVHud::setupLabel(const Status& status) {
  if (!labelStatus_) {
    labelStatus_ = std::make_shared<ui::Label>();
    labelStatus_->setTextAlignment(ui::TextAlignment::center);
    labelStatus_->setBaselineAdjustment(ui::BaselineAdjustment::alignCenters);
    labelStatus_->setNumberOfLines(0);
    toolbarHUD_->addSubview(labelStatus_);
  }
  // Empty text counts as no text for setupSize and the hide delay. The label still stays unhidden,
  // because only a missing status hides it.
  labelStatus_->setText(status && !status->empty() ? status : std::nullopt);
  labelStatus_->setFont(settings().fontStatus);
  labelStatus_->setTextColor(settings().colorStatus);
  labelStatus_->setHidden(!status);
}

std::array<std::shared_ptr<ui::View>, 4> HLVHud::contentViews() const {
  return {viewProgress_, viewAnimation_, viewAnimatedIcon_, staticImageView_};
}

void HLVHud::removeContent(const ui::View* keep) {
  // Detaches every content view that was made except keep; the views stay allocated and are reused
  // by the next show of their kind.
  for (const auto& view : contentViews()) {
    if (view && view.get() != keep) view->removeFromSuperview();
  }
}

void HLVHud::setupProgress(ui::CGFloat progress) {
  removeContent(viewProgress_.get());
  if (!viewProgress_) {
    viewProgress_ = std::make_shared<ProgressView>(ui::Rect{});
    viewProgress_->color = settings().colorProgress;
    // A fixed 70-point square; setupSize moves it only by its centre.
    viewProgress_->setFrame({0, 0, 70, 70});
  }
  place(*toolbarHUD_, viewProgress_);
  viewProgress_->setProgress(progress, kRingSeconds);
}

void HLVHud::setupAnimation() {
  removeContent(viewAnimation_.get());
  if (!viewAnimation_) viewAnimation_ = std::make_shared<ui::View>(ui::Rect{0, 0, 60, 60});
  place(*toolbarHUD_, viewAnimation_);
  // A copy is iterated because removing subviews changes the list. Old spinners and layers are
  // cleared so animations do not pile up on reuse.
  for (const auto& sub : std::vector(viewAnimation_->subviews())) sub->removeFromSuperview();
  viewAnimation_->layer().removeAllSublayers();
  const auto& s = settings();
  if (s.animationType != AnimationType::systemActivityIndicator) {
    drawLoadingAnimation(s.animationType, *viewAnimation_, s.colorAnimation);
    return;
  }
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::large);
  spinner->setFrame(viewAnimation_->bounds());
  spinner->setColor(s.colorAnimation);
  spinner->setHidesWhenStopped(true);
  spinner->startAnimating();
  // The large spinner is scaled up 1.6 times to fill more of the 60-point view.
  spinner->setTransform(ui::AffineTransform::scale(1.6, 1.6));
  viewAnimation_->addSubview(spinner);
}

void HLVHud::setupAnimatedIcon(AnimatedIcon icon) {
  removeContent(viewAnimatedIcon_.get());
  if (!viewAnimatedIcon_) viewAnimatedIcon_ = std::make_shared<ui::View>(ui::Rect{0, 0, 70, 70});
  place(*toolbarHUD_, viewAnimatedIcon_);
  viewAnimatedIcon_->layer().removeAllSublayers();
  // The last argument tells whether the overlay is still hidden. On the first show of a cycle
  // alpha is still 0 here, because presentHUD runs later.
  drawAnimatedIcon(icon, *viewAnimatedIcon_, settings().colorAnimation, alpha() == 0);
}

void HLVHud::setupStaticImage(const ui::Image& image) {
  removeContent(staticImageView_.get());
  if (!staticImageView_) staticImageView_ = std::make_shared<ui::ImageView>();
  // The frame is reset on every show, since setupSize moves this view's centre.
  staticImageView_->setFrame({0, 0, 60, 60});
  place(*toolbarHUD_, staticImageView_);
  staticImageView_->setImage(image);
  staticImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
}

// Example: text measured at 150 × 40 gives a width of max(150 + 60, 120) = 210 and a height of 40
// + 120 = 160. The label then sits at x 30, y 60 + 45 = 105, below content centred at y 55.
void HLVHud::setupSize() {
  ui::CGFloat width = kMinimumSide, height = kMinimumSide;
  const auto text = labelStatus_ ? labelStatus_->text() : std::nullopt;
  const bool hasText = text && !text->empty();
  if (hasText) {
    ui::TextAttributes attributes;
    attributes.font = labelStatus_->font();
    const auto measured = ui::AttributedString(*text, attributes).boundingSize(kTextWidth);
    const ui::CGFloat tw = measured.width, th = std::min(measured.height, kTextHeight);
    width = std::max(std::ceil(tw) + 60, kMinimumSide);
    height = std::ceil(th) + 120;
    labelStatus_->setFrame({(width - tw) / 2, (height - th) / 2 + 45, tw, th});
  }
  toolbarHUD_->setBounds({0, 0, width, height});
  // With text, content views sit 55 points from the top, above the label; without text, they sit
  // in the middle of the square.
  const ui::Point center{width / 2, hasText ? 55 : height / 2};
  for (const auto& view : contentViews()) {
    if (view) view->setCenter(center);
  }
}

ui::CGFloat HLVHud::visibleKeyboardHeight() const {
  return ui::Keyboard::shared().visibleHeight();
}

void HLVHud::setupPosition(const ui::Notification* notification) {
  if (!toolbarHUD_ || !viewBackground_) return;
  // On show notifications the keyboard height comes from the end frame, and on hide notifications
  // it stays 0. Rotations and direct calls ask the keyboard, and direct calls move the box without
  // animation.
  ui::CGFloat keyboard = 0;
  double duration = 0;
  if (!notification) {
    keyboard = visibleKeyboardHeight();
  } else {
    namespace n = ui::notifications;
    const auto* frame = notification->value<ui::Rect>(n::keyboardFrameEndKey);
    const auto* seconds = notification->value<double>(n::keyboardAnimationDurationKey);
    duration = seconds ? *seconds : 0;
    const auto& name = notification->name;
    if (name == n::keyboardWillShow || name == n::keyboardDidShow) {
      keyboard = frame ? frame->height() : 0;
    } else if (name != n::keyboardWillHide && name != n::keyboardDidHide) {
      keyboard = visibleKeyboardHeight();
    }
  }
  const ui::Rect bounds = windowBounds();
  ui::View::animate(duration, 0, ui::animationAllowUserInteraction, [&] {
    // The box is lifted by half the keyboard height. For example, an 800-point window with a
    // 300-point keyboard puts the centre at y 250.
    toolbarHUD_->setCenter({bounds.width() / 2, (bounds.height() - keyboard) / 2});
    viewBackground_->setFrame(bounds);
  });
}

// ---- present and hide

void HLVHud::presentHUD(std::optional<Haptic> haptic) {
  // Stops an earlier auto-hide from closing this newer show.
  cancelTimer();
  // Whatever fade-out is running now ends without tearing anything down.
  ++fadeGeneration_;
  const auto fire = [haptic] {
    auto& generator = settings().hapticGenerator;
    if (haptic && generator) generator->notificationOccurred(*haptic);
  };
  // First show of a cycle: the box shrinks from 1.4 times size to the resting 1/1.4 ≈ 0.714 while
  // it fades in. The haptic fires on completion whether or not the animation finished.
  if (alpha() == 0) {
    setAlpha(1);
    toolbarHUD_->setAlpha(0);
    toolbarHUD_->setTransform(ui::AffineTransform::scale(kAppearScale, kAppearScale));
    ui::View::animate(
        kFadeSeconds, 0, kFadeOptions,
        [this] {
          toolbarHUD_->setTransform(ui::AffineTransform::scale(kRestingScale, kRestingScale));
          toolbarHUD_->setAlpha(1);
        },
        [fire](bool) { fire(); });
    return;
  }
  // A show during a fade-out snaps the box back. The generation bump above has already disarmed
  // that fade's completion.
  if (fading_) {
    fading_ = false;
    toolbarHUD_->setTransform(ui::AffineTransform::scale(kRestingScale, kRestingScale));
    toolbarHUD_->setAlpha(1);
  }
  fire();
}

void HLVHud::hideHUD() {
  // Only a live cycle fades. The instance's alpha stays 1 through the fade, and only the
  // completion sets it to 0.
  if (alpha() != 1) return;
  fading_ = true;
  const auto generation = fadeGeneration_;
  ui::View::animate(
      kFadeSeconds, 0, kFadeOptions,
      [this] {
        toolbarHUD_->setTransform(ui::AffineTransform::scale(kHiddenScale, kHiddenScale));
        toolbarHUD_->setAlpha(0);
      },
      [this, generation](bool finished) {
        // Skipped if the fade was interrupted, or if a show or a removal bumped the generation
        // meanwhile.
        if (!finished || generation != fadeGeneration_) return;
        tearDownHUD();
        setAlpha(0);
      });
}

void HLVHud::removeHUD() {
  // Tears down at once; the generation bump disarms any fade in flight.
  if (alpha() != 1) return;
  ++fadeGeneration_;
  toolbarHUD_->setAlpha(0);
  tearDownHUD();
  setAlpha(0);
}

void HLVHud::cancelTimer() {
  if (timer_ != 0) ui::UiTimers::cancel(timer_);
  timer_ = 0;
}

void HLVHud::tearDownHUD() {
  // Dropping every view makes the next show rebuild them from scratch. The observers go first, so
  // keyboard events stop moving a box that no longer exists.
  ui::NotificationCenter::defaultCenter().removeObservers(this);
  drop(staticImageView_);
  drop(viewAnimatedIcon_);
  drop(viewAnimation_);
  drop(viewProgress_);
  drop(labelStatus_);
  drop(toolbarHUD_);
  drop(viewBackground_);
  ownWindow_.reset();
  cancelTimer();
  fading_ = false;
}

void HLVHud::resetShared() {
  auto& hud = shared();
  // Bumps the generation before tearing down, so a pending fade completion cannot run against the
  // fresh state. The new Settings also makes a fresh haptic generator.
  ++hud.fadeGeneration_;
  hud.tearDownHUD();
  hud.setAlpha(0);
  settings() = Settings{};
}

}  // namespace halvoran::uikit
