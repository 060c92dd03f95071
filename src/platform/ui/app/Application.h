#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/values/Traits.h"

namespace halvoran::ui {

class Window;

enum class ApplicationState { active, inactive, background };
enum class InterfaceOrientation {
  unknown,
  portrait,
  portraitUpsideDown,
  landscapeLeft,
  landscapeRight
};

// The application as the toolkit sees it: its windows, the URLs it was asked to open (recorded,
// and handed to the opener when their scheme can be opened), the idle-timer flag, its state with
// the notifications of each change, the text size and the interface orientation. Process-wide; used
// on the main thread.
class Application {
 public:
  static Application& shared();
  static constexpr const char* openSettingsURLString = "app-settings:";

  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const;

  // Hands a URL to the system; true when it was taken.
  using URLOpener = std::function<bool(const std::string& url)>;

  // Records the request and, when its scheme can be opened, hands the URL to the opener; the
  // completion gets whether the URL was opened, on the next main-queue turn.
  void open(const std::string& url, std::function<void(bool)> completion = {});
  // The host's opener; none puts back the desktop's (`openWithDesktop`). Kept by reset().
  void setURLOpener(URLOpener opener);
  bool canOpenURL(const std::string& url) const;
  std::vector<std::string> openedURLs() const;
  // The URL schemes that can be opened ("https", "tel", …).
  void setOpenableSchemes(std::set<std::string> schemes);

  bool isIdleTimerDisabled() const;
  void setIdleTimerDisabled(bool disabled);

  ApplicationState applicationState() const;
  // Moves through the states in between and posts the notification of each step: becoming
  // active posts didBecomeActive, leaving active willResignActive, entering the background
  // didEnterBackground and leaving it willEnterForeground.
  void setApplicationState(ApplicationState state);

  ContentSizeCategory preferredContentSizeCategory() const;
  InterfaceOrientation interfaceOrientation() const;
  void setInterfaceOrientation(InterfaceOrientation orientation);

  void reset();

 private:
  Application();
  void step(ApplicationState to);

  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::set<std::string> openable_;
  URLOpener opener_;
  bool idleTimerDisabled_ = false;
  ApplicationState state_ = ApplicationState::active;
  InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
};

}  // namespace halvoran::ui
