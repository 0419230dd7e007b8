/*
 * Splits a script line into words in one pass, with the quoted flag deciding whether a space ends
 * the word. An error returns a fresh ParsedLine, so words collected before it are dropped.
 */
#include "app/AutomationParser.hpp"

#include <string>

namespace skyramp {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

ParsedLine Fail(std::string message) {
  ParsedLine out;
  out.error = std::move(message);
  return out;
}

}  // namespace

ParsedLine ParseCommandLine(std::string_view line) {
  if (line.size() > kMaxCommandLineLength)
    return Fail("line is too long (" + std::to_string(line.size()) + " characters, at most " +
                std::to_string(kMaxCommandLineLength) + ")");
  // Done after the length test, so the "\r" still counts towards the limit.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  ParsedLine out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    // Only a # that begins the first word counts; in "frames 60 #x" the #x is an ordinary word.
    if (out.tokens.empty() && line[i] == '#') return out;  // comment

    std::string token;
    bool quoted = false;
    const std::size_t start = i;
    while (i < line.size() && (quoted || !IsSpace(line[i]))) {
      const char c = line[i];
      const auto uc = static_cast<unsigned char>(c);
      if (uc < 0x20 && c != '\t') return Fail("control character (code " + std::to_string(uc) + ") in the line");
      if (uc == 0x7f) return Fail("control character (code 127) in the line");
      // Quotes may open and close in mid-word and add no character themselves: a"b c"d is the one
      // word ab cd, and "" is an empty word that is still pushed.
      if (c == '"') {
        quoted = !quoted;
        ++i;
        continue;
      }
      // A backslash before any other character, or outside quotes, is kept as it stands.
      if (quoted && c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        token.push_back(line[i + 1]);
        i += 2;
        continue;
      }
      token.push_back(c);
      ++i;
    }
    if (quoted) return Fail("unterminated quote starting at column " + std::to_string(start + 1));
    out.tokens.push_back(std::move(token));
  }
  return out;
}

}  // namespace skyramp
