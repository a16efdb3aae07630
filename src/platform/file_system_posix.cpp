#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/temporary_names.h"

namespace brellum::platform {

bool FileExists(const std::filesystem::path& name) {
  struct stat info {};
  return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::filesystem::path& name) {
  struct stat info {};
  return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// The file that a name stands for once symbolic links are followed: replacing it keeps
// the links. A link to nothing gives the name that it would create.
std::filesystem::path FollowLinks(std::filesystem::path name) {
  constexpr int kMostLinks = 40;  // as the system allows
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(name, error);
    if (error) throw errors::InOutErrorFromErrno(error.value());
    name = next.is_absolute() ? next : name.parent_path() / next;
  }
  throw errors::InOutErrorFromErrno(ELOOP);
}

// Which file a name stands for, links followed; nothing when there is none.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& name) {
  struct stat info {};
  if (name.empty() || ::stat(name.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// The name that writing `name` creates or replaces; the name itself when its links
// cannot be followed (writing it then fails with the cause).
std::filesystem::path WrittenName(const std::filesystem::path& name) {
  try {
    return FollowLinks(name);
  } catch (const errors::InOutError&) {
    return name;
  }
}

std::filesystem::path FolderOf(const std::filesystem::path& name) {
  return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool IsStandardOutput(const std::filesystem::path& name) {
  struct stat output {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && IdentityOf(name) == FileIdentity{output.st_dev, output.st_ino};
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::filesystem::path writtenA = WrittenName(a), writtenB = WrittenName(b);
  const std::optional<FileIdentity> fileA = IdentityOf(writtenA), fileB = IdentityOf(writtenB);
  if (fileA || fileB) return fileA == fileB;
  if (writtenA.filename() != writtenB.filename()) return false;
  const std::optional<FileIdentity> folderA = IdentityOf(FolderOf(writtenA)), folderB = IdentityOf(FolderOf(writtenB));
  if (folderA || folderB) return folderA == folderB;
  return writtenA.lexically_normal() == writtenB.lexically_normal();
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

namespace {

// A name with a NUL inside would silently name another file.
void RefuseEmbeddedNul(const std::filesystem::path& name) {
  if (name.native().find('\0') != std::string::npos) throw errors::InOutError(errors::InOutError::kInvalidFilename);
}

// Opening or creating a file where its folder does not exist is an invalid name, not a
// missing file, as on Windows.
errors::InOutError OpenError(int errnoValue, const std::filesystem::path& name) {
  if (errnoValue == ENOENT && name.has_parent_path() && !DirectoryExists(name.parent_path()))
    return errors::InOutError(errors::InOutError::kInvalidFilename);
  return errors::InOutErrorFromErrno(errnoValue);
}

// A temporary file that could not be made beside `target`: a folder that refuses new
// files says so.
errors::InOutError TemporaryFileError(int errnoValue, const std::filesystem::path& target) {
  const errors::InOutError cause = OpenError(errnoValue, target);
  const bool refused = errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS;
  return refused ? FolderRefusal(cause, FolderOf(target)) : cause;
}

// A file that exists without write permission counts as read-only, also for root,
// as the read-only attribute does on Windows.
void RefuseReadOnlyTarget(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode) || (info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
    throw errors::InOutError(errors::InOutError::kAccessDenied);
}

// The process's umask as it is now. Reading it with umask() means setting it, which
// would give a file that another thread creates meanwhile the wrong permissions, so it
// is read from the kernel's status of the process; where that says nothing (kernels
// before 4.7), from the value read once as the program was loaded, before any thread
// of ours ran.
const mode_t kUmaskAtLoad = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}();

mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return kUmaskAtLoad;
}

// The permissions the new file takes: those of the file it replaces, or what a newly
// created file gets under the process's umask.
mode_t PermissionsFor(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  return 0666 & ~ProcessUmask();
}

}  // namespace

struct ReadingFile::Impl {
  int fd = -1;
};

ReadingFile::ReadingFile(const std::filesystem::path& name, Access access) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  if (access == Access::ReadAndWrite) RefuseReadOnlyTarget(name);
  impl_->fd = ::open(name.c_str(), (access == Access::ReadAndWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (impl_->fd < 0) throw OpenError(errno, name);
  struct stat info {};
  if (::fstat(impl_->fd, &info) != 0) {
    const int cause = errno;
    ::close(impl_->fd);
    throw errors::InOutErrorFromErrno(cause);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(impl_->fd);
    throw errors::InOutError(errors::InOutError::kAccessDenied);
  }
}

ReadingFile::~ReadingFile() { ::close(impl_->fd); }

std::size_t ReadingFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(impl_->fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw errors::InOutErrorFromErrno(errno);
  }
}

namespace {

// The temporary files being written, for the interruption handler to remove.
TemporaryNames<char> temporaryNames;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction earlierActions[std::size(kEndingSignals)];

// Removes the temporary files, then lets the signal do what it did before: as a rule,
// end the process.
void RemoveTemporariesOnSignal(int signalNumber) {
  temporaryNames.RemoveAll([](const char* name) { ::unlink(name); });
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == signalNumber) ::sigaction(signalNumber, &earlierActions[i], nullptr);
  ::raise(signalNumber);
}

// Once per process; a signal that was ignored (nohup) stays ignored.
void RemoveTemporariesWhenInterrupted() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &earlierActions[i]);
      if (earlierActions[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = RemoveTemporariesOnSignal;
      sigemptyset(&action.sa_mask);
      ::sigaction(kEndingSignals[i], &action, nullptr);
    }
  });
}

// An existing output that is no regular file (a terminal, /dev/stdout, a pipe) is
// written in place: it cannot be replaced by a file, only written to.
bool IsWrittenInPlace(const std::filesystem::path& target) {
  struct stat info {};
  return ::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// A temporary name beside `target` that is never longer than the folder allows: the
// target's name, cut at a character's start where needed, and a unique ending.
std::string TemporaryNameBeside(const std::filesystem::path& target) {
  constexpr std::string_view kEnding = ".~XXXXXX";
  const long limit = ::pathconf(target.parent_path().empty() ? "." : target.parent_path().c_str(), _PC_NAME_MAX);
  const std::size_t longest = (limit > 0 ? static_cast<std::size_t>(limit) : 255) - kEnding.size();
  std::string name = target.filename().string();
  if (name.size() > longest) {
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return (target.parent_path() / (name + std::string(kEnding))).string();
}

}  // namespace

struct EndingSignalsHeldBack::Earlier {
  sigset_t mask;
};

EndingSignalsHeldBack::EndingSignalsHeldBack() : earlier_(std::make_unique<Earlier>()) {
  sigset_t held;
  sigemptyset(&held);
  for (const int signalNumber : kEndingSignals) sigaddset(&held, signalNumber);
  ::pthread_sigmask(SIG_BLOCK, &held, &earlier_->mask);
}

EndingSignalsHeldBack::~EndingSignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &earlier_->mask, nullptr); }

