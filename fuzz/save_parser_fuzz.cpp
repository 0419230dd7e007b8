// libFuzzer target for the save-line parser: whatever the input, parsing
// must not crash, and what parsed must come back unchanged through a write
// and a second parse.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.hpp"
#include "state/PreferenceStore.hpp"

namespace {

using skyramp::PreferenceStore;
using skyramp::PreferenceTable;
using skyramp::PreferenceValue;

// Floats compared bit for bit: -0 must stay -0.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

bool SameTable(const PreferenceTable& a, const PreferenceTable& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end() || !SameValue(value, it->second)) return false;
  }
  return true;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save round trip broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  skyramp::log::SetLevel(skyramp::log::Level::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto first = PreferenceStore::ParseLine(input);
  const std::string line = PreferenceStore::SerializeLine(first.table);
  const auto second = PreferenceStore::ParseLine(line);
  if (!second.issues.empty()) Fail(second.issues.front().message.c_str());
  if (!SameTable(first.table, second.table)) Fail("table changed");
  if (PreferenceStore::SerializeLine(second.table) != line) Fail("line changed");
  return 0;
}
