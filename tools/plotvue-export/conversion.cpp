#include "conversion.h"

#include "atomic_file.h"
#include "diagnostics.h"
#include "json_writer.h"
#include "picture_writer.h"
#include "write_all.h"

#include "document/diagram.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

// Why the loader could not open the input, or an empty string when it can.
// The loader itself says nothing, so the tool asks first.
std::string open_problem(const std::string &input)
{
    if (input.size() >= sizeof(fileName))
        return "the path is longer than " + std::to_string(sizeof(fileName) - 1) + " bytes";
    int fd = open(input.c_str(), O_RDONLY);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info;
    std::string problem;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        problem = std::strerror(EISDIR);
    close(fd);
    return problem;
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
    std::string problem = open_problem(job.input);
    if (!problem.empty()) {
        report("cannot open " + job.input + ": " + problem);
        return 1;
    }

    ClearDiagram();
    memset(fileName, 0, sizeof(fileName));
    memcpy(fileName, job.input.data(), job.input.size());
    if (LoadDiagram() != 0) {
        report("cannot read " + job.input + ": closing the file failed");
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
    std::optional<AtomicFile> file = AtomicFile::create(job.output_path, error);
    if (!file || !file->write(data, error) || !file->commit(error)) {
        report("cannot write " + job.output_path + ": " + error);
        return 1;
    }
    return 0;
}

} // namespace plotvue_export
