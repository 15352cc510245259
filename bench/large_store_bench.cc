// Large stores at the format's limit. For stores of 10,000, 100,000 and
// 1,000,000 entries (two values each), through the engine's commands:
//  - a change (ADDDATA and DELDATA in turn) to the first, the middle and the
//    last entry in key order, beside the format's limit: the floor (writing,
//    flushing and renaming the same bytes, then flushing the folder) plus
//    MD5 of the file from the changed entry on, which every change must
//    hash. All three are timed in turn in each round; the medians are
//    printed, with the change over the limit;
//  - the memory the loaded store holds, beside the file's size;
//  - a change after another writer replaced the file, when the file it
//    finds is damaged and kept aside first, beside one that finds it sound;
//  - the load, zelvo check, zelvo export and zelvo import --replace, each in
//    a process of its own, with its time and its peak of memory beyond an
//    idle one; each beside reading and hashing the file.
// Then the ratios of each size to the one before it (linear: their sizes'
// ratio).
//   zelvo_large_store_bench [ROUNDS [ENTRIES...]]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/store_writer.h"
#include "cli/verbs/verb_table.h"
#include "engine/chunk_format.h"
#include "engine/coding.h"
#include "engine/command_engine.h"
#include "engine/data_folder.h"
#include "engine/text.h"

namespace zelvo {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Where the chunk of the entry at `index` begins in the file.
size_t EntryOffset(const std::vector<uint8_t>& bytes, int64_t index) {
  size_t at = kMagicSize;
  for (int64_t i = 0; i < index; ++i) {
    at += kChunkHeaderSize + DecodeFixed32(bytes.data() + at + kChunkTagSize);
  }
  return at;
}

// Runs `work` in a child process: its seconds and the peak of its memory
// (resident, in MiB) beyond that of a child that does nothing.
struct ChildFigures {
  double seconds;
  double peak_mib;
};
template <typename Work>
ChildFigures InChild(Work work) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    const auto start = Clock::now();
    work();
    const double seconds = Seconds(start);
    if (::write(pipe_ends[1], &seconds, sizeof seconds) != sizeof seconds) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  double seconds = 0;
  if (::read(pipe_ends[0], &seconds, sizeof seconds) != sizeof seconds) std::abort();
  ::close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return {seconds, usage.ru_maxrss / 1024.0};
}

std::string Document(int64_t entries) {
  std::string document = R"({"format": "zelvo-export", "version": 1, "data": [)";
  for (int64_t i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    document += (i == 0 ? "\n" : ",\n") + std::string(R"({"key": ")") + bench::Key(i) +
                R"(", "values": ["value-a-)" + n + R"(", "value-b-)" + n + R"("]})";
  }
  return document + "]}\n";
}

bool RunVerb(std::vector<std::string> words, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  verbs::VerbContext context{Platform::Default(), in, out, err, false};
  return verbs::RunVerb(words[0], std::span<const std::string>(words).subspan(1), context) == 0;
}

struct SizeFigures {
  int64_t entries;
  size_t file_bytes;
  double change_ms[3];
  double held_ratio;
  ChildFigures load, checked, exported, imported;
};

// Seconds to read the whole file and hash it.
double TimeReadAndHash(const std::string& path) {
  const auto start = Clock::now();
  const std::vector<uint8_t> bytes = FileBytes(path);
  bench::TimeHash(bytes);
  return Seconds(start);
}

// A change after another writer put `bytes` in place of the file, sound or
// damaged: the change reads the file again, and keeps a damaged one aside
// before it replaces it. Median seconds of `rounds`.
double ChangeAfterWriter(CommandEngine* engine, const std::string& path,
                         const std::vector<uint8_t>& bytes, int rounds) {
  char16_t output[kOutputCapacity];
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const auto start = Clock::now();
    engine->Dispatch(round % 2 == 0 ? u"ADDDATA" : u"DELDATA", u"datakey=KEY0000000,datastring=x",
                     output);
    times.push_back(Seconds(start));
  }
  return Median(times);
}

