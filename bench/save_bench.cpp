// Cost of saving and loading the whole game state (547 entries).
// Goal: a Save() without the fsync calls under 1 ms.
//
// The folder is a fresh one under $SKYRAMP_BENCH_DIR (default: the system's
// temporary folder); point it at the disk that matters, since fsync costs
// nothing on tmpfs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"
#include "state/DataCentre.hpp"
#include "state/PreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;
using skyramp::DataCentre;
using skyramp::PreferenceStore;

class SaveFolder {
 public:
  SaveFolder() {
    skyramp::log::SetLevel(skyramp::log::Level::Warn);
    const char* base = std::getenv("SKYRAMP_BENCH_DIR");
    std::string pattern = ((base != nullptr && *base != '\0') ? fs::path(base) : fs::temp_directory_path()) /
                          "skyramp-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    skyramp::files::SetDataDirOverride(path_);
    PreferenceStore::ResetForTests();
    DataCentre::ResetToInitialValues();
    DataCentre::Load();
    DataCentre::Save();  // a save of every field exists from here on
  }
  ~SaveFolder() {
    skyramp::files::SetSyncEnabled(true);
    skyramp::files::SetDataDirOverride({});
    PreferenceStore::ResetForTests();
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  fs::path path_;
};

void BM_SaveWithSync(benchmark::State& state) {
  SaveFolder folder;
  for (auto _ : state) {
    DataCentre::AddCoins(1);
    DataCentre::Save();
  }
  if (!PreferenceStore::LastFlushOk()) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveWithSync)->Unit(benchmark::kMicrosecond);

void BM_SaveWithoutSync(benchmark::State& state) {
  SaveFolder folder;
  skyramp::files::SetSyncEnabled(false);
  for (auto _ : state) {
    DataCentre::AddCoins(1);
    DataCentre::Save();
  }
  if (!PreferenceStore::LastFlushOk()) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveWithoutSync)->Unit(benchmark::kMicrosecond);

// First Load of a run: read a.bin, parse it, copy every field.
void BM_LoadCold(benchmark::State& state) {
  SaveFolder folder;
  for (auto _ : state) {
    PreferenceStore::ResetForTests();
    DataCentre::Load();
  }
  benchmark::DoNotOptimize(DataCentre::Coins);
}
BENCHMARK(BM_LoadCold)->Unit(benchmark::kMicrosecond);

// Later Loads (each menu and garage opening) copy from the table in memory.
void BM_LoadWarm(benchmark::State& state) {
  SaveFolder folder;
  for (auto _ : state) DataCentre::Load();
  benchmark::DoNotOptimize(DataCentre::Coins);
}
BENCHMARK(BM_LoadWarm)->Unit(benchmark::kMicrosecond);

// The line alone, to see how much of a save is building (and sorting) it
// and how much of a load is parsing it.
skyramp::PreferenceTable SavedTable() {
  skyramp::files::ReadResult file = skyramp::files::ReadFirstLine(PreferenceStore::FilePath());
  return PreferenceStore::ParseLine(file.text).table;
}

void BM_SerializeLine(benchmark::State& state) {
  SaveFolder folder;
  const skyramp::PreferenceTable table = SavedTable();
  for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::SerializeLine(table));
  state.counters["entries"] = static_cast<double>(table.size());
}
BENCHMARK(BM_SerializeLine)->Unit(benchmark::kMicrosecond);

void BM_ParseLine(benchmark::State& state) {
  SaveFolder folder;
  const std::string line = PreferenceStore::SerializeLine(SavedTable());
  for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::ParseLine(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ParseLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
