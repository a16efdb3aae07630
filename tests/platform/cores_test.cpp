#include "platform/cores.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace brellum {
namespace {

TEST(Cores, at_least_one_and_no_more_than_the_system_has) {
  const unsigned cores = platform::UsableCores();
  EXPECT_GE(cores, 1u);
  if (std::thread::hardware_concurrency() > 0) {
    EXPECT_LE(cores, std::thread::hardware_concurrency());
  }
}

#if defined(__linux__)
// A process narrowed to one core (taskset -c 0, a container's CPU set) gets one thread's
// worth, not the machine's count.
TEST(Cores, follow_the_affinity_mask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned narrowed = platform::UsableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(narrowed, 1u);
  EXPECT_EQ(platform::UsableCores(), static_cast<unsigned>(CPU_COUNT(&before)));
}
#endif

}  // namespace
}  // namespace brellum
