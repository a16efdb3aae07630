/*
 * Checks the usable core count against the machine's own count, then narrows the affinity mask to
 * one core, takes the count again and restores the mask, through helpers that hide the Linux and
 * Windows calls.
 */
#include "platform/cores.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>

#include <bit>
#include <cstdint>
#endif

namespace brellum {
namespace {

TEST(Cores, at_least_one_and_no_more_than_the_system_has) {
  const unsigned cores = platform::UsableCores();
  EXPECT_GE(cores, 1u);
  // The library may return 0 when it cannot tell the count, which would make the upper bound
  // meaningless.
  if (std::thread::hardware_concurrency() > 0) {
    EXPECT_LE(cores, std::thread::hardware_concurrency());
  }
}

// This process's affinity mask, read and set.
#if defined(__linux__)
using Mask = cpu_set_t;
bool GetMask(Mask& mask) { return sched_getaffinity(0, sizeof mask, &mask) == 0; }
// On Linux, pid 0 is the calling thread; threads already running keep their own masks.
bool SetMask(const Mask& mask) { return sched_setaffinity(0, sizeof mask, &mask) == 0; }
unsigned CoresOf(const Mask& mask) { return static_cast<unsigned>(CPU_COUNT(&mask)); }
Mask FirstCoreOf(const Mask& mask) {
  // Needs a mask with at least one core: only a set bit ends the search.
  int first = 0;
  while (!CPU_ISSET(first, &mask)) ++first;
  Mask one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  return one;
}
#elif defined(_WIN32)
using Mask = DWORD_PTR;
bool GetMask(Mask& mask) {
  DWORD_PTR system = 0;
  // Windows gives a zero mask when the process's threads span processor groups; that counts as
  // failure.
  return GetProcessAffinityMask(GetCurrentProcess(), &mask, &system) && mask != 0;
}
bool SetMask(Mask mask) { return SetProcessAffinityMask(GetCurrentProcess(), mask) != FALSE; }
unsigned CoresOf(Mask mask) { return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(mask))); }
// Two's complement negation keeps only the lowest set bit: 1100 & 0100 gives 0100.
Mask FirstCoreOf(Mask mask) { return mask & (~mask + 1); }
#endif

#if defined(__linux__) || defined(_WIN32)
// A process narrowed to one core (taskset -c 0, start /affinity 1, a container's CPU
// set) gets one thread's worth, not the machine's count.
TEST(Cores, follow_the_affinity_mask) {
  Mask before;
  ASSERT_TRUE(GetMask(before));
  ASSERT_TRUE(SetMask(FirstCoreOf(before)));
  const unsigned narrowed = platform::UsableCores();
  // Restored before the count is judged, so a wrong count cannot leave later tests on one core.
  ASSERT_TRUE(SetMask(before));
  EXPECT_EQ(narrowed, 1u);
  EXPECT_EQ(platform::UsableCores(), CoresOf(before));
}
#endif

}  // namespace
}  // namespace brellum
