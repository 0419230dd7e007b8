#pragma once
// Runs the game in a window with real frame times, the same frame order as
// headless, and the automation driver between frames when a script is given.
#include "app/CommandLine.hpp"

namespace skyramp {

// Returns the exit status (1 when the window cannot open).
int RunWindowed(const AppOptions& options);

}  // namespace skyramp
