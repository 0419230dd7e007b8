#pragma once
// Strict argument reading for automation commands: the whole word must be
// the value ("12x", "1.5" for a count, " 3" are refused) and within range.
// Errors name the command and the argument: "frames: N must be a whole
// number from 0 to 1000000, got 'ten'".
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/AutomationCommand.hpp"

namespace skyramp {

std::optional<int64_t> ParseWholeNumber(std::string_view text);
// Finite decimal numbers only ("nan", "inf" are refused).
std::optional<double> ParseDecimal(std::string_view text);
// "true" or "false".
std::optional<bool> ParseTrueFalse(std::string_view text);

int64_t ArgWhole(const CommandContext& ctx, std::size_t index, std::string_view name, int64_t min, int64_t max);
double ArgDecimal(const CommandContext& ctx, std::size_t index, std::string_view name, double min, double max);
// One of the given words; returns its position in the list.
std::size_t ArgChoice(const CommandContext& ctx, std::size_t index, std::string_view name,
                      std::initializer_list<std::string_view> choices);

// A number as short text: 0.5 → "0.5", 30 → "30".
std::string NumberText(double value);

// The shortest text that reads back as the same float ("0.6", not
// "0.6000000238418579"), as a JSON number.
double JsonFloat(float value);

}  // namespace skyramp
