// How far a long piece of work has come, told as it goes: the step it is in and a count
// of what is done (of all, where that is known in advance; 0 where it is not). A
// listener may raise an error to stop the work; the work then ends with that error.
#pragma once

#include <cstddef>
#include <functional>

namespace brellum::geo {

// The steps of a corridor job, in the order they run.
enum class WorkStep { Reading, Building, Merging, Writing };

// Within one step: `done` of `all`.
using StepProgress = std::function<void(std::size_t done, std::size_t all)>;

// Across the steps of a job.
using WorkProgress = std::function<void(WorkStep step, std::size_t done, std::size_t all)>;

// The same listener for one step.
inline StepProgress ProgressOfStep(const WorkProgress& progress, WorkStep step) {
  if (!progress) return {};
  return [progress, step](std::size_t done, std::size_t all) { progress(step, done, all); };
}

}  // namespace brellum::geo
