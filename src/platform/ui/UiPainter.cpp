/*
 * Turns the visible UI nodes into batched triangles in window pixels. Build lays out the tree,
 * walks its nodes in order and hands images and texts to their paint methods, which pick a batch
 * with UseBatch and then emit quads or fans into it. Consecutive nodes with the same texture and
 * clip share a batch; untextured shapes sample a solid spot in the font atlas so they can batch
 * with text. The output list is held in out_ only while Build runs, so the helpers depend on being
 * called from there.
 */
#include "platform/ui/UiPainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTextures.hpp"

namespace skyramp {

namespace {
glm::u8vec4 ToBytes(glm::vec4 c) {
  // Adding 0.5 makes the truncating casts round to nearest: 0.5 becomes 128, and 1.0 gives 255.5,
  // which truncates to 255.
  const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  return glm::u8vec4(static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b),
                     static_cast<std::uint8_t>(k.a));
}

// The square root of the area change, so uneven scaling is averaged: 4 by 1 counts as 2, and pure
// rotation as 1.
float AffineScale(const UiAffine& a) { return a.identity ? 1.0f : std::sqrt(std::fabs(glm::determinant(a.m))); }

// A half turn leaves the off-diagonal terms near zero and counts as unrotated, which suits the
// callers because its edges stay axis-aligned.
bool Rotated(const UiAffine& a) { return !a.identity && (std::fabs(a.m[0][1]) > 1e-6f || std::fabs(a.m[1][0]) > 1e-6f); }

// A rect shrunk to the texture's aspect, centred.
UiRect FitAspect(const UiRect& r, int texW, int texH) {
  if (texW <= 0 || texH <= 0 || r.empty()) return r;
  const float aspect = static_cast<float>(texW) / static_cast<float>(texH);
  // A square texture in a 200×100 rect becomes 100×100, moved right by 50.
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}
}  // namespace

void UiPainter::Build(const Engine& engine, int windowW, int windowH, UiDrawList& out) {
  out.Clear();
  out.width = windowW;
  out.height = windowH;
  out_ = &out;
  solidUv_ = FontLibrary::Default().atlas().solidUv();
  tree_.Build(engine, windowW, windowH);
  for (const UiNode& n : tree_.nodes()) {
    if (!n.image && !n.text) continue;
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(n.alpha > 0.0f) || !tree_.IsOnScreen(n)) continue;
    const float scale = tree_.mapping(n.canvas).scale;
    Clip clip;
    if (n.clipped) {
      // Rounds outwards so partly covered pixels survive: 10.4 to 20.2 becomes 10 to 21. The
      // result is then limited to the window.
      const int x0 = std::max(0, static_cast<int>(std::floor(n.clip.x * scale)));
      const int y0 = std::max(0, static_cast<int>(std::floor(n.clip.y * scale)));
      const int x1 = std::min(windowW, static_cast<int>(std::ceil((n.clip.x + n.clip.w) * scale)));
      const int y1 = std::min(windowH, static_cast<int>(std::ceil((n.clip.y + n.clip.h) * scale)));
      if (x1 <= x0 || y1 <= y0) continue;  // an empty scissor would mean "no clip"
      clip = {x0, y0, x1 - x0, y1 - y0};
    }
    // The image goes first, so text on the same node is drawn over it.
    if (n.image) PaintImage(n, *n.image, scale, clip);
    if (n.text) PaintText(n, *n.text, scale, clip);
  }
  // A paint method can open a batch and then emit nothing. UseBatch recycles such a batch for the
  // next caller, so only the last one can still be empty.
  if (!out.batches.empty() && out.batches.back().indexCount == 0) out.batches.pop_back();
  out_ = nullptr;
}

