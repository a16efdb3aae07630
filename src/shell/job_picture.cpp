#include "shell/job_picture.h"

namespace brellum {

std::shared_ptr<const CorridorDrawing> PictureAfterJob(const CorridorJobResult& result) {
  if (!result.Track) return nullptr;
  return std::make_shared<const CorridorDrawing>(*result.Track, result.Corridor ? &*result.Corridor : nullptr);
}

}  // namespace brellum
