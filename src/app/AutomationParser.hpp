#pragma once
// The automation script's line syntax, as a pure function (fuzzed on its own).
//
//   frames 60                 words separated by spaces or tabs
//   set LastDateAd1 "a b"     double quotes keep spaces; \" and \\ inside them
//   # a comment               a line whose first word starts with # is skipped
//
// A line ending in "\r" reads like one without it, so scripts written on
// other systems work unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace skyramp {

struct ParsedLine {
  std::vector<std::string> tokens;  // empty for a blank or comment line
  std::string error;                // set when the line is malformed; tokens then empty

  bool ok() const { return error.empty(); }
  bool empty() const { return ok() && tokens.empty(); }
};

// Lines longer than this are refused rather than parsed.
inline constexpr std::size_t kMaxCommandLineLength = 64 * 1024;

ParsedLine ParseCommandLine(std::string_view line);

}  // namespace skyramp
