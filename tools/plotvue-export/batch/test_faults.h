// Faults that the test suite makes happen inside a conversion, to show that
// a batch survives them. Only in plotvue-export-testing, the test build
// (PLOTVUE_TEST_SEAMS), which is never installed: nothing is injected unless
// PLOTVUE_EXPORT_TEST_FAULTS is set.
//
//   PLOTVUE_EXPORT_TEST_FAULTS=KIND:INPUT[,KIND:INPUT...]
//     kill  the process converting INPUT kills itself (SIGKILL)
//     hang  it sleeps instead of converting INPUT, for ever, deaf to SIGTERM
//     grow  it allocates memory without end (64 MiB blocks, each touched)
//   INPUT is compared with the input as given on the command line.
//   PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS=N
//     a worker's time limit per input, in place of the 10 s.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace plotvue_export {

// Does what PLOTVUE_EXPORT_TEST_FAULTS asks for this input, if anything.
void inject_test_fault(const std::string &input);

std::optional<std::chrono::milliseconds> test_time_limit();

} // namespace plotvue_export
