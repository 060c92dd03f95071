#include <gmock/gmock.h>

#include "platform/foundation/ResourceBundle.h"
#include "support/Layers.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // The test programs have no resource bundle unless a test names one: look for it once now, so
  // that its one line about the missing bundle lands before any test counts log lines.
  halvoran::platform::ResourceBundle::sdk();
  return RUN_ALL_TESTS();
}
