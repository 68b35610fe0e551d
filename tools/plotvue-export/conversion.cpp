#include "conversion.h"

#include "diagnostics.h"
#include "input_file.h"
#include "json_writer.h"
#include "output_file.h"
#include "picture_writer.h"
#include "write_all.h"

#include "document/diagram.h"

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
        report("warning: " + job.input + " does not look like a Grafel diagram");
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

int convert(const ConversionJob &job)
{
    std::string path = job.load_path.empty() ? job.input : job.load_path;
    std::string problem;
    int fd = open_checked(job, path, problem);
    if (fd < 0) {
        report("cannot open " + job.input + ": " + problem);
        return 1;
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
        report("cannot read " + job.input + ": closing the file failed");
        return 1;
    }
    if (errno != 0) { // it changed since it was looked at
        report("cannot open " + job.input + ": " +
               (errno == LOAD_NOT_REGULAR_FILE ? "not a regular file" : std::strerror(errno)));
        return 1;
    }
    std::string data, error;
    if (!render(job, data, error)) {
        report("cannot convert " + job.input + ": " + error);
        return 1;
    }

    if (job.output_path.empty()) {
        if (!write_all(job.output_fd, data, error)) {
            report("cannot write the output of " + job.input + ": " + error);
            return 1;
        }
        return 0;
    }
    if (!write_output_file(job.output_path, data, error)) {
        report("cannot write " + job.output_path + ": " + error);
        return 1;
    }
    return 0;
}

} // namespace plotvue_export
