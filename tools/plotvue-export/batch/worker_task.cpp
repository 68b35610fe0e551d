/*
 * Binds one conversion to the worker pool: convert_in_worker does a task, restore_worker decides
 * whether the process may take another, and report_worker_end turns its end into a message. The
 * first two share the process-wide out_of_memory flag, so restore_worker has to run in the process
 * that converted. An ordinary exit status adds no message here.
 */
#include "batch/worker_task.h"

#include "batch/start_state.h"
#include "command_line/diagnostics.h"
#include "command_line/name_quoting.h"
#if PLOTVUE_TEST_SEAMS
#include "batch/test_faults.h"
#endif

#include <cstdio>
#include <cstring>
#include <new>

namespace plotvue_export {

namespace {

// Set when a conversion runs out of memory and not cleared again in this file, so the process
// stays marked until it ends.
bool out_of_memory = false;

// "10 s", "0.25 s": a time limit in milliseconds as the messages say it.
std::string seconds_text(int ms)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g s", ms / 1000.0);
    return text;
}

} // namespace

int convert_in_worker(ConversionJob &job, int fd)
{
    job.output_fd = fd;
    try {
#if PLOTVUE_TEST_SEAMS
        inject_test_fault(job.input);
#endif
        return convert(job);
    } catch (const std::bad_alloc &) {
        out_of_memory = true;
        report("cannot convert " + quoted_name(job.input) + ": out of memory");
        return 1;
    }
}

bool restore_worker()
{
    // The flag is tested first, so after a memory failure return_to_start_state is not even tried.
    return !out_of_memory && return_to_start_state();
}

WorkerLimits worker_limits()
{
    WorkerLimits limits;
#if PLOTVUE_TEST_SEAMS
    if (auto limit = test_time_limit())
        limits.time_per_task = *limit;
#endif
    return limits;
}

void report_worker_end(const std::string &input, const WorkerExit &end)
{
    switch (end.how) {
    case WorkerExit::How::Exited: break;
    case WorkerExit::How::Lost:
        report("the conversion of " + quoted_name(input) + " ended without a result (exit status " +
               std::to_string(end.value) + ")");
        break;
    case WorkerExit::How::Signaled:
        report("the conversion of " + quoted_name(input) + " stopped on signal " + std::to_string(end.value) + " (" +
               strsignal(end.value) + ")");
        break;
    case WorkerExit::How::TimedOut:
        report("the conversion of " + quoted_name(input) + " took longer than " + seconds_text(end.value) +
               " and was stopped");
        break;
    case WorkerExit::How::NotStarted:
        // Value 0 means prepare refused the input and has already said why; a second message would
        // repeat it.
        if (end.value != 0)
            report("cannot start a worker for " + quoted_name(input) + ": " + std::strerror(end.value));
        break;
    }
}

} // namespace plotvue_export
