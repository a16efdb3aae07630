// The binding to OziExplorer's API library, oziapi.dll, made at run time so that Brellum
// starts without it. The library is a closed one built with another runtime; such
// libraries may set the floating-point control words to their own taste when they are
// loaded or called, so every entry into it keeps ours (rounding, 64-bit precision,
// masked exceptions: faults are found by our own checks, never by traps).
//
// The window probes and closes the link on its own thread while a job loads the corridor
// file on another; the library was never said to allow that, so its calls take turns.
#include <windows.h>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include <mutex>

#include "ozi/ozi_link.h"
#include "platform/text_encoding.h"

namespace brellum::ozi {
namespace {

// Restores the x87 control word (and the SSE control register where SSE is used) on
// leaving its scope.
class FloatingPointControlKeeper {
 public:
  FloatingPointControlKeeper() {
    __asm__ volatile("fnstcw %0" : "=m"(x87_));
#ifdef __SSE__
    mxcsr_ = _mm_getcsr();
#endif
  }
  ~FloatingPointControlKeeper() {
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(x87_));
#ifdef __SSE__
    _mm_setcsr(mxcsr_);
#endif
  }
  FloatingPointControlKeeper(const FloatingPointControlKeeper&) = delete;
  FloatingPointControlKeeper& operator=(const FloatingPointControlKeeper&) = delete;

 private:
  unsigned short x87_ = 0;
#ifdef __SSE__
  unsigned int mxcsr_ = 0;
#endif
};

using FindOziFunction = std::int32_t(__stdcall*)();
// The file name goes as the address of a variable that holds the address of the text.
using LoadTrackFileFunction = std::int32_t(__stdcall*)(std::int32_t trackSlot, const char** fileName);
using CloseApiFunction = std::int32_t(__stdcall*)();

template <typename Function>
Function FunctionOf(HMODULE library, const char* name) {
  // Through void(*)(): FARPROC's own type says nothing about the function's signature.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

class LibraryOziLink : public OziLink {
 public:
  LibraryOziLink(HMODULE library, FindOziFunction findOzi, LoadTrackFileFunction loadTrackFile,
                 CloseApiFunction closeApi)
      : library_(library), findOzi_(findOzi), loadTrackFile_(loadTrackFile), closeApi_(closeApi) {}
  ~LibraryOziLink() override {
    FloatingPointControlKeeper keeper;
    FreeLibrary(library_);
  }
  LibraryOziLink(const LibraryOziLink&) = delete;
  LibraryOziLink& operator=(const LibraryOziLink&) = delete;

  std::int32_t oziFindOzi() override {
    const std::lock_guard turn(calls_);
    FloatingPointControlKeeper keeper;
    return findOzi_();
  }

  void oziLoadTRKfile(std::int32_t trackSlot, const std::string& fileName) override {
    const std::string ansiName = platform::AnsiFromUtf8(fileName);
    const char* name = ansiName.c_str();
    const std::lock_guard turn(calls_);
    FloatingPointControlKeeper keeper;
    loadTrackFile_(trackSlot, &name);
  }

  void oziCloseApi() override {
    const std::lock_guard turn(calls_);
    FloatingPointControlKeeper keeper;
    closeApi_();
  }

 private:
  HMODULE library_;
  FindOziFunction findOzi_;
  LoadTrackFileFunction loadTrackFile_;
  CloseApiFunction closeApi_;
  std::mutex calls_;
};

// Loads the library without the system's error boxes for a missing or broken file, and
// only from the program's folder, the system's folders and those the program itself
// added (AddDllDirectory): never from the current folder or PATH, where anyone who can
// write a document folder could plant a library of that name.
HMODULE LoadApiLibrary() {
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  const HMODULE library = LoadLibraryExW(
      L"oziapi.dll", nullptr,
      LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS);
  SetThreadErrorMode(previousMode, nullptr);
  return library;
}

}  // namespace

std::unique_ptr<OziLink> OpenOziLink() {
  FloatingPointControlKeeper keeper;
  const HMODULE library = LoadApiLibrary();
  if (library == nullptr) return std::make_unique<AbsentOziLink>();
  const auto findOzi = FunctionOf<FindOziFunction>(library, "oziFindOzi");
  const auto loadTrackFile = FunctionOf<LoadTrackFileFunction>(library, "oziLoadTRKfile");
  const auto closeApi = FunctionOf<CloseApiFunction>(library, "oziCloseApi");
  if (findOzi == nullptr || loadTrackFile == nullptr || closeApi == nullptr) {
    FreeLibrary(library);
    return std::make_unique<AbsentOziLink>();
  }
  return std::make_unique<LibraryOziLink>(library, findOzi, loadTrackFile, closeApi);
}

}  // namespace brellum::ozi
