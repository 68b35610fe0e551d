// plotvue-export: converts Grafel diagrams without a display, through the
// program's own loader. A batch is converted by worker processes that each
// take input after input, putting every global back to the program's start
// state in between, so every input is converted as a fresh run would.
#include "conversion.h"
#include "diagnostics.h"
#include "options.h"
#include "worker_pool.h"
#include "worker_task.h"
#include "write_all.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace plotvue_export;

namespace {

// Where --out-dir puts an input: DIR/NAME.EXT, NAME the input's base name
// without its extension.
std::string out_dir_path(const std::string &dir, const std::string &input, OutputFormat format)
{
    std::filesystem::path name = std::filesystem::path(input).stem();
    return (std::filesystem::path(dir) / name).string() + std::string(format_extension(format));
}

bool write_stdout(int from_fd)
{
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(from_fd, buffer, sizeof(buffer), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            report(std::string("cannot read back a conversion: ") + std::strerror(errno));
            return false;
        }
        if (got == 0)
            return true;
        offset += got;
        std::string error;
        if (!write_all(STDOUT_FILENO, std::string_view(buffer, (size_t)got), error)) {
            report("cannot write standard output: " + error);
            return false;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    ParseResult parsed = parse_options(argc, argv);
    switch (parsed.outcome) {
    case ParseOutcome::Help:
        std::fputs(usage_text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::Version:
        std::printf("%s\n", version_text);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::UsageError:
        report(parsed.error);
        std::fputs(usage_text().c_str(), stderr);
        return 2;
    case ParseOutcome::Run:
        break;
    }
    const Options &options = parsed.options;
    const OutputFormat format = chosen_format(options);
    const size_t count = options.inputs.size();

    std::vector<ConversionJob> jobs(count);
    for (size_t i = 0; i < count; i++) {
        jobs[i].input = options.inputs[i];
        jobs[i].format = format;
        jobs[i].picture = {options.size, options.scroll, options.arrows, options.page};
    }

    if (options.out_dir) {
        // Two inputs of the same name would overwrite each other's output.
        std::map<std::string, std::string> owner;
        for (ConversionJob &job : jobs) {
            job.output_path = out_dir_path(*options.out_dir, job.input, format);
            auto [it, fresh] = owner.emplace(job.output_path, job.input);
            if (!fresh) {
                report(it->second + " and " + job.input + " would both be written to " + job.output_path);
                return 2;
            }
        }
        std::error_code ec;
        std::filesystem::create_directories(*options.out_dir, ec);
        if (ec) {
            report("cannot create " + *options.out_dir + ": " + ec.message());
            return 1;
        }
    } else if (options.output) {
        jobs[0].output_path = *options.output;
    }
    const bool to_stdout = !options.out_dir && !options.output;

    // With standard output, each worker writes into a temporary file of
    // the parent's, which copies them out in the order of the inputs.
    std::vector<FILE *> results(count, nullptr);
    std::vector<bool> ended(count, false);
    std::vector<bool> succeeded(count, false);
    size_t next_out = 0;
    bool stdout_failed = false;
    int status = 0;
    size_t done = 0;
    ProgressLine progress(count);

    // The worker writes into the parent's temporary file, whose descriptor
    // goes with the task.
    auto prepare = [&](size_t i, int &fd) {
        if (!to_stdout)
            return true;
        results[i] = std::tmpfile();
        if (!results[i]) {
            report("cannot convert " + jobs[i].input + ": no temporary file: " + std::strerror(errno));
            return false;
        }
        fd = fileno(results[i]);
        return true;
    };
    auto work = [&](size_t i, int fd) { return convert_in_worker(jobs[i], fd); };
    auto finish = [&](size_t i, WorkerExit end) {
        report_worker_end(jobs[i].input, end);
        if (!end.succeeded())
            status = 1;
        ended[i] = true;
        succeeded[i] = end.succeeded();
        progress.update(++done, jobs[i].input);

        for (; to_stdout && next_out < count && ended[next_out]; next_out++) {
            FILE *result = results[next_out];
            if (!result)
                continue;
            if (succeeded[next_out] && !stdout_failed && !write_stdout(fileno(result))) {
                stdout_failed = true;
                status = 1;
            }
            std::fclose(result);
            results[next_out] = nullptr;
        }
    };

    WorkerPool(options.jobs, worker_limits()).run(count, prepare, work, finish, restore_worker);
    return status;
}
