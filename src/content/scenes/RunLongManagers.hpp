#pragma once
// The run-long managers every scene carries: menu manager, game events, sound
// effects, ads, rewards, game services, and the loading screen that must
// survive loads with them. The first copy made lives for the whole run; the
// scenes loaded later find them alive and add nothing, so any scene can be the
// first (tests start straight in a level or the main menu). Returns nullptr
// when they exist already.
namespace skyramp {

class Object;
class Scene;

Object* BuildRunLongManagers(Scene& scene);

}  // namespace skyramp
