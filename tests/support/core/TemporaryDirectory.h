#pragma once

#include <filesystem>

#include "support/Layers.h"

namespace halvoran::test_support {

// A fresh directory under the system's temporary directory, removed with everything in it when
// this goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace halvoran::test_support
