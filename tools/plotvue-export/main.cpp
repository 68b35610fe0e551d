// plotvue-export: converts Grafel diagrams without a display, through the
// program's own loader. A batch is converted by worker processes that each
// take input after input, putting every global back to the program's start
// state in between, so every input is converted as a fresh run would.
#include "batch/stop_signals.h"
#include "batch/worker_pool.h"
#include "batch/worker_task.h"
#include "command_line/diagnostics.h"
#include "command_line/name_quoting.h"
#include "command_line/options.h"
#include "conversion/conversion.h"
#include "conversion/font_notice.h"
#include "inputs/input_list.h"
#include "inputs/standard_input.h"
#include "outputs/overwrite_guard.h"
#include "outputs/temporary_file.h"
#include "outputs/write_all.h"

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

// --help, --version or a usage error: what main returns without a run;
// nothing for a run.
std::optional<int> answer_without_run(const ParseResult &parsed)
{
    switch (parsed.outcome) {
    case ParseOutcome::Help: std::fputs(usage_text().c_str(), stdout); return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::Version: std::printf("%s\n", version_text); return std::fflush(stdout) == 0 ? 0 : 1;
    case ParseOutcome::UsageError: return usage_error(parsed.error);
    case ParseOutcome::Run: break;
    }
    return std::nullopt;
}

// A conversion for each listed input. Standard input is read into
// standard_input, which its job points into; when it cannot be read, that
// is said, the input is left out and status set to 1.
std::vector<ConversionJob> jobs_for(const InputList &listed, const Options &options, OutputFormat format,
                                    std::optional<StandardInput> &standard_input, int &status)
{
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
    return jobs;
}

// --out-dir: no two inputs written to one output, the folder made, and the
// folders of a folder input's tree (a job whose folder cannot be made is
// said and left out, status set to 1). The exit status when the run cannot
// go on at all.
std::optional<int> make_out_dir(const std::string &out_dir, std::vector<ConversionJob> &jobs, int &status)
{
    // Two inputs of the same name would overwrite each other's output.
    std::map<std::string, std::string> owner;
    for (ConversionJob &job : jobs) {
        auto [it, fresh] = owner.emplace(job.output_path, job.input);
        if (!fresh)
            return usage_error(quoted_name(it->second) + " and " + quoted_name(job.input) +
                               " would both be written to " + quoted_name(job.output_path));
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    if (ec) {
        report("cannot create " + quoted_name(out_dir) + ": " + ec.message());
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
    return std::nullopt;
}

// Where each job's output goes: under --out-dir, or -o's file for the one
// input; the rest go to standard output. The exit status when the run
// cannot go on.
std::optional<int> place_outputs(const Options &options, std::vector<ConversionJob> &jobs, int &status)
{
    if (options.out_dir)
        return make_out_dir(*options.out_dir, jobs, status);
    if (options.output && *options.output != "-" && !jobs.empty())
        jobs[0].output_path = *options.output;
    return std::nullopt;
}

// The parent's side of the conversions: the progress line, and each input's
// end said as it comes. With standard output, each worker writes into a
// temporary file of the parent's, whose descriptor goes with the task, and
// the parent copies them out in the order of the inputs.
class ConversionRun {
public:
    ConversionRun(const std::vector<ConversionJob> &jobs, bool to_stdout, bool progress_shown,
                  ProgressLine::Clock::time_point started)
        : jobs_(jobs), to_stdout_(to_stdout), results_(jobs.size(), nullptr), ended_(jobs.size(), false),
          succeeded_(jobs.size(), false), progress_(jobs.size(), progress_shown, started)
    {
    }

    bool prepare(size_t i, int &fd)
    {
        current_ = quoted_name(jobs_[i].input);
        progress_.update(done_, current_);
        if (!to_stdout_)
            return true;
        results_[i] = temporary_file();
        if (!results_[i]) {
            report("cannot convert " + quoted_name(jobs_[i].input) + ": no temporary file: " + std::strerror(errno));
            return false;
        }
        fd = fileno(results_[i]);
        return true;
    }

    void finish(size_t i, WorkerExit end)
    {
        report_worker_end(jobs_[i].input, end);
        if (!end.succeeded())
            failed_ = true;
        ended_[i] = true;
        succeeded_[i] = end.succeeded();
        progress_.update(++done_, current_);
        if (to_stdout_)
            copy_out_ended();
    }

    // Whether an input failed, or standard output did.
    bool failed() const { return failed_; }

private:
    // The results that have ended, in order up to the first that has not:
    // onto standard output, unless it failed already.
    void copy_out_ended()
    {
        for (; next_out_ < jobs_.size() && ended_[next_out_]; next_out_++) {
            FILE *result = results_[next_out_];
            if (!result)
                continue;
            if (succeeded_[next_out_] && !stdout_failed_ && !write_stdout(fileno(result))) {
                stdout_failed_ = true;
                failed_ = true;
            }
            std::fclose(result);
            results_[next_out_] = nullptr;
        }
    }

    const std::vector<ConversionJob> &jobs_;
    const bool to_stdout_;
    std::vector<FILE *> results_;
    std::vector<bool> ended_;
    std::vector<bool> succeeded_;
    size_t next_out_ = 0;
    bool stdout_failed_ = false;
    bool failed_ = false;
    size_t done_ = 0;
    ProgressLine progress_;
    std::string current_;
};

// A batch's workers are forked from a parent that has made the glyphs (and
// for PDF the font file) once; no input leaves anything in them. The font
// too, so that a batch warns of a substitute once.
void warm_up_for_batch(size_t count, OutputFormat format, bool quiet)
{
    if (count > 1 && format != OutputFormat::Json)
        gdi::WarmUp({.pdf = format == OutputFormat::Pdf});
    if (count > 1)
        look_up_font_for_workers(quiet);
}

} // namespace

int main(int argc, char **argv)
{
    const ProgressLine::Clock::time_point started = ProgressLine::Clock::now();
    watch_stop_signals();
    ParseResult parsed = parse_options(argc, argv);
    if (std::optional<int> answer = answer_without_run(parsed))
        return *answer;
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
    std::vector<ConversionJob> jobs = jobs_for(listed, options, format, standard_input, status);
    if (std::optional<int> stopped = place_outputs(options, jobs, status))
        return *stopped;
    const bool to_stdout = !options.out_dir && (!options.output || *options.output == "-");
    // A closed standard output would be taken by the first temporary
    // result, which would then be copied into itself without end.
    if (to_stdout && fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        report(std::string("cannot write standard output: ") + std::strerror(errno));
        return 1;
    }
    if (!drop_outputs_onto_inputs(jobs))
        status = 1;

    ConversionRun conversions(jobs, to_stdout, !options.quiet, started);
    auto prepare = [&](size_t i, int &fd) { return conversions.prepare(i, fd); };
    auto work = [&](size_t i, int fd) { return convert_in_worker(jobs[i], fd); };
    auto finish = [&](size_t i, WorkerExit end) { conversions.finish(i, end); };
    warm_up_for_batch(jobs.size(), format, options.quiet);
    WorkerPool(options.jobs, worker_limits()).run(jobs.size(), prepare, work, finish, restore_worker);
    if (stop_signal() != 0)
        end_by_stop_signal();
    return conversions.failed() ? 1 : status;
}
