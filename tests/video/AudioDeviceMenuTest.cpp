/*
 * Tests the audio device action sheet that the visit wrapper builds from the devices its meeting
 * client lists: the titles and their order, how each action chooses a device, where the popover
 * points and which strings get translated. Each menu call loads the case's devices into the
 * scripted client and clears its journal, so the journal holds only what building or using that
 * menu called. The fixture sets the pad idiom so the sheet gets a popover controller.
 */
#include <gtest/gtest.h>

#include "platform/foundation/LocalizedText.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "platform/ui/view/View.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/ui/UiDriver.h"
#include "video/ChimeTesting.h"

namespace halvoran::video {
namespace audio_device_menu_test {

using namespace chime_testing;
using meeting::MediaDevice;
using meeting::MediaDeviceType;
using Strings = std::vector<std::string>;

const MediaDevice kBluetooth{"AirPods Pro", MediaDeviceType::audioBluetooth};
const MediaDevice kWired{"Headset Microphone", MediaDeviceType::audioWiredHeadset};
const MediaDevice kSpeaker{"Speaker", MediaDeviceType::audioBuiltInSpeaker};
const MediaDevice kHandset{"Receiver", MediaDeviceType::audioHandset};
const MediaDevice kOther{"Car Audio", MediaDeviceType::other};

Strings titles(const ui::AlertController& sheet) {
  Strings out;
  for (const auto& action : sheet.actions()) out.push_back(action->title().value_or("<none>"));
  return out;
}

// A wrapper whose scripted client lists the devices of each case, on a pad (where the sheet is a
// popover).
class AudioDeviceMenuTest : public ::testing::Test {
 protected:
  AudioDeviceMenuTest() { ui::test_support::setIdiom(ui::UserInterfaceIdiom::pad); }

  std::shared_ptr<ui::AlertController> menu(std::vector<MediaDevice> devices) {
    test_support::ScriptedMeetingClient::Answers answers;
    answers.devices = std::move(devices);
    client->setAnswers(answers);
    client->clearJournal();
    // The sheet is built against the shared anchor view, which the popover test resizes before
    // each call.
    return chime->audioDeviceMenu(anchor);
  }

  ui::test_support::UiEnvironment env;
  test_support::InstalledScriptedMeetingClient client;
  std::shared_ptr<HLVChime> chime = makeVisitChime();
  std::shared_ptr<ui::View> anchor = std::make_shared<ui::View>(ui::Rect{10, 20, 44, 30});
};

TEST_F(AudioDeviceMenuTest, ListsCancelFirstThenTheDevicesWithAWiredHeadsetHidingTheHandset) {
  struct Case {
    const char* name;
    std::vector<MediaDevice> devices;
    Strings titles;
  };
  const Case cases[] = {
      {"handset and wired headset", {kHandset, kWired}, {"Cancel", "iPhone (Wired Headphones)"}},
      {"handset and speaker",
       {kHandset, kSpeaker},
       {"Cancel", "iPhone (Handset)", "iPhone (Speaker)"}},
      {"other types by their label", {kBluetooth, kOther}, {"Cancel", "AirPods Pro", "Car Audio"}},
      {"the library's order",
       {kSpeaker, kWired, kHandset},
       {"Cancel", "iPhone (Speaker)", "iPhone (Wired Headphones)"}},
      {"no devices", {}, {"Cancel"}},
  };
  // Cancel always comes first, and the devices follow in the client's order. Handset, wired
  // headset and speaker get fixed titles, while other types show their own label. A wired headset
  // in the list drops the handset.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sheet = menu(c.devices);
    EXPECT_EQ(sheet->title(), "Select Audio Device");
    EXPECT_EQ(sheet->message(), std::nullopt);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::actionSheet);
    EXPECT_EQ(titles(*sheet), c.titles);
    ASSERT_FALSE(sheet->actions().empty());
    EXPECT_EQ(sheet->actions()[0]->style(), ui::AlertActionStyle::cancel);
    // Cancel has no handler, and every action after it uses the default style.
    EXPECT_FALSE(sheet->actions()[0]->handler());
    for (std::size_t i = 1; i < sheet->actions().size(); ++i) {
      EXPECT_EQ(sheet->actions()[i]->style(), ui::AlertActionStyle::defaultStyle);
    }
    // Building the sheet only lists the devices; no device is chosen until an action's handler
    // runs.
    EXPECT_EQ(client->calls(), Strings{"listAudioDevices"});  // built, nothing chosen
  }
}

