/*
 * Creates a uniquely named directory with mkdtemp, which fills in the trailing XXXXXX in place,
 * and deletes the directory on destruction.
 */
#include "support/core/TemporaryDirectory.h"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp

#include <stdexcept>
#include <string>
#include <system_error>

#include "support/Layers.h"

namespace halvoran::test_support {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "halvoran-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // Owner permissions are added back first, so a test that took them away does not stop
  // remove_all. The error_code overloads keep either step from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace halvoran::test_support
