// Windows: the fixed part of the executable's own VERSIONINFO resource. The wide forms
// of the version calls take the path as it is, also where it holds characters that the
// ANSI code page cannot represent (there the ANSI forms would miss the file).
#include <windows.h>

#include <vector>

#include "platform/file_system.h"
#include "shell/version_text.h"

namespace brellum::shell {

std::string GetVersionText() {
  const std::filesystem::path executable = platform::ExecutablePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(executable.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> info(size);
  if (!GetFileVersionInfoW(executable.c_str(), 0, size, info.data())) return {};
  void* block = nullptr;
  UINT blockSize = 0;
  if (!VerQueryValueW(info.data(), L"\\", &block, &blockSize) || blockSize < sizeof(VS_FIXEDFILEINFO)) return {};
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  return FormatVersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS, fixed->dwFileFlags, fixed->dwFileFlagsMask);
}

}  // namespace brellum::shell
