// A temporary file for the converter's own use (a worker's result, before
// the parent copies it to standard output): unnamed, in TMPDIR (else /tmp),
// so that nothing is left of it however the process ends.
#pragma once

#include <cstdio>

namespace plotvue_export {

// Opened for reading and writing; nullptr with errno set when it cannot be.
FILE *temporary_file();

} // namespace plotvue_export
