// The physical floors the benchmarks compare with: reading and MD5-hashing a
// file, and writing the same bytes anew, flushing and renaming them over it,
// then flushing its folder. Each as a benchmark loop, and once, timed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

namespace zelvo::bench {

void ReadAndHash(benchmark::State& state, const std::string& path);
void WriteFlushRename(benchmark::State& state, const std::string& path);

// Seconds to write `bytes` to a new file beside `path`, flush it, rename it
// over `path` and flush the folder.
double TimeWriteFlushRename(std::span<const uint8_t> bytes, const std::string& path);
// Seconds to MD5-hash `bytes` in memory.
double TimeHash(std::span<const uint8_t> bytes);

}  // namespace zelvo::bench
