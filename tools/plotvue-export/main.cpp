// plotvue-export: converts Grafel diagrams without a display, through the
// program's own loader. A batch is converted by worker processes that each
// take input after input, putting every global back to the program's start
// state in between, so every input is converted as a fresh run would.
#include "conversion.h"
#include "name_quoting.h"
#include "diagnostics.h"
#include "font_notice.h"
#include "input_list.h"
#include "options.h"
#include "overwrite_guard.h"
#include "standard_input.h"
#include "stop_signals.h"
#include "temporary_file.h"
#include "worker_pool.h"
#include "worker_task.h"
#include "write_all.h"

#include <plotvue_platform/text_code_page.h>
#include <plotvue_platform/warm_up.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace plotvue_export;

namespace {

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

// A usage error: its message, and where the whole usage is told.
int usage_error(const std::string &message)
{
    report(message);
    std::fputs(try_help_text, stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const ProgressLine::Clock::time_point started = ProgressLine::Clock::now();
    watch_stop_signals();
    ParseResult parsed = parse_options(argc, argv);
    switch (parsed.outcome) {
    case ParseOutcome::Help: std::fputs(usage_text().c_str(), stdout); return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::Version: std::printf("%s\n", version_text); return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::UsageError: return usage_error(parsed.error);
    case ParseOutcome::Run: break;
    }
    const Options &options = parsed.options;
    // As gzip does: a picture's bytes would only garble the terminal.
    if (std::string refused = refused_output(options, isatty(STDOUT_FILENO)); !refused.empty())
        return usage_error(refused);
    // Before any drawing, so that every font reads the text in it.
    gdi::SelectTextCodePage(options.code_page);
    const OutputFormat format = chosen_format(options);

    InputList listed = list_inputs(options.inputs, options.out_dir.has_value());
    if (!listed.usage_error.empty())
        return usage_error(listed.usage_error);
    int status = listed.complete ? 0 : 1;

    std::optional<StandardInput> standard_input;
    std::vector<ConversionJob> jobs;
    for (const InputEntry &entry : listed.entries) {
        ConversionJob job;
        job.input = entry.input;
        job.quiet = options.quiet;
        job.in_place = options.in_place;
        job.format = format;
        job.picture = {options.size, options.scroll, options.arrows, options.page, options.max_size, options.zoom};
        if (entry.standard_input) {
            std::string error;
            if (std::optional<StandardInput> read = StandardInput::read(error))
                standard_input.emplace(std::move(*read));
            if (!standard_input) {
                report("cannot read standard input: " + error);
                status = 1;
                continue;
            }
            job.load_bytes = &standard_input->bytes();
        }
        if (options.out_dir)
            job.output_path = (std::filesystem::path(*options.out_dir) / entry.output_stem).string() +
                              std::string(format_extension(format));
        jobs.push_back(std::move(job));
    }

    if (options.out_dir) {
        // Two inputs of the same name would overwrite each other's output.
        std::map<std::string, std::string> owner;
        for (ConversionJob &job : jobs) {
            auto [it, fresh] = owner.emplace(job.output_path, job.input);
            if (!fresh)
                return usage_error(quoted_name(it->second) + " and " + quoted_name(job.input) +
                                   " would both be written to " + quoted_name(job.output_path));
        }
        std::error_code ec;
        std::filesystem::create_directories(*options.out_dir, ec);
        if (ec) {
            report("cannot create " + quoted_name(*options.out_dir) + ": " + ec.message());
            return 1;
        }
        // The folders of a folder input's tree.
        std::erase_if(jobs, [&](const ConversionJob &job) {
            std::filesystem::path folder = std::filesystem::path(job.output_path).parent_path();
            if (std::filesystem::create_directories(folder, ec), !ec)
                return false;
            report("cannot create " + quoted_name(folder.string()) + ": " + ec.message());
            status = 1;
            return true;
        });
    } else if (options.output && *options.output != "-" && !jobs.empty()) {
        jobs[0].output_path = *options.output;
    }
    const bool to_stdout = !options.out_dir && (!options.output || *options.output == "-");
    // A closed standard output would be taken by the first temporary
    // result, which would then be copied into itself without end.
    if (to_stdout && fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        report(std::string("cannot write standard output: ") + std::strerror(errno));
        return 1;
    }

    if (!drop_outputs_onto_inputs(jobs))
        status = 1;
    const size_t count = jobs.size();

    // With standard output, each worker writes into a temporary file of
    // the parent's, which copies them out in the order of the inputs.
    std::vector<FILE *> results(count, nullptr);
    std::vector<bool> ended(count, false);
    std::vector<bool> succeeded(count, false);
    size_t next_out = 0;
    bool stdout_failed = false;
    size_t done = 0;
    ProgressLine progress(count, !options.quiet, started);
    std::string current;

    // The worker writes into the parent's temporary file, whose descriptor
    // goes with the task.
    auto prepare = [&](size_t i, int &fd) {
        current = quoted_name(jobs[i].input);
        progress.update(done, current);
        if (!to_stdout)
            return true;
        results[i] = temporary_file();
        if (!results[i]) {
            report("cannot convert " + quoted_name(jobs[i].input) + ": no temporary file: " + std::strerror(errno));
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
        progress.update(++done, current);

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

    // A batch's workers are forked from a parent that has made the glyphs
    // (and for PDF the font file) once; no input leaves anything in them.
    if (count > 1 && format != OutputFormat::Json)
        gdi::WarmUp({.pdf = format == OutputFormat::Pdf});
    // The font too, so that a batch warns of a substitute once.
    if (count > 1)
        look_up_font_for_workers(options.quiet);
    WorkerPool(options.jobs, worker_limits()).run(count, prepare, work, finish, restore_worker);
    if (stop_signal() != 0)
        end_by_stop_signal();
    return status;
}
