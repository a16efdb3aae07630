// Windows error codes as input/output errors: the codes that have a message of their own
// keep it (2 file not found, 3 path not found, 4 too many open files, 5 access denied),
// a full disk is "Disk full", and any other code is a system cause with the message that
// Windows gives it.
#pragma once

#include <windows.h>

#include <string>

#include "errors/errors.h"
#include "platform/text_encoding.h"

namespace brellum::platform {

// Windows's own text for an error code, in the user's language, without its line end.
inline std::string WindowsMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : L"Windows error " + std::to_wstring(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  return Utf8FromWide(message);
}

inline errors::InOutError InOutErrorFromWindows(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED: return errors::InOutError(static_cast<int>(code));
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return errors::InOutError(errors::InOutError::kDiskFull);
    default: return errors::InOutError::OfSystem(static_cast<int>(code), WindowsMessage(code));
  }
}

// The input/output error for the call that has just failed on this thread.
inline errors::InOutError LastInOutError() { return InOutErrorFromWindows(GetLastError()); }

}  // namespace brellum::platform
