/*
 * Holds the GLSL text for the frame's passes as vertex and fragment pairs: shadow depth, lit
 * scene, sky, UI and edge smoothing. The shadow pair fills a depth map, the scene pair reads it
 * back through a comparison sampler, and the edge smoothing pair takes a finished image as its
 * texture. Within a pair the vertex outputs and fragment inputs must agree in name and type.
 * Uniforms are looked up by name from C++, as UiRenderer does with uScreen, uTex and uMode, so a
 * rename has to be made on both sides.
 */
#include "backend/sdl/Shaders.hpp"

namespace skyramp::shaders {

// Works in world space: uModel places the vertex, and the camera and light matrices are then
// applied to that same world position, so uLightViewProj must accept world coordinates, as the
// matrix from FitShadow does. A zero-length normal is replaced by straight up, because normalize
// would divide by zero and spread NaN into the lighting. uShadowNormalOffset is a world-space
// length, since n has unit length when it is applied. Only the shadow lookup position is shifted,
// never the drawn one.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
void main() {
  vec4 wp = uModel * vec4(aPos, 1.0);
  vec3 n = uNormalMat * aNormal;
  n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
  vWorldPos = wp.xyz;
  vNormal = n;
  vUv = aUv;
  // Offsetting along the normal keeps lit faces from shadowing themselves.
  vShadowPos = uLightViewProj * vec4(wp.xyz + n * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * wp;
}
)";

// Lighting runs only where the face turns towards the sun, so faces turned away cost no shadow
// taps. Points outside the shadow box count as lit. Three squarings give the 8th power and three
// more the 64th; uShininess 0.5 takes their average, scaled by 0.4. Checker squares are half a
// pattern unit wide. Pattern alpha is multiplied by uColor.a, so 0.5 on 0.5 gives 0.25. Fog also
// covers unlit surfaces: with uFogRange (100, 300), a point 200 away is half fog. The 1e-3 floors
// avoid dividing by zero when a range is empty.
const char* const kSceneFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform int uPattern;
uniform float uPatternScale;
uniform vec3 uEmissive;
uniform float uShininess;
uniform int uUnlit;

uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

uniform int uShadowMode;  // 0 off, 1 one filtered tap, 2 four filtered taps
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec2 uShadowFade;  // distance where shadows start fading, and are gone

// Integer hash: stays exact far from the origin, unlike sin/fract tricks.
float hash(vec2 cell) {
  uvec2 q = uvec2(ivec2(cell + 65536.0));
  q = q * uvec2(1597334673u, 3812015801u);
  uint n = (q.x ^ q.y) * 1597334673u;
  n ^= n >> 16u;
  return float(n) * (1.0 / 4294967295.0);
}

float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// The plane a world-space pattern is laid on: the one facing the normal most.
vec2 patternPlane(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return p.zy;
  return p.xy;
}

// Box-filtered square wave (-1..1), so stripes and checks do not shimmer far away.
vec2 filteredSquare(vec2 p) {
  vec2 w = fwidth(p) + 1e-4;
  return 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
}

// Mix factor towards the pattern colour.
float patternMix(vec2 c) {
  if (uPattern == 1) {  // diagonal bands
    float s = (c.x + c.y) * 0.70710678 * 2.0;
    return 0.5 - 0.5 * filteredSquare(vec2(s, 0.0)).x;
  }
  if (uPattern == 2) {  // checker
    vec2 i = filteredSquare(c * 2.0);
    return 0.5 - 0.5 * i.x * i.y;
  }
  if (uPattern == 3) {  // asphalt: octaves of noise, each faded out before it aliases
    float fw = max(max(fwidth(c.x), fwidth(c.y)), 1e-4);
    float n = 0.0;
    float freq = 1.0;
    float amp = 0.5;
    for (int k = 0; k < 3; ++k) {
      float keep = clamp(1.5 - fw * freq * 2.0, 0.0, 1.0);
      n += (valueNoise(c * freq + float(k) * 17.0) - 0.5) * amp * keep;
      freq *= 4.3;
      amp *= 0.75;
    }
    float speck = step(0.985, hash(floor(c * 24.0))) * clamp(1.5 - fw * 48.0, 0.0, 1.0);
    return clamp(0.5 + n * 1.2 + speck * 0.6, 0.0, 1.0);
  }
  if (uPattern == 4) {  // grid lines at each cell edge
    vec2 w = fwidth(c);
    vec2 d = abs(fract(c - 0.5) - 0.5);
    vec2 l = 1.0 - smoothstep(vec2(0.025), vec2(0.025) + w * 1.5, d);
    float line = max(l.x, l.y);
    float far = clamp(max(w.x, w.y) * 2.0 - 0.5, 0.0, 1.0);
    return mix(line, 0.1, far);
  }
  return 0.0;
}

float shadowFactor() {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0004;
  float s = 0.0;
  if (uShadowMode == 1) {
    s = texture(uShadowMap, p);
  } else {
    // Four filtered taps half a texel or more apart: a 4x4 texel footprint.
    float o = uShadowTexel * 0.75;
    s = texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
        texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0));
    s *= 0.25;
  }
  float d = length(uCameraPos - vWorldPos);
  return mix(s, 1.0, clamp((d - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 1e-3), 0.0, 1.0));
}