SizeFigures Measure(const std::string& base, int64_t entries, int rounds) {
  SizeFigures figures{};
  figures.entries = entries;
  std::filesystem::remove_all(base + "/Orvane Systems");
  DataFolder folder(Platform::Default());
  bench::WriteStoreFile(folder.Path(), entries);
  const std::string path = folder.Path() + "data.zd2";
  const std::string floor_path = folder.Path() + "floor.zd2";
  figures.file_bytes = std::filesystem::file_size(path);
  const ChildFigures idle = InChild([] {});

  figures.load = InChild([] {
    CommandEngine engine(Platform::Default());
    char16_t output[kOutputCapacity];
    engine.Dispatch(u"GETDATA", u"datakey=KEY0000000", output);
  });
  figures.load.peak_mib -= idle.peak_mib;

  const size_t heap_before = HeapInUse();
  auto engine = std::make_unique<CommandEngine>(Platform::Default());
  char16_t output[kOutputCapacity];
  engine->Dispatch(u"GETDATA", u"datakey=KEY0000000", output);
  figures.held_ratio = static_cast<double>(HeapInUse() - heap_before) / figures.file_bytes;

  std::printf("%9lld entries, %.1f MB: memory held %.2f x the file\n",
              static_cast<long long>(entries), figures.file_bytes / 1e6, figures.held_ratio);
  std::printf("  %-7s %12s %12s %12s %12s %10s\n", "change", "time (ms)", "floor (ms)", "MD5 (ms)",
              "limit (ms)", "x limit");
  const int64_t positions[] = {0, entries / 2, entries - 1};
  const char* names[] = {"first", "middle", "last"};
  for (int p = 0; p < 3; ++p) {
    const std::u16string parameters =
        u"datakey=" + FromAscii(bench::Key(positions[p])) + u",datastring=x";
    const size_t offset = EntryOffset(FileBytes(path), positions[p]);
    std::vector<double> change, floor, hash;
    for (int round = 0; round < rounds; ++round) {
      const auto start = Clock::now();
      engine->Dispatch(round % 2 == 0 ? u"ADDDATA" : u"DELDATA", parameters, output);
      change.push_back(Seconds(start));
      const std::vector<uint8_t> bytes = FileBytes(path);
      floor.push_back(bench::TimeWriteFlushRename(bytes, floor_path));
      hash.push_back(bench::TimeHash(std::span(bytes).subspan(offset)));
    }
    const double limit = Median(floor) + Median(hash);
    figures.change_ms[p] = Median(change) * 1e3;
    std::printf("  %-7s %12.2f %12.2f %12.2f %12.2f %10.2f\n", names[p], figures.change_ms[p],
                Median(floor) * 1e3, Median(hash) * 1e3, limit * 1e3, Median(change) / limit);
  }
  const std::vector<uint8_t> sound = FileBytes(path);
  std::vector<uint8_t> damaged = sound;
  damaged[damaged.size() - 1] ^= 0x5A;  // in the checksum
  const double after_sound = ChangeAfterWriter(engine.get(), path, sound, rounds);
  const double after_damaged = ChangeAfterWriter(engine.get(), path, damaged, rounds);
  std::printf(
      "  a change after another writer: %.2f ms; when the file is damaged and kept "
      "aside first %.2f ms (x%.2f)\n",
      after_sound * 1e3, after_damaged * 1e3, after_damaged / after_sound);
  engine.reset();
  std::filesystem::remove(floor_path);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      std::filesystem::remove(entry.path());
    }
  }

  std::vector<double> reads;
  for (int round = 0; round < 5; ++round) reads.push_back(TimeReadAndHash(path));
  const double read = Median(reads);
  figures.checked = InChild([&] { RunVerb({"check"}, ""); });
  figures.checked.peak_mib -= idle.peak_mib;
  figures.exported = InChild([&] {
    if (!RunVerb({"export", "--data", base + "/export.json"}, "")) std::abort();
  });
  figures.exported.peak_mib -= idle.peak_mib;
  const std::string document = Document(entries);
  figures.imported = InChild([&] {
    if (!RunVerb({"import", "--replace", "--data"}, document)) std::abort();
  });
  figures.imported.peak_mib -= idle.peak_mib;
  std::printf("  %-7s %12s %14s %12s\n", "", "time (ms)", "peak (MiB)", "x read+MD5");
  for (const auto& [name, child] : {std::pair{"load", figures.load},
                                    {"check", figures.checked},
                                    {"export", figures.exported},
                                    {"import", figures.imported}}) {
    std::printf("  %-7s %12.1f %14.1f %12.2f\n", name, child.seconds * 1e3, child.peak_mib,
                child.seconds / read);
  }
  std::printf("  (reading and hashing the file: %.1f ms)\n", read * 1e3);
  std::filesystem::remove(base + "/export.json");
  return figures;
}

}  // namespace
}  // namespace zelvo

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  std::vector<int64_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  std::string pattern = "/tmp/zelvo-large-bench-XXXXXX";
  const std::string base = ::mkdtemp(pattern.data());
  ::setenv("ZELVO_COMMON_APPDATA", base.c_str(), 1);
  ::unsetenv("XDG_RUNTIME_DIR");
  std::vector<zelvo::SizeFigures> figures;
  for (const int64_t entries : sizes) figures.push_back(zelvo::Measure(base, entries, rounds));
  std::filesystem::remove_all(base);
  // Each size against the one before it.
  for (size_t i = 1; i < figures.size(); ++i) {
    const zelvo::SizeFigures& small = figures[i - 1];
    const zelvo::SizeFigures& large = figures[i];
    std::printf(
        "%lld / %lld entries (x%.0f): change first x%.1f, middle x%.1f, last x%.1f; "
        "load x%.1f, check x%.1f, export x%.1f, import x%.1f\n",
        static_cast<long long>(large.entries), static_cast<long long>(small.entries),
        static_cast<double>(large.entries) / small.entries, large.change_ms[0] / small.change_ms[0],
        large.change_ms[1] / small.change_ms[1], large.change_ms[2] / small.change_ms[2],
        large.load.seconds / small.load.seconds, large.checked.seconds / small.checked.seconds,
        large.exported.seconds / small.exported.seconds,
        large.imported.seconds / small.imported.seconds);
  }
  return 0;
}
