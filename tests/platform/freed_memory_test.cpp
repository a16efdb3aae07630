#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace brellum {
namespace {

// Under a sanitizer, its own allocator serves every block and holds freed ones back on
// purpose (its quarantine): the C library has nothing to hand back.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The pages of this process in memory, in kilobytes (VmRSS).
std::size_t ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  return 0;
}

// 200 MB in blocks small enough to come from the heap, every 64th kept: what is freed
// lies between blocks still in use, so the heap's top alone cannot give it back.
TEST(FreedMemory, freed_small_blocks_go_back_to_the_system) {
  constexpr std::size_t kBlocks = 200'000, kBlockSize = 1000;
  std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
  for (auto& block : blocks) {
    block = std::make_unique<char[]>(kBlockSize);
    for (std::size_t i = 0; i < kBlockSize; i += 512) block[i] = 1;  // touch every page
  }
  for (std::size_t i = 0; i < kBlocks; ++i)
    if (i % 64 != 63) blocks[i].reset();
  const std::size_t before = ResidentKilobytes();
  platform::ReturnFreedMemory();
  const std::size_t after = ResidentKilobytes();
  EXPECT_LT(after + 100'000, before) << "resident before " << before << " kB, after " << after << " kB";
}
#endif

}  // namespace
}  // namespace brellum
