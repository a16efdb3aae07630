// Windows: a folder counts as writable when a file can be made in it, which is what the
// folder's access list and the user's elevation decide (Program Files refuses a normal
// user; the executables' manifests turn off the redirection that would hide this).
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/settings_folder.h"

namespace brellum::platform {

bool FolderIsWritable(const std::filesystem::path& folder) {
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path probe =
        folder / (L"~brellum-probe-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

std::filesystem::path UserSettingsFolder() {
  PWSTR roaming = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming)))
    folder = std::filesystem::path(roaming) / L"Brellum";
  CoTaskMemFree(roaming);
  return folder;
}

}  // namespace brellum::platform
