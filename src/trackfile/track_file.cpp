// Placeholder until the reader and writer land.
#include "trackfile/track_file.h"

#include "errors/errors.h"

namespace brellum {

bool ReadTrackFile(const std::string&, tEarthShape&, std::int32_t&) { throw Error("not built yet"); }

void WriteCorridorFile(const std::string&, const tEarthShape&, const RegionalSettings&, const Clock&) {
  throw Error("not built yet");
}

}  // namespace brellum
