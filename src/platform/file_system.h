// File and folder tests, the executable's own path, reading a file in blocks, and the
// safe replacement of a file: written beside its target under a temporary name and
// moved over it only when complete, so that a failed write leaves the earlier file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "errors/errors.h"

namespace brellum::platform {

// A file exists under this name (a folder does not count).
bool FileExists(const std::filesystem::path& name);
// A folder exists under this name.
bool DirectoryExists(const std::filesystem::path& name);

// The name stands for the file, pipe or device that this process's standard output
// writes to (/dev/stdout, or the file it was sent to).
bool IsStandardOutput(const std::filesystem::path& name);

// The two names stand for one file: the same name, a symbolic link to it, or another
// hard link to it (on Windows also a name that differs in case or is a short name).
// Names of files that do not exist yet are one file when they would be created as one:
// the same name in the same folder, once links are followed.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The running executable's full path.
std::filesystem::path ExecutablePath();

// A file opened for reading, closed when destroyed; others may read and write it
// meanwhile. Every failure raises InOutError with the code of its cause: a missing file
// is "File not found", a missing folder on the way to it "Invalid filename", a folder in
// its place "File access denied".
class ReadingFile {
 public:
  // Opened for writing as well (though only read), a read-only file fails with "File
  // access denied", as the replacing file refuses it.
  enum class Access { Read, ReadAndWrite };

  explicit ReadingFile(const std::filesystem::path& name, Access access = Access::Read);
  ~ReadingFile();
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;

  // Reads up to `size` bytes into `buffer` and returns how many; 0 only at the end.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A file that replaces `target` when committed. Every failure raises InOutError with
// the code of its cause; until Commit succeeds the target is untouched, and a writer
// destroyed without Commit removes its temporary file, as does an interruption (Ctrl+C,
// SIGTERM, SIGHUP; on Windows Ctrl+C, Ctrl+Break, closing the console). The data is
// flushed to disk before the move. A target that is a symbolic link has the file it
// leads to replaced and stays a link; one that is no regular file (a terminal, a pipe,
// /dev/stdout, NUL) is written in place. Temporary names fit the folder's name limit.
// A folder that refuses the temporary file gives "File access denied" with the advice to
// choose another folder.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// While it lives, the calling thread, and the threads it starts meanwhile, leave the
// interruptions that end the process (SIGINT, SIGTERM, SIGHUP) to other threads. A
// replacing file is made and its name remembered with them held back, so that an
// interruption cannot leave it behind; a thread that works while a file is written
// starts with them held back for the same reason, or one that reached it in between
// would. On Windows interruptions come on a thread of their own: nothing is held back.
class EndingSignalsHeldBack {
 public:
  EndingSignalsHeldBack();
  ~EndingSignalsHeldBack();
  EndingSignalsHeldBack(const EndingSignalsHeldBack&) = delete;
  EndingSignalsHeldBack& operator=(const EndingSignalsHeldBack&) = delete;

 private:
  struct Earlier;
  std::unique_ptr<Earlier> earlier_;
};

// The error for a temporary file that `folder` refused: the cause, with the advice to
// choose another folder.
errors::InOutError FolderRefusal(const errors::InOutError& cause, const std::filesystem::path& folder);

}  // namespace brellum::platform

namespace brellum::platform {

// Names travel through the core as UTF-8 text; this makes the path that the platform
// opens from it (on Windows a wide path, not one in the ANSI code page).
inline std::filesystem::path PathFromUtf8(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// The path's name as UTF-8 text, as names travel through the core.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace brellum::platform
