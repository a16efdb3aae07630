// Memory freed back to the system. A merged corridor's union frees hundreds of
// megabytes in many small blocks, which the allocator keeps for itself; the large
// blocks of the steps after it are then mapped afresh on top, and a million-point job
// holds both. Handing the freed pages back between steps keeps its peak to what is
// live at any one time.
#pragma once

namespace brellum::platform {

// Returns the allocator's free pages to the system where it can; harmless anywhere.
void ReturnFreedMemory();

}  // namespace brellum::platform
