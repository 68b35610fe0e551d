#include "worker_pool.h"

#include "stop_signals.h"
#include "worker_channel.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plotvue_export {

namespace {

using Clock = std::chrono::steady_clock;

// How long a worker asked to end at its time limit has before it is killed:
// time to remove the temporary file of an output it was writing.
constexpr std::chrono::milliseconds kStopGrace{500};

// One worker process and the parent's end of its socket.
struct Worker {
    pid_t pid = -1;
    int socket = -1;
    std::optional<size_t> task; // the task it holds
    Clock::time_point deadline; // when that task has run too long
    bool stopping = false;      // past it: asked to end (SIGTERM)
    bool retiring = false;      // it said it takes no further task

    bool live() const { return pid > 0; }
    bool idle() const { return live() && !task && !retiring; }
};

// The status of a child, waited for; 0 when it cannot be had.
int wait_status(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return 0;
    return status;
}

// How a worker that held a task ended, from its wait status.
WorkerExit exit_of(int status)
{
    if (WIFSIGNALED(status))
        return {WorkerExit::How::Signaled, WTERMSIG(status)};
    return {WorkerExit::How::Lost, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

// Bounds the worker's address space to what it holds now plus budget, so a
// runaway allocation fails inside the worker instead of starving the
// machine. Measured from the current size, so that a sanitizer's large
// reservations count as held.
void limit_address_space(size_t budget)
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    rlim_t limit = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + budget;
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) == 0 && current.rlim_max != RLIM_INFINITY)
        limit = std::min(limit, current.rlim_max);
    rlimit bounded{limit, limit};
    setrlimit(RLIMIT_AS, &bounded);
}

// The worker's life: tasks until the parent closes the socket.
[[noreturn]] void serve(int socket, pid_t parent, const WorkerPool::Work &work, const WorkerPool::Reset &reset,
                        const WorkerLimits &limits)
{
    // A worker never outlives the batch, even when the parent is killed;
    // a stop signal ends it at once, its unfinished file removed.
    coordinate_stops(false);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    if (limits.memory_bytes > 0)
        limit_address_space(limits.memory_bytes);
    for (;;) {
        uint64_t index = 0;
        int fd = -1;
        if (receive_task(socket, index, fd) != Received::Message)
            _exit(0);
        int status = work((size_t)index, fd);
        if (fd >= 0)
            close(fd);
        std::fflush(nullptr);
        // The state goes back before the result does, so that the parent
        // knows whether to send more.
        bool keep = !reset || reset();
        if (!send_result(socket, index, status, !keep) || !keep)
            _exit(0);
    }
}

// Workers each hold a socket, and standard output's results a file each:
// allow as many descriptors as the system lets this process have, and
// return how many that is.
size_t raise_descriptor_limit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 1024;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised{files.rlim_max, files.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? (size_t)1 << 20 : (size_t)files.rlim_cur;
}

// The batch was stopped: every worker is asked to end at once, which
// removes the file it was writing, and killed if it has not within the
// grace.
void stop_workers(std::vector<Worker> &workers)
{
    for (Worker &w : workers)
        if (w.live())
            kill(w.pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kStopGrace;
    for (Worker &w : workers) {
        if (!w.live())
            continue;
        int status = 0;
        while (waitpid(w.pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(w.pid, SIGKILL);
                wait_status(w.pid);
                break;
            }
            usleep(2000);
        }
        close(w.socket);
        w = Worker{};
    }
}

} // namespace

WorkerPool::WorkerPool(int max_workers, WorkerLimits limits)
    : max_workers_(max_workers < 1 ? 1 : max_workers), limits_(limits)
{
}

