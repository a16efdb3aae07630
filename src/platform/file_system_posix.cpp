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

// A file that exists without write permission counts as read-only, also for root,
// as the read-only attribute does on Windows.
void RefuseReadOnlyTarget(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode) || (info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
    throw InOutError(InOutError::kAccessDenied);
}

// Creating a file in a folder that does not exist is an invalid name, not a missing file.
InOutError CreateError(int errnoValue) {
  return errnoValue == ENOENT ? InOutError(InOutError::kInvalidFilename)
                              : InOutErrorFromErrno(errnoValue);
}

}  // namespace

struct ReplacingFile::Impl {
  std::filesystem::path target;
  std::string tempName;
  int fd = -1;
  bool committed = false;
};

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : impl_(std::make_unique<Impl>()) {
  if (target.empty() || !target.has_filename()) throw InOutError(InOutError::kInvalidFilename);
  RefuseReadOnlyTarget(target);
  impl_->target = target;
  impl_->tempName = target.string() + ".XXXXXX";
  impl_->fd = ::mkstemp(impl_->tempName.data());
  if (impl_->fd < 0) throw CreateError(errno);
  struct stat info {};
  const mode_t mode = ::stat(target.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666 & ~[] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  ::fchmod(impl_->fd, mode);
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
