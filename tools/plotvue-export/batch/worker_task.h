// One input of a batch as a worker converts it, what the worker does
// between inputs, and what the batch says when an input's worker ends
// badly.
#pragma once

#include "batch/worker_pool.h"
#include "conversion/conversion.h"

#include <string>

namespace plotvue_export {

// Converts the job into fd when the output has no path of its own. Running
// out of memory (a worker's address space is bounded) fails this input
// alone and marks the worker as one not to be reused.
int convert_in_worker(ConversionJob &job, int fd);

// Between two inputs: the program's start state again; false when the
// worker must be replaced instead.
bool restore_worker();

// The limits of every worker (a test may shorten the time).
WorkerLimits worker_limits();

// A message for an input whose worker crashed, was stopped or could not be
// started; nothing for one that ended with its own status.
void report_worker_end(const std::string &input, const WorkerExit &end);

} // namespace plotvue_export
