// A stand-in for OziExplorer's API library, for tests: it records every call it gets
// and answers the probe as told. Two environment variables steer it:
//   BRELLUM_FAKE_OZIAPI_LOG    file that each call appends one line to:
//                              "oziFindOzi", "oziLoadTRKfile <slot> <name bytes as given>",
//                              "oziCloseApi"
//   BRELLUM_FAKE_OZIAPI_PROBE  what oziFindOzi answers (decimal; 0 when unset)
// Like a library built with another runtime, it sets the floating-point control words
// to that runtime's taste (exceptions unmasked) when loaded and on every call.
#include <windows.h>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void TakeForeignFloatingPointControl() {
  const unsigned short x87 = 0x1332;  // 64-bit precision; invalid, zero divide, overflow unmasked
  __asm__ volatile("fldcw %0" : : "m"(x87));
#ifdef __SSE__
  _mm_setcsr(0x1900);  // the same three unmasked for SSE
#endif
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

void Record(const std::string& line) {
  const std::wstring log = Environment(L"BRELLUM_FAKE_OZIAPI_LOG");
  if (log.empty()) return;
  if (FILE* file = _wfopen(log.c_str(), L"ab")) {
    std::fputs((line + "\n").c_str(), file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" {

std::int32_t __stdcall oziFindOzi() {
  TakeForeignFloatingPointControl();
  Record("oziFindOzi");
  const std::wstring probe = Environment(L"BRELLUM_FAKE_OZIAPI_PROBE");
  return probe.empty() ? 0 : static_cast<std::int32_t>(std::wcstol(probe.c_str(), nullptr, 10));
}

std::int32_t __stdcall oziLoadTRKfile(std::int32_t trackSlot, const char** fileName) {
  TakeForeignFloatingPointControl();
  Record("oziLoadTRKfile " + std::to_string(trackSlot) + " " + *fileName);
  return 0;
}

std::int32_t __stdcall oziCloseApi() {
  TakeForeignFloatingPointControl();
  Record("oziCloseApi");
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) TakeForeignFloatingPointControl();
  return TRUE;
}

}  // extern "C"
