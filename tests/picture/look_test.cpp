// The picture's corridor looks as its file asks OziExplorer to draw it: the colours,
// line width and hatch come from header line 5 of a written corridor file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_look.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Header line 5 of a corridor file as WriteCorridorFile writes it.
std::vector<std::string> WrittenLine5() {
  testing::TempFolder folder;
  const std::string name = (folder.Path() / "corridor.plt").string();
  trackfile::WriteCorridorFile(name, {{1, 2, 0}, {1, 3, 0}, {2, 3, 0}, geo::kTerminator}, platform::RegionalSettings{},
                               platform::FixedClock({2026, 12, 14, 9, 30, 0, 0}));
  std::istringstream text(testing::ReadBytes(name));
  std::string line;
  for (int i = 0; i < 5; ++i) std::getline(text, line, '\n');
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Fields(line);
}

TEST(PictureLook, the_corridor_has_the_line_and_fill_of_its_file) {
  const std::vector<std::string> line5 = WrittenLine5();
  ASSERT_EQ(line5.size(), 8u);
  const picture::PictureLook look;
  EXPECT_EQ(look.corridorLineWidth, std::stoi(line5[1]));
  EXPECT_EQ(look.corridorLine, picture::RgbFromOziColour(static_cast<std::uint32_t>(std::stoul(line5[2]))));
  EXPECT_EQ(std::stoi(line5[5]), 10) << "a closed polygon";
  EXPECT_EQ(look.corridorHatch, picture::HatchTileOfFillStyle(std::stoi(line5[6])));
  EXPECT_EQ(look.corridorFill, picture::RgbFromOziColour(static_cast<std::uint32_t>(std::stoul(line5[7]))));
  // That file says: a 4-pixel red line and a red forward-diagonal hatch.
  EXPECT_EQ(look.corridorLineWidth, 4);
  EXPECT_EQ(look.corridorLine, (picture::Rgb{255, 0, 0}));
  EXPECT_EQ(look.corridorFill, (picture::Rgb{255, 0, 0}));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(picture::HatchTileHas(look.corridorHatch, x, y), (x - y) % 8 == 0) << x << "," << y;
}

TEST(PictureLook, colours_are_read_with_red_in_the_lowest_byte) {
  EXPECT_EQ(picture::RgbFromOziColour(0x0000FF), (picture::Rgb{255, 0, 0}));
  EXPECT_EQ(picture::RgbFromOziColour(0x00FF00), (picture::Rgb{0, 255, 0}));
  EXPECT_EQ(picture::RgbFromOziColour(0xFF0000), (picture::Rgb{0, 0, 255}));
  EXPECT_EQ(picture::RgbFromOziColour(0x123456), (picture::Rgb{0x56, 0x34, 0x12}));
}

TEST(PictureLook, hatch_tiles_of_every_fill_style) {
  // Which pixels of an 8 x 8 tile each style sets, as a predicate of column and row.
  struct Case {
    int style;
    bool (*has)(int x, int y);
  };
  const std::vector<Case> cases = {
      {0, [](int, int) { return true; }},
      {1, [](int, int) { return false; }},
      {2, [](int x, int y) { return x + y == 7; }},
      {3, [](int x, int y) { return x == y; }},
      {4, [](int x, int y) { return x == 4 || y == 4; }},
      {5, [](int x, int y) { return x == y || x + y == 7; }},
      {6, [](int, int y) { return y == 4; }},
      {7, [](int x, int) { return x == 4; }},
      {8, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    const picture::HatchTile tile = picture::HatchTileOfFillStyle(c.style);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(picture::HatchTileHas(tile, x, y), c.has(x, y)) << c.style << ": " << x << "," << y;
  }
}

}  // namespace
}  // namespace brellum
