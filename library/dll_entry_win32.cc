// Zelvo.dll's entry point, around the C runtime's. The C++ runtime linked
// into the library (winpthreads, under libstdc++) keeps for every thread
// that used it a thread-local-storage slot's value, a record and two
// handles, and gives them back when the thread ends; but it takes the slot
// itself on the first command after each load and never gives it back, nor
// the record of the thread that unloads the library. A host that loads,
// calls and unloads the library for every command (installers do) would run
// out of slots after about a thousand rounds. So every slot the library
// takes is noted, and when the library is unloaded while the process goes
// on, the runtime is told that the unloading thread leaves (its record and
// handles go), and the slots are given back.
#include <windows.h>

#include <cstdlib>

namespace __gnu_cxx {
// libstdc++'s release of the memory it keeps for the process's life (the
// emergency pool for exceptions thrown when memory runs out).
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace {

constexpr LONG kSlotsNoted = 8;
DWORD noted_slots[kSlotsNoted];
volatile LONG slot_count = 0;

using TlsAllocFunction = DWORD(WINAPI*)();

// The system's TlsAlloc. Looking it up takes the loader's lock, so it is
// looked up only where this thread holds that lock already: when the library
// is loaded (its entry point and thread-local-storage callbacks). A lookup on
// the first command instead could wait for a thread that, starting or ending
// under the loader's lock, waits for the runtime's set-up that called it.
TlsAllocFunction system_tls_alloc = nullptr;

TlsAllocFunction SystemTlsAlloc() {
  if (system_tls_alloc == nullptr) {
    system_tls_alloc = reinterpret_cast<TlsAllocFunction>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "TlsAlloc")));
  }
  return system_tls_alloc;
}

// Called inside the runtime's own once-only set-up: it may not use a static
// of its own, whose guard would wait on that set-up.
DWORD WINAPI NotedTlsAlloc() {
  const TlsAllocFunction allocate = SystemTlsAlloc();
  const DWORD slot = allocate != nullptr ? allocate() : TLS_OUT_OF_INDEXES;
  if (slot != TLS_OUT_OF_INDEXES) {
    const LONG index = ::InterlockedIncrement(&slot_count) - 1;
    if (index < kSlotsNoted) noted_slots[index] = slot;
  }
  return slot;
}

// Calls the library's thread-local-storage callbacks as the loader does
// when a thread ends.
void LeaveThread(HINSTANCE instance) {
  const auto base = reinterpret_cast<const BYTE*>(instance);
  const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
  if (entry.VirtualAddress == 0) return;
  const auto tls = reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(base + entry.VirtualAddress);
  const auto callbacks = reinterpret_cast<const PIMAGE_TLS_CALLBACK*>(tls->AddressOfCallBacks);
  for (size_t i = 0; callbacks != nullptr && callbacks[i] != nullptr; ++i) {
    callbacks[i](instance, DLL_THREAD_DETACH, nullptr);
  }
}

}  // namespace

// The runtime reaches TlsAlloc through its import pointer; defining that
// pointer here binds it to NotedTlsAlloc instead.
#ifdef _WIN64
extern "C" TlsAllocFunction noted_tls_alloc_import __asm__("__imp_TlsAlloc");
#else
extern "C" TlsAllocFunction noted_tls_alloc_import __asm__("__imp__TlsAlloc@0");
#endif
TlsAllocFunction noted_tls_alloc_import = NotedTlsAlloc;

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI ZelvoDllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) SystemTlsAlloc();
  const BOOL result = DllMainCRTStartup(instance, reason, reserved);
  // At the process's end (reserved not null) everything goes anyway.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    const LONG slots = slot_count < kSlotsNoted ? slot_count : kSlotsNoted;
    // The runtime's record of this thread, which it keeps for reuse.
    void* record = slots > 0 ? ::TlsGetValue(noted_slots[0]) : nullptr;
    LeaveThread(instance);
    std::free(record);
    for (LONG i = 0; i < slots; ++i) ::TlsFree(noted_slots[i]);
    __gnu_cxx::__freeres();
  }
  return result;
}
