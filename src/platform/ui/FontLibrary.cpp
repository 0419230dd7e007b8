/*
 * Finds the regular and bold font files, loads them and bakes both into one atlas, all inside the
 * constructor. A failure that leaves no usable regular face or atlas goes into error_, which is
 * what loaded() tests, so callers get a library object either way. Default() builds the shared
 * instance lazily from FindSystemFonts().
 */
#include "platform/ui/FontLibrary.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {
std::unique_ptr<FontLibrary>& DefaultSlot() {
  static std::unique_ptr<FontLibrary> lib;
  return lib;
}

bool IsFile(const std::string& p) {
  // The error_code overload reports failure as false instead of throwing, so a path that cannot be
  // queried just counts as no file.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// "/x/DejaVuSans.ttf" → "/x/DejaVuSans-Bold.ttf".
std::string BoldSibling(const std::string& regular) {
  const std::filesystem::path p(regular);
  return (p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string())).string();
}
}  // namespace

FontPaths FontLibrary::FindSystemFonts() {
  if (const char* env = std::getenv("SKYRAMP_FONT"); env && *env) {
    // An explicit choice is honoured even when wrong, so the error names it.
    FontPaths p{env, BoldSibling(env)};
    if (!IsFile(p.bold)) p.bold.clear();
    return p;
  }
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"}) {
    const std::string regular = std::string(dir) + "/DejaVuSans.ttf";
    if (!IsFile(regular)) continue;
    FontPaths p{regular, std::string(dir) + "/DejaVuSans-Bold.ttf"};
    if (!IsFile(p.bold)) p.bold.clear();
    return p;
  }
  return {};
}

FontLibrary::FontLibrary(const FontPaths& paths) {
  if (paths.regular.empty()) {
    error_ = "DejaVuSans.ttf not found (install fonts-dejavu-core or set SKYRAMP_FONT)";
  } else if (!regular_.LoadFile(paths.regular)) {
    error_ = regular_.error();
  }
  if (!error_.empty()) {
    log::Error("UI font unavailable: {}; text will not be drawn", error_);
    // Only the solid block remains, so plain quads still have something to sample.
    atlas_.Reset(64, 64);
    return;
  }
  // A bad bold file leaves error_ empty: the library still counts as loaded and font() falls back
  // to the regular face.
  if (!paths.bold.empty() && !bold_.LoadFile(paths.bold))
    log::Warn("bold UI font unavailable ({}); using the regular face", bold_.error());
  Font* fonts[] = {&regular_, &bold_};
  if (!Font::Bake(fonts, kBakeSizes, atlas_)) {
    error_ = "glyphs could not be baked";
    log::Error("UI font unusable: {}", error_);
    return;
  }
  log::Debug("UI font atlas {}x{} from '{}'", atlas_.width(), atlas_.height(), paths.regular);
}

const Font& FontLibrary::font(FontStyle style) const {
  return style == FontStyle::Bold && bold_.loaded() ? bold_ : regular_;
}

FontLibrary& FontLibrary::Default() {
  auto& lib = DefaultSlot();
  if (!lib) lib = std::make_unique<FontLibrary>(FindSystemFonts());
  return *lib;
}

// Destroys the library, so references obtained from Default(), and fonts or atlases reached
// through them, must not be used afterwards.
void FontLibrary::ResetDefault() { DefaultSlot().reset(); }

}  // namespace skyramp
