// The picture of a corridor job: the drawing and the exchange file's description made
// from the choices a job ran with and the points it left behind.
#pragma once

#include <memory>
#include <span>

#include "picture/corridor_drawing.h"
#include "shell/corridor_job.h"

namespace brellum {

// The track points the job read (TrackPoints up to LastPointIndex).
std::span<const tGeoPoint> JobTrack(const CorridorJobState& state);
// The outline the job built, before its terminator.
std::span<const tGeoPoint> JobOutline(const CorridorJobState& state);
// Width, end shape and the rest; the source file is the input's name without its folder.
CorridorDescription JobDescription(const CorridorJobChoices& choices);

CorridorDrawing JobDrawing(const CorridorJobChoices& choices, const CorridorJobState& state);

// What a window's picture pane shows after a job: its drawing, or null when the job
// read no track (the pane then keeps the last picture).
std::shared_ptr<const CorridorDrawing> PictureAfterJob(const CorridorJobOutcome& outcome,
                                                       const CorridorJobChoices& choices,
                                                       const CorridorJobState& state);

}  // namespace brellum
