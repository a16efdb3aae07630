#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "platform/windows_errors.h"

namespace brellum::platform {
namespace {

// A name with a NUL inside would silently name another file.
void RefuseEmbeddedNul(const std::filesystem::path& name) {
  if (name.native().find(L'\0') != std::wstring::npos) throw errors::InOutError(errors::InOutError::kInvalidFilename);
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
    throw errors::InOutError(errors::InOutError::kAccessDenied);
}

// The temporary files being written, for the interruption handler to remove.
TemporaryNames<wchar_t> temporaryNames;

// Held while a temporary file is made and remembered. The console's handler runs on a
// thread of its own at any moment: it takes this lock, so that it never falls between
// the two, and keeps it, so that no new temporary file begins while the process ends.
// An SRW lock needs no construction or destruction that could race with either.
SRWLOCK temporaryFilesBeingMade = SRWLOCK_INIT;

// Ctrl+C, Ctrl+Break and closing the console: the temporary files (open for deleting
// too) go when the process ends; the default handler then ends it.
BOOL WINAPI RemoveTemporariesOnInterrupt(DWORD) {
  AcquireSRWLockExclusive(&temporaryFilesBeingMade);
  temporaryNames.RemoveAll([](const wchar_t* name) { DeleteFileW(name); });
  return FALSE;
}

// Keeps the handler waiting while a temporary file is made and remembered.
class InterruptionHeldBack {
 public:
  InterruptionHeldBack() { AcquireSRWLockExclusive(&temporaryFilesBeingMade); }
  ~InterruptionHeldBack() { ReleaseSRWLockExclusive(&temporaryFilesBeingMade); }
  InterruptionHeldBack(const InterruptionHeldBack&) = delete;
  InterruptionHeldBack& operator=(const InterruptionHeldBack&) = delete;
};

void RemoveTemporariesWhenInterrupted() {
  static std::once_flag installed;
  std::call_once(installed, [] { SetConsoleCtrlHandler(RemoveTemporariesOnInterrupt, TRUE); });
}

// The file that a symbolic link or junction leads to, so that replacing it keeps the
// link; the name itself when it is no link or leads nowhere.
std::filesystem::path FollowLinks(const std::filesystem::path& name, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
  const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return name;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= final.size()) return name;
  final.resize(length);
  return std::filesystem::path(final);
}

// An existing target that is no file on a disk (NUL, CON, a pipe) opened for writing
// in place, or nothing.
HANDLE OpenDeviceInPlace(const std::filesystem::path& target) {
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  if (GetFileType(file) != FILE_TYPE_DISK) return file;
  CloseHandle(file);
  return INVALID_HANDLE_VALUE;
}

// The target's name, cut at a character's start where the temporary ending would
// push it past the 255 characters that a name may have.
std::wstring TemporaryStem(const std::filesystem::path& target, std::size_t endingLength) {
  constexpr std::size_t kLongestName = 255;
  std::wstring name = target.filename().native();
  if (name.size() + endingLength > kLongestName) {
    std::size_t cut = kLongestName - endingLength;
    if (cut > 0 && IS_LOW_SURROGATE(name[cut])) --cut;
    name.resize(cut);
  }
  return name;
}

// A new file beside the target, under a name that no other file has.
HANDLE CreateTemporaryBeside(const std::filesystem::path& target, DWORD attributes, std::wstring& tempName) {
  static std::atomic<unsigned> counter = 0;  // writers on several threads take different names
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::wstring ending = L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    tempName = (target.parent_path() / (TemporaryStem(target, ending.size()) + ending)).native();
    const HANDLE file =
        CreateFileW(tempName.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (const DWORD cause = GetLastError(); cause != ERROR_FILE_EXISTS) {
      // A folder that refuses new files says so.
      const errors::InOutError error = InOutErrorFromWindows(cause);
      throw cause == ERROR_ACCESS_DENIED ? FolderRefusal(error, target.parent_path()) : error;
    }
  }
  throw InOutErrorFromWindows(ERROR_FILE_EXISTS);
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

namespace {

// Which file a handle or a name stands for (volume and file index), links followed;
// nothing when there is none.
struct FileIdentity {
  DWORD volume, indexHigh, indexLow;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& name) {
  if (name.empty()) return std::nullopt;
  const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = IdentityOf(file);
  CloseHandle(file);
  return identity;
}

std::filesystem::path FolderOf(const std::filesystem::path& name) {
  return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

// Names that Windows takes for one, whatever the case of their letters.
bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace

bool IsStandardOutput(const std::filesystem::path& name) {
  const std::optional<FileIdentity> named = IdentityOf(name);
  return named && named == IdentityOf(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::filesystem::path writtenA = FollowLinks(a, AttributesOf(a)), writtenB = FollowLinks(b, AttributesOf(b));
  const std::optional<FileIdentity> fileA = IdentityOf(writtenA), fileB = IdentityOf(writtenB);
  if (fileA || fileB) return fileA == fileB;
  if (!SameNameIgnoringCase(writtenA.filename().native(), writtenB.filename().native())) return false;
  const std::optional<FileIdentity> folderA = IdentityOf(FolderOf(writtenA)), folderB = IdentityOf(FolderOf(writtenB));
  if (folderA || folderB) return folderA == folderB;
  return SameNameIgnoringCase(writtenA.lexically_normal().native(), writtenB.lexically_normal().native());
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

// A missing file gives "File not found", a missing folder "Invalid filename" (the path is
// not found), a folder "File access denied", and so does a read-only file opened for writing.
ReadingFile::ReadingFile(const std::filesystem::path& name, Access access) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  // Checked as for the replacing file: a process that may write anything (Wine run by
  // root) would otherwise open a read-only file for writing.
  if (access == Access::ReadAndWrite) RefuseReadOnlyTarget(AttributesOf(name));
  const DWORD rights = access == Access::ReadAndWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  impl_->file = CreateFileW(name.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->file == INVALID_HANDLE_VALUE) throw LastInOutError();
}

ReadingFile::~ReadingFile() { CloseHandle(impl_->file); }

std::size_t ReadingFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, kLargestChunk));
  if (!ReadFile(impl_->file, buffer, chunk, &got, nullptr)) throw LastInOutError();
  return got;
}

// Interruptions come on a thread of their own, which waits while a temporary file is
// made and remembered.
struct EndingSignalsHeldBack::Earlier {};
EndingSignalsHeldBack::EndingSignalsHeldBack() = default;
EndingSignalsHeldBack::~EndingSignalsHeldBack() = default;

struct ReplacingFile::Impl {
  std::filesystem::path target;
  std::wstring tempName;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool committed = false;
};

// `impl_->target` is the file to replace; `tempName` is empty when writing in place.
ReplacingFile::ReplacingFile(const std::filesystem::path& name) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  if (name.empty() || !name.has_filename()) throw errors::InOutError(errors::InOutError::kInvalidFilename);
  const std::filesystem::path target = FollowLinks(name, AttributesOf(name));
  const DWORD targetAttributes = AttributesOf(target);
  RefuseReadOnlyTarget(targetAttributes);
  impl_->target = target;
  impl_->file = OpenDeviceInPlace(target);
  if (impl_->file != INVALID_HANDLE_VALUE) return;
  const DWORD kept = targetAttributes == INVALID_FILE_ATTRIBUTES ? 0 : targetAttributes & kKeptAttributes;
  RemoveTemporariesWhenInterrupted();
  const InterruptionHeldBack heldBack;
  impl_->file = CreateTemporaryBeside(target, kept ? kept : FILE_ATTRIBUTE_NORMAL, impl_->tempName);
  temporaryNames.Remember(impl_->tempName.c_str());
}

ReplacingFile::~ReplacingFile() {
  if (impl_->file != INVALID_HANDLE_VALUE) CloseHandle(impl_->file);
  if (!impl_->committed && !impl_->tempName.empty()) {
    DeleteFileW(impl_->tempName.c_str());
    temporaryNames.Forget(impl_->tempName.c_str());
  }
}

void ReplacingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestChunk));
    DWORD written = 0;
    if (!WriteFile(impl_->file, bytes.data(), chunk, &written, nullptr)) throw LastInOutError();
    if (written == 0) throw errors::InOutError(errors::InOutError::kDiskFull);
    bytes.remove_prefix(written);
  }
}

// The data reaches the disk before the new file takes the target's name.
void ReplacingFile::Commit() {
  const HANDLE file = impl_->file;
  impl_->file = INVALID_HANDLE_VALUE;
  const bool inPlace = impl_->tempName.empty();
  if (!inPlace && !FlushFileBuffers(file)) {
    const errors::InOutError error = LastInOutError();
    CloseHandle(file);
    throw error;
  }
  if (!CloseHandle(file)) throw LastInOutError();
  if (inPlace) {
    impl_->committed = true;
    return;
  }
  if (!MoveFileExW(impl_->tempName.c_str(), impl_->target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw LastInOutError();
  temporaryNames.Forget(impl_->tempName.c_str());
  impl_->committed = true;
}

}  // namespace brellum::platform
