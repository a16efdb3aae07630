#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/file_system.h"
#include "platform/windows_errors.h"

namespace brellum {
namespace {

// A name with a NUL inside would silently name another file.
void RefuseEmbeddedNul(const std::filesystem::path& name) {
  if (name.native().find(L'\0') != std::wstring::npos) throw InOutError(InOutError::kInvalidFilename);
}

DWORD AttributesOf(const std::filesystem::path& name) {
  return name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
}

// One ReadFile or WriteFile call moves at most this many bytes.
constexpr std::size_t kLargestChunk = std::size_t{1} << 30;

// The attributes that a replacing file takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A read-only file or a folder under the target's name is refused before anything is
// written, as opening it for writing would be.
void RefuseReadOnlyTarget(DWORD targetAttributes) {
  if (targetAttributes == INVALID_FILE_ATTRIBUTES) return;
  if (targetAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
    throw InOutError(InOutError::kAccessDenied);
}

// A new file beside the target, under a name that no other file has.
HANDLE CreateTemporaryBeside(const std::filesystem::path& target, DWORD attributes,
                             std::wstring& tempName) {
  static unsigned counter = 0;
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    tempName = target.native() + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter);
    const HANDLE file = CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) throw LastInOutError();
  }
  throw InOutError(ERROR_FILE_EXISTS);
}

}  // namespace

bool FileExists(const std::filesystem::path& name) {
  const DWORD attributes = AttributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::filesystem::path& name) {
  const DWORD attributes = AttributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::filesystem::path ExecutablePath() {
  // A path longer than the buffer comes back cut; grow the buffer until it fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);
  }
}

struct ReadingFile::Impl {
  HANDLE file = INVALID_HANDLE_VALUE;
};

// Others may read and write the file meanwhile. A missing file gives "File not found",
// a missing folder "Invalid filename" (the path is not found), a folder "File access denied".
ReadingFile::ReadingFile(const std::filesystem::path& name) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  impl_->file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->file == INVALID_HANDLE_VALUE) throw LastInOutError();
}

ReadingFile::~ReadingFile() { CloseHandle(impl_->file); }

std::size_t ReadingFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, kLargestChunk));
  if (!ReadFile(impl_->file, buffer, chunk, &got, nullptr)) throw LastInOutError();
  return got;
}

struct ReplacingFile::Impl {
  std::filesystem::path target;
  std::wstring tempName;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool committed = false;
};

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(target);
  if (target.empty() || !target.has_filename()) throw InOutError(InOutError::kInvalidFilename);
  const DWORD targetAttributes = AttributesOf(target);
  RefuseReadOnlyTarget(targetAttributes);
  const DWORD kept =
      targetAttributes == INVALID_FILE_ATTRIBUTES ? 0 : targetAttributes & kKeptAttributes;
  impl_->target = target;
  impl_->file = CreateTemporaryBeside(target, kept ? kept : FILE_ATTRIBUTE_NORMAL, impl_->tempName);
}

ReplacingFile::~ReplacingFile() {
  if (impl_->file != INVALID_HANDLE_VALUE) CloseHandle(impl_->file);
  if (!impl_->committed && !impl_->tempName.empty()) DeleteFileW(impl_->tempName.c_str());
}

void ReplacingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestChunk));
    DWORD written = 0;
    if (!WriteFile(impl_->file, bytes.data(), chunk, &written, nullptr)) throw LastInOutError();
    if (written == 0) throw InOutError(InOutError::kDiskFull);
    bytes.remove_prefix(written);
  }
}

void ReplacingFile::Commit() {
  const HANDLE file = impl_->file;
  impl_->file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) throw LastInOutError();
  if (!MoveFileExW(impl_->tempName.c_str(), impl_->target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw LastInOutError();
  impl_->committed = true;
}

}  // namespace brellum
