#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/app/FeedbackGenerator.h"
#include "platform/ui/app/Notification.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/View.h"
#include "uikit/hud/HudAnimations.h"

namespace halvoran::core {
class Hud;
}  // namespace halvoran::core

namespace halvoran::ui {
class ImageView;
class Label;
class Toolbar;
class Window;
}  // namespace halvoran::ui

namespace halvoran::uikit {

class ProgressView;

// The library's one status overlay: a rounded box, centred above the keyboard, with a loading
// animation, a result icon, a picture or a progress ring, and an optional status text. One
// instance per process, never itself on screen: its alpha tells whether the overlay shows (1) or
// not (0). Every operation only queues its work on the main queue; the settings belong to the main
// thread and apply from the next show.
class HLVHud : public ui::View {
 public:
  using Haptic = ui::NotificationFeedbackType;
  using Status = std::optional<std::string>;

  // Made once, on first use, with the screen's bounds and alpha 0.
  static HLVHud& shared();

  // ---- settings (main thread only)
  static AnimationType animationType();
  static void setAnimationType(AnimationType type);
  static ui::Color colorBackground();
  static void setColorBackground(ui::Color color);
  static ui::Color colorHUD();
  static void setColorHUD(ui::Color color);
  static ui::Color colorStatus();
  static void setColorStatus(ui::Color color);
  static ui::Color colorAnimation();
  static void setColorAnimation(ui::Color color);
  static ui::Color colorProgress();
  static void setColorProgress(ui::Color color);
  static ui::Font fontStatus();
  static void setFontStatus(ui::Font font);
  static ui::Image imageSuccess();
  static void setImageSuccess(ui::Image image);
  static ui::Image imageError();
  static void setImageError(ui::Image image);
  static bool hapticsEnabled();
  static void setHapticsEnabled(bool enabled);

  // ---- operations (queued on the main queue)
  static void show(Status status, bool interaction, std::optional<Haptic> haptic);
  static void show(Status status, AnimatedIcon icon, bool interaction, std::optional<double> delay,
                   std::optional<Haptic> haptic);
  static void showSucceed(Status status, bool interaction, std::optional<double> delay);
  static void showFailed(Status status, bool interaction, std::optional<double> delay);
  static void showAdded(Status status, bool interaction, std::optional<double> delay);
  static void show(Status status, AlertIcon icon, bool interaction, std::optional<double> delay,
                   std::optional<Haptic> haptic);
  static void showSuccess(Status status, std::optional<ui::Image> image, bool interaction,
                          std::optional<double> delay);
  static void showError(Status status, std::optional<ui::Image> image, bool interaction,
                        std::optional<double> delay);
  static void showProgress(ui::CGFloat progress, bool interaction);
  static void showProgress(Status status, ui::CGFloat progress, bool interaction);
  static void dismiss();
  static void remove();

  // ---- the library's entry points: a main-queue task applies the theme, then the operation runs
  static void showThemed(bool interaction);
  static void dismissThemed();
  static void showSucceedThemed(Status status, bool interaction, double delay);
  static void showFailedThemed(Status status, bool interaction, double delay);
  static void showThemed(Status status, AlertIcon icon, bool interaction, double delay,
                         std::optional<Haptic> haptic);
  // Bold, min(2 × (body size − 2), 56.1) points, taken once per process.
  static ui::Font themedStatusFont();

  // The HUD as the effects reach it.
  static std::shared_ptr<core::Hud> port();

  explicit HLVHud(ui::Rect frame);
  ~HLVHud() override;

  // ---- the steps of a show, in order
  struct Content {
    std::optional<ui::CGFloat> progress;
    std::optional<AnimatedIcon> icon;
    std::optional<ui::Image> image;

    static Content ofProgress(ui::CGFloat progress) {
      return {progress, std::nullopt, std::nullopt};
    }
    static Content ofIcon(AnimatedIcon icon) { return {std::nullopt, icon, std::nullopt}; }
    static Content ofImage(std::optional<ui::Image> image) {
      return {std::nullopt, std::nullopt, std::move(image)};
    }
  };
  virtual void setup(Status status, const Content& content, bool hide, bool interaction,
                     std::optional<double> delay, std::optional<Haptic> haptic);
  virtual void setupNotifications();
  virtual void setupBackground(bool interaction);
  virtual void setupToolbar();
  virtual void setupLabel(const Status& status);
  virtual void setupProgress(ui::CGFloat progress);
  virtual void setupAnimation();
  virtual void setupAnimatedIcon(AnimatedIcon icon);
  virtual void setupStaticImage(const ui::Image& image);
  virtual void setupSize();
  virtual void setupPosition(const ui::Notification* notification);
  virtual void presentHUD(std::optional<Haptic> haptic);
  virtual void tearDownHUD();
  void hideHUD();
  void removeHUD();
  // The height of the keyboard on screen, 0 without one.
  ui::CGFloat visibleKeyboardHeight() const;

  // ---- what a display cycle shows (null outside one)
  const std::shared_ptr<ui::View>& viewBackground() const { return viewBackground_; }
  const std::shared_ptr<ui::Toolbar>& toolbarHUD() const { return toolbarHUD_; }
  const std::shared_ptr<ui::Label>& labelStatus() const { return labelStatus_; }
  const std::shared_ptr<ProgressView>& viewProgress() const { return viewProgress_; }
  const std::shared_ptr<ui::View>& viewAnimation() const { return viewAnimation_; }
  const std::shared_ptr<ui::View>& viewAnimatedIcon() const { return viewAnimatedIcon_; }
  const std::shared_ptr<ui::ImageView>& staticImageView() const { return staticImageView_; }
  bool hasPendingHide() const { return timer_ != 0; }
  bool isFadingOut() const { return fading_; }

  // Tears any display down and puts every setting back to its default (between tests).
  static void resetShared();

 private:
  struct Settings;
  static Settings& settings();
  // Queues `work` on the shared instance on the main queue.
  static void enqueue(std::function<void(HLVHud&)> work);
  static void applyTheme(bool withText);
  void cancelTimer();
  // The four kinds of content (progress, animation, icon, picture), null where not made.
  std::array<std::shared_ptr<ui::View>, 4> contentViews() const;
  void removeContent(const ui::View* keep);
  std::shared_ptr<ui::Window> hostWindow();

  std::shared_ptr<ui::View> viewBackground_;
  std::shared_ptr<ui::Toolbar> toolbarHUD_;
  std::shared_ptr<ui::Label> labelStatus_;
  std::shared_ptr<ProgressView> viewProgress_;
  std::shared_ptr<ui::View> viewAnimation_;
  std::shared_ptr<ui::View> viewAnimatedIcon_;
  std::shared_ptr<ui::ImageView> staticImageView_;
  // The window made when the application had none; it lives as long as the display cycle.
  std::shared_ptr<ui::Window> ownWindow_;
  std::uint64_t timer_ = 0;
  // Moves on with every show and removal, so the end of an abandoned fade-out does nothing.
  std::uint64_t fadeGeneration_ = 0;
  bool fading_ = false;
};

}  // namespace halvoran::uikit