// Compares with the last batch alone: joining an earlier one would draw this shape beneath
// whatever was emitted in between.
void UiPainter::UseBatch(UiTextureId texture, const Clip& clip) {
  auto& batches = out_->batches;
  if (!batches.empty()) {
    UiBatch& b = batches.back();
    const Clip cur{b.clipX, b.clipY, b.clipW, b.clipH};
    if (b.texture == texture && cur == clip) return;
    // No indices have been added since this batch was opened, so its firstIndex still holds and it
    // can be retargeted.
    if (b.indexCount == 0) {
      b.texture = texture;
      b.clipX = clip.x, b.clipY = clip.y, b.clipW = clip.w, b.clipH = clip.h;
      return;
    }
  }
  UiBatch b;
  b.texture = texture;
  b.firstIndex = static_cast<std::uint32_t>(out_->indices.size());
  b.clipX = clip.x, b.clipY = clip.y, b.clipW = clip.w, b.clipH = clip.h;
  batches.push_back(b);
}

void UiPainter::PaintImage(const UiNode& n, const Image& img, float scale, const Clip& clip) {
  const glm::u8vec4 color = ToBytes(img.drawColor() * glm::vec4(1.0f, 1.0f, 1.0f, n.alpha));
  if (color.a == 0) return;
  const UiTexture* tex = img.sprite >= UiTextures::kFirstId ? UiTextures::Default().Get(img.sprite) : nullptr;
  UiRect rect = n.frame.rect;
  if (tex && img.preserveAspect) rect = FitAspect(rect, tex->width, tex->height);
  if (rect.empty()) return;
  UseBatch(tex ? tex->id : kUiFont, clip);

  const float px = scale * AffineScale(n.frame.toCanvas);  // window pixels per layout unit
  const float radius = std::isfinite(img.cornerRadius) ? std::max(0.0f, img.cornerRadius) : 0.0f;
  const bool partial = img.fillMethod != FillMethod::None && img.fillAmount < 1.0f;
  const bool rotated = Rotated(n.frame.toCanvas);
  // Plain rectangles need just one quad. Rotated ones take the fan path when antialiasing is on,
  // because their slanted edges need the soft border.
  if (radius <= 0.0f && !partial && !(rotated && antiAlias)) {
    const glm::vec2 uv0 = tex ? glm::vec2(0.0f) : solidUv_, uv1 = tex ? glm::vec2(1.0f) : solidUv_;
    EmitQuad(rect.min(), rect.max(), uv0, uv1, n, scale, color);
    // Rotated or clipped quads are left out, as their corners alone do not show that they cover
    // the window.
    if (!rotated && !n.clipped) AddCover(color.a, tex ? tex->minAlpha : 255);
    return;
  }
  // About one edge per three pixels of radius: a radius of 12 at 1.5 pixels per unit gives 18 / 3
  // = 6. The upper bound limits the vertex count of large corners.
  const int segments = std::clamp(static_cast<int>(std::ceil(radius * px / 3.0f)), 2, 16);
  uigeom::RoundedRect(rect, radius, segments, shape_);
  // Unrotated bars with square corners keep hard edges; the soft border is for curves, radial cuts
  // and slanted sides.
  const bool aa = antiAlias && (radius * px >= 1.0f || img.fillMethod == FillMethod::Radial360 || rotated);
  if (img.fillMethod == FillMethod::Radial360) {
    // One fan about the centre: two convex halves would show a seam along their soft edges.
    uigeom::RadialFan(shape_, rect, img.fillOrigin, img.fillClockwise, img.fillAmount, pieces_[0]);
    // Passing the whole rect keeps texture coordinates tied to the full image, so a partial fill
    // reveals the picture instead of squeezing it.
    EmitFan(pieces_[0], n, scale, rect, tex == nullptr, color, aa);
    return;
  }
  const int pieces =
      uigeom::Fill(shape_, rect, img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount, pieces_, scratch_);
  for (int i = 0; i < pieces; ++i) EmitFan(pieces_[i], n, scale, rect, tex == nullptr, color, aa);
}

// Must directly follow EmitQuad, since it reads the last four vertices. Min and max are taken
// because a mirrored or half-turned widget swaps the corners.
void UiPainter::AddCover(std::uint8_t alpha, std::uint8_t textureMinAlpha) {
  // The quad just emitted, in window pixels: corners 0 and 2 are opposite.
  const auto& v = out_->vertices;
  const glm::vec2 p0 = v[v.size() - 4].pos, p1 = v[v.size() - 2].pos;
  const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
  if (lo.x > 0.5f || lo.y > 0.5f || hi.x < static_cast<float>(out_->width) - 0.5f ||
      hi.y < static_cast<float>(out_->height) - 0.5f)
    return;
  // The texture's lowest alpha makes this a lower bound on the quad's opacity.
  const float opacity = static_cast<float>(alpha) / 255.0f * static_cast<float>(textureMinAlpha) / 255.0f;
  // Layers combine by multiplying what each lets through: two at 0.5 give 0.75.
  out_->sceneCover = 1.0f - (1.0f - out_->sceneCover) * (1.0f - opacity);
}

