// The processor cores this process may run on: on Linux those of its affinity mask,
// which `taskset`, a container's CPU set or a batch system narrow; elsewhere every
// core the system has. More threads than that only take turns on the same cores.
#pragma once

namespace brellum::platform {

// At least 1.
unsigned UsableCores();

}  // namespace brellum::platform
