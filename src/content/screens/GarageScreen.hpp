#pragma once
// The garage screen: the car on show sits on the 3D turntable behind it; the
// screen holds the stat panels, upgrade buttons, buy and play controls, the
// gift button and its pop-ups.
#include <string>
#include <vector>

namespace skyramp {

class Object;
class VehicalSelectionController;
struct ScreenLinks;

// Names shown for the cars, by car index.
const std::vector<std::string>& CarNames();

VehicalSelectionController& BuildGarageScreen(Object& canvas, ScreenLinks& links);

}  // namespace skyramp
