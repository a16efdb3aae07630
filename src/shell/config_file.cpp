/*
 * Moves the settings between a tConfig in memory and the one-record file, byte for byte. Loading
 * and saving both set ExeFolder first, then work on the file in the settings folder, and turn an
 * input/output error into a SettingsFileError that names the file. Text enters a field through the
 * ANSI conversion, cut to the field's 128 bytes, and leaves it through ConfigText. A load reads
 * into a separate buffer, so a file that breaks off halfway leaves no mixture of old and new
 * fields.
 */
#include "shell/config_file.h"

#include <cstring>

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/text_encoding.h"

namespace brellum::shell {
namespace {

std::string SettingsFileMessage(SettingsFileError::Operation operation, const std::filesystem::path& file,
                                const errors::InOutError& cause) {
  const std::u8string name = file.u8string();
  return "The settings file '" + std::string(name.begin(), name.end()) + "' cannot be " +
         (operation == SettingsFileError::Operation::Read ? "read" : "written") + ": " + cause.what();
}

// Uses the nearest-character conversion, unlike SetConfigText, so a folder name outside the code
// page does not raise AnsiTextError here and stop a load or save.
void SetExeFolder(tConfig& config, const std::filesystem::path& exeFolder) {
  const std::string bytes = platform::NearestAnsiFromUtf8(ExeFolderText(exeFolder), kConfigTextCapacity);
  std::memcpy(config.ExeFolder.Chars.data(), bytes.data(), bytes.size());
  config.ExeFolder.Length = static_cast<std::uint8_t>(bytes.size());
}

// What a run without a settings file starts with: both dialogs in the executable's
// folder, or in no folder when the field cannot hold its name.
void SetFirstRunFolder(tConfig& config, const std::filesystem::path& exeFolder) {
  try {
    SetConfigText(config.LastFolder, ExeFolderText(exeFolder));
  } catch (const platform::AnsiTextError&) {
    // SetConfigText throws before it touches the field, so setting the length to 0 is enough to
    // make it empty; the old characters stay behind it.
    config.LastFolder.Length = 0;
  }
}

// The first record of the file, opened for reading and writing as the record file always is.
std::array<char, sizeof(tConfig)> ReadRecord(const std::filesystem::path& file) {
  platform::ReadingFile reading(file, platform::ReadingFile::Access::ReadAndWrite);
  std::array<char, sizeof(tConfig)> record;
  // One read may bring less than was asked for, so reading goes on until the record is full. With
  // a file of 500 bytes, `got` reaches 500, the next read brings 0 and the load fails instead of
  // returning 32 unset bytes.
  for (std::size_t got = 0; got < record.size();) {
    const std::size_t more = reading.Read(record.data() + got, record.size() - got);
    if (more == 0) throw errors::InOutError(errors::InOutError::kReadBeyondEnd);
    got += more;
  }
  return record;
}

}  // namespace

SettingsFileError::SettingsFileError(Operation operation, const std::filesystem::path& file,
                                     const errors::InOutError& cause)
    : errors::Error(SettingsFileMessage(operation, file, cause)), code_(cause.Code()) {}

std::filesystem::path ConfigFilePath(const std::filesystem::path& folder) {
  return folder / platform::PathFromUtf8(kConfigFileName);
}

std::string ConfigText(const tConfigText& field) {
  const std::size_t length = std::min<std::size_t>(field.Length, kConfigTextCapacity);
  return platform::Utf8FromAnsi(std::string_view(field.Chars.data(), length));
}

void SetConfigText(tConfigText& field, std::string_view text) {
  // The conversion comes first because it may throw; the field is changed only once the bytes are
  // known. They number at most 128, so they fit both the array and the length byte.
  const std::string bytes = platform::AnsiFromUtf8(text, kConfigTextCapacity);
  std::memcpy(field.Chars.data(), bytes.data(), bytes.size());
  field.Length = static_cast<std::uint8_t>(bytes.size());
}

std::string ExeFolderText(const std::filesystem::path& exeFolder) {
  // Appending an empty name adds a separator only where one is lacking: "/opt/b" becomes
  // "/opt/b/", and "/opt/b/" stays as it is.
  const std::u8string text = (exeFolder / "").u8string();
  return std::string(text.begin(), text.end());
}

void LoadConfigFile(tConfig& config, const std::filesystem::path& exeFolder,
                    const std::filesystem::path& settingsFolder) {
  // Set before the file is sought, so that it also holds when the file is missing or unreadable. A
  // successful load then overwrites it with the folder stored in the record.
  SetExeFolder(config, exeFolder);
  // The file is sought in the real folder, which ExeFolder may hold only in part.
  const std::filesystem::path file = ConfigFilePath(settingsFolder);
  if (!platform::FileExists(file)) {
    SetFirstRunFolder(config, exeFolder);
    return;
  }
  try {
    // Only a whole record replaces the one in memory.
    const std::array<char, sizeof(tConfig)> record = ReadRecord(file);
    std::memcpy(&config, record.data(), sizeof config);
  } catch (const errors::InOutError& cause) {
    SetFirstRunFolder(config, exeFolder);
    throw SettingsFileError(SettingsFileError::Operation::Read, file, cause);
  }
}

void SaveConfigFile(tConfig& config, const std::filesystem::path& exeFolder,
                    const std::filesystem::path& settingsFolder) {
  // This changes the caller's `config`, and the change remains even when the write below fails.
  SetExeFolder(config, exeFolder);
  const std::filesystem::path file = ConfigFilePath(settingsFolder);
  try {
    platform::ReplacingFile replacing(file);
    replacing.Write(std::string_view(reinterpret_cast<const char*>(&config), sizeof config));
    replacing.Commit();
  } catch (const errors::InOutError& cause) {
    throw SettingsFileError(SettingsFileError::Operation::Write, file, cause);
  }
}

}  // namespace brellum::shell
