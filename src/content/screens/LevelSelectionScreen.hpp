#pragma once
// The level screen: 110 level buttons of environment 1 (a vertical list) and
// 30 of environment 2 (a horizontal strip) in one scroll list.
namespace skyramp {

class LevelSelectionController;
class Object;
struct ScreenLinks;

LevelSelectionController& BuildLevelSelectionScreen(Object& canvas, ScreenLinks& links);

}  // namespace skyramp
