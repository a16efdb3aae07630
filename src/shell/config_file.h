// The settings file Brellum.Cfg: the user's last choices,
// kept from one run to the next as exactly one 532-byte record, with no header.
//
// The record is stored byte for byte as `tConfig` lays it out (integers little-endian).
// A text field is a length byte and 128 bytes of 8-bit text (see platform/text_encoding.h); the
// bytes behind the text and the padding byte keep whatever the record held, so a
// record read from a file writes them back unchanged. ExeFolder, which nothing reads, is
// stored as well as the text fields' encoding allows, so that no executable folder
// keeps the settings from being read or written.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "errors/errors.h"

namespace brellum::shell {

inline constexpr std::size_t kConfigTextCapacity = 128;

// One text field: `Length` bytes of `Chars` are the text.
struct tConfigText {
  std::uint8_t Length = 0;
  std::array<char, kConfigTextCapacity> Chars{};
};

struct tConfig {
  tConfigText ExeFolder;           // the executable's folder when last written; never used
  tConfigText LastFolder;          // initial folder of both file dialogs
  tConfigText TrackIn;             // input name as typed
  tConfigText TrackOut;            // output name as typed
  std::int32_t CorridorWidth = 0;  // metres, as the box gave it
  std::int32_t TrackNo = 0;        // OziExplorer track slot, as the box gave it
  std::int32_t EndShape = 0;       // end shape index; -1 when none was chosen
  std::uint8_t AutoLoad = 0;       // any byte but 0 counts as ticked
  std::uint8_t BufferEnds = 0;
  std::uint8_t Merge = 0;    // "Merge overlaps": 0 or 1; earlier versions write it back as read
  std::uint8_t Padding = 0;  // kept as read
};

static_assert(std::endian::native == std::endian::little, "the record is stored as it lies in memory");
static_assert(sizeof(tConfig) == 532);
static_assert(offsetof(tConfig, LastFolder) == 129 && offsetof(tConfig, TrackIn) == 258 &&
              offsetof(tConfig, TrackOut) == 387 && offsetof(tConfig, CorridorWidth) == 516 &&
              offsetof(tConfig, TrackNo) == 520 && offsetof(tConfig, EndShape) == 524 &&
              offsetof(tConfig, AutoLoad) == 528 && offsetof(tConfig, BufferEnds) == 529 &&
              offsetof(tConfig, Merge) == 530 && offsetof(tConfig, Padding) == 531);

inline constexpr std::string_view kConfigFileName = "Brellum.Cfg";

// A failure to read or write the settings file: the file's name and the cause.
class SettingsFileError : public errors::Error {
 public:
  enum class Operation { Read, Write };
  SettingsFileError(Operation operation, const std::filesystem::path& file, const errors::InOutError& cause);
  int Code() const noexcept { return code_; }  // the cause's input/output error code

 private:
  int code_;
};

// The field's text (UTF-8). A length byte above 128 counts as 128: a text never reaches
// beyond its own field.
std::string ConfigText(const tConfigText& field);

// Stores the first 128 bytes of `text` that end on a whole character; the bytes behind
// them keep what they held. A text that the field's encoding cannot hold raises
// AnsiTextError and leaves the field as it was.
void SetConfigText(tConfigText& field, std::string_view text);

// The executable's folder as `ExeFolder` holds it: ending in a separator.
std::string ExeFolderText(const std::filesystem::path& exeFolder);

// Fills `config` from Brellum.Cfg in `settingsFolder` (settings_location.h chooses it).
// Without that file only ExeFolder and LastFolder are set (both to the executable's
// folder) and every other field keeps its value. The file is opened for reading and writing, so a read-only file fails
// with "File access denied"; one shorter than the record fails with "Read beyond end of file". A failed load leaves
// `config` as without a file. Bytes behind the record are ignored. Failures raise SettingsFileError.
void LoadConfigFile(tConfig& config, const std::filesystem::path& exeFolder,
                    const std::filesystem::path& settingsFolder);

// Sets ExeFolder and writes `config` as Brellum.Cfg in `settingsFolder`: exactly one
// record, replacing the file only once the record is complete. Failures raise
// SettingsFileError.
void SaveConfigFile(tConfig& config, const std::filesystem::path& exeFolder,
                    const std::filesystem::path& settingsFolder);

// The same, with the settings file beside the executable (the portable place).
inline void LoadConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  LoadConfigFile(config, exeFolder, exeFolder);
}
inline void SaveConfigFile(tConfig& config, const std::filesystem::path& exeFolder) {
  SaveConfigFile(config, exeFolder, exeFolder);
}

// The settings file in `folder`.
std::filesystem::path ConfigFilePath(const std::filesystem::path& folder);

}  // namespace brellum::shell
