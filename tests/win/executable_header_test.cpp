// The released executables as the loader reads them: the PE header of each file says
// whether a 32-bit process may use addresses above 2 GB (large-address-aware), which
// the outline of a track of millions of points needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kLargeAddressAware = 0x0020;  // IMAGE_FILE_LARGE_ADDRESS_AWARE

struct FileHeader {
  std::uint16_t machine = 0;
  std::uint16_t characteristics = 0;
};

std::uint32_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

// The COFF file header after the "PE\0\0" signature that the DOS header points to.
FileHeader ReadFileHeader(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(LittleEndian(bytes, 0, 2), 0x5A4Du) << name << ": no MZ header";
  const std::size_t pe = LittleEndian(bytes, 0x3C, 4);
  EXPECT_EQ(LittleEndian(bytes, pe, 4), 0x4550u) << name << ": no PE signature";
  return {static_cast<std::uint16_t>(LittleEndian(bytes, pe + 4, 2)),
          static_cast<std::uint16_t>(LittleEndian(bytes, pe + 4 + 18, 2))};
}

TEST(ExecutableHeader, released_executables_are_large_address_aware) {
  for (const char* name : {BRELLUM_EXE_PATH, BRELLUM_CLI_PATH}) {
    const FileHeader header = ReadFileHeader(name);
    EXPECT_TRUE(header.machine == kMachineI386 || header.machine == kMachineAmd64) << name;
    EXPECT_NE(header.characteristics & kLargeAddressAware, 0) << name;
  }
}

}  // namespace
