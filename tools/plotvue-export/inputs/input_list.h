// The inputs of a run as files to convert: a name stands for itself, "-"
// for standard input, and a folder for every diagram (*.gfl in any case)
// under it, in sorted path order, each with the place its output takes
// under --out-dir.
#pragma once

#include <string>
#include <vector>

namespace plotvue_export {

struct InputEntry {
    std::string input;       // as messages name it ("stdin" for "-")
    std::string output_stem; // under --out-dir, without the extension
    bool standard_input = false;
};

struct InputList {
    std::vector<InputEntry> entries;
    // A folder that held no diagram or could not be read: said already,
    // and the run fails.
    bool complete = true;
    // Not empty: the command line cannot be run (a folder without
    // --out-dir); nothing was said yet.
    std::string usage_error;
};

// Lists what the inputs name. Folders are looked into only with an output
// folder to mirror them into.
InputList list_inputs(const std::vector<std::string> &inputs, bool have_out_dir);

} // namespace plotvue_export