void UiPainter::EmitQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const UiNode& n, float scale,
                         glm::u8vec4 color) {
  auto& v = out_->vertices;
  auto& idx = out_->indices;
  const auto base = static_cast<std::uint32_t>(v.size());
  const UiAffine& a = n.frame.toCanvas;
  v.push_back({a.Apply(p0) * scale, uv0, color});
  v.push_back({a.Apply({p1.x, p0.y}) * scale, {uv1.x, uv0.y}, color});
  v.push_back({a.Apply(p1) * scale, uv1, color});
  v.push_back({a.Apply({p0.x, p1.y}) * scale, {uv0.x, uv1.y}, color});
  // Corners run top-left, top-right, bottom-right, bottom-left before the transform, and the two
  // triangles share the diagonal from 0 to 2.
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
  out_->batches.back().indexCount += 6;
}

// Triangles radiate from pts[0], so the whole outline must be visible from that point. This holds
// for convex pieces and for RadialFan's centre-first polygon.
void UiPainter::EmitFan(const uigeom::Polygon& pts, const UiNode& n, float scale, const UiRect& rect, bool solid,
                           glm::u8vec4 color, bool aa) {
  const std::size_t count = pts.size();
  if (count < 3) return;
  screen_.resize(count);
  uvs_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    screen_[i] = n.frame.toCanvas.Apply(pts[i]) * scale;
    uvs_[i] = solid ? solidUv_ : (pts[i] - rect.min()) / rect.size();
  }
  auto& v = out_->vertices;
  auto& idx = out_->indices;
  const auto base = static_cast<std::uint32_t>(v.size());
  UiBatch& batch = out_->batches.back();
  if (!aa) {
    for (std::size_t i = 0; i < count; ++i) v.push_back({screen_[i], uvs_[i], color});
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
      idx.push_back(base);
      idx.push_back(base + i);
      idx.push_back(base + i + 1);
    }
    batch.indexCount += static_cast<std::uint32_t>((count - 2) * 3);
    return;
  }
  // Half a pixel in, half a pixel out: an inner fan at full colour and a ring
  // fading to clear, so curved edges are smooth without multisampling.
  float area2 = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec2 a = screen_[i], b = screen_[(i + 1) % count];
    area2 += a.x * b.y - b.x * a.y;
  }
  // The winding is measured after the transform because a mirroring scale reverses it. Clockwise
  // on screen gives a positive area, and `side` makes the normals point outwards either way.
  const float side = area2 >= 0.0f ? 1.0f : -1.0f;
  // Keeps the colour and drops just the alpha, so the ring does not shift towards black as it
  // fades.
  const glm::u8vec4 clear(color.r, color.g, color.b, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec2 prev = screen_[(i + count - 1) % count], cur = screen_[i], next = screen_[(i + 1) % count];
    auto normal = [&](glm::vec2 a, glm::vec2 b) {
      glm::vec2 e = b - a;
      const float len = glm::length(e);
      e = len > 1e-6f ? e / len : glm::vec2(0.0f);
      return glm::vec2(e.y, -e.x) * side;
    };
    glm::vec2 dm = (normal(prev, cur) + normal(cur, next)) * 0.5f;
    const float d2 = glm::dot(dm, dm);
    // Dividing the averaged normal by its squared length puts the corner at the right distance
    // from both edges. At a right angle (0.5, -0.5) has d2 = 0.5 and becomes (1, -1). The 0.25
    // floor caps the length at 2, so a sharp tip moves at most one pixel each way.
    if (d2 > 1e-6f) dm *= 1.0f / std::max(d2, 0.25f);  // miter, bounded on sharp corners
    // Inner and outer vertices alternate, so point i sits at base + 2 * i and base + 2 * i + 1;
    // the index loops below depend on this.
    v.push_back({cur - dm * 0.5f, uvs_[i], color});
    v.push_back({cur + dm * 0.5f, uvs_[i], clear});
  }
  const auto c = static_cast<std::uint32_t>(count);
  for (std::uint32_t i = 1; i + 1 < c; ++i) {
    idx.push_back(base);
    idx.push_back(base + 2 * i);
    idx.push_back(base + 2 * (i + 1));
  }
  for (std::uint32_t i = 0; i < c; ++i) {
    const std::uint32_t j = (i + 1) % c;
    const std::uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
    for (std::uint32_t k : {in0, out0, out1, in0, out1, in1}) idx.push_back(k);
  }
  // The inner fan plus two triangles per ring edge: 5 points give 9 + 30 = 39 indices.
  batch.indexCount += (c - 2) * 3 + c * 6;
}

