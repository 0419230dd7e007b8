#pragma once
// The UI's fonts: DejaVu Sans regular and bold from the system font package
// (or the file named by $SKYRAMP_FONT, whose "-Bold" sibling is used for bold
// when it exists), baked into one atlas at a few sizes. A missing font is
// reported once; text then measures with rough metrics and draws nothing.
#include <string>
#include <vector>

#include "platform/ui/Font.hpp"
#include "platform/ui/FontAtlas.hpp"

namespace skyramp {

enum class FontStyle { Normal, Bold };

struct FontPaths {
  std::string regular;
  std::string bold;  // empty: bold text uses the regular face
};

class FontLibrary {
 public:
  // Bake sizes in pixels: a screen's text is drawn from the nearest bake.
  static constexpr float kBakeSizes[] = {32.0f, 64.0f, 128.0f};

  explicit FontLibrary(const FontPaths& paths);

  // The process's fonts, loaded on first use.
  static FontLibrary& Default();
  // Forgets the process's fonts so the next Default() looks again (tests).
  static void ResetDefault();
  // $SKYRAMP_FONT, else the usual DejaVu locations; empty paths when none exists.
  static FontPaths FindSystemFonts();

  bool loaded() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const Font& font(FontStyle style) const;
  const FontAtlas& atlas() const { return atlas_; }

 private:
  Font regular_;
  Font bold_;
  FontAtlas atlas_;
  std::string error_;
};

}  // namespace skyramp
