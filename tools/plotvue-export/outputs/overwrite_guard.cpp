#include "outputs/overwrite_guard.h"

#include "command_line/diagnostics.h"
#include "command_line/name_quoting.h"
#include "outputs/file_identity.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plotvue_export {

bool drop_outputs_onto_inputs(std::vector<ConversionJob> &jobs)
{
    std::vector<std::pair<FileIdentity, const ConversionJob *>> inputs;
    for (const ConversionJob &job : jobs) {
        // Standard input (loaded from a copy, named "stdin") is the file
        // descriptor 0 was read from, when it was redirected from one; a
        // file of that name in the current folder is not it.
        std::optional<FileIdentity> identity =
            !job.load_bytes ? FileIdentity::of_path(job.input) : FileIdentity::of_descriptor(STDIN_FILENO);
        if (identity)
            inputs.emplace_back(*identity, &job);
    }

    // Standard output redirected into a file (>>) is that file: every
    // result written there would land in it.
    std::optional<FileIdentity> standard_output;
    struct stat info;
    if (fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode))
        standard_output = FileIdentity::of_descriptor(STDOUT_FILENO);

    std::vector<bool> refused(jobs.size(), false);
    bool none = true;
    for (size_t i = 0; i < jobs.size(); i++) {
        const bool to_stdout = jobs[i].output_path.empty();
        std::optional<FileIdentity> output = to_stdout ? standard_output : FileIdentity::of_path(jobs[i].output_path);
        if (!output)
            continue;
        auto same =
            std::find_if(inputs.begin(), inputs.end(), [&](const auto &input) { return input.first == *output; });
        if (same == inputs.end())
            continue;
        report((to_stdout ? std::string("standard output") : quoted_name(jobs[i].output_path)) + " is the input " +
               quoted_name(same->second->input) + "; not written");
        refused[i] = true;
        none = false;
    }
    size_t i = 0;
    std::erase_if(jobs, [&](const ConversionJob &) { return refused[i++]; });
    return none;
}

} // namespace plotvue_export
