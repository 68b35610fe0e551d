// Opening an input to convert: only a regular file is read, and the open
// never waits (a FIFO without a writer would hold the converter for good).
#pragma once

#include <string>

namespace plotvue_export {

// The descriptor of path opened for reading (blocking reads), or -1 with
// problem set: the system's reason, or "not a regular file" for a
// directory, FIFO, socket or device.
int open_input(const std::string &path, std::string &problem);

} // namespace plotvue_export