void WorkerPool::run(size_t count, const Prepare &prepare, const Work &work, const Finish &finish, const Reset &reset)
{
    if (count == 0)
        return;
    if (count == 1) {
        // Nothing to run beside it: no process of its own.
        int fd = -1;
        if (!prepare(0, fd)) {
            finish(0, WorkerExit{WorkerExit::How::NotStarted, 0});
            return;
        }
        finish(0, WorkerExit{WorkerExit::How::Exited, work(0, fd)});
        return;
    }

    // From here a stop signal is only noted: the loop below sees it.
    coordinate_stops(true);
    const size_t descriptors = raise_descriptor_limit();
    std::vector<Worker> workers(std::min((size_t)max_workers_, count));
    std::vector<bool> ended(count, false);
    size_t next = 0;   // the next task to prepare
    size_t oldest = 0; // the oldest task that has not ended
    size_t done = 0;
    const pid_t parent = getpid();

    auto end_task = [&](size_t i, WorkerExit end) {
        ended[i] = true;
        done++;
        finish(i, end);
        while (oldest < count && ended[oldest])
            oldest++;
    };
    auto live_workers = [&]() {
        return (size_t)std::count_if(workers.begin(), workers.end(), [](const Worker &w) { return w.live(); });
    };
    // Tasks run ahead of the oldest unfinished one by a bounded window, so
    // that what waits for it (results kept for standard output, a file each)
    // stays bounded, and within the descriptors left beside the workers'
    // sockets and a margin for the rest.
    auto window = [&]() {
        size_t live = live_workers();
        size_t room = descriptors > live + 64 ? descriptors - live - 64 : 1;
        return std::min(4 * std::max(live, (size_t)1) + 16, room);
    };
    // 0, or the errno of what failed.
    auto start_worker = [&](Worker &w) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return errno;
        std::fflush(nullptr); // no buffered output may be written twice
        pid_t pid = fork();
        if (pid < 0) {
            int error = errno;
            close(ends[0]);
            close(ends[1]);
            return error;
        }
        if (pid == 0) {
            close(ends[0]);
            // The other workers' sockets stay the parent's alone: a worker
            // must see end of file when the parent closes its socket.
            for (const Worker &other : workers)
                if (other.socket >= 0)
                    close(other.socket);
            serve(ends[1], parent, work, reset, limits_);
        }
        close(ends[1]);
        w = Worker{};
        w.pid = pid;
        w.socket = ends[0];
        return 0;
    };
    // Closes the socket and waits for the worker, which has ended or been
    // killed; returns its wait status.
    auto retire = [&](Worker &w) {
        close(w.socket);
        int status = wait_status(w.pid);
        w = Worker{};
        return status;
    };

    // A task prepared but not yet handed out, and how often handing it to a
    // worker has failed.
    struct Pending {
        size_t index;
        int fd;
        int failures;
    };
    std::optional<Pending> pending;
    const WorkerExit timed_out{WorkerExit::How::TimedOut, (int)limits_.time_per_task.count()};

    while (done < count && stop_signal() == 0) {
        // Hand tasks to idle workers, starting workers where none is.
        for (Worker &w : workers) {
            if (w.task || w.retiring)
                continue;
            while (!pending && next < count && next < oldest + window()) {
                size_t i = next++;
                int fd = -1;
                if (prepare(i, fd))
                    pending = Pending{i, fd, 0};
                else
                    end_task(i, WorkerExit{WorkerExit::How::NotStarted, 0});
            }
            if (!pending)
                break;
            if (!w.live()) {
                int error = start_worker(w);
                if (error != 0) {
                    // Out of processes or descriptors: the workers there are
                    // go on; with none at all, the task cannot run.
                    if (live_workers() == 0) {
                        end_task(pending->index, WorkerExit{WorkerExit::How::NotStarted, error});
                        pending.reset();
                    }
                    continue;
                }
            }
            if (!send_task(w.socket, pending->index, pending->fd)) {
                // It went before it took the task: the task goes to another.
                retire(w);
                if (++pending->failures >= 3) {
                    end_task(pending->index, WorkerExit{WorkerExit::How::NotStarted, EPIPE});
                    pending.reset();
                }
                continue;
            }
            w.task = pending->index;
            w.deadline = Clock::now() + limits_.time_per_task;
            pending.reset();
        }

        // Wait for a result, a worker's end, or the nearest time limit.
        std::vector<pollfd> watched;
        std::vector<Worker *> owners;
        if (stop_wake_fd() >= 0) {
            watched.push_back(pollfd{stop_wake_fd(), POLLIN, 0});
            owners.push_back(nullptr);
        }
        std::optional<Clock::time_point> nearest;
        for (Worker &w : workers) {
            if (!w.live())
                continue;
            watched.push_back(pollfd{w.socket, POLLIN, 0});
            owners.push_back(&w);
            if (w.task && (!nearest || w.deadline < *nearest))
                nearest = w.deadline;
        }
        if (stop_signal() != 0)
            break;
        if (!nearest) {
            // Nothing runs: retiring workers are waited for, then the loop
            // hands out work again (or has ended it all).
            for (Worker &w : workers)
                if (w.live() && w.retiring)
                    retire(w);
            continue;
        }
        auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(*nearest - Clock::now()).count();
        int ready = poll(watched.data(), watched.size(), (int)std::clamp<long long>(wait_ms, 0, 60000));
        if (ready < 0 && errno != EINTR)
            ready = 0;

        for (size_t k = 0; ready > 0 && k < watched.size(); k++) {
            if (watched[k].revents == 0 || !owners[k])
                continue;
            Worker &w = *owners[k];
            uint64_t index = 0;
            int32_t status = 0;
            bool retiring = false;
            Received got = receive_result(w.socket, index, status, retiring);
            if (got == Received::Message && w.task && index == *w.task) {
                w.task.reset();
                w.retiring = retiring;
                end_task((size_t)index, WorkerExit{WorkerExit::How::Exited, status});
                continue;
            }
            // Gone, or talking nonsense: either way it is done with.
            if (got == Received::Message || got == Received::Failed)
                kill(w.pid, SIGKILL);
            std::optional<size_t> held = w.task;
            bool stopped = w.stopping;
            int wait_result = retire(w);
            if (held)
                end_task(*held, stopped ? timed_out : exit_of(wait_result));
        }

        // Past the limit a worker is asked to end, and killed if it has not
        // within the grace.
        Clock::time_point now = Clock::now();
        for (Worker &w : workers) {
            if (!w.live() || !w.task || w.deadline > now)
                continue;
            if (!w.stopping) {
                kill(w.pid, SIGTERM);
                w.stopping = true;
                w.deadline = now + kStopGrace;
                continue;
            }
            size_t held = *w.task;
            kill(w.pid, SIGKILL);
            retire(w);
            end_task(held, timed_out);
        }
    }

    if (stop_signal() != 0) {
        stop_workers(workers);
    } else {
        // No more work: every worker sees end of file and leaves.
        for (Worker &w : workers)
            if (w.live())
                retire(w);
    }
    coordinate_stops(false);
}

} // namespace plotvue_export