void main() {
  // Normals are taken as given (one-sided): winding varies between mesh
  // builders, and the mirror of a left-handed view flips it anyway.
  vec3 n = normalize(vNormal);
  vec4 base = uColor;
  if (uPattern != 0) {
    vec2 c = patternPlane(vWorldPos, n) * uPatternScale;
    base = mix(uColor, vec4(uPatternColor.rgb, uPatternColor.a * uColor.a), patternMix(c));
  }
  vec3 col;
  if (uUnlit != 0) {
    col = base.rgb + uEmissive;
  } else {
    vec3 l = -uSunDir;
    float ndl = dot(n, l);
    float lit = 0.0;
    float spec = 0.0;
    if (ndl > 0.0) {
      float sh = shadowFactor();
      lit = ndl * sh;
      if (uShininess > 0.01) {
        // Blinn-Phong with the exponent blended between 8 and 64 by
        // repeated squaring: pow() is dear on software renderers.
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float s = max(dot(n, h), 0.0);
        s *= s;
        s *= s;
        s *= s;
        float s64 = s * s;
        s64 *= s64;
        s64 *= s64;
        spec = mix(s, s64, uShininess) * uShininess * 0.8 * sh;
      }
    }
    // Sky light from above, bounce light from below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    col = base.rgb * (ambient + uSunColor * lit) + uSunColor * spec + uEmissive;
  }
  float dist = length(uCameraPos - vWorldPos);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  col = mix(col, uFogColor, fog);
  fragColor = vec4(col, base.a);
}
)";

// Reads only the position, at the same attribute location as the scene shader. uLightMvp goes
// straight from model space to light clip space, so it has to equal the scene pass's
// uLightViewProj times uModel; otherwise the stored depths do not line up with the ones compared
// against them. The normal offset is left out here and applied only when the map is read.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";

// The body is empty because depth is written without any help from the fragment shader. It
// declares no colour output, which suits the framebuffer made by ShadowMap::Ensure: that one has a
// depth attachment and no draw buffer.
const char* const kShadowFragment = R"(
void main() {}
)";

