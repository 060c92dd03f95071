/*
 * Tests the certificate-list text helper and the debug certificate-pinning screen against real
 * certificates. CertificateFolders uses the openssl command to write self-signed certificates into
 * a temporary host folder and SDK folder. It builds the expected list text by asking openssl for
 * each subject, so the expected common names follow openssl's formatting. The
 * DebugCertPinningScreen fixture points the shared pinning handler, the host certificate directory
 * and the resource bundle path at those folders in its constructor, and restores them in its
 * destructor. Tests present the screen from a base controller, toggle its switches, and compare
 * the switches, the handler's flags and the list labels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/di/LiveServices.h"
#include "net/CertPinningHandler.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/DebugScreenFixture.h"
#include "shell/debug/CertificateList.h"
#include "shell/debug/DebugCertPinningViewController.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::shell {
namespace debug_cert_pinning_test {

using namespace ui;
using namespace ui::test_support;
using namespace shell::debug_screen_support;
using halvoran::test_support::CapturedLog;
using halvoran::test_support::TemporaryDirectory;
namespace fs = std::filesystem;

// Runs `command` through the shell with popen and returns everything it wrote to standard output,
// or an empty string when popen fails. The unique_ptr's deleter calls pclose on every return path.
// Output is read in 256-byte chunks, so a line longer than the buffer is joined back together
// across fgets calls.
std::string run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
  return out;
}

// Single quotes make the shell pass a temporary path containing spaces as one argument.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// A self-signed certificate for `commonName` made by the openssl command: PEM at `pem`, and DER
// at `der` when given.
void makeCertificate(const std::string& commonName, const fs::path& pem,
                     const std::optional<fs::path>& der = std::nullopt) {
  // The private key is written beside the PEM, under the PEM's file name plus ".key", and is
  // deleted once the certificate exists, so only certificate files stay in the folder.
  const auto key = pem.parent_path() / (pem.filename().string() + ".key");
  ASSERT_EQ(std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                         "-nodes -days 2 -subj '/O=Halvoran Test/CN=" +
                         commonName + "' -keyout " + quoted(key) + " -out " + quoted(pem) +
                         " 2>/dev/null")
                            .c_str()),
            0);
  fs::remove(key);
  // With `der`, the same certificate is also converted, so the PEM and the DER share one key and
  // one subject.
  if (der) {
    ASSERT_EQ(
        std::system(
            ("openssl x509 -in " + quoted(pem) + " -outform der -out " + quoted(*der)).c_str()),
        0);
  }
}

// The subject's common name as `openssl x509 -noout -subject` prints it.
std::string printedCommonName(const fs::path& der) {
  const auto line = run("openssl x509 -inform der -noout -subject -in " + quoted(der));
  // Example: for a line ending in "CN = Debug Host A\n", start skips the five characters of "CN =
  // " and end stops at the newline, giving "Debug Host A". When no comma or newline follows, end
  // is npos and substr takes the rest of the line.
  const auto at = line.find("CN = ");
  // A line without a common name is returned inside a marker, so a failing comparison shows what
  // openssl printed.
  if (at == std::string::npos) return "<no CN in " + line + ">";
  const auto start = at + 5;
  const auto end = line.find_first_of(",\n", start);
  return line.substr(start, end - start);
}

// The host's folder: two DER certificates, one PEM certificate named ".crt" and a ".cer" that is
// no certificate. The library's bundle: one DER certificate beside the verification certificate.
struct CertificateFolders {
  // Each DER is written from a PEM that is then removed. The host folder ends with a-first.der,
  // b-second.der, c.crt and d.cer, and the SDK folder with root.der and
  // cert-verification_publickey.der. B is made before A, so the A-then-B order that hostList
  // expects does not come from creation order.
  CertificateFolders() {
    host = temporary.path() / "host";
    sdk = temporary.path() / "sdk";
    empty = temporary.path() / "empty";
    for (const auto& folder : {host, sdk, empty}) fs::create_directories(folder);
    makeCertificate("Debug Host B", host / "b.pem", host / "b-second.der");
    makeCertificate("Debug Host A", host / "a.pem", host / "a-first.der");
    makeCertificate("Debug Host PEM", host / "c.crt");
    std::ofstream(host / "d.cer") << "not a certificate";
    fs::remove(host / "a.pem");
    fs::remove(host / "b.pem");
    makeCertificate("Debug SDK Root", sdk / "s.pem", sdk / "root.der");
    makeCertificate("Debug Verification", sdk / "v.pem", sdk / "cert-verification_publickey.der");
    fs::remove(sdk / "s.pem");
    fs::remove(sdk / "v.pem");
  }

  // Only the two DER files are expected, A before B. Each entry is the printed common name, " @ ",
  // the full path and a blank line; c.crt and d.cer are not expected in the list.
  std::string hostList() const {
    const auto a = host / "a-first.der";
    const auto b = host / "b-second.der";
    return printedCommonName(a) + " @ " + a.string() + "\n\n" + printedCommonName(b) + " @ " +
           b.string() + "\n\n";
  }
  // root.der alone is expected, without the verification certificate that sits beside it.
  std::string sdkList() const {
    const auto root = sdk / "root.der";
    return printedCommonName(root) + " @ " + root.string() + "\n\n";
  }

  TemporaryDirectory temporary;
  fs::path host;
  fs::path sdk;
  fs::path empty;
};

// Points pinning at the test folders as a staging host with no recovery folder, and puts the
// shared handler's flags and surroundings back afterwards.
class DebugCertPinningScreen : public ::testing::Test {
 protected:
  // saved_ is copied from the handler before the body changes anything. The edited copy keeps
  // every other field of the saved environment and replaces only the staging check and the
  // documents folder.
  DebugCertPinningScreen() : saved_(handler().environment()) {
    auto environment = saved_;
    environment.isStagingHost = [] { return true; };
    environment.documentsDirectory = [] { return std::optional<fs::path>(); };
    handler().setEnvironment(std::move(environment));
    core::setHostCertificateDirectory(folders.host);
    platform::ResourceBundle::setPath(folders.sdk);
  }
  // Sets the three flags back to on, off, on, the values a fresh screen is expected to show. The
  // handler is shared, so without this a toggle in one test would carry into the next.
  ~DebugCertPinningScreen() override {
    handler().setEnvironment(saved_);
    handler().setCertPinningEnabled(true);
    handler().setInvalidateBakedInCerts(false);
    handler().setAutoRecoveryEnabled(true);
    core::setHostCertificateDirectory({});
    platform::ResourceBundle::setPath(std::nullopt);
  }

  static net::CertPinningHandler& handler() { return net::CertPinningHandler::shared(); }

  // A pinning screen presented in a navigation controller from the window's root.
  std::shared_ptr<DebugCertPinningViewController> open() {
    auto screen = std::make_shared<DebugCertPinningViewController>();
    // The screen is presented without animation and then settled, so it has loaded and appeared
    // before the caller reads it.
    base_->present(NavigationController::make(screen), false);
    settle();
    return screen;
  }
  void close() {
    base_->dismiss(false);
    settle();
  }

  // Switch states come in the same order that flags uses (pinning, invalidate baked-in,
  // auto-recovery), so the two vectors compare directly.
  static std::vector<bool> switches(const DebugCertPinningViewController& screen) {
    return {screen.certPinningSwitch()->isOn(), screen.invalidateBakedInSwitch()->isOn(),
            screen.autoRecoverySwitch()->isOn()};
  }
  static std::vector<bool> flags() {
    return {handler().certPinningEnabled(), handler().invalidateBakedInCerts(),
            handler().autoRecoveryEnabled()};
  }
  // Overwrites both list labels, so a later match with the real text proves that the screen
  // rebuilt them.
  static void staleLists(const DebugCertPinningViewController& screen) {
    screen.mainBundleCertificateListLabel()->setText("stale");
    screen.sdkBundleCertificateListLabel()->setText("stale");
  }

  // fixture and folders are declared before the private members. saved_, base_ and window_ are
  // therefore built after them and destroyed before them, and the window lives inside the
  // fixture's UI environment.
  DebugScreenFixture fixture;
  CertificateFolders folders;

 private:
  net::PinningEnvironment saved_;
  std::shared_ptr<ViewController> base_ = std::make_shared<ViewController>();
  std::shared_ptr<Window> window_ = makeKeyWindow(base_);
};

TEST(CertificateListText, WritesEachPairAsSummaryAtPathAndABlankLine) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> summaries;
    std::string expected;
  };
  // Each pair is a path then a summary. The expected text puts summary, " @ ", path and a blank
  // line for each pair, keeps the given order (Z before Y), and is empty when there are no pairs.
  const std::vector<Case> cases{
      {{}, ""},
      {{{"/a/x.der", "X"}}, "X @ /a/x.der\n\n"},
      {{{"/b/z.der", "Z"}, {"/a/y.cer", "Y Root"}}, "Z @ /b/z.der\n\nY Root @ /a/y.cer\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(certificateListText(c.summaries), c.expected);
}

TEST_F(DebugCertPinningScreen, SetsUpTheRowsInOrder) {
  const auto screen = open();
  const std::vector<ViewPtr> rows{
      screen->certPinningLabel(),       screen->certPinningSwitch(),
      screen->invalidateBakedInLabel(), screen->invalidateBakedInSwitch(),
      screen->autoRecoveryLabel(),      screen->autoRecoverySwitch(),
      screen->mainBundleCertsLabel(),   screen->mainBundleCertificateListLabel(),
      screen->sdkBundleCertsLabel(),    screen->sdkBundleCertificateListLabel()};
  // The ten arranged views alternate heading and value: three switches, then the two certificate
  // lists.
  EXPECT_EQ(screen->stackView()->arrangedSubviews(), rows);
  EXPECT_EQ(screen->stackView()->axis(), LayoutAxis::vertical);
  EXPECT_EQ(screen->stackView()->spacing(), 16);
  const std::vector<std::pair<std::shared_ptr<Label>, std::string>> headings{
      {screen->certPinningLabel(), "SSL Pinning Enabled:"},
      {screen->invalidateBakedInLabel(), "Invalidate Baked In Certs:"},
      {screen->autoRecoveryLabel(), "Auto-Recovery Enabled:"},
      {screen->mainBundleCertsLabel(), "Main Bundle Certificates:"},
      {screen->sdkBundleCertsLabel(), "SDK Bundle Certificates:"}};
  for (const auto& [label, text] : headings) EXPECT_EQ(label->text(), text);
  for (const auto& list :
       {screen->mainBundleCertificateListLabel(), screen->sdkBundleCertificateListLabel()}) {
    // Zero lines lets a list label wrap to as many lines as its certificates need.
    EXPECT_EQ(list->numberOfLines(), 0);
    EXPECT_EQ(list->font().pointSize(), 12);
  }
}

// The scroll view sits 16 points inside the root view on every side, while the stack is as wide
// as the root view: 32 points wider than the scroll view's frame.
TEST_F(DebugCertPinningScreen, StackIsAsWideAsTheRootView) {
  const auto screen = open();
  const auto& root = screen->view();
  const auto width = constraintsOf(*screen->stackView(), LayoutAttribute::width);
  ASSERT_EQ(width.size(), 1U);
  // A single width constraint ties the stack to the root view with no offset.
  EXPECT_EQ(width.front()->secondItem(), root);
  EXPECT_EQ(width.front()->constant(), 0);
  struct Edge {
    LayoutAttribute attribute;
    CGFloat constant;
  };
  for (const auto& edge :
       {Edge{LayoutAttribute::top, 16}, Edge{LayoutAttribute::leading, 16},
        Edge{LayoutAttribute::trailing, -16}, Edge{LayoutAttribute::bottom, -16}}) {
    std::vector<CGFloat> toRoot;
    for (const auto& c : constraintsOf(*screen->scrollView(), edge.attribute)) {
      // A constraint counts whether the root view is its first or its second item. Expecting
      // exactly one constant per edge rules out a duplicate constraint on that edge.
      if (c->secondItem() == root || c->firstItem() == root) toRoot.push_back(c->constant());
    }
    EXPECT_EQ(toRoot, std::vector<CGFloat>{edge.constant});
  }
}

TEST_F(DebugCertPinningScreen, ListsThePinnedCertificatesOfBothFolders) {
  const auto screen = open();
  EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(), folders.hostList());
  EXPECT_EQ(screen->sdkBundleCertificateListLabel()->text(), folders.sdkList());
  // Pinning on, invalidation off and recovery on is the handler state that the fixture's
  // destructor leaves behind.
  EXPECT_EQ(switches(*screen), (std::vector<bool>{true, false, true}));
}

TEST_F(DebugCertPinningScreen, SwitchesWriteTheSharedHandlerAndRebuildTheLists) {
  struct Case {
    const char* name;
    std::shared_ptr<Switch> (*control)(const DebugCertPinningViewController&);
    std::size_t flag;
  };
  // flag indexes into flags() and switches(): 0 is pinning, 1 is invalidate baked-in, 2 is
  // auto-recovery.
  const std::vector<Case> cases{
      {"pinning", [](const DebugCertPinningViewController& s) { return s.certPinningSwitch(); }, 0},
      {"invalidate",
       [](const DebugCertPinningViewController& s) { return s.invalidateBakedInSwitch(); }, 1},
      {"recovery", [](const DebugCertPinningViewController& s) { return s.autoRecoverySwitch(); },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = open();
    // Read from the shared handler at the start of each case. Two toggles return the flag to this
    // value, so every case starts from the same state.
    auto expected = flags();
    for (int round = 0; round < 2; ++round) {
      staleLists(*screen);
      ASSERT_TRUE(toggle(*c.control(*screen)));
      expected[c.flag] = !expected[c.flag];
      EXPECT_EQ(flags(), expected);
      EXPECT_EQ(switches(*screen), expected);
      // Both lists are expected empty while invalidation is on. Example for "invalidate": round 0
      // gives {true, true, true} and two empty lists, and round 1 gives {true, false, true} and
      // the full lists again.
      const bool invalidated = expected[1];
      EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(),
                invalidated ? "" : folders.hostList());
      EXPECT_EQ(screen->sdkBundleCertificateListLabel()->text(),
                invalidated ? "" : folders.sdkList());
    }
    // Dismissed so that the next case can present a fresh screen from the same base.
    close();
  }
}

TEST_F(DebugCertPinningScreen, AnotherSenderChangesNoFlagButRefreshes) {
  const auto screen = open();
  // Changed directly on the handler, so the refresh shows up in the recovery switch.
  handler().setAutoRecoveryEnabled(false);
  staleLists(*screen);
  const auto button = Button::make();
  // A button is none of the three switches, so no flag flips. The call still rereads the handler
  // into the switches and rebuilds both lists over the stale text.
  screen->valueChanged(*button);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(switches(*screen), flags());
  EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(), folders.hostList());
  EXPECT_EQ(screen->sdkBundleCertificateListLabel()->text(), folders.sdkList());
}

TEST_F(DebugCertPinningScreen, ReopeningShowsTheValuesTheHandlerKept) {
  auto screen = open();
  ASSERT_TRUE(toggle(*screen->certPinningSwitch()));
  ASSERT_TRUE(toggle(*screen->invalidateBakedInSwitch()));
  close();
  screen = open();
  // Pinning and invalidation went from on, off to off, on. The new screen reads them from the
  // handler, and with invalidation on the host list is empty.
  EXPECT_EQ(switches(*screen), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(), "");
}

TEST_F(DebugCertPinningScreen, EveryAppearanceRefreshes) {
  auto screen = std::make_shared<DebugCertPinningViewController>();
  auto navigation = NavigationController::make(screen);
  const auto window = makeKeyWindow(navigation);
  settle();
  handler().setAutoRecoveryEnabled(false);
  navigation->pushViewController(std::make_shared<ViewController>(), false);
  settle();
  // While the screen is covered, its switch keeps the old value. Only after the pop makes the
  // screen appear again does the switch show the handler's off.
  EXPECT_TRUE(screen->autoRecoverySwitch()->isOn());
  navigation->popViewController(false);
  settle();
  EXPECT_FALSE(screen->autoRecoverySwitch()->isOn());
}

TEST_F(DebugCertPinningScreen, AnEmptyFolderGivesAnEmptyList) {
  // Set after the fixture's constructor, so the screen reads an empty host folder while the SDK
  // folder stays as it was.
  core::setHostCertificateDirectory(folders.empty);
  const auto screen = open();
  EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(), "");
  EXPECT_EQ(screen->sdkBundleCertificateListLabel()->text(), folders.sdkList());
}

TEST_F(DebugCertPinningScreen, WithoutTheResourceBundleTheListSaysSoAndOneLineNamesIt) {
  // This path was never created, so the bundle cannot be found there.
  platform::ResourceBundle::setPath(folders.temporary.path() / "missing");
  const auto screen = open();
  // Started after open(), so only messages from this updateUI call are counted. Exactly one error
  // line is expected, naming the bundle identifier, while the host list still fills.
  CapturedLog log(HalvoranLogLevel::error);
  screen->updateUI();
  EXPECT_EQ(screen->sdkBundleCertificateListLabel()->text(), "Resource bundle not found.");
  EXPECT_EQ(screen->mainBundleCertificateListLabel()->text(), folders.hostList());
  const auto lines = log.messages();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines.front().find("com.halvoran.sdk"), std::string::npos);
}

}  // namespace debug_cert_pinning_test
}  // namespace halvoran::shell
