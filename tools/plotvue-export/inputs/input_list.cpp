/*
 * Turns the command line's inputs into a flat list of entries. Each name is taken in the order
 * given; a folder is walked for its diagrams, whose relative paths become both the input path and
 * the output stem. A folder that cannot be fully read marks the list incomplete but keeps what was
 * found, while a folder without an output folder ends the listing at once.
 */
#include "inputs/input_list.h"

#include "command_line/diagnostics.h"
#include "command_line/name_quoting.h"
#include "inputs/standard_input.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace plotvue_export {

namespace {

namespace fs = std::filesystem;

// A path that cannot be examined counts as no folder, so a missing input still becomes an entry.
bool is_folder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool has_diagram_extension(const fs::path &path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    return extension == ".gfl";
}

// Every diagram under folder, as paths relative to it, sorted; false (and
// said) when some folder in it cannot be read: found then holds every
// diagram of the others. Links to folders are not followed.
bool diagrams_under(const std::string &folder, std::vector<fs::path> &found)
{
    bool complete = true;
    std::vector<fs::path> pending{folder};
    while (!pending.empty()) {
        fs::path current = std::move(pending.back());
        pending.pop_back();
        std::error_code ec;
        fs::directory_iterator it(current, ec), end;
        // The error_code forms do not throw on a failed read; the loop ends and ec is reported
        // below, with the diagrams found so far kept.
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code kind_error;
            // This test follows links, so a link to a folder passes it too and needs the second
            // test; otherwise a link to a parent could lead the walk in circles.
            if (it->is_directory(kind_error)) {
                if (!it->is_symlink(kind_error))
                    pending.push_back(it->path());
                continue;
            }
            if (has_diagram_extension(it->path()))
                found.push_back(it->path().lexically_relative(folder));
        }
        if (ec) {
            report("cannot read " + quoted_name(current.string()) + ": " + ec.message());
            complete = false;
        }
    }
    // Directory iteration has no set order, so sorting is what makes the list repeatable.
    std::sort(found.begin(), found.end(), [](const fs::path &a, const fs::path &b) { return a.string() < b.string(); });
    return complete;
}

} // namespace

InputList list_inputs(const std::vector<std::string> &inputs, bool have_out_dir)
{
    InputList list;
    for (const std::string &input : inputs) {
        if (input == "-") {
            list.entries.push_back({standard_input_name, standard_input_name, true});
            continue;
        }
        if (!is_folder(input)) {
            // The stem drops the folders: "a/b.gfl" goes out as "b".
            list.entries.push_back({input, fs::path(input).stem().string(), false});
            continue;
        }
        if (!have_out_dir) {
            list.usage_error = quoted_name(input) + " is a folder: give --out-dir DIR to convert the diagrams in it";
            return list;
        }
        std::vector<fs::path> found;
        if (!diagrams_under(input, found)) {
            list.complete = false;
        } else if (found.empty()) {
            report(quoted_name(input) + " holds no Grafel diagram (*.gfl)");
            list.complete = false;
        }
        // With input "d", the relative path "sub/x.gfl" gives the input "d/sub/x.gfl" and the stem
        // "sub/x".
        for (const fs::path &relative : found)
            list.entries.push_back(
                {(fs::path(input) / relative).string(), (relative.parent_path() / relative.stem()).string(), false});
    }
    return list;
}

} // namespace plotvue_export