struct ReplacingFile::Impl {
  std::filesystem::path target;
  std::string tempName;  // empty when writing in place
  int fd = -1;
  bool committed = false;
};

// `impl_->target` is the file to replace; `tempName` is empty when writing in place.
ReplacingFile::ReplacingFile(const std::filesystem::path& name) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  if (name.empty() || !name.has_filename()) throw errors::InOutError(errors::InOutError::kInvalidFilename);
  RefuseReadOnlyTarget(name);
  // Decided on the name itself: links such as /dev/stdout lead to a pipe or terminal
  // that no followed name reaches.
  if (IsWrittenInPlace(name)) {
    impl_->fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (impl_->fd < 0) throw OpenError(errno, name);
    return;
  }
  const std::filesystem::path target = FollowLinks(name);
  impl_->target = target;
  RemoveTemporariesWhenInterrupted();
  impl_->tempName = TemporaryNameBeside(target);
  {
    const EndingSignalsHeldBack heldBack;
    impl_->fd = ::mkstemp(impl_->tempName.data());
    if (impl_->fd >= 0) temporaryNames.Remember(impl_->tempName.c_str());
  }
  if (impl_->fd < 0) throw TemporaryFileError(errno, target);
  ::fchmod(impl_->fd, PermissionsFor(target));
}

ReplacingFile::~ReplacingFile() {
  if (impl_->fd >= 0) ::close(impl_->fd);
  if (!impl_->committed && !impl_->tempName.empty()) {
    ::unlink(impl_->tempName.c_str());
    temporaryNames.Forget(impl_->tempName.c_str());
  }
}

void ReplacingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(impl_->fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw errors::InOutErrorFromErrno(errno);
    }
    if (written == 0) throw errors::InOutError(errors::InOutError::kDiskFull);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// The data reaches the disk before the new file takes the target's name, so that a
// crash leaves the earlier file or the whole new one.
void ReplacingFile::Commit() {
  const int fd = impl_->fd;
  impl_->fd = -1;
  const bool inPlace = impl_->tempName.empty();
  if (!inPlace && ::fsync(fd) != 0) {
    const int cause = errno;
    ::close(fd);
    throw errors::InOutErrorFromErrno(cause);
  }
  if (::close(fd) != 0) throw errors::InOutErrorFromErrno(errno);
  if (inPlace) {
    impl_->committed = true;
    return;
  }
  if (::rename(impl_->tempName.c_str(), impl_->target.c_str()) != 0) throw errors::InOutErrorFromErrno(errno);
  temporaryNames.Forget(impl_->tempName.c_str());
  impl_->committed = true;
}

}  // namespace brellum::platform
