/*
 * Pins the settings file Brellum.Cfg down to its bytes: a record of 532 bytes with four
 * length-prefixed texts, three 32-bit integers and single bytes at the end. The fixture supplies a
 * temporary folder that plays the program's folder. Its tests write raw bytes and load them, or
 * save a record and look at the raw bytes, so memory layout and file layout are held to be the
 * same. The ConfigText tests need no file: they check how a text field is cut, read and
 * overwritten.
 */
#include "shell/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "errors/errors.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Joins four bytes with the lowest first, whatever the byte order of the machine. The cast to
// unsigned char keeps bytes from 0x80 up from spreading their sign into the higher bits. For -250
// the file holds 06 FF FF FF, which gives 0xFFFFFF06 and, read as signed, -250.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<std::int32_t>(value);
}

// The standard fixes the output of mt19937 for a given seed, so a failure repeats with the same
// bytes on every run.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The raw memory of the record, so a comparison also covers what the fields' texts do not show:
// the bytes behind a short text and the padding.
std::string RecordBytes(const shell::tConfig& config) {
  return std::string(reinterpret_cast<const char*>(&config), sizeof config);
}

class ConfigFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder.Path() / "Brellum.Cfg"; }
  // What loading and saving put into ExeFolder for this folder, closing separator included.
  std::string FolderText() const { return shell::ExeFolderText(folder.Path()); }
  // GoogleTest builds a new fixture for each test, so no settings file carries over from one to
  // the next.
  TempFolder folder;
};

