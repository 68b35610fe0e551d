#include "conversion/conversion.h"

#include "command_line/diagnostics.h"
#include "command_line/name_quoting.h"
#include "conversion/font_notice.h"
#include "conversion/json_writer.h"
#include "conversion/picture_writer.h"
#include "inputs/input_file.h"
#include "inputs/standard_input.h"
#include "outputs/output_file.h"
#include "outputs/write_all.h"

#include "document/diagram.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace plotvue_export {

namespace {

// Opens the input for the loader, or says why it cannot be opened (the
// loader itself says nothing, so the tool asks first); warns of an input
// that does not look like a diagram. The descriptor stays open until the
// load: a path too long for the program's fileName is loaded through it.
int open_checked(const ConversionJob &job, const std::string &path, std::string &problem)
{
    int fd = open_input(path, problem);
    if (fd < 0)
        return -1;
    if (!job.quiet && !LooksLikeDiagram(fd))
        report("warning: " + quoted_name(job.input) + " does not look like a Grafel diagram");
    return fd;
}

// Draws or describes the loaded diagram in the window the options give.
bool render(const ConversionJob &job, std::string &data, std::string &error)
{
    View view = choose_view(job.picture);
    apply_view(view, job.picture.arrows);
    if (job.format == OutputFormat::Json) {
        data = diagram_json(job.input, true);
        return true;
    }
    return write_picture(job.format, view, job.picture, data, error);
}

} // namespace

namespace {

// Loads the input into tables in their start state, from its file or from
// the bytes taken from standard input. Reports its own errors.
bool load(const ConversionJob &job)
{
    if (job.load_bytes) {
        if (!job.quiet && !BytesLookLikeDiagram(job.load_bytes->data(), static_cast<long>(job.load_bytes->size())))
            report("warning: " + quoted_name(job.input) + " does not look like a Grafel diagram");
        FILE *stream = open_bytes(*job.load_bytes);
        if (!stream) {
            report("cannot read " + quoted_name(job.input) + ": " + std::strerror(errno));
            return false;
        }
        ClearDiagram();
        memset(fileName, 0, sizeof(fileName));
        memcpy(fileName, job.input.data(), std::min(job.input.size(), sizeof(fileName) - 1));
        ReadDiagram(stream);
        return true;
    }
    std::string path = job.input;
    std::string problem;
    int fd = open_checked(job, path, problem);
    if (fd < 0) {
        report("cannot open " + quoted_name(job.input) + ": " + problem);
        return false;
    }
    // fileName holds 127 bytes; a longer path (a file manager's thumbnail
    // of a file deep in a tree) is opened through the descriptor instead.
    if (path.size() >= sizeof(fileName))
        path = "/proc/self/fd/" + std::to_string(fd);

    ClearDiagram();
    memset(fileName, 0, sizeof(fileName));
    memcpy(fileName, path.data(), path.size());
    int16_t loaded = LoadDiagram();
    int load_error = errno;
    close(fd);
    errno = load_error;
    if (loaded != 0) {
        report("cannot read " + quoted_name(job.input) + ": closing the file failed");
        return false;
    }
    if (errno != 0) { // it changed since it was looked at
        report("cannot open " + quoted_name(job.input) + ": " +
               (errno == LOAD_NOT_REGULAR_FILE ? "not a regular file" : std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

int convert(const ConversionJob &job)
{
    if (!load(job))
        return 1;
    std::string data, error;
    const unsigned long without_font = text_without_font();
    if (!render(job, data, error)) {
        report("cannot convert " + quoted_name(job.input) + ": " + error);
        return 1;
    }
    // A picture without its text, or text measured without a font, is no
    // picture of the diagram.
    if (text_without_font() != without_font) {
        report("cannot convert " + job.input + ": " + no_font_problem());
        return 1;
    }
    warn_of_font_substitute(job.quiet);

    if (job.output_path.empty()) {
        if (!write_all(job.output_fd, data, error)) {
            report("cannot write the output of " + quoted_name(job.input) + ": " + error);
            return 1;
        }
        return 0;
    }
    if (!write_output_file(job.output_path, data, job.in_place ? OutputWrite::InPlace : OutputWrite::Replace, error)) {
        report("cannot write " + quoted_name(job.output_path) + ": " + error);
        return 1;
    }
    return 0;
}

} // namespace plotvue_export
