#pragma once
// Benchmark-only allocation hook: the binaries that link AllocHook.cpp get a
// counting global operator new (every form), so a frame's heap allocations
// can be counted without changing the game.
//
// With tracing armed, the call stacks of the next allocations are kept (up to
// a fixed number, in static storage) and can be printed as raw addresses for
// addr2line, or as symbols when the binary exports them.
#include <cstdint>
#include <cstdio>

namespace skyramp::bench {

std::uint64_t AllocationCount();

// Keeps the stacks of allocations from now on, until `max` (at most
// kMaxTraces) are kept in all since the last print.
void ArmAllocationTrace(int max);
void DisarmAllocationTrace();
// Prints the kept stacks to `out`, most frequent first; clears them.
void PrintAllocationTraces(std::FILE* out);

constexpr int kMaxTraces = 256;

}  // namespace skyramp::bench
