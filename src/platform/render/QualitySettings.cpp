/*
 * Keeps one quality level for the whole process, 3 until set, clamping new values into 0..5.
 */
#include "platform/render/QualitySettings.hpp"

#include <algorithm>

namespace skyramp {

namespace {
int g_quality = 3;
}

int QualitySettings::GetQualityLevel() { return g_quality; }
void QualitySettings::SetQualityLevel(int level) { g_quality = std::clamp(level, 0, 5); }

}  // namespace skyramp