// The sky is a coarse screen-covering grid on the far plane: the gradient,
// haze and broad sun glow are worked out per vertex (they vary slowly), so a
// pixel only pays for the sharp sun disc.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInvViewProj;  // of the view's rotation only
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vDir;
out vec3 vColor;
void main() {
  vec4 a = uInvViewProj * vec4(aNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(aNdc, 1.0, 1.0);
  // Linear across the screen for a perspective view, so it interpolates exactly.
  vDir = b.xyz / b.w - a.xyz / a.w;
  vec3 dir = normalize(vDir);
  float t = dir.y;
  vec3 col = mix(uSkyHorizon, uSkyTop, sqrt(clamp(t, 0.0, 1.0)));
  if (t < 0.0) col = mix(uSkyHorizon, uFogColor * 0.9, clamp(-t * 3.0, 0.0, 1.0));
  // A haze band where far geometry fades into the fog colour.
  col = mix(col, uFogColor, (1.0 - smoothstep(0.0, 0.1, abs(t))) * 0.5);
  float cs = max(dot(dir, -uSunDir), 0.0);
  float c2 = cs * cs, c4 = c2 * c2, c8 = c4 * c4;
  col += uSunColor * (c8 * c8 * 0.12);
  vColor = col;
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

// vDir is normalized again per pixel because interpolation does not keep its length. uSunDir
// points away from the sun, hence the minus sign. The glow is cs to the power 400, written with
// exp2 and log2; the test on cs limits it to about 8 degrees around the sun and keeps log2 on
// positive values. At that border the power is about 0.018, so the cut leaves hardly a step. The
// disc blends to a fixed near-white between about 1.7 and 1.3 degrees from the centre, whatever
// uSunColor is.
const char* const kSkyFragment = R"(
in vec3 vDir;
in vec3 vColor;
out vec4 fragColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  vec3 col = vColor;
  float cs = dot(normalize(vDir), -uSunDir);
  if (cs > 0.99) {
    col += uSunColor * (exp2(400.0 * log2(cs)) * 0.6);
    col = mix(col, vec3(1.0, 0.98, 0.92), smoothstep(0.99955, 0.99975, cs));
  }
  fragColor = vec4(col, 1.0);
}
)";

// Maps positions with a top-left origin and y pointing down to clip space, where y points up. With
// uScreen 1280 by 720, the point (320, 180) becomes (-0.5, 0.5). uScreen is a divisor, so neither
// part may be zero; UiRenderer::Render passes its logical size here. The three attribute locations
// must match the pointers set in the UiRenderer constructor.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// In mode 1 the texture supplies only coverage and the vertex supplies the colour: vertex alpha
// 0.5 with coverage 0.5 gives 0.25. In mode 0 the two are multiplied, so a white texel leaves the
// vertex colour as it is, which is how plain shapes are drawn with a 1x1 white texture. The result
// is not premultiplied by alpha; the blend function in UiRenderer::Render relies on that.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 colour image, 1 font coverage in the red channel
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// One triangle over the whole screen; uv runs 0..1 across the visible part.
const char* const kFxaaVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// FXAA in its small form (Lottes): four diagonal neighbours give the edge's
// direction; two or four taps along it blur the edge. Flat regions leave
// early. Explicit LOD everywhere: the taps sit in non-uniform control flow.
const char* const kFxaaFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 hi = textureSize(uScene, 0) - 1;
  vec3 rgbM = texelFetch(uScene, p, 0).rgb;
  float lNW = luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), hi), 0).rgb);
  float lNE = luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), hi), 0).rgb);
  float lSW = luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), hi), 0).rgb);
  float lSE = luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), hi), 0).rgb);
  float lM = luma(rgbM);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.0312, lMax * 0.125)) {
    fragColor = vec4(rgbM, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 * 0.125), 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (textureLod(uScene, vUv + dir * (1.0 / 3.0 - 0.5), 0.0).rgb +
                  textureLod(uScene, vUv + dir * (2.0 / 3.0 - 0.5), 0.0).rgb);
  vec3 b = a * 0.5 + 0.25 * (textureLod(uScene, vUv - dir * 0.5, 0.0).rgb +
                             textureLod(uScene, vUv + dir * 0.5, 0.0).rgb);
  float lB = luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

}  // namespace skyramp::shaders
