#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

// Helpers shared by the fuzz programs: a failed property stops the run with a message (libFuzzer
// then keeps the input), and no exception may leave a reader.
namespace halvoran::fuzz {

// A program's own preparation, run once before the first input (a weak default does nothing).
void setUp();

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

// Runs `body`; an exception that escapes it is a finding.
template <class Body>
void noEscape(Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "exception escaped a reader: %s\n", error.what());
    std::abort();
  } catch (...) {
    fail("a non-standard exception escaped a reader");
  }
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the part of `rest` up to the first `separator` (all of it when there is none).
inline std::string_view nextField(std::string_view& rest, char separator = '\n') {
  const auto end = rest.find(separator);
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

}  // namespace halvoran::fuzz
