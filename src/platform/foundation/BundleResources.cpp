// The bundle's files other than string tables: fonts and pictures.
#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/foundation/LogSink.h"
#include "platform/foundation/ResourceBundle.h"

namespace halvoran::platform {
namespace {

constexpr std::string_view kImagesFolder = "images";
constexpr std::string_view kFontsFolder = "fonts";

std::string_view folderFor(std::string_view type) {
  if (type == "ttf" || type == "otf") return kFontsFolder;
  if (type == "png") return kImagesFolder;
  return {};
}

void skipImage(const std::filesystem::path& file, std::string_view reason) {
  logSink()->write({"Halvoran", "bundle", LogSeverity::error,
                    "Skipped picture " + file.string() + ": " + std::string(reason)});
}

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng's own messages would go to stderr; the caller writes one line of its own instead.
void pngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}
void pngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Width and height from the PNG header; nothing when the file is not a readable PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, FileClose> in(std::fopen(file.c_str(), "rb"));
  if (!in) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  // libpng reports a broken file by jumping back here; nothing with a destructor is live between.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, in.get());
    png_read_info(png, info);
    size.emplace(png_get_image_width(png, info), png_get_image_height(png, info));
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return size;
}

// "checkBox@2x" is the asset "checkBox" at scale 2.
ResourceBundle::ImageResource nameAndScale(std::string stem) {
  ResourceBundle::ImageResource out;
  const auto at = stem.rfind('@');
  if (at != std::string::npos && stem.size() == at + 3 && stem.back() == 'x' &&
      stem[at + 1] >= '1' && stem[at + 1] <= '9') {
    out.scale = static_cast<unsigned>(stem[at + 1] - '0');
    stem.resize(at);
  }
  out.name = std::move(stem);
  return out;
}

}  // namespace

std::optional<std::filesystem::path> ResourceBundle::path(std::string_view name,
                                                          std::string_view type) const {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return std::nullopt;
  const auto file =
      root_ / folderFor(type) / (std::string(name) + (type.empty() ? "" : ".") + std::string(type));
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::vector<ResourceBundle::ImageResource> ResourceBundle::images() const {
  std::vector<ImageResource> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / kImagesFolder, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".png") continue;
    const auto size = pngSize(entry.path());
    if (!size || size->first == 0 || size->second == 0) {
      skipImage(entry.path(), "not a readable PNG");
      continue;
    }
    ImageResource image = nameAndScale(entry.path().stem().string());
    image.pixelWidth = size->first;
    image.pixelHeight = size->second;
    out.push_back(std::move(image));
  }
  return out;
}

}  // namespace halvoran::platform
