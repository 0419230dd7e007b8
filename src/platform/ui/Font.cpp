/*
 * Loads TrueType faces, answers layout questions about them, and bakes their glyphs at several
 * sizes into a shared atlas. LoadMemory validates the bytes and builds a table of the supported
 * codepoints the face has; a codepoint's position there, its slot, indexes the glyph, advance and
 * baked data alike. Metrics scale linearly from font units and need only a loaded face, whereas
 * Quad also needs a successful Bake. Loading again discards the baked data, so Bake must follow.
 */
#include "platform/ui/Font.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/ui/FontAtlas.hpp"

// The only stb_truetype (and rect packer) implementation in the program, kept
// private to this file.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace skyramp {

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;

// Font files store numbers with the highest byte first, whatever the machine's own order.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// stb_truetype trusts the file; refuse one whose table directory points past
// its end (a truncated download, a wrong file) instead of reading out of bounds.
bool TablesInside(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12) return false;
  const std::uint32_t tables = (std::uint32_t{b[4]} << 8) | b[5];
  // The directory is a 12-byte header, with the table count at bytes 4 and 5, followed by 16 bytes
  // per table. Ten tables therefore need at least 172 bytes.
  if (tables == 0 || 12 + std::uint64_t{tables} * 16 > b.size()) return false;
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::uint8_t* rec = &b[12 + i * 16];
    // Offset and length are added in 64 bits, as a 32-bit sum could wrap round and pass for a
    // small one.
    if (std::uint64_t{Be32(rec + 8)} + Be32(rec + 12) > b.size()) return false;
  }
  return true;
}

std::vector<std::uint32_t> MakeCodepoints() {
  std::vector<std::uint32_t> cps;
  // Control codes are left out of both ranges. The whole list must stay in ascending order,
  // because Slot finds codepoints from 256 up by binary search.
  for (std::uint32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
  for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
  // Dashes, quotes, bullet, ellipsis, euro, trade mark, arrows, stars, check and
  // cross marks, the replacement character.
  for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
                          0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2717u, kReplacement})
    cps.push_back(c);
  return cps;
}

const std::vector<std::uint32_t>& AllCodepoints() {
  static const std::vector<std::uint32_t> cps = MakeCodepoints();
  return cps;
}
}  // namespace

struct Font::Impl {
  // stbtt_fontinfo points into this buffer, so the bytes must stay unchanged for as long as info
  // is used.
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
  bool loaded = false;
  std::string error = "no font loaded";
  float emScale = 0.0f;  // font units → 1 unit of em size
  int ascent = 0, descent = 0, lineGap = 0;

  // The glyph set present in this face, sorted, with glyph indices and advances.
  std::vector<std::uint32_t> cps;
  std::vector<int> glyphs;
  std::vector<int> advances;
  // The offset of one lets the zero-filled array mean "none": slot 0 is stored as 1, and Slot
  // subtracts it again, giving -1 for a missing codepoint.
  std::array<int, 256> latinSlot{};  // codepoint < 256 → slot + 1 (0: none)

  // Baked sizes and, per size, one packed char per slot.
  std::vector<float> sizes;
  std::vector<std::vector<stbtt_packedchar>> packed;

