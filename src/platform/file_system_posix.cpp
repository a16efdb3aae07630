#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "errors/errors.h"
#include "platform/file_system.h"

namespace brellum {

bool FileExists(const std::filesystem::path& name) {
  struct stat info {};
  return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::filesystem::path& name) {
  struct stat info {};
  return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

namespace {

// A name with a NUL inside would silently name another file.
void RefuseEmbeddedNul(const std::filesystem::path& name) {
  if (name.native().find('\0') != std::string::npos) throw InOutError(InOutError::kInvalidFilename);
}

// Opening or creating a file where its folder does not exist is an invalid name, not a
// missing file, as on Windows.
InOutError OpenError(int errnoValue, const std::filesystem::path& name) {
  if (errnoValue == ENOENT && name.has_parent_path() && !DirectoryExists(name.parent_path()))
    return InOutError(InOutError::kInvalidFilename);
  return InOutErrorFromErrno(errnoValue);
}

// A file that exists without write permission counts as read-only, also for root,
// as the read-only attribute does on Windows.
void RefuseReadOnlyTarget(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode) || (info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
    throw InOutError(InOutError::kAccessDenied);
}

// The permissions the new file takes: those of the file it replaces, or what a newly
// created file gets under the process's umask.
mode_t PermissionsFor(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

struct ReadingFile::Impl {
  int fd = -1;
};

ReadingFile::ReadingFile(const std::filesystem::path& name) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(name);
  impl_->fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (impl_->fd < 0) throw OpenError(errno, name);
  struct stat info {};
  if (::fstat(impl_->fd, &info) != 0) {
    const int cause = errno;
    ::close(impl_->fd);
    throw InOutErrorFromErrno(cause);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(impl_->fd);
    throw InOutError(InOutError::kAccessDenied);
  }
}

ReadingFile::~ReadingFile() { ::close(impl_->fd); }

std::size_t ReadingFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(impl_->fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw InOutErrorFromErrno(errno);
  }
}

struct ReplacingFile::Impl {
  std::filesystem::path target;
  std::string tempName;
  int fd = -1;
  bool committed = false;
};

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : impl_(std::make_unique<Impl>()) {
  RefuseEmbeddedNul(target);
  if (target.empty() || !target.has_filename()) throw InOutError(InOutError::kInvalidFilename);
  RefuseReadOnlyTarget(target);
  impl_->target = target;
  impl_->tempName = target.string() + ".XXXXXX";
  impl_->fd = ::mkstemp(impl_->tempName.data());
  if (impl_->fd < 0) throw OpenError(errno, target);
  ::fchmod(impl_->fd, PermissionsFor(target));
}

ReplacingFile::~ReplacingFile() {
  if (impl_->fd >= 0) ::close(impl_->fd);
  if (!impl_->committed) ::unlink(impl_->tempName.c_str());
}

void ReplacingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(impl_->fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw InOutErrorFromErrno(errno);
    }
    if (written == 0) throw InOutError(InOutError::kDiskFull);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void ReplacingFile::Commit() {
  const int fd = impl_->fd;
  impl_->fd = -1;
  if (::close(fd) != 0) throw InOutErrorFromErrno(errno);
  if (::rename(impl_->tempName.c_str(), impl_->target.c_str()) != 0) throw InOutErrorFromErrno(errno);
  impl_->committed = true;
}

}  // namespace brellum
