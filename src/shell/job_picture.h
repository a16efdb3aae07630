// The picture of a corridor job: the drawing of the track it read and the corridor it
// built, as it built them.
#pragma once

#include <memory>

#include "picture/corridor_drawing.h"
#include "shell/corridor_job.h"

namespace brellum::shell {

// What a window's picture pane shows after a job: the drawing of the track and the
// corridor it wrote; null (an empty pane) when it wrote nothing, so that an earlier
// corridor never passes for this job's.
std::shared_ptr<const picture::CorridorDrawing> PictureAfterJob(const CorridorJobResult& result);

}  // namespace brellum::shell
