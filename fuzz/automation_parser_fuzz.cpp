// libFuzzer entry point for the automation script's line parser:
//   clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I src \
//     fuzz/automation_parser_fuzz.cpp src/app/AutomationParser.cpp -o automation_parser_fuzz
// Checks that every input either parses or says why, never both, and that
// a parsed line's words contain no control characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/AutomationParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const skyramp::ParsedLine parsed = skyramp::ParseCommandLine(line);
  if (!parsed.ok() && !parsed.tokens.empty()) std::abort();
  for (const auto& token : parsed.tokens) {
    if (token.size() > line.size()) std::abort();
    for (char c : token) {
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7f) std::abort();
    }
  }
  return 0;
}
