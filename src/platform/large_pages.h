// Large pages for large blocks. Writing a fresh block of memory first faults in each of
// its pages; for the hundreds of megabytes of a long track's outline, that is a sizeable
// share of the whole job in 4 KiB pages. Where the system can back a block with large
// pages on request (Linux's transparent huge pages in "madvise" mode), this asks it to:
// a 2 MiB page takes one fault where 512 small ones took one each.
#pragma once

#include <cstddef>

namespace brellum::platform {

// Advice only: a block not yet touched, nothing changed where the system has no such
// advice or declines it. The block's contents and size stay as they are.
void AdviseLargePages(void* begin, std::size_t bytes);

}  // namespace brellum::platform
