#pragma once
// The environment screen: environment 1, environment 2 (50 stars) and free roam.
namespace skyramp {

class EvirementSelection;
class Object;
struct ScreenLinks;

EvirementSelection& BuildEnvironmentScreen(Object& canvas, ScreenLinks& links);

}  // namespace skyramp
