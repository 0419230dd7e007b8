/*
 * Turns argument words into typed values in two layers. The Parse functions return nullopt for
 * anything but one complete value; the Arg functions fetch a word from the context, apply an
 * inclusive range or a word list, and leave through ctx.Fail, which throws, so a caller gets only
 * a usable value. NumberText and JsonFloat go the other way, from a number to its short form.
 */
#include "app/AutomationArgs.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace skyramp {

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::string NumberText(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  int64_t v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const bool plus = !text.empty() && text.front() == '+';  // "+5" reads like 5, "+-5" does not
  if (plus) ++first;
  // from_chars takes a minus but no plus, so the plus was skipped by hand; without this test "+-5"
  // would read as -5. An empty word and a lone "+" end here too.
  if (first == last || (plus && *first == '-')) return std::nullopt;
  auto [ptr, ec] = std::from_chars(first, last, v);
  // ptr stops at the first unread character: for "12x" it points at the x, so the word is refused.
  // A value too large for int64_t sets ec.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return v;
}

std::optional<double> ParseDecimal(std::string_view text) {
  double v = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) ++first;
  if (first == last || (plus && *first == '-')) return std::nullopt;
  auto [ptr, ec] = std::from_chars(first, last, v);
  // from_chars itself accepts "inf" and "nan", so the finite test is what keeps them out.
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseTrueFalse(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

int64_t ArgWhole(const CommandContext& ctx, std::size_t index, std::string_view name, int64_t min, int64_t max) {
  const std::string& text = ctx.arg(index);
  auto v = ParseWholeNumber(text);
  if (!v || *v < min || *v > max)
    ctx.Fail(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             ", got " + Quoted(text));
  // Fail does not return, so v holds a value here.
  return *v;
}

double ArgDecimal(const CommandContext& ctx, std::size_t index, std::string_view name, double min, double max) {
  const std::string& text = ctx.arg(index);
  auto v = ParseDecimal(text);
  if (!v || *v < min || *v > max)
    ctx.Fail(std::string(name) + " must be a number from " + NumberText(min) + " to " + NumberText(max) + ", got " +
             Quoted(text));
  return *v;
}

std::size_t ArgChoice(const CommandContext& ctx, std::size_t index, std::string_view name,
                      std::initializer_list<std::string_view> choices) {
  const std::string& text = ctx.arg(index);
  std::size_t i = 0;
  std::string list;
  for (std::string_view c : choices) {
    if (c == text) return i;
    if (!list.empty()) list += '|';
    list += c;
    ++i;
  }
  // Reached only when no word matched, so list has gathered the full set by now, as in "a|b|c".
  ctx.Fail(std::string(name) + " must be " + list + ", got " + Quoted(text));
}

double JsonFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);  // shown as null
  char buf[32];
  // The float overload gives the shortest digits that identify the float. Reading those back as a
  // double gives a value that prints with the same digits, where a plain cast would show the extra
  // ones.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  double d = static_cast<double>(value);
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

}  // namespace skyramp
