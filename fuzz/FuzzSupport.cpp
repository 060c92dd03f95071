#include "FuzzSupport.h"

#include "logging/Logger.h"

namespace halvoran::fuzz {

// The default preparation: nothing beyond the quiet logger.
__attribute__((weak)) void setUp() {}

}  // namespace halvoran::fuzz

// Every program runs with the library's logging off (a refusal is logged, and the fuzzer makes
// millions of them), then its own preparation.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  halvoran::logging::Logger::setLevel(halvoran::HalvoranLogLevel::none);
  halvoran::fuzz::setUp();
  return 0;
}
