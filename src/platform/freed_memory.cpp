#include "platform/freed_memory.h"

#include <cstdlib>  // which C library this is: glibc defines __GLIBC__ in its every header

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

namespace brellum::platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);  // every arena, and free pages within the heap as well as at its top
#elif defined(_WIN32)
  _heapmin();
#endif
}

}  // namespace brellum::platform
