// Rules the source tree keeps: links are opened by argument vector, never
// through a shell, so no call of system() or popen() (or their relatives)
// appears anywhere in the game's code.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/GameProcess.hpp"

namespace skyramp::testing {
namespace {

namespace fs = std::filesystem;

// Comments and string literals removed, so a comment that names a call does
// not count and a call hidden after one does.
std::string CodeOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line, ++i;
        else if (c == '/' && next == '*') state = Block, ++i;
        else if (c == '"') state = Str, out += "\"\"";
        else if (c == '\'') state = Chr, out += "''";
        else out.push_back(c);
        break;
      case Line:
        if (c == '\n') state = Code, out.push_back('\n');
        break;
      case Block:
        if (c == '*' && next == '/') state = Code, ++i;
        else if (c == '\n') out.push_back('\n');
        break;
      case Str:
        if (c == '\\') ++i;
        else if (c == '"') state = Code;
        break;
      case Chr:
        if (c == '\\') ++i;
        else if (c == '\'') state = Code;
        break;
    }
  }
  return out;
}

TEST(SourceRules, NoShellIsEverStartedFromTheGamesCode) {
  // A call of one of these with an argument, qualified or not. The engine's
  // own system<T>() lookup is a different thing: called after "." or "->",
  // declared with no argument.
  const std::regex shellCall(R"((^|[^.>\w])(::)?(std::)?(system|popen|execl|execlp|execle|wordexp)\s*\(\s*[^)\s])");
  std::vector<std::string> found;
  std::size_t filesRead = 0;
  for (const char* folder : {"src", "fuzz", "bench"}) {
    const fs::path root = fs::path(SKYRAMP_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".cc")) continue;
      ++filesRead;
      const std::string code = CodeOnly(ReadWholeFile(entry.path()));
      std::size_t lineNo = 1, lineStart = 0;
      for (std::size_t i = 0; i <= code.size(); ++i) {
        if (i < code.size() && code[i] != '\n') continue;
        const std::string line = code.substr(lineStart, i - lineStart);
        if (std::regex_search(line, shellCall)) {
          found.push_back(fs::relative(entry.path(), SKYRAMP_SOURCE_DIR).string() + ":" + std::to_string(lineNo) +
                          ": " + line);
        }
        ++lineNo;
        lineStart = i + 1;
      }
    }
  }
  EXPECT_GT(filesRead, 100u) << "the source tree was not found at " << SKYRAMP_SOURCE_DIR;
  std::string list;
  for (const auto& f : found) list += f + "\n";
  EXPECT_TRUE(found.empty()) << "shell calls in the source tree:\n" << list;
}

TEST(SourceRules, TheCheckFindsWhatItLooksFor) {
  const std::regex shellCall(R"((^|[^.>\w])(::)?(std::)?(system|popen|execl|execlp|execle|wordexp)\s*\(\s*[^)\s])");
  for (const char* bad : {"system(\"xdg-open x\");", "  ::popen(cmd, \"r\");", "std::system (s);", "x = popen(c);"}) {
    EXPECT_TRUE(std::regex_search(CodeOnly(bad), shellCall)) << bad;
  }
  for (const char* fine : {"engine.system<Physics>()", "e->system<A>();", "// system(\"x\")", "\"popen(\"",
                           "subsystem(3);", "execvp(argv[0], argv);",
                           "T* system() const {"}) {
    EXPECT_FALSE(std::regex_search(CodeOnly(fine), shellCall)) << fine;
  }
}

}  // namespace
}  // namespace skyramp::testing
