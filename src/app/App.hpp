#pragma once
// The program: reads the command line, sets up logging and the data folder,
// and hands over to the headless or the windowed runner.
namespace skyramp {

// Returns the process exit status: 0 fine, 1 a failed run or a window that
// could not open, 2 a bad command line.
int RunApp(int argc, const char* const* argv);

}  // namespace skyramp
