/*
 * Counts each heap allocation made through the replaced global operator new and, while armed,
 * records the call stacks behind them. Each new form ends in one of two allocators, which call the
 * same counting step before they ask the C library for memory. That step takes the next free slot
 * in fixed static arrays and fills it from the running thread. Printing stops the recording,
 * groups equal stacks and restarts the slot counter.
 */
#include "support/AllocHook.hpp"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace skyramp::bench {

namespace {

// Deeper stacks are cut to their 16 innermost frames, so two that differ only further out are
// grouped as one.
constexpr int kDepth = 16;

std::atomic<std::uint64_t> g_count{0};
std::atomic<int> g_traceLimit{0};
std::atomic<int> g_traceCount{0};
// Static storage, so recording a stack needs no heap memory of its own. Slot i here belongs with
// g_depths[i], the number of frames valid in it.
void* g_stacks[kMaxTraces][kDepth];
int g_depths[kMaxTraces];
// Set per thread: an allocation made inside backtrace is counted but not traced, which stops
// endless recursion, while other threads go on recording.
thread_local bool t_tracing = false;

void Note() {
  g_count.fetch_add(1, std::memory_order_relaxed);
  if (g_traceLimit.load(std::memory_order_relaxed) == 0 || t_tracing) return;
  // The atomic add hands each allocation its own slot, so two threads don't write the same one.
  // With a limit of 2, slots 0 and 1 are filled and the third caller gets i = 2 and leaves.
  const int i = g_traceCount.fetch_add(1, std::memory_order_relaxed);
  if (i >= g_traceLimit.load(std::memory_order_relaxed)) return;
  t_tracing = true;  // backtrace may allocate the first time it runs
  g_depths[i] = backtrace(g_stacks[i], kDepth);
  t_tracing = false;
}

void* Allocate(std::size_t n) {
  Note();
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
  Note();
  // posix_memalign rejects alignments below the pointer size: with 8-byte pointers, a request for
  // 4 is raised to 8.
  const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, align, n ? n : 1) == 0) return p;
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocationCount() { return g_count.load(std::memory_order_relaxed); }

void ArmAllocationTrace(int max) {
  void* warm[2];
  backtrace(warm, 2);  // loads the unwinder now, not inside a counted frame
  // The clamp keeps slot numbers inside the static arrays: 1000 becomes 256, and a negative value
  // becomes 0, which means off.
  g_traceLimit.store(std::clamp(max, 0, kMaxTraces));
}

void DisarmAllocationTrace() { g_traceLimit.store(0); }

void PrintAllocationTraces(std::FILE* out) {
  const int n = std::min(g_traceCount.load(), kMaxTraces);
  // Must come before the vectors below grow, as their memory also passes through the counting
  // operator new and would be traced.
  DisarmAllocationTrace();
  // Group equal stacks; print each once with how often it was seen.
  std::vector<int> order;
  std::vector<int> seen;
  for (int i = 0; i < n; ++i) {
    bool dup = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const int j = order[k];
      // Equal depths are checked first, so the comparison covers only frames valid in both. Raw
      // return addresses are compared, so two call sites in one function stay separate.
      if (g_depths[j] == g_depths[i] &&
          std::memcmp(g_stacks[j], g_stacks[i], sizeof(void*) * static_cast<std::size_t>(g_depths[i])) == 0) {
        ++seen[k];
        dup = true;
        break;
      }
    }
    if (!dup) {
      order.push_back(i);
      seen.push_back(1);
    }
  }
  std::fprintf(out, "%d allocations traced, %zu distinct stacks\n", n, order.size());
  std::vector<std::size_t> idx(order.size());
  for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = k;
  // Sorts positions rather than the data, so order and seen stay paired: seen of 1, 5, 2 gives the
  // positions 1, 2, 0.
  std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return seen[a] > seen[b]; });
  for (std::size_t k : idx) {
    const int i = order[k];
    std::fprintf(out, "--- %d x\n", seen[k]);
    // backtrace_symbols_fd writes straight to the descriptor, past the stream's buffer; without
    // the flush the headings could land after their stacks.
    std::fflush(out);
    backtrace_symbols_fd(g_stacks[i], g_depths[i], fileno(out));
  }
  g_traceCount.store(0);
}

}  // namespace skyramp::bench

// The replacements. malloc underneath, so GCC's new/delete pairing check
// (which assumes the standard operator new) does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return skyramp::bench::Allocate(n); }
void* operator new[](std::size_t n) { return skyramp::bench::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return skyramp::bench::Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
// Forwards to the single-object form, so the allocation is still counted once.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return skyramp::bench::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return skyramp::bench::AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return skyramp::bench::AllocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  return operator new(n, a, t);
}
// Memory from malloc and from posix_memalign may both go to free, so each delete form can ignore
// size and alignment. Null is allowed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
