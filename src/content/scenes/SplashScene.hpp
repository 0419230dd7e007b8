#pragma once
namespace skyramp {
class Scene;
// Build index 0: title, progress bar, the music player (made once per run here).
void BuildSplashScene(Scene& scene);
}  // namespace skyramp
