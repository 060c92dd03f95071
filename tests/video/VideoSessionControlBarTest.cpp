/*
 * Tests for the video call control bar, whose view is a dark blur holding a horizontal stack of
 * four buttons (end call, captions, mute, settings), with the settings button opening a four-item
 * menu. Each test gets a bar from loadedBar or builds one the same way, drives it through the tap
 * and chooseMenuAction helpers, and reads back the delegate's recorded calls, button images,
 * accessibility labels, view-tree dumps and captured log lines. String tables and the image
 * catalog are process-wide state that two tests change before a bar loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/LocalizedText.h"
#include "platform/ui/control/ActivityIndicator.h"
#include "support/core/CapturedLog.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TreeDump.h"
#include "support/ui/ValueDriver.h"
#include "video/VideoViewsFixture.h"
#include "video/controls/VibrantBlurView.h"
#include "video/controls/VideoSessionControlBar.h"

namespace halvoran::video {
namespace control_bar_test {

using uikit::Styles;
using Kind = ui::VisualEffect::Kind;

// Writes down every report of the bar and answers the two questions as told.
class RecordingControlDelegate final : public VideoSessionControlDelegate {
 public:
  void didTapDismiss() override { calls.emplace_back("didTapDismiss"); }
  void didToggleClosedCaptions() override { calls.emplace_back("didToggleClosedCaptions"); }
  // The answer is whatever micEnabled holds at the moment of the tap, so a test sets it first; the
  // mute case shows the bar switching to the unmute picture after a false answer.
  bool didToggleMute() override {
    calls.emplace_back("didToggleMute");
    return micEnabled;
  }
  void didSwapCamera() override { calls.emplace_back("didSwapCamera"); }
  bool didToggleVideo() override {
    calls.emplace_back("didToggleVideo");
    return cameraOn;
  }
  void didTapChangeAudioDevice() override { calls.emplace_back("didTapChangeAudioDevice"); }
  void toggleTranscriptionMode() override { calls.emplace_back("toggleTranscriptionMode"); }

  // Method names in the order the bar called them; tests compare the whole vector, so an extra or
  // repeated call fails.
  std::vector<std::string> calls;
  // Both answers default to on, so a test that sets neither is told the microphone and camera are
  // on.
  bool micEnabled = true;
  bool cameraOn = true;
};

using Calls = std::vector<std::string>;

// Menu titles in menu order, as shown with no localized keys; the tests use them both to pick
// items and to check their order.
const std::vector<std::string> kMenuTitles = {"Flip camera source", "Turn video on or off",
                                              "Change Audio Device", "Trasncription View"};

// Reads the normal-state image and falls back to "none" when there is none, so a missing asset
// compares as a plain string.
std::string imageName(const ui::Button& button) {
  const auto image = button.image(ui::controlStateNormal);
  return image ? image->name() : "none";
}

// The debug line of the camera item: the answer between the log's markers.
std::string cameraLine(const char* answer) {
  // Both sides carry the same marker character, so the lines for "true", "false" and "nil" differ
  // only between the markers.
  return std::string("\U0001F539") + answer + "\U0001F539";
}

class VideoSessionControlBarTest : public video_views::VideoViewsTest {
 protected:
  // A loaded bar, with the recording delegate when `withDelegate`.
  std::shared_ptr<VideoSessionControlBar> loadedBar(bool withDelegate = true) {
    // The delegate is set before the view loads, the same order the per-case loop below uses.
    auto bar = VideoSessionControlBar::make();
    if (withDelegate) bar->setDelegate(delegate);
    bar->loadViewIfNeeded();
    return bar;
  }

  // Owned by the fixture, so it outlives any bar; the released-bar test still reads its calls
  // after the bar is gone.
  const std::shared_ptr<RecordingControlDelegate> delegate =
      std::make_shared<RecordingControlDelegate>();
};

TEST_F(VideoSessionControlBarTest, AVibrantBlurHoldsAVibrancyViewOfItsBlurOnFourEdges) {
  const auto blur = vibrantBlurView(kDarkBlurStyle);
  EXPECT_EQ(blur->effect(), (ui::VisualEffect{Kind::blur, "dark"}));
  const auto& inside = blur->contentView()->subviews();
  // Exactly one view inside the blur's content, and it must be a vibrancy effect of the same dark
  // style.
  ASSERT_EQ(inside.size(), 1U);
  const auto vibrancy = std::dynamic_pointer_cast<ui::VisualEffectView>(inside[0]);
  ASSERT_TRUE(vibrancy);
  EXPECT_EQ(vibrancy->effect(), (ui::VisualEffect{Kind::vibrancy, "dark"}));
  std::vector<std::string> edges;
  // Only the total across the four edge attributes is checked, not one constraint per edge.
  for (const auto attribute : {ui::LayoutAttribute::top, ui::LayoutAttribute::left,
                               ui::LayoutAttribute::bottom, ui::LayoutAttribute::right}) {
    for (const auto& constraint : ui::test_support::constraintsOf(*vibrancy, attribute)) {
      edges.push_back(constraint->description());
    }
  }
  EXPECT_EQ(edges.size(), 4U);
}

TEST_F(VideoSessionControlBarTest, TheBarIsARowOfFourEqualButtonsOnTheBlur) {
  const auto bar = loadedBar();
  // The bar's root view is the effect view itself, with no wrapper.
  EXPECT_EQ(bar->view(), bar->effectView());
  EXPECT_EQ(bar->effectView()->effect(), (ui::VisualEffect{Kind::blur, "dark"}));
  // Identifiers make the dump print #content and #stack, which the expected lines below refer to.
  bar->effectView()->contentView()->setAccessibilityIdentifier("content");
  bar->stackView()->setAccessibilityIdentifier("stack");
  // Each expected line is searched for as a substring of the dump, so other lines and their order
  // do not matter; the insets are 8 top and bottom, 15 leading and trailing, with 20 between
  // buttons.
  const auto dump = ui::test_support::dumpViewTree(*bar->view(), {.constraints = true});
  for (const char* line : {
           "StackView#stack horizontal spacing=20 align=center dist=fillEqually",
           "| StackView#stack.top == View#content.top + 8",
           "| StackView#stack.bottom == View#content.bottom - 8",
           "| StackView#stack.leading == View#content.leading + 15",
           "| StackView#stack.trailing == View#content.trailing - 15",
       }) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
  std::vector<std::string> labels;
  for (const auto& button : bar->stackView()->arrangedSubviews()) {
    labels.push_back(button->accessibilityLabel().value_or(""));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"End Call", "Turn Closed Caption on or off",
                                              "Turn audio on or off", "Video Settings"}));
  // Compares pointers: the arranged views must be the very buttons the accessors return, in this
  // order.
  EXPECT_EQ(bar->stackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{bar->dismissButton(), bar->closedCapButton(),
                                      bar->muteButton(), bar->settingsButton()}));
  // Only the end-call tint differs from white; the mute button's tint is not checked.
  EXPECT_FALSE(bar->dismissButton()->tintColor() == ui::Color::white());
  EXPECT_EQ(video_views::painted(bar->closedCapButton()->tintColor()), "#FFFFFF");
  EXPECT_EQ(video_views::painted(bar->settingsButton()->tintColor()), "#FFFFFF");
}

TEST_F(VideoSessionControlBarTest, ASettingsTapOpensTheMenuAtOnce) {
  const auto bar = loadedBar();
  const auto& settings = *bar->settingsButton();
  EXPECT_FALSE(settings.isMenuShown());
  // A single tap shows the menu; no long press is needed.
  ASSERT_TRUE(ui::test_support::tap(*bar->settingsButton()));
  EXPECT_TRUE(settings.isMenuShown());
  ASSERT_TRUE(settings.menu());
  EXPECT_EQ(settings.menu()->title, "");
  const auto& items = settings.menu()->children;
  ASSERT_EQ(items.size(), 4U);
  const std::vector<std::string> images = {"asset:videoNowSwapCamera", "asset:videoNowCameraOn",
                                           "symbol:headphones", "asset:transcriptionMode"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(kMenuTitles[i]);
    EXPECT_EQ(items[i].title, kMenuTitles[i]);
    EXPECT_EQ(items[i].accessibilityLabel, kMenuTitles[i]);
    ASSERT_TRUE(items[i].image);
    // rfind with position 0 is a starts-with test, so the image description may carry more after
    // the asset or symbol name.
    EXPECT_EQ(items[i].image->description().rfind(images[i], 0), 0U)
        << items[i].image->description();
  }
  // Only the headphones item is a symbol, so only it has a symbol weight to check.
  EXPECT_EQ(items[2].image->symbolConfiguration().weight, ui::FontWeight::regular);
}

// Every control once with and once without a delegate: what the delegate hears, what the bar
// shows afterwards and the debug line of the camera item.
TEST_F(VideoSessionControlBarTest, EachControlReportsToTheDelegateWhenThereIsOne) {
  // act drives the bar, heard is what a delegate must record, check runs after act in both runs,
  // and withLines and withoutLines are the expected debug lines.
  struct Case {
    const char* what;
    std::function<void(VideoSessionControlBar&, RecordingControlDelegate&)> act;
    Calls heard;
    // Checked with and without a delegate.
    std::function<void(VideoSessionControlBar&, bool withDelegate)> check;
    std::vector<std::string> withLines;
    std::vector<std::string> withoutLines;
  };
  // A factory for acts that open the menu and pick one title; an ASSERT inside the returned lambda
  // returns only from that lambda, not from the test.
  const auto choose = [](const char* title) {
    return [title](VideoSessionControlBar& bar, RecordingControlDelegate&) {
      ASSERT_TRUE(ui::test_support::tap(*bar.settingsButton()));
      ASSERT_TRUE(ui::test_support::chooseMenuAction(*bar.settingsButton(), title));
    };
  };
  // For cases whose result is fully covered by the delegate calls and log lines.
  const auto nothing = [](VideoSessionControlBar&, bool) {};
  const Case cases[] = {
      {"end call twice",
       [](VideoSessionControlBar& bar, RecordingControlDelegate&) {
         EXPECT_TRUE(ui::test_support::tap(*bar.dismissButton()));
         // The second tap reports false because the first disabled the button, which is why only
         // one didTapDismiss is heard.
         EXPECT_FALSE(ui::test_support::tap(*bar.dismissButton()));
       },
       {"didTapDismiss"},
       [](VideoSessionControlBar& bar, bool) {
         const auto& button = *bar.dismissButton();
         EXPECT_FALSE(button.isEnabled());
         // The spinner is looked up inside the end-call button.
         const auto spinner = ui::test_support::find<ui::ActivityIndicator>(*bar.dismissButton());
         ASSERT_TRUE(spinner);
         EXPECT_TRUE(spinner->isAnimating());
         EXPECT_FALSE(spinner->isHidden());
         EXPECT_EQ(spinner->style(), ui::ActivityIndicatorStyle::medium);
         EXPECT_EQ(video_views::painted(spinner->color()), "#FFFFFF");
         EXPECT_EQ(ui::test_support::constraintsOf(*spinner, ui::LayoutAttribute::centerX).size(),
                   1U);
         EXPECT_EQ(ui::test_support::constraintsOf(*spinner, ui::LayoutAttribute::centerY).size(),
                   1U);
         const auto& inside = button.subviews();
         // Exactly one direct ActivityIndicator child, so the refused second tap added no second
         // spinner.
         EXPECT_EQ(std::count_if(inside.begin(), inside.end(),
                                 [](const ui::ViewPtr& view) {
                                   return dynamic_cast<ui::ActivityIndicator*>(view.get());
                                 }),
                   1)
             << "one spinner";
         EXPECT_TRUE(bar.muteButton()->acceptsTouches()) << "the other controls stay usable";
       },
       {},
       {}},
      {"captions",
       [](VideoSessionControlBar& bar, RecordingControlDelegate&) {
         EXPECT_TRUE(ui::test_support::tap(*bar.closedCapButton()));
       },
       {"didToggleClosedCaptions"},
       nothing,
       {},
       {}},
      {"mute answered false, then true",
       [](VideoSessionControlBar& bar, RecordingControlDelegate& listener) {
         EXPECT_EQ(imageName(*bar.muteButton()), "videoNowMuteMic");
         // With a delegate, answering false makes the bar show the unmute picture; without one the
         // bar reaches the same picture by itself.
         listener.micEnabled = false;
         EXPECT_TRUE(ui::test_support::tap(*bar.muteButton()));
         EXPECT_EQ(imageName(*bar.muteButton()), "videoNowUnmuteMic");
         listener.micEnabled = true;
         EXPECT_TRUE(ui::test_support::tap(*bar.muteButton()));
       },
       {"didToggleMute", "didToggleMute"},
       [](VideoSessionControlBar& bar, bool withDelegate) {
         // A refused mute leaves the microphone on; without a delegate the answer is "muted".
         EXPECT_EQ(imageName(*bar.muteButton()),
                   withDelegate ? "videoNowMuteMic" : "videoNowUnmuteMic");
       },
       {},
       {}},
      {"flip camera", choose("Flip camera source"), {"didSwapCamera"}, nothing, {}, {}},
      {"camera on",
       choose("Turn video on or off"),
       {"didToggleVideo"},
       nothing,
       {cameraLine("true")},
       {cameraLine("nil")}},
      {"camera off",
       [&choose](VideoSessionControlBar& bar, RecordingControlDelegate& listener) {
         // The answer is set before the shared menu act runs; choose is captured by reference and
         // the cases are used only inside this test.
         listener.cameraOn = false;
         choose("Turn video on or off")(bar, listener);
       },
       {"didToggleVideo"},
       nothing,
       {cameraLine("false")},
       {cameraLine("nil")}},
      {"audio device", choose("Change Audio Device"), {"didTapChangeAudioDevice"}, nothing, {}, {}},
      {"transcription view",
       choose("Trasncription View"),
       {"toggleTranscriptionMode"},
       nothing,
       {},
       {}},
  };
  for (const auto& c : cases) {
    for (const bool withDelegate : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withDelegate ? " with a delegate" : " without one"));
      // A fresh delegate and bar per run keep calls and view state from leaking between cases.
      const auto listener = std::make_shared<RecordingControlDelegate>();
      const auto bar = VideoSessionControlBar::make();
      if (withDelegate) bar->setDelegate(listener);
      bar->loadViewIfNeeded();
      // Capture starts after loading, so only lines written by the act are compared.
      const test_support::CapturedLog log(HalvoranLogLevel::debug);
      c.act(*bar, *listener);
      // Without a delegate the listener was never attached, so it must have heard nothing.
      EXPECT_EQ(listener->calls, withDelegate ? c.heard : Calls{});
      // The menu must be closed after every case, including after an item was chosen.
      EXPECT_FALSE(bar->settingsButton()->isMenuShown());
      c.check(*bar, withDelegate);
      EXPECT_EQ(log.messages(), withDelegate ? c.withLines : c.withoutLines);
    }
  }
}

// The menu's handlers hold the bar weakly: once it is gone they reach no one, and the camera item
// writes its line with no answer.
TEST_F(VideoSessionControlBarTest, TheMenuOfAReleasedBarReachesNoOne) {
  auto bar = loadedBar();
  const std::weak_ptr<VideoSessionControlBar> weakBar = bar;
  // Kept so its menu can be used after the bar itself is released.
  const auto settings = bar->settingsButton();
  bar.reset();
  // The bar is gone only if nothing else, the menu's handlers included, holds it strongly.
  EXPECT_TRUE(weakBar.expired()) << "the menu keeps the bar alive";
  const test_support::CapturedLog log(HalvoranLogLevel::debug);
  for (const auto& title : kMenuTitles) {
    // The items still exist and run; they just find no bar.
    EXPECT_TRUE(ui::test_support::chooseMenuAction(*settings, title)) << title;
  }
  EXPECT_EQ(delegate->calls, Calls{});
  // Of the four items only the camera item logs, and with no bar it has no answer to write.
  EXPECT_EQ(log.messages(), std::vector<std::string>{cameraLine("nil")});
}

// The texts come from the string table: a table without the bar's keys leaves the English
// defaults, misspelling included, and one with them shows its own in titles and labels alike.
TEST_F(VideoSessionControlBarTest, TitlesAndLabelsComeFromTheStringTable) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> table;
    std::vector<std::string> labels;
    std::vector<std::string> titles;
  } const cases[] = {
      {"without the keys",
       {{"VideoStrings_yourProviderTitle", "Ihr Arzt"}},
       {"End Call", "Turn Closed Caption on or off", "Turn audio on or off", "Video Settings"},
       kMenuTitles},
      {"with the keys",
       {{"VideoStrings_endCallContentDescription", "Beenden"},
        {"VideoStrings_closedCaptionContentDescription", "Untertitel"},
        {"VideoStrings_turnAudioOnOrOffContentDescription", "Ton"},
        {"VideoStrings_videoSettingsMenuContentDescription", "Einstellungen"},
        {"VideoStrings_flipCameraSourceContentDescription", "Kamera wechseln"},
        {"VideoStrings_turnVideoOnOrOffContentDescription", "Video"},
        {"VideoStrings_changeAudioMenuOption", "Audiogeraet"},
        {"VideoStrings_transcriptionViewText", "Mitschrift"}},
       {"Beenden", "Untertitel", "Ton", "Einstellungen"},
       {"Kamera wechseln", "Video", "Audiogeraet", "Mitschrift"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing before and right after loading isolates each case; the checks below still see the
    // table's texts, so they are read while the bar loads.
    platform::StringTables::clear();
    platform::StringTables::add("Localizable", c.table);
    const auto bar = loadedBar();
    platform::StringTables::clear();
    std::vector<std::string> labels;
    for (const auto& button : bar->stackView()->arrangedSubviews()) {
      labels.push_back(button->accessibilityLabel().value_or(""));
    }
    EXPECT_EQ(labels, c.labels);
    std::vector<std::string> titles;
    for (const auto& item : bar->settingsButton()->menu()->children) {
      // Each menu item's accessibility label equals its title in both cases.
      EXPECT_EQ(item.accessibilityLabel, item.title);
      titles.push_back(item.title);
    }
    EXPECT_EQ(titles, c.titles);
  }
}

TEST_F(VideoSessionControlBarTest, EachButtonShowsItsPictureFromTheBundle) {
  const auto bar = loadedBar();
  EXPECT_EQ(imageName(*bar->dismissButton()), "videoNowEndCall");
  EXPECT_EQ(imageName(*bar->muteButton()), "videoNowMuteMic");
  // The captions and settings pictures are compared with the images the shared Styles helpers
  // produce.
  EXPECT_EQ(bar->closedCapButton()->image(ui::controlStateNormal), Styles::closedCaptionImage());
  EXPECT_EQ(bar->settingsButton()->image(ui::controlStateNormal),
            Styles::iconImage(ui::Color::white(), Styles::Icon::settings, {30, 30}, 29));
}

// A picture missing from the bundle leaves its button without one; the one line that says so
// is the UI kit's.
TEST_F(VideoSessionControlBarTest, AMissingPictureLeavesItsButtonWithoutOne) {
  // Removed before loading so the bar cannot find the end-call picture.
  ui::ImageCatalog::removeAsset("videoNowEndCall");
  // Verbose capture so each record carries the writing file's name, as the prefix check below
  // needs.
  const test_support::CapturedLog log(HalvoranLogLevel::verbose);
  const auto bar = loadedBar();
  EXPECT_EQ(imageName(*bar->dismissButton()), "none");
  EXPECT_EQ(imageName(*bar->muteButton()), "videoNowMuteMic");
  std::vector<std::string> errors;
  for (const auto& record : log.records()) {
    // Keeps errors and anything more severe.
    if (record.severity >= platform::LogSeverity::error) errors.push_back(record.message);
  }
  // Exactly one error for the single missing picture.
  ASSERT_EQ(errors.size(), 1U);
  // At the verbose level a line starts with the file that wrote it.
  EXPECT_EQ(errors[0].rfind("StylesImages.cpp:", 0), 0U) << errors[0];
  EXPECT_NE(errors[0].find("Missing image \"videoNowEndCall\""), std::string::npos) << errors[0];
}

}  // namespace control_bar_test
}  // namespace halvoran::video
