#pragma once
// The daily reward screen, an overlay of the main menu.
namespace skyramp {

class DailyRewardController;
class Object;
struct ScreenLinks;

DailyRewardController& BuildDailyRewardScreen(Object& canvas, ScreenLinks& links);

}  // namespace skyramp
