#include "shell/config_file.h"

#include <cstring>

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/text_encoding.h"

namespace brellum {
namespace {

std::string SettingsFileMessage(SettingsFileError::Operation operation, const std::filesystem::path& file,
                                const InOutError& cause) {
  const std::u8string name = file.u8string();
  return "The settings file '" + std::string(name.begin(), name.end()) + "' cannot be " +
         (operation == SettingsFileError::Operation::Read ? "read" : "written") + ": " + cause.what();
}

void SetExeFolder(tConfig& config, const std::filesystem::path& exeFolder) {
  const std::string bytes = NearestAnsiFromUtf8(ExeFolderText(exeFolder), kConfigTextCapacity);
  std::memcpy(config.ExeFolder.Chars.data(), bytes.data(), bytes.size());
  config.ExeFolder.Length = static_cast<std::uint8_t>(bytes.size());
}

// What a run without a settings file starts with: both dialogs in the executable's
// folder, or in no folder when the field cannot hold its name.
void SetFirstRunFolder(tConfig& config, const std::filesystem::path& exeFolder) {
  try {
    SetConfigText(config.LastFolder, ExeFolderText(exeFolder));
  } catch (const AnsiTextError&) {
    config.LastFolder.Length = 0;
  }
}

// The first record of the file, opened for reading and writing as the record file always is.
std::array<char, sizeof(tConfig)> ReadRecord(const std::filesystem::path& file) {
  ReadingFile reading(file, ReadingFile::Access::ReadAndWrite);
  std::array<char, sizeof(tConfig)> record;
  for (std::size_t got = 0; got < record.size();) {
    const std::size_t more = reading.Read(record.data() + got, record.size() - got);
    if (more == 0) throw InOutError(InOutError::kReadBeyondEnd);
    got += more;
  }
  return record;
}

}  // namespace

SettingsFileError::SettingsFileError(Operation operation, const std::filesystem::path& file, const InOutError& cause)
    : Error(SettingsFileMessage(operation, file, cause)), code_(cause.Code()) {}

std::filesystem::path ConfigFilePath(const std::filesystem::path& exeFolder) {
  return exeFolder / PathFromUtf8(kConfigFileName);
}

std::string ConfigText(const tConfigText& field) {
  const std::size_t length = std::min<std::size_t>(field.Length, kConfigTextCapacity);
  return Utf8FromAnsi(std::string_view(field.Chars.data(), length));
}

void SetConfigText(tConfigText& field, std::string_view text) {
  const std::string bytes = AnsiFromUtf8(text, kConfigTextCapacity);
  std::memcpy(field.Chars.data(), bytes.data(), bytes.size());
  field.Length = static_cast<std::uint8_t>(bytes.size());
}

std::string ExeFolderText(const std::filesystem::path& exeFolder) {
  const std::u8string text = (exeFolder / "").u8string();
  return std::string(text.begin(), text.end());
}

void LoadConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  SetExeFolder(config, exeFolder);
  // The file is sought in the real folder, which ExeFolder may hold only in part.
  const std::filesystem::path file = ConfigFilePath(exeFolder);
  if (!FileExists(file)) {
    SetFirstRunFolder(config, exeFolder);
    return;
  }
  try {
    // Only a whole record replaces the one in memory.
    const std::array<char, sizeof(tConfig)> record = ReadRecord(file);
    std::memcpy(&config, record.data(), sizeof config);
  } catch (const InOutError& cause) {
    SetFirstRunFolder(config, exeFolder);
    throw SettingsFileError(SettingsFileError::Operation::Read, file, cause);
  }
}

void SaveConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  SetExeFolder(config, exeFolder);
  const std::filesystem::path file = ConfigFilePath(exeFolder);
  try {
    ReplacingFile replacing(file);
    replacing.Write(std::string_view(reinterpret_cast<const char*>(&config), sizeof config));
    replacing.Commit();
  } catch (const InOutError& cause) {
    throw SettingsFileError(SettingsFileError::Operation::Write, file, cause);
  }
}

}  // namespace brellum