TEST_F(ConfigFileTest, without_a_file_only_the_two_folders_are_set) {
  shell::tConfig config;
  shell::LoadConfigFile(config, folder.Path());
  EXPECT_EQ(shell::ConfigText(config.ExeFolder), FolderText());
  EXPECT_EQ(shell::ConfigText(config.LastFolder), FolderText());
  EXPECT_EQ(shell::ConfigText(config.TrackIn), "");
  EXPECT_EQ(shell::ConfigText(config.TrackOut), "");
  EXPECT_EQ(config.CorridorWidth, 0);
  EXPECT_EQ(config.TrackNo, 0);
  EXPECT_EQ(config.EndShape, 0);
  EXPECT_EQ(config.AutoLoad, 0);
  EXPECT_EQ(config.BufferEnds, 0);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

// A text takes one length byte and 128 characters, 129 in all. The four texts therefore start at
// 0, 129, 258 and 387, and the integers at 4 × 129 = 516, which is a multiple of 4 and needs no
// gap before it.
TEST_F(ConfigFileTest, saved_record_has_every_field_at_its_offset) {
  shell::tConfig config;
  shell::SetConfigText(config.LastFolder, "/data/tracks");
  shell::SetConfigText(config.TrackIn, "/data/tracks/in.plt");
  shell::SetConfigText(config.TrackOut, "out.plt");
  config.CorridorWidth = -250;
  config.TrackNo = 75;
  config.EndShape = -1;
  config.AutoLoad = 1;
  config.BufferEnds = 0;
  // The test never sets ExeFolder; saving fills it in, and it is found at offset 0 below.
  shell::SaveConfigFile(config, folder.Path());

  const std::string bytes = ReadBytes(File());
  ASSERT_EQ(bytes.size(), 532u);
  const auto textAt = [&](std::size_t offset) {
    // Without the cast, a length of 128 could turn negative and substr would take everything up to
    // the end of the file.
    return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
  };
  EXPECT_EQ(textAt(0), FolderText());
  EXPECT_EQ(textAt(129), "/data/tracks");
  EXPECT_EQ(textAt(258), "/data/tracks/in.plt");
  EXPECT_EQ(textAt(387), "out.plt");
  EXPECT_EQ(Int32At(bytes, 516), -250);
  EXPECT_EQ(Int32At(bytes, 520), 75);
  EXPECT_EQ(Int32At(bytes, 524), -1);
  EXPECT_EQ(bytes[528], 1);
  EXPECT_EQ(bytes[529], 0);
  EXPECT_EQ(bytes.substr(530), std::string(2, '\0'));  // a fresh record's padding
}

TEST_F(ConfigFileTest, bytes_behind_the_texts_and_the_padding_survive_load_and_save) {
  // A record of random bytes whose texts are short: everything behind them is noise.
  std::string original = RandomBytes(532, 7);
  // Just the four length bytes are given a valid value. Each text is then 5 random bytes, with 123
  // more behind it that belong to no text.
  for (std::size_t offset : {0u, 129u, 258u, 387u}) original[offset] = 5;
  WriteBytes(File(), original);

  shell::tConfig config;
  shell::LoadConfigFile(config, folder.Path());
  shell::SaveConfigFile(config, folder.Path());

  const std::string saved = ReadBytes(File());
  ASSERT_EQ(saved.size(), 532u);
  const std::string exeFolder = FolderText();
  // The offsets below hold only if the folder's text fits its field uncut; a temporary path that
  // is too long stops the test here.
  ASSERT_LT(exeFolder.size(), 128u);
  // Only ExeFolder's length byte and text are set anew.
  EXPECT_EQ(saved.substr(1, exeFolder.size()), exeFolder);
  EXPECT_EQ(saved.substr(1 + exeFolder.size()), original.substr(1 + exeFolder.size()));
}

TEST_F(ConfigFileTest, a_written_record_reads_back_whole) {
  shell::tConfig written;
  shell::SetConfigText(written.TrackIn, "in.plt");
  written.CorridorWidth = 40;
  written.TrackNo = 12;
  written.EndShape = 2;
  written.BufferEnds = 1;
  written.Merge = 1;
  // A value other than zero shows that the padding goes through the file and is not reset on the
  // way.
  written.Padding = 0xCD;
  shell::SaveConfigFile(written, folder.Path());

  shell::tConfig read;
  shell::LoadConfigFile(read, folder.Path());
  // This can hold for ExeFolder because saving sets it in the written record too, not just in the
  // file.
  EXPECT_EQ(RecordBytes(read), RecordBytes(written));
}

TEST_F(ConfigFileTest, short_files_fail_naming_the_file_and_leave_the_record_as_without_one) {
  // 531 is one byte less than a record, the largest size that must fail. Size 0 shows that an
  // empty file is an error, while a missing one is not.
  for (std::size_t size : {0u, 1u, 531u}) {
    SCOPED_TRACE(size);
    WriteBytes(File(), RandomBytes(size, 3));
    shell::tConfig config;
    config.TrackNo = 9;
    try {
      shell::LoadConfigFile(config, folder.Path());
      ADD_FAILURE() << "no error";
    } catch (const shell::SettingsFileError& error) {
      EXPECT_EQ(error.Code(), 100);
      EXPECT_EQ(error.what(), "The settings file '" + File().string() + "' cannot be read: Read beyond end of file");
    }
    // Nothing of a partial record may reach the caller: at 531 bytes the file does hold TrackNo's
    // four bytes at 520, and still the 9 stays.
    EXPECT_EQ(config.TrackNo, 9);
    EXPECT_EQ(shell::ConfigText(config.LastFolder), FolderText());
    EXPECT_EQ(ReadBytes(File()).size(), size);  // loading never writes
  }
}

TEST_F(ConfigFileTest, a_longer_file_loads_its_first_record_and_is_one_record_after_saving) {
  std::string bytes = RandomBytes(600, 11);
  // Offset 387 is the length byte of TrackOut, so a known text sits in the middle of the noise.
  bytes[387] = 3;
  std::memcpy(&bytes[388], "abc", 3);
  WriteBytes(File(), bytes);

  shell::tConfig config;
  shell::LoadConfigFile(config, folder.Path());
  EXPECT_EQ(shell::ConfigText(config.TrackOut), "abc");
  // The first 129 bytes are left out because loading sets ExeFolder there anew.
  EXPECT_EQ(RecordBytes(config).substr(129), bytes.substr(129, 532 - 129));

  shell::SaveConfigFile(config, folder.Path());
  // Saving drops the 68 bytes that followed the first record.
  EXPECT_EQ(ReadBytes(File()).size(), 532u);
}

TEST_F(ConfigFileTest, a_read_only_file_is_refused_for_loading_and_saving) {
  const std::string original = RandomBytes(532, 5);
  WriteBytes(File(), original);
  // The file stays readable, so the refusal to load comes from the missing write permission and
  // not from a failed read.
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  shell::tConfig config;
  try {
    shell::LoadConfigFile(config, folder.Path());
    ADD_FAILURE() << "loaded";
  } catch (const shell::SettingsFileError& error) {
    EXPECT_EQ(error.what(), "The settings file '" + File().string() + "' cannot be read: File access denied");
  }
  try {
    shell::SaveConfigFile(config, folder.Path());
    ADD_FAILURE() << "saved";
  } catch (const shell::SettingsFileError& error) {
    EXPECT_EQ(error.what(), "The settings file '" + File().string() + "' cannot be written: File access denied");
  }
  EXPECT_EQ(ReadBytes(File()), original);
}

// For loading, a folder of that name counts as no file: there is no error and the default folder
// is set. Saving has no such way out and throws.
TEST_F(ConfigFileTest, a_folder_named_like_the_file_is_no_settings_file) {
  std::filesystem::create_directory(File());
  shell::tConfig config;
  shell::LoadConfigFile(config, folder.Path());
  EXPECT_EQ(shell::ConfigText(config.LastFolder), FolderText());
  EXPECT_THROW(shell::SaveConfigFile(config, folder.Path()), shell::SettingsFileError);
}

TEST_F(ConfigFileTest, a_folder_longer_than_a_text_field_still_holds_the_file) {
  // Each round adds a separator and 25 characters, so the path ends up a little above 200 bytes,
  // well past the 128 that a text field holds.
  std::filesystem::path deep = folder.Path();
  while (deep.string().size() <= 200) deep /= "a-rather-long-folder-name";
  std::filesystem::create_directories(deep);

  shell::tConfig written;
  written.TrackNo = 33;
  shell::SaveConfigFile(written, deep);
  EXPECT_TRUE(std::filesystem::exists(deep / "Brellum.Cfg"));
  // The record keeps a cut path that no longer leads to the file. Loading and saving must
  // therefore build the file's name from the folder argument, not from ExeFolder.
  EXPECT_EQ(shell::ConfigText(written.ExeFolder), (deep / "").string().substr(0, 128));

  shell::tConfig read;
  shell::LoadConfigFile(read, deep);
  EXPECT_EQ(read.TrackNo, 33);
}

TEST(ConfigText, the_exe_folder_ends_in_one_separator) {
  const std::filesystem::path folder = std::filesystem::path("data") / "bin";
  const std::string expected = folder.string() + static_cast<char>(std::filesystem::path::preferred_separator);
  EXPECT_EQ(shell::ExeFolderText(folder), expected);
  // Appending an empty path already adds a separator, so this checks that no second one follows.
  EXPECT_EQ(shell::ExeFolderText(folder / ""), expected);
}

TEST(ConfigText, a_length_byte_above_the_field_reads_as_the_whole_field) {
  shell::tConfigText field;
  field.Chars.fill('x');
  // A length byte can say up to 255, but Chars ends after 128. Reading caps the length, which
  // keeps it inside the array; 129 is the first value that needs the cap.
  for (int length : {129, 200, 255}) {
    field.Length = static_cast<std::uint8_t>(length);
    EXPECT_EQ(shell::ConfigText(field), std::string(128, 'x'));
  }
}

TEST(ConfigText, long_texts_keep_their_first_128_bytes_of_whole_characters) {
  struct Case {
    std::string text;
    std::string stored;
  };
#ifndef _WIN32                       // the field holds UTF-8 here; on Windows an "é" is one ANSI byte
  const std::string e = "\xC3\xA9";  // é, two bytes
  // The leading "a" puts each two-byte character at an odd offset, so a cut at 128 falls inside
  // one; without it the cut falls between two.
  std::string manyE, manyEShifted = "a";
  for (int i = 0; i < 100; ++i) manyE += e, manyEShifted += e;
#endif
  // The limit counts bytes, and a character that does not fit whole is left out. An "a" and 63
  // two-byte characters take 1 + 126 = 127 bytes, so the last byte of the field goes unused. After
  // 127 letters a three-byte character would need 130 bytes, so none of it is stored.
  const Case cases[] = {
      {std::string(200, 'n'), std::string(128, 'n')},
      {std::string(128, 'n'), std::string(128, 'n')},
#ifndef _WIN32
      {manyE, manyE.substr(0, 128)},                                    // 64 whole characters
      {manyEShifted, manyEShifted.substr(0, 127)},                      // the 65th é would be cut: it goes
      {std::string(127, 'n') + "\xE2\x82\xAC", std::string(127, 'n')},  // €, three bytes
#endif
  };
  for (const Case& c : cases) {
    shell::tConfigText field;
    shell::SetConfigText(field, c.text);
    EXPECT_EQ(shell::ConfigText(field), c.stored);
  }
}

TEST(ConfigText, a_shorter_text_leaves_the_bytes_behind_it) {
  shell::tConfigText field;
  shell::SetConfigText(field, "a-longer-earlier-text");
  shell::SetConfigText(field, "short");
  EXPECT_EQ(shell::ConfigText(field), "short");
  // The second write replaces the first five characters, "a-lon", and sets the length to 5; the
  // other 16 of the 21 stay in memory.
  EXPECT_EQ(std::string(field.Chars.data(), 21), "shortger-earlier-text");
}

}  // namespace
}  // namespace brellum
