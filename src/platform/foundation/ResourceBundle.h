#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoran::platform {

// The library's resource bundle "com.halvoran.sdk": a folder holding one "<language>.lproj" folder
// per language, each with its string tables as "<table>.json" (a flat JSON object of key to text),
// the pictures as "images/<name>[@<scale>x].png" and the fonts as "fonts/<name>.<type>".
//
// It is found on first use: the folder the host set, else the one installed beside the library's
// binary (share/halvoran/com.halvoran.sdk of the prefix the library lies in, wherever that was
// moved), else the one of the prefix the library was built for. When none exists there is no
// bundle, one error line names the folders tried, and every localised text is its English default.
class ResourceBundle {
 public:
  static constexpr std::string_view kIdentifier = "com.halvoran.sdk";
  static constexpr std::string_view kDevelopmentLanguage = "en";

  // The folder to use in place of the installed one; nothing goes back to the installed one. The
  // next look-up finds the bundle again and reads its tables afresh.
  static void setPath(std::optional<std::filesystem::path> path);
  // The bundle of the process; null when there is none.
  static std::shared_ptr<const ResourceBundle> sdk();

  explicit ResourceBundle(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const noexcept { return root_; }
  // The languages the bundle has a folder for, sorted.
  std::vector<std::string> localizations() const;
  // The bundle's language for the user's preferred ones (most preferred first; "es-MX", "es_MX" or
  // "es"): the first that the bundle has exactly or by its language part, else the development
  // language when the bundle has it.
  std::optional<std::string> localization(const std::vector<std::string>& preferred) const;
  // The table `name` of `language`. Nothing when the bundle has no such file; a file that cannot be
  // read or is not an object of texts is refused whole, with one error line naming it.
  std::optional<std::map<std::string, std::string>> stringTable(std::string_view name,
                                                                std::string_view language) const;

  // A picture of the bundle: its name, its size in pixels and the scale its file name gives.
  struct ImageResource {
    std::string name;
    std::uint32_t pixelWidth = 0;
    std::uint32_t pixelHeight = 0;
    unsigned scale = 1;
  };
  // The file of resource `name` with extension `type` ("ttf" looks in fonts/); nothing when the
  // bundle has no such file or the name would leave the bundle's folder.
  std::optional<std::filesystem::path> path(std::string_view name, std::string_view type) const;
  // Every picture whose PNG header reads; a file that does not is skipped with one error line.
  std::vector<ImageResource> images() const;

 private:
  std::filesystem::path root_;
};

// The user's preferred languages: the host's, else those of the locale variables (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG).
std::vector<std::string> preferredLanguages();

}  // namespace halvoran::platform
