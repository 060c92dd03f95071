// The stored-file reader: the input is the whole file as it lies on disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "core/storage/ArchiverStore.h"
#include "platform/foundation/AtomicFile.h"

namespace halvoran::fuzz {
namespace {

// One folder of this process's own, made at start and removed at exit.
std::filesystem::path folder;

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void writePlain(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "the fuzz folder cannot be written");
}

}  // namespace
}  // namespace halvoran::fuzz

void halvoran::fuzz::setUp() {
  const char* tmp = std::getenv("TMPDIR");
  folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
           ("halvoran-fuzz-stored-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::atexit(removeFolder);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const std::span<const std::uint8_t> input(data, size);
  noEscape([&] {
    const auto file = folder / "value";
    writePlain(file, input);

    // The bounded reader gives the file exactly, or nothing when it is larger than the bound.
    std::string error;
    const auto bound = size / 2;
    const auto whole = halvoran::platform::readFileBounded(file, size, error);
    require(whole && std::equal(whole->begin(), whole->end(), input.begin(), input.end()),
            "a file read back differs");
    if (size > 0) {
      error.clear();
      require(!halvoran::platform::readFileBounded(file, bound, error) && !error.empty(),
              "a file over the bound was read, or refused without a reason");
    }

    // A value read from a file, stored again, gives the same file and the same value.
    const halvoran::core::ArchiverStore store(folder);
    const auto value = store.data("value");
    if (!value) return;
    require(value->size() <= halvoran::core::ArchiverStore::kMaxValueSize,
            "an oversized value read");
    store.setData(*value, "again");
    error.clear();
    const auto stored = halvoran::platform::readFileBounded(folder / "again", size, error);
    require(stored && std::equal(stored->begin(), stored->end(), input.begin(), input.end()),
            "a value stored again gives another file");
    require(store.data("again") == value, "a value stored again reads back differently");
  });
  return 0;
}