  int Slot(std::uint32_t cp) const {
    if (cp < 256) return latinSlot[cp] - 1;
    auto it = std::lower_bound(cps.begin(), cps.end(), cp);
    return (it != cps.end() && *it == cp) ? static_cast<int>(it - cps.begin()) : -1;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    impl_->loaded = false;
    impl_->error = "cannot open '" + path + "'";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadMemory(std::move(bytes), path);
}

bool Font::LoadMemory(std::vector<std::uint8_t> bytes, const std::string& label) {
  Impl& m = *impl_;
  // Starting from an empty Impl keeps slots and baked sizes of an earlier face from mixing with
  // the new one, even if this load fails.
  m = Impl{};
  m.bytes = std::move(bytes);
  const int offset = TablesInside(m.bytes) ? stbtt_GetFontOffsetForIndex(m.bytes.data(), 0) : -1;
  // A single face starts at offset 0. Anything else is refused: -1 for unusable data, or a later
  // offset inside a font collection.
  if (offset != 0 || !stbtt_InitFont(&m.info, m.bytes.data(), offset)) {
    m.bytes.clear();
    m.error = "'" + label + "' is not a TrueType font";
    return false;
  }
  // With 2048 font units per em this is 1/2048, so an advance of 1024 at size 32 comes to 16.
  m.emScale = stbtt_ScaleForMappingEmToPixels(&m.info, 1.0f);
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
  for (std::uint32_t cp : AllCodepoints()) {
    const int g = stbtt_FindGlyphIndex(&m.info, static_cast<int>(cp));
    // Glyph 0 is the face's "missing" glyph, so such codepoints get no slot. The space is kept
    // regardless, so that it has an advance.
    if (g == 0 && cp != ' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, g, &adv, &lsb);
    if (cp < 256) m.latinSlot[cp] = static_cast<int>(m.cps.size()) + 1;
    m.cps.push_back(cp);
    m.glyphs.push_back(g);
    m.advances.push_back(adv);
  }
  m.loaded = !m.cps.empty() && m.emScale > 0.0f;
  m.error = m.loaded ? "" : "'" + label + "' has no usable glyphs";
  return m.loaded;
}

bool Font::loaded() const { return impl_->loaded; }
const std::string& Font::error() const { return impl_->error; }

// Without a face, roughly DejaVu Sans's proportions so layouts stay sensible.
float Font::Ascent(float size) const {
  return impl_->loaded ? static_cast<float>(impl_->ascent) * impl_->emScale * size : 0.93f * size;
}
float Font::Descent(float size) const {
  // The face gives descent as a negative number below the baseline; callers get a positive
  // distance.
  return impl_->loaded ? -static_cast<float>(impl_->descent) * impl_->emScale * size : 0.24f * size;
}
float Font::LineHeight(float size) const {
  if (!impl_->loaded) return 1.17f * size;
  // Descent is negative here, so subtracting it adds the part below the baseline.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}

std::uint32_t Font::Resolve(std::uint32_t cp) const {
  if (impl_->Slot(cp) >= 0) return cp;
  if (impl_->Slot(kReplacement) >= 0) return kReplacement;
  // The question mark may lack a slot too, so callers still check for a negative one.
  return '?';
}

bool Font::HasGlyph(std::uint32_t cp) const { return impl_->Slot(cp) >= 0; }

float Font::Advance(std::uint32_t cp, float size) const {
  const Impl& m = *impl_;
  if (!m.loaded) return (cp == ' ' ? 0.32f : 0.6f) * size;
  const int s = m.Slot(Resolve(cp));
  return s < 0 ? 0.0f : static_cast<float>(m.advances[static_cast<std::size_t>(s)]) * m.emScale * size;
}

float Font::Kerning(std::uint32_t a, std::uint32_t b, float size) const {
  const Impl& m = *impl_;
  if (!m.loaded) return 0.0f;
  const int sa = m.Slot(Resolve(a)), sb = m.Slot(Resolve(b));
  if (sa < 0 || sb < 0) return 0.0f;
  // Kerning is looked up on the resolved glyphs, the ones drawn, and a negative result pulls the
  // pair together.
  const int k = stbtt_GetGlyphKernAdvance(&m.info, m.glyphs[static_cast<std::size_t>(sa)],
                                          m.glyphs[static_cast<std::size_t>(sb)]);
  return static_cast<float>(k) * m.emScale * size;
}

const std::vector<float>& Font::bakedSizes() const { return impl_->sizes; }

bool Font::Quad(std::uint32_t cp, float size, float pixelSize, glm::vec2 pen, const FontAtlas& atlas,
                GlyphQuad& out) const {
  const Impl& m = *impl_;
  if (!m.loaded || m.sizes.empty()) return false;
  const int s = m.Slot(Resolve(cp));
  if (s < 0) return false;
  // The smallest bake that is not blown up by much; else the largest.
  std::size_t pick = m.sizes.size() - 1;
  for (std::size_t i = 0; i < m.sizes.size(); ++i)
    if (m.sizes[i] >= pixelSize * 0.9f) {
      pick = i;
      break;
    }
  const stbtt_packedchar& pc = m.packed[pick][static_cast<std::size_t>(s)];
  // Glyphs without ink, such as the space, have an empty box and give no quad; the text still
  // moves on by Advance.
  if (pc.x1 <= pc.x0 || pc.y1 <= pc.y0) return false;
  // Offsets are in pixels of the bake, so they are scaled to the layout size, not to pixelSize,
  // which only picks the bake. Size 24 from the 32 bake gives 0.75.
  const float k = size / m.sizes[pick];
  out.p0 = pen + glm::vec2(pc.xoff, pc.yoff) * k;
  out.p1 = pen + glm::vec2(pc.xoff2, pc.yoff2) * k;
  const float iw = 1.0f / static_cast<float>(atlas.width()), ih = 1.0f / static_cast<float>(atlas.height());
  out.uv0 = {static_cast<float>(pc.x0) * iw, static_cast<float>(pc.y0) * ih};
  out.uv1 = {static_cast<float>(pc.x1) * iw, static_cast<float>(pc.y1) * ih};
  return true;
}

std::span<const std::uint32_t> Font::Codepoints() { return AllCodepoints(); }

namespace {

// Pixels the packed glyphs will cover (boxes plus packing padding), so the
// packer starts at the first atlas that can hold them: each failed attempt
// rasterises every glyph for nothing.
double PackedArea(const stbtt_fontinfo& info, std::span<const int> glyphs, float emScale, std::span<const float> sizes) {
  double area = 0.0;
  for (int g : glyphs) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(&info, g, &x0, &y0, &x1, &y1)) continue;
    for (float size : sizes) {
      const double k = static_cast<double>(emScale) * size;
      // The extra 2 matches the padding given to stbtt_PackBegin. A box of 32×48 pixels counts as
      // 34×50, or 1700.
      area += ((x1 - x0) * k + 2.0) * ((y1 - y0) * k + 2.0);
    }
  }
  return area;
}

}  // namespace

bool Font::Bake(std::span<Font* const> fonts, std::span<const float> sizes, FontAtlas& atlas) {
  std::vector<float> bakeSizes(sizes.begin(), sizes.end());
  // Quad takes the first size that is large enough, which is the smallest such size only in
  // ascending order.
  std::sort(bakeSizes.begin(), bakeSizes.end());
  bool any = false;
  for (Font* f : fonts) any = any || (f && f->loaded());
  if (!any || bakeSizes.empty()) {
    atlas.Reset(64, 64);
    return false;
  }
  static constexpr std::array<std::array<int, 2>, 5> kAtlasSizes{{{512, 512}, {1024, 1024}, {2048, 1024},
                                                                  {2048, 2048}, {4096, 4096}}};
  double need = 0.0;
  for (Font* f : fonts)
    if (f && f->loaded()) need += PackedArea(f->impl_->info, f->impl_->glyphs, f->impl_->emScale, bakeSizes);
  for (const auto& dims : kAtlasSizes) {
    // Rows waste some space; an atlas much smaller than the glyphs cannot fit.
    const bool last = &dims == &kAtlasSizes.back();
    // A need of 1.5 million pixels skips 512×512 and 1024×1024 and starts at 2048×1024. The
    // largest atlas is tried whatever the estimate says.
    if (!last && static_cast<double>(dims[0]) * dims[1] < need) continue;
    atlas.Reset(dims[0], dims[1]);
    stbtt_pack_context ctx;
    // The packer may use only glyphAreaHeight rows, while the stride is the full atlas width. One
    // context serves all fonts, so their glyphs share the atlas without overlapping.
    if (!stbtt_PackBegin(&ctx, atlas.data(), atlas.width(), atlas.glyphAreaHeight(), atlas.width(), 2, nullptr))
      return false;
    bool fits = true;
    for (Font* f : fonts) {
      if (!f || !f->loaded()) continue;
      Impl& m = *f->impl_;
      // Written before it is known whether everything fits; the next, larger attempt overwrites
      // it.
      m.sizes = bakeSizes;
      m.packed.assign(bakeSizes.size(), std::vector<stbtt_packedchar>(m.cps.size()));
      // Passing the codepoints in slot order makes the packed data line up with the slots, so Quad
      // can index it directly.
      std::vector<int> cps(m.cps.begin(), m.cps.end());
      for (std::size_t i = 0; i < bakeSizes.size() && fits; ++i) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes the size mean the em, as emScale does, and not the
        // ascent-to-descent height. Glyph boxes and advances would disagree otherwise.
        range.font_size = STBTT_POINT_SIZE(bakeSizes[i]);
        range.array_of_unicode_codepoints = cps.data();
        range.num_chars = static_cast<int>(cps.size());
        range.chardata_for_range = m.packed[i].data();
        fits = stbtt_PackFontRanges(&ctx, m.bytes.data(), 0, &range, 1) != 0;
      }
      if (!fits) break;
    }
    // Reached after a failed attempt as well, since every PackBegin allocates working memory that
    // has to be released.
    stbtt_PackEnd(&ctx);
    if (fits) {
      atlas.Touch();
      return true;
    }
  }
  for (Font* f : fonts)
    if (f) f->impl_->sizes.clear();
  atlas.Reset(64, 64);
  return false;
}

}  // namespace skyramp
