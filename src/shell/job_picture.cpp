#include "shell/job_picture.h"

namespace brellum::shell {

std::shared_ptr<const picture::CorridorDrawing> PictureAfterJob(const CorridorJobResult& result) {
  if (!result.Track) return nullptr;
  return std::make_shared<const picture::CorridorDrawing>(*result.Track, result.Corridor ? &*result.Corridor : nullptr);
}

}  // namespace brellum::shell
