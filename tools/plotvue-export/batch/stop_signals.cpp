#include "batch/stop_signals.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

char pending_path[PATH_MAX];
volatile sig_atomic_t coordinating = 0;
volatile sig_atomic_t received = 0;
int wake[2] = {-1, -1};

void on_stop(int signal_number)
{
    int saved = errno;
    if (pending_path[0] != '\0')
        unlink(pending_path);
    pending_path[0] = '\0';
    if (coordinating) {
        if (received == 0)
            received = signal_number;
        if (wake[1] >= 0 && write(wake[1], "", 1) < 0) {
            // the pipe is full: a wake-up is already waiting
        }
        errno = saved;
        return;
    }
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
    errno = saved;
}

} // namespace

// The pipe that wakes the batch's parent, above the standard descriptors
// (one of them may be closed, and must stay so).
static void open_wake_pipe()
{
    int ends[2];
    if (wake[0] >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (int k = 0; k < 2; k++) {
        int high = ends[k] > STDERR_FILENO ? ends[k] : fcntl(ends[k], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (high != ends[k])
            close(ends[k]);
        ends[k] = high;
    }
    if (ends[0] < 0 || ends[1] < 0) {
        for (int end : ends)
            if (end >= 0)
                close(end);
        return;
    }
    wake[1] = ends[1];
    wake[0] = ends[0];
}

void watch_stop_signals()
{
    for (int signal_number : kStopSignals) {
        struct sigaction now {};
        if (sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
            continue; // ignored by whoever started us: it stays so
        struct sigaction caught {};
        caught.sa_handler = on_stop;
        sigemptyset(&caught.sa_mask);
        for (int other : kStopSignals)
            sigaddset(&caught.sa_mask, other);
        sigaction(signal_number, &caught, nullptr);
    }
}

void set_pending_removal(const char *path)
{
    size_t length = std::strlen(path);
    if (length >= sizeof(pending_path))
        return;
    // The handler may run between the two steps: it sees either no name or
    // the whole of it.
    pending_path[0] = '\0';
    std::memcpy(pending_path + 1, path + 1, length);
    pending_path[0] = path[0];
}

void clear_pending_removal()
{
    pending_path[0] = '\0';
}

void coordinate_stops(bool on)
{
    if (on)
        open_wake_pipe();
    coordinating = on ? 1 : 0;
}

int stop_signal()
{
    return received;
}

int stop_wake_fd()
{
    return wake[0];
}

void end_by_stop_signal()
{
    int signal_number = received != 0 ? received : SIGTERM;
    std::signal(signal_number, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

} // namespace plotvue_export
