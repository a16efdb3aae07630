/*
 * Draws only a written job, whose result is sure to hold both track and corridor.
 */
#include "shell/job_picture.h"

namespace brellum::shell {

std::shared_ptr<const picture::CorridorDrawing> PictureAfterJob(const CorridorJobResult& result) {
  if (result.Outcome.End != CorridorJobEnd::Written) return nullptr;
  return std::make_shared<const picture::CorridorDrawing>(*result.Track, &*result.Corridor);
}

}  // namespace brellum::shell
