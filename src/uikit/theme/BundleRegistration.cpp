// Start-up registration of the bundle's icon font and pictures.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "logging/Logger.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Image.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

// Deleters that let unique_ptr release the FreeType library and face on every return path of
// fontName.
struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The log message is built inside the closure handed to the logger, with the failed step moved
// into it.
void stepFailed(std::string step) {
  logging::Logger::log([step = std::move(step)] { return "Icon font not registered: " + step; },
                       logging::LogType::error, logging::LogCategory::none, "registerIconFont()");
}

// The PostScript name of the font in `file`, which is the name screens ask for; nothing when
// FreeType cannot read the file as a font.
std::optional<std::string> fontName(const std::filesystem::path& file) {
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) return std::nullopt;
  const std::unique_ptr<FT_LibraryRec_, LibraryDone> library(raw);
  FT_Face face = nullptr;
  // Face index 0 opens the first face in the file.
  if (FT_New_Face(library.get(), file.c_str(), 0, &face) != 0) return std::nullopt;
  // Declared after `library`, so it is destroyed first and the face is released before the library
  // that made it.
  const std::unique_ptr<FT_FaceRec_, FaceDone> owned(face);
  const char* name = FT_Get_Postscript_Name(face);
  // An empty PostScript name is treated like an unreadable file.
  if (name == nullptr || *name == '\0') return std::nullopt;
  return std::string(name);
}

}  // namespace

void registerIconFont() {
  const auto bundle = platform::ResourceBundle::sdk();
  // Each failing step logs its reason and returns, leaving the font unregistered.
  if (!bundle) return stepFailed("no bundle " + std::string(platform::ResourceBundle::kIdentifier));
  const auto file = bundle->path(Styles::kIconFontName, "ttf");
  if (!file) return stepFailed("the bundle has no " + std::string(Styles::kIconFontName) + ".ttf");
  const auto name = fontName(*file);
  if (!name) return stepFailed("unreadable font file " + file->string());
  ui::Font::registerFont(*name);
}

void registerBundleImages() {
  const auto bundle = platform::ResourceBundle::sdk();
  // Without the bundle, no images are registered and nothing is logged.
  if (!bundle) return;
  std::vector<ui::ImageCatalog::Asset> assets;
  for (const auto& image : bundle->images()) {
    // Sizes are pixels divided by the image's scale, e.g. 96 by 96 pixels at scale 3 gives a 32 by
    // 32 asset.
    const auto scale = static_cast<ui::CGFloat>(image.scale);
    assets.push_back({image.name, {image.pixelWidth / scale, image.pixelHeight / scale}, scale});
  }
  ui::ImageCatalog::registerAssets(assets);
}

}  // namespace halvoran::uikit
