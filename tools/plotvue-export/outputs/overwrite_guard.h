// Keeps a conversion from writing over any of the batch's inputs: an output
// name that leads to the same file as an input (the same name, a hard or
// symbolic link, or --out-dir onto the input's own name).
#pragma once

#include "conversion/conversion.h"

#include <vector>

namespace plotvue_export {

// Reports every job whose output is one of the jobs' inputs and removes it
// from jobs, before anything is written. Returns false when it removed one.
bool drop_outputs_onto_inputs(std::vector<ConversionJob> &jobs);

} // namespace plotvue_export