void UiPainter::PaintText(const UiNode& n, const Text& txt, float scale, const Clip& clip) {
  const FontLibrary& lib = FontLibrary::Default();
  if (!lib.loaded() || txt.text.empty()) return;
  const glm::vec4 base = txt.drawColor() * glm::vec4(1.0f, 1.0f, 1.0f, n.alpha);
  if (!(base.a > 0.0f)) return;
  const UiRect& rect = n.frame.rect;
  const TextLayout& layout = txt.LayoutFor(rect);
  if (layout.glyphs().empty()) return;
  const Font& font = txt.font();
  const FontAtlas& atlas = lib.atlas();
  UseBatch(kUiFont, clip);
  const float pixelSize = layout.size() * scale * AffineScale(n.frame.toCanvas);
  // Snapping works in scaled layout coordinates, which match window pixels only while the widget
  // has no transform of its own.
  const bool snap = n.frame.toCanvas.identity;

  // Draws the whole text once with an offset and colour; shadow, outline and face reuse the same
  // layout.
  auto pass = [&](glm::vec2 offset, glm::vec4 c) {
    const glm::u8vec4 color = ToBytes(c);
    if (color.a == 0) return;
    for (std::size_t li = 0; li < layout.lines().size(); ++li) {
      const TextLayout::Line& line = layout.lines()[li];
      glm::vec2 origin = txt.LineOrigin(layout, li, rect) + glm::vec2(0.0f, layout.ascent()) + offset;
      // Baselines on whole pixels keep unscaled text crisp.
      if (snap) origin = glm::round(origin * scale) / scale;
      for (std::uint32_t g = line.first; g < line.first + line.count; ++g) {
        const TextLayout::Glyph& gl = layout.glyphs()[g];
        GlyphQuad q;
        if (!font.Quad(gl.cp, layout.size(), pixelSize, {origin.x + gl.x, origin.y}, atlas, q)) continue;
        EmitQuad(q.p0, q.p1, q.uv0, q.uv1, n, scale, color);
      }
    }
  };
  // Shadow and outline fade with the node and the state tint but keep their own colours.
  const float alpha = n.alpha * txt.stateTint.a;
  // The passes run back to front: shadow, outline, then the face on top.
  if (txt.shadow) pass(txt.shadowOffset, txt.shadowColor * glm::vec4(1.0f, 1.0f, 1.0f, alpha));
  if (txt.outline && txt.outlineWidth > 0.0f) {
    // Shortening the diagonals puts the eight copies at an equal distance: a width of 2 gives
    // diagonal offsets of about 1.41 per axis.
    const float w = txt.outlineWidth, d = w * 0.7071f;
    const glm::vec4 oc = txt.outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    for (glm::vec2 o : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w), glm::vec2(d, d),
                        glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
      pass(o, oc);
  }
  pass({0.0f, 0.0f}, base);
}

void BuildDrawList(const Engine& engine, int windowW, int windowH, UiDrawList& out) {
  // One painter persists between calls so its working buffers are reused; calls share that state
  // and must not overlap.
  static UiPainter painter;
  painter.Build(engine, windowW, windowH, out);
}

}  // namespace skyramp