TEST_F(AudioDeviceMenuTest, AnActionChoosesItsDeviceWhileTheWrapperLives) {
  const auto sheet = menu({kHandset, kSpeaker});
  const auto speaker = sheet->action("iPhone (Speaker)");
  ASSERT_NE(speaker, nullptr);
  // Calling the handler directly stands in for a tap. The journal then holds the listing call
  // followed by chooseAudioDevice with the speaker.
  speaker->handler()(*speaker);
  const auto journal = client->journal();
  ASSERT_EQ(journal.size(), 2U);
  EXPECT_EQ(journal[1].name, "chooseAudioDevice");
  EXPECT_EQ(journal[1].device, kSpeaker);

  client->clearJournal();
  // Once the wrapper is released, a handler on the sheet built earlier makes no client call, so
  // the sheet does not keep the wrapper alive.
  chime.reset();
  const auto handset = sheet->action("iPhone (Handset)");
  handset->handler()(*handset);
  EXPECT_TRUE(client->journal().empty());
}

TEST_F(AudioDeviceMenuTest, ThePopoverPointsAtTheAnchorsBoundsOfAtLeastOnePoint) {
  struct Case {
    const char* name;
    ui::Rect bounds;
    ui::Rect source;
  };
  const Case cases[] = {
      {"a sized anchor", {0, 0, 44, 30}, {0, 0, 44, 30}},
      {"a zero-size anchor", {0, 0, 0, 0}, {0, 0, 1, 1}},
      {"a zero-size anchor keeps its bounds' origin", {3, 4, 0, 0}, {3, 4, 1, 1}},
      {"no height", {0, 0, 44, 0}, {0, 0, 44, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame and bounds are set separately so that the case's bounds, including a nonzero origin,
    // are what the popover reads.
    anchor->setFrame({10, 20, c.bounds.size.width, c.bounds.size.height});
    anchor->setBounds(c.bounds);
    const auto sheet = menu({kSpeaker});
    const auto popover = sheet->popoverPresentationController();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->sourceView(), anchor);
    // The source rect is the anchor's bounds with each zero side raised to one point and the
    // origin kept: {3, 4, 0, 0} becomes {3, 4, 1, 1}, and {0, 0, 44, 0} becomes {0, 0, 44, 1}.
    EXPECT_EQ(popover->sourceRect(), c.source);
  }
}

TEST_F(AudioDeviceMenuTest, TitlesAreTranslatedWhereTheBundleHasThemAndEnglishElsewhere) {
  const Strings english = {"Cancel", "iPhone (Wired Headphones)", "iPhone (Speaker)"};
  EXPECT_EQ(titles(*menu({kWired, kSpeaker})), english);
  // Before the table is added the English titles show; after it, every title with an entry in
  // Localizable is translated.
  platform::StringTables::add("Localizable",
                              {{"VideoStrings_changeAudioSheetTitle", "Sortie audio"},
                               {"SharedStrings_cancelButtonTitle", "Annuler"},
                               {"VideoStrings_audioWiredOption", "Casque filaire"},
                               {"VideoStrings_audioSpeakerOption", "Haut-parleur"}});
  const auto sheet = menu({kWired, kSpeaker});
  // The table is cleared right after building and before the checks. This shows the titles are
  // fixed when the sheet is built, and a failed check cannot leave translations behind for other
  // tests.
  platform::StringTables::clear();
  EXPECT_EQ(sheet->title(), "Sortie audio");
  EXPECT_EQ(titles(*sheet), (Strings{"Annuler", "Casque filaire", "Haut-parleur"}));
}

}  // namespace audio_device_menu_test
}  // namespace halvoran::video
