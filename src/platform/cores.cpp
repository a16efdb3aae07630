#include "platform/cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>

#include <bit>
#include <cstdint>
#endif

namespace brellum::platform {
namespace {

// The cores of the affinity mask, or 0 where the system cannot tell.
unsigned CoresOfAffinityMask() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#elif defined(_WIN32)
  // Zero for a process whose threads span processor groups: then every core counts.
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process)));
#endif
  return 0;
}

}  // namespace

unsigned UsableCores() {
  if (const unsigned cores = CoresOfAffinityMask(); cores > 0) return cores;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

}  // namespace brellum::platform
