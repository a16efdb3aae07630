// The processor cores this process may run on: those of its affinity mask, which
// `taskset`, a container's CPU set, a batch system or Windows' `start /affinity`
// narrow. More threads than that only take turns on the same cores.
#pragma once

namespace brellum::platform {

// At least 1.
unsigned UsableCores();

}  // namespace brellum::platform
