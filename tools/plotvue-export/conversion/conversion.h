// One input converted, as one fresh run of the program would load it.
#pragma once

#include "command_line/output_format.h"
#include "conversion/picture.h"

#include <string>

namespace plotvue_export {

struct ConversionJob {
    std::string input; // as messages and the JSON name it
    // What the loader reads instead of the file named input: standard
    // input, as far as the loader took it.
    const std::string *load_bytes = nullptr;
    bool quiet = false; // no warnings
    OutputFormat format = OutputFormat::Json;
    // Where the output goes: a file, replaced whole, or else an open
    // descriptor that the caller passes on.
    std::string output_path;
    bool in_place = false; // output_path written into, not replaced
    int output_fd = -1;
    // The window the picture is drawn in (JSON is measured in it too).
    PictureOptions picture;
};

// Loads job.input into tables in their start state and writes the output.
// Reports its own errors on standard error; returns 0, or 1 on failure.
int convert(const ConversionJob &job);

} // namespace plotvue_export
