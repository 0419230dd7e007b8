#pragma once
// Shader bodies, in the subset shared by GLSL 3.30 and GLSL ES 3.00 (the
// version line is added by GlProgram).
namespace skyramp::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kFxaaVertex;
extern const char* const kFxaaFragment;

// Values of the uPattern uniform; match SurfacePattern.
constexpr int kPatternNone = 0, kPatternStripes = 1, kPatternChecker = 2, kPatternAsphalt = 3, kPatternGrid = 4;

}  // namespace skyramp::shaders
