#include "conversion.h"

#include "atomic_file.h"
#include "diagnostics.h"
#include "json_writer.h"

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

bool write_descriptor(int fd, std::string_view data, std::string &error)
{
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        data.remove_prefix((size_t)written);
    }
    return true;
}

std::string render(const ConversionJob &job)
{
    switch (job.format) {
    case OutputFormat::Json:
        return diagram_json(job.input);
    default:
        return std::string();  // options refuse formats this build does not write
    }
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
    std::string data = render(job);

    std::string error;
    if (job.output_path.empty()) {
        if (!write_descriptor(job.output_fd, data, error)) {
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
