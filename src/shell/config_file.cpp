#include "shell/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "shell/config_text.h"

namespace brellum {
namespace {

std::filesystem::path ConfigFilePath(const std::filesystem::path& exeFolder) {
  return exeFolder / PathFromUtf8(kConfigFileName);
}

// A file without any write permission counts as read-only, also for a user whom the
// system would let write it anyway, as the read-only attribute does on Windows.
void RefuseReadOnlyFile(const std::filesystem::path& file) {
  using std::filesystem::perms;
  std::error_code error;
  const perms permissions = std::filesystem::status(file, error).permissions();
  if (!error && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
    throw InOutError(InOutError::kAccessDenied);
}

// Opened for reading and writing, as the record file always is, shared with others.
std::FILE* OpenForReadingAndWriting(const std::filesystem::path& file) {
  RefuseReadOnlyFile(file);
#ifdef _WIN32
  std::FILE* stream = _wfopen(file.c_str(), L"r+b");
#else
  std::FILE* stream = std::fopen(file.c_str(), "r+b");
#endif
  if (stream == nullptr) throw InOutErrorFromErrno(errno);
  return stream;
}

}  // namespace

std::string ConfigText(const tConfigText& field) {
  const std::size_t length = std::min<std::size_t>(field.Length, kConfigTextCapacity);
  return Utf8FromConfigBytes(std::string_view(field.Chars.data(), length));
}

void SetConfigText(tConfigText& field, std::string_view text) {
  const std::string bytes = ConfigBytesFromUtf8(text, kConfigTextCapacity);
  std::memcpy(field.Chars.data(), bytes.data(), bytes.size());
  field.Length = static_cast<std::uint8_t>(bytes.size());
}

std::string ExeFolderText(const std::filesystem::path& exeFolder) {
  const std::u8string text = (exeFolder / "").u8string();
  return std::string(text.begin(), text.end());
}

void LoadConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  SetConfigText(config.ExeFolder, ExeFolderText(exeFolder));
  // The file is sought in the real folder, which ExeFolder may hold only in part.
  const std::filesystem::path file = ConfigFilePath(exeFolder);
  if (!FileExists(file)) {
    SetConfigText(config.LastFolder, ConfigText(config.ExeFolder));
    return;
  }
  std::FILE* stream = OpenForReadingAndWriting(file);
  std::array<char, sizeof(tConfig)> record;
  const std::size_t got = std::fread(record.data(), 1, record.size(), stream);
  if (got < record.size()) {
    const int readError = std::ferror(stream) ? errno : 0;
    std::fclose(stream);
    throw readError ? InOutErrorFromErrno(readError) : InOutError(InOutError::kReadBeyondEnd);
  }
  if (std::fclose(stream) != 0) throw InOutErrorFromErrno(errno);
  // Only a whole record replaces the one in memory.
  std::memcpy(&config, record.data(), sizeof config);
}

void SaveConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  SetConfigText(config.ExeFolder, ExeFolderText(exeFolder));
  ReplacingFile file(ConfigFilePath(exeFolder));
  file.Write(std::string_view(reinterpret_cast<const char*>(&config), sizeof config));
  file.Commit();
}

}  // namespace brellum
