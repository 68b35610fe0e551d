// The command line of plotvue-export.
#pragma once

#include "command_line/output_format.h"

#include <plotvue_version.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plotvue_export {

// The pdf page: by default the picture's own size; a paper is the page
// the Print command prints.
enum class PageSize { Fitted, A4, Letter };

struct Page {
    PageSize paper = PageSize::Fitted;
    bool landscape = false; // the paper turned: its height across
};

// The largest --max-size: a thumbnail or preview, not a poster.
inline constexpr int kMaxPictureSize = 4096;

struct Options {
    std::optional<OutputFormat> format; // -f; else from -o's extension
    std::optional<std::string> output;  // -o: one input to one file ("-": stdout)
    std::optional<std::string> out_dir; // --out-dir: DIR/NAME.EXT per input
    // --in-place: -o's file is opened and written into (truncated), not
    // replaced by a new file: what a thumbnail service that reads the file
    // back through a descriptor of its own needs.
    bool in_place = false;
    int jobs = 1;       // -j: worker processes
    bool quiet = false; // -q: no warnings, no progress line
    // For the image and page formats; JSON does not depend on them.
    std::optional<std::pair<int, int>> size;   // --size WxH
    std::optional<std::pair<int, int>> scroll; // --scroll X,Y
    bool arrows = false;                       // --arrows
    Page page;                                 // --page a4|letter[,landscape]
    std::optional<int> max_size;               // --max-size N: the larger side
    int code_page = 850;                       // --code-page 850|1252: what text bytes are read in
    int zoom = 100;                            // --zoom PERCENT: the window's zoom
    std::vector<std::string> inputs;
};

enum class ParseOutcome { Run, Help, Version, UsageError };

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::UsageError;
    Options options;
    std::string error; // for UsageError: what was wrong
};

// Parses and checks the whole command line: a Run result is consistent
// (inputs given, -o with one input only, a format that this build writes).
// No INPUT is standard input ("-") when that is no terminal, else an error.
ParseResult parse_options(int argc, char **argv);

// Why the run's output may not go where it would: a binary format for a
// standard output that is a terminal, when -o did not name "-" itself.
// Empty when it may.
std::string refused_output(const Options &options, bool stdout_is_terminal);

// The format to write: -f, or the one -o's extension names, or JSON.
OutputFormat chosen_format(const Options &options);

std::string usage_text();

// The line after a usage error's message.
inline constexpr const char *try_help_text = "Try 'plotvue-export --help'.\n";

inline constexpr const char *version_text = "plotvue-export " PLOTVUE_VERSION;

} // namespace plotvue_export
