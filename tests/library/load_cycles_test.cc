// The real library loaded, called and unloaded again and again in one
// process, as installers and plug-in hosts do for every command: what the
// process holds (handles or descriptors, thread-local-storage slots, heap
// memory) is the same at the end as after the first rounds.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <malloc.h>
#endif
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"
#include "zelvo.h"

namespace zelvo {
namespace {

constexpr int kRounds = 10000;
constexpr int kWarmUpRounds = 20;
// What the C++ runtime linked into Zelvo.dll keeps of each load: it creates
// its internal locks on first use and never destroys them (three of 24
// bytes). Anything of the library's own would show far above it.
constexpr double kMostHeapBytesPerRound = 100;

struct ProcessFigures {
  // Windows: the next handle and the next thread-local-storage slot that the
  // process would get; Linux: its open descriptors and its memory mappings.
  uintptr_t handles = 0;
  uintptr_t slots = 0;
  // Bytes in use on the heaps.
  size_t heap_bytes = 0;
};

#ifdef _WIN32
ProcessFigures Measure() {
  ProcessFigures figures;
  const HANDLE probe = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  figures.handles = reinterpret_cast<uintptr_t>(probe);
  ::CloseHandle(probe);
  const DWORD slot = ::TlsAlloc();
  figures.slots = slot;
  ::TlsFree(slot);
  HANDLE heaps[64];
  const DWORD count = ::GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < count && i < 64; ++i) {
    PROCESS_HEAP_ENTRY entry = {};
    ::HeapLock(heaps[i]);
    while (::HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) figures.heap_bytes += entry.cbData;
    }
    ::HeapUnlock(heaps[i]);
  }
  return figures;
}

class LoadedLibrary {
 public:
  LoadedLibrary() : module_(::LoadLibraryW(std::filesystem::path(ZELVO_LIBRARY_PATH).c_str())) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  ZelvoCommandWProc Entry() const {
    return module_ == nullptr ? nullptr
                              : reinterpret_cast<ZelvoCommandWProc>(reinterpret_cast<void (*)()>(
                                    ::GetProcAddress(module_, "ZelvoCommandW")));
  }

 private:
  const HMODULE module_;
};
#else
size_t EntriesOf(const char* folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

size_t LinesOf(const char* file) {
  FILE* stream = std::fopen(file, "r");
  if (stream == nullptr) return 0;
  size_t count = 0;
  for (int c; (c = std::fgetc(stream)) != EOF;) count += c == '\n';
  std::fclose(stream);
  return count;
}

ProcessFigures Measure() {
  ProcessFigures figures;
  figures.handles = EntriesOf("/proc/self/fd");
  figures.slots = LinesOf("/proc/self/maps");
  figures.heap_bytes = ::mallinfo2().uordblks;
  return figures;
}

class LoadedLibrary {
 public:
  LoadedLibrary() : handle_(::dlopen(ZELVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  ZelvoCommandWProc Entry() const {
    return handle_ == nullptr
               ? nullptr
               : reinterpret_cast<ZelvoCommandWProc>(::dlsym(handle_, "ZelvoCommandW"));
  }

 private:
  void* const handle_;
};
#endif

struct Answer {
  int32_t code;
  std::u16string output;
  bool operator==(const Answer&) const = default;
};

// One round: load, one command, unload.
Answer Round(const std::u16string& command, const std::u16string& parameters) {
  const LoadedLibrary library;
  const ZelvoCommandWProc entry = library.Entry();
  if (entry == nullptr) return {-1, u"not loaded"};
  char16_t output[ZELVO_OUTPUT_CAPACITY] = {};
  const int32_t code = entry(reinterpret_cast<const zelvo_char16*>(command.c_str()),
                             reinterpret_cast<const zelvo_char16*>(parameters.c_str()),
                             reinterpret_cast<zelvo_char16*>(output));
  return {code, output};
}

TEST(LoadCyclesTest, TenThousandLoadsKeepNothing) {
#ifdef _WIN32
  // On a desktop of its own, where no monitor window of another suite
  // receives its commands.
  const HDESK desktop =
      ::CreateDesktopW(L"zelvo-load-cycles", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_TRUE(desktop != nullptr && ::SetThreadDesktop(desktop));
  // The system libraries that Zelvo.dll and its MD5 provider use stay loaded,
  // as in every host with a window; else each round would load them again,
  // which costs Wine more than the round itself.
  for (const wchar_t* name : {L"user32.dll", L"shell32.dll", L"advapi32.dll", L"rsaenh.dll"}) {
    ASSERT_NE(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
  }
#endif
  testing::TempFolder data;
  testing::SetVariable("ZELVO_COMMON_APPDATA", data.path());
  ASSERT_EQ(Round(u"ADDDATA", u"datakey=\"Cycle\",datastring=\"one\"").code, ZELVO_OK);
  const Answer found{ZELVO_OK, u"one"};
  for (int round = 0; round < kWarmUpRounds; ++round) {
    ASSERT_EQ(Round(u"GETDATA", u"datakey=\"Cycle\""), found);
  }
  const ProcessFigures before = Measure();
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(Round(u"GETDATA", u"datakey=\"Cycle\""), found) << "round " << round;
  }
  const ProcessFigures after = Measure();
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.slots, before.slots);
  EXPECT_LE(static_cast<double>(after.heap_bytes) - static_cast<double>(before.heap_bytes),
            kMostHeapBytesPerRound * kRounds)
      << before.heap_bytes << " bytes in use before, " << after.heap_bytes << " after";
}

}  // namespace
}  // namespace zelvo
