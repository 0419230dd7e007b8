#pragma once
// Small helpers shared by the whole-run benchmark tools: a monotonic clock,
// percentiles, a scratch data folder, and the one output form scripts/bench
// reads ("FIGURE key value" on standard output; anything else is for people).
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace skyramp::bench {

inline double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: what a frame cost, without the waits
// (disk syncs, being scheduled out) that wall time also holds.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Nearest-rank percentile (p in 0..100) of unsorted samples; 0 when empty.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(v.size()));
  const std::size_t i = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(v.size()))) - 1;
  return v[i];
}

inline void Figure(const std::string& key, double value) {
  std::printf("FIGURE %s %.6g\n", key.c_str(), value);
  std::fflush(stdout);
}

inline void Info(const std::string& text) {
  std::printf("INFO %s\n", text.c_str());
  std::fflush(stdout);
}

// A fresh folder under $SKYRAMP_BENCH_DIR (else the system's temporary
// folder), removed again by the destructor. Point it at the disk that
// matters: syncs cost nothing on tmpfs.
class ScratchDir {
 public:
  explicit ScratchDir(const char* tag) {
    const char* base = std::getenv("SKYRAMP_BENCH_DIR");
    const std::filesystem::path root =
        (base != nullptr && *base != '\0') ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    std::string pattern = (root / (std::string("skyramp-") + tag + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a scratch folder under %s\n", root.string().c_str());
      std::exit(1);
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace skyramp::bench
