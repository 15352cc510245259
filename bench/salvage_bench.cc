// How the time of salvaging a store file grows with its size, for a crafted
// file that offers a broken entry every 12 bytes, each declaring a key that
// runs almost to the end of the file, and for a real store with one damaged
// entry. Prints one line per size:
//   file  megabytes  milliseconds  nanoseconds_per_byte
// and the ratio of the time per byte at 16 MB to that at 1 MB (linear: ~1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/coding.h"
#include "engine/platform/platform.h"
#include "engine/salvage.h"

namespace {

// "ZDF2", then every 12 bytes "ZDT2", a length that fits and a key byte
// count that runs almost to the end: each candidate decodes far, then fails.
std::vector<uint8_t> Crafted(size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  zelvo::EncodeFixed32(bytes.data(), zelvo::ChunkTag("ZDF2").raw());
  for (size_t at = 4; at + 12 <= size; at += 12) {
    zelvo::EncodeFixed32(bytes.data() + at, zelvo::ChunkTag("ZDT2").raw());
    const uint32_t length = static_cast<uint32_t>(size - at - 8);
    zelvo::EncodeFixed32(bytes.data() + at + 4, length);
    zelvo::EncodeFixed32(bytes.data() + at + 8, (length - 8) & ~1u);
  }
  return bytes;
}

// A store of entries of about 100 bytes, one of them damaged in the middle.
std::vector<uint8_t> Damaged(size_t size) {
  std::vector<uint8_t> bytes(4);
  zelvo::EncodeFixed32(bytes.data(), zelvo::ChunkTag("ZDF2").raw());
  for (int i = 0; bytes.size() < size; ++i) {
    std::u16string key = u"KEY" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    key += std::u16string(40, u'x');
    const size_t length = 4 + 2 * key.size() + 4;
    const size_t at = bytes.size();
    bytes.resize(at + 8 + length);
    zelvo::EncodeFixed32(bytes.data() + at, zelvo::ChunkTag("ZDT2").raw());
    zelvo::EncodeFixed32(bytes.data() + at + 4, static_cast<uint32_t>(length));
    zelvo::EncodeFixed32(bytes.data() + at + 8, static_cast<uint32_t>(2 * key.size()));
    for (size_t u = 0; u < key.size(); ++u) {
      bytes[at + 12 + 2 * u] = static_cast<uint8_t>(key[u]);
    }
  }
  bytes[bytes.size() / 2] ^= 0xFF;
  return bytes;
}

double Milliseconds(const std::vector<uint8_t>& bytes) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const zelvo::Salvage salvage = zelvo::SalvageStore(zelvo::Platform::Default(), bytes);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    if (salvage.entries.size() > bytes.size()) std::puts("");  // keeps the work
  }
  return best;
}

}  // namespace

int main() {
  std::printf("file      MB  milliseconds  ns/byte\n");
  for (const auto& [name, make] :
       {std::pair{"crafted", &Crafted}, std::pair{"damaged", &Damaged}}) {
    double first = 0, last = 0;
    for (const size_t megabytes : {1, 4, 16}) {
      const std::vector<uint8_t> bytes = make(megabytes << 20);
      const double ms = Milliseconds(bytes);
      const double per_byte = ms * 1e6 / static_cast<double>(bytes.size());
      std::printf("%-8s %3zu  %12.1f  %7.1f\n", name, megabytes, ms, per_byte);
      (megabytes == 1 ? first : last) = per_byte;
    }
    std::printf("%s: time per byte at 16 MB / at 1 MB = %.2f\n", name, last / first);
  }
}
