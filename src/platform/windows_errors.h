// Windows error codes as input/output errors: the codes that have a message of their own
// keep it (2 file not found, 3 path not found, 4 too many open files, 5 access denied),
// a full disk is "Disk full", and any other code keeps its number.
#pragma once

#include <windows.h>

#include "errors/errors.h"

namespace brellum::platform {

inline errors::InOutError InOutErrorFromWindows(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return errors::InOutError(errors::InOutError::kDiskFull);
    default: return errors::InOutError(static_cast<int>(code));
  }
}

// The input/output error for the call that has just failed on this thread.
inline errors::InOutError LastInOutError() { return InOutErrorFromWindows(GetLastError()); }

}  // namespace brellum::platform
