#include "batch/worker_pool.h"

#include "batch/stop_signals.h"
#include "batch/worker_channel.h"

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

// One run of a batch: the workers, the tasks handed out and ended, and the
// steps of the loop that hands tasks to workers and collects what they
// report, until every task has ended or a stop signal came.
class Batch {
public:
    Batch(size_t count, size_t max_workers, const WorkerLimits &limits, const WorkerPool::Prepare &prepare,
          const WorkerPool::Work &work, const WorkerPool::Finish &finish, const WorkerPool::Reset &reset);

    void run();

private:
    // A task prepared but not yet handed out, and how often handing it to a
    // worker has failed.
    struct Pending {
        size_t index;
        int fd;
        int failures;
    };

    // What one wait watches: the stop descriptor (no owner) and each live
    // worker's socket, and the nearest time limit of a task that runs.
    struct Watched {
        std::vector<pollfd> fds;
        std::vector<Worker *> owners;
        std::optional<Clock::time_point> nearest;
    };

    void end_task(size_t i, WorkerExit end);
    size_t live_workers() const;
    size_t window() const;
    int start_worker(Worker &w);
    int retire(Worker &w);

    void hand_out_tasks();
    bool prepare_pending();
    bool start_for_pending(Worker &w);
    void hand_pending_to(Worker &w);
    Watched watched_now();
    void retire_retiring();
    int wait_for(Watched &watched);
    void collect(const Watched &watched, int ready);
    void take_report(Worker &w);
    void enforce_time_limits();
    void end_workers();

    const size_t count_;
    const WorkerLimits &limits_;
    const WorkerPool::Prepare &prepare_;
    const WorkerPool::Work &work_;
    const WorkerPool::Finish &finish_;
    const WorkerPool::Reset &reset_;
    const size_t descriptors_;
    std::vector<Worker> workers_;
    std::vector<bool> ended_;
    size_t next_ = 0;   // the next task to prepare
    size_t oldest_ = 0; // the oldest task that has not ended
    size_t done_ = 0;
    const pid_t parent_;
    std::optional<Pending> pending_;
    const WorkerExit timed_out_;
};

Batch::Batch(size_t count, size_t max_workers, const WorkerLimits &limits, const WorkerPool::Prepare &prepare,
             const WorkerPool::Work &work, const WorkerPool::Finish &finish, const WorkerPool::Reset &reset)
    : count_(count), limits_(limits), prepare_(prepare), work_(work), finish_(finish), reset_(reset),
      descriptors_(raise_descriptor_limit()), workers_(std::min(max_workers, count)), ended_(count, false),
      parent_(getpid()), timed_out_{WorkerExit::How::TimedOut, (int)limits.time_per_task.count()}
{
}

void Batch::run()
{
    while (done_ < count_ && stop_signal() == 0) {
        hand_out_tasks();
        // Wait for a result, a worker's end, or the nearest time limit.
        Watched watched = watched_now();
        if (stop_signal() != 0)
            break;
        if (!watched.nearest) {
            // Nothing runs: retiring workers are waited for, then the loop
            // hands out work again (or has ended it all).
            retire_retiring();
            continue;
        }
        int ready = wait_for(watched);
        collect(watched, ready);
        enforce_time_limits();
    }
    end_workers();
}

void Batch::end_task(size_t i, WorkerExit end)
{
    ended_[i] = true;
    done_++;
    finish_(i, end);
    while (oldest_ < count_ && ended_[oldest_])
        oldest_++;
}

size_t Batch::live_workers() const
{
    return (size_t)std::count_if(workers_.begin(), workers_.end(), [](const Worker &w) { return w.live(); });
}

// Tasks run ahead of the oldest unfinished one by a bounded window, so
// that what waits for it (results kept for standard output, a file each)
// stays bounded, and within the descriptors left beside the workers'
// sockets and a margin for the rest.
size_t Batch::window() const
{
    size_t live = live_workers();
    size_t room = descriptors_ > live + 64 ? descriptors_ - live - 64 : 1;
    return std::min(4 * std::max(live, (size_t)1) + 16, room);
}

// 0, or the errno of what failed.
int Batch::start_worker(Worker &w)
{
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
        for (const Worker &other : workers_)
            if (other.socket >= 0)
                close(other.socket);
        serve(ends[1], parent_, work_, reset_, limits_);
    }
    close(ends[1]);
    w = Worker{};
    w.pid = pid;
    w.socket = ends[0];
    return 0;
}

// Closes the socket and waits for the worker, which has ended or been
// killed; returns its wait status.
int Batch::retire(Worker &w)
{
    close(w.socket);
    int status = wait_status(w.pid);
    w = Worker{};
    return status;
}

// Hands tasks to idle workers, starting workers where none is.
void Batch::hand_out_tasks()
{
    for (Worker &w : workers_) {
        if (w.task || w.retiring)
            continue;
        if (!prepare_pending())
            break;
        hand_pending_to(w);
    }
}

// Prepares tasks in order until one waits to be handed out, within the
// window; whether one does.
bool Batch::prepare_pending()
{
    while (!pending_ && next_ < count_ && next_ < oldest_ + window()) {
        size_t i = next_++;
        int fd = -1;
        if (prepare_(i, fd))
            pending_ = Pending{i, fd, 0};
        else
            end_task(i, WorkerExit{WorkerExit::How::NotStarted, 0});
    }
    return pending_.has_value();
}

// Starts a worker in an empty place; whether it runs.
bool Batch::start_for_pending(Worker &w)
{
    int error = start_worker(w);
    if (error == 0)
        return true;
    // Out of processes or descriptors: the workers there are go on; with
    // none at all, the task cannot run.
    if (live_workers() == 0) {
        end_task(pending_->index, WorkerExit{WorkerExit::How::NotStarted, error});
        pending_.reset();
    }
    return false;
}

void Batch::hand_pending_to(Worker &w)
{
    if (!w.live() && !start_for_pending(w))
        return;
    if (!send_task(w.socket, pending_->index, pending_->fd)) {
        // It went before it took the task: the task goes to another.
        retire(w);
        if (++pending_->failures >= 3) {
            end_task(pending_->index, WorkerExit{WorkerExit::How::NotStarted, EPIPE});
            pending_.reset();
        }
        return;
    }
    w.task = pending_->index;
    w.deadline = Clock::now() + limits_.time_per_task;
    pending_.reset();
}

Batch::Watched Batch::watched_now()
{
    Watched watched;
    if (stop_wake_fd() >= 0) {
        watched.fds.push_back(pollfd{stop_wake_fd(), POLLIN, 0});
        watched.owners.push_back(nullptr);
    }
    for (Worker &w : workers_) {
        if (!w.live())
            continue;
        watched.fds.push_back(pollfd{w.socket, POLLIN, 0});
        watched.owners.push_back(&w);
        if (w.task && (!watched.nearest || w.deadline < *watched.nearest))
            watched.nearest = w.deadline;
    }
    return watched;
}

void Batch::retire_retiring()
{
    for (Worker &w : workers_)
        if (w.live() && w.retiring)
            retire(w);
}

// Waits until the nearest time limit at most; how many descriptors are
// ready (0 on a failure other than a signal).
int Batch::wait_for(Watched &watched)
{
    auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(*watched.nearest - Clock::now()).count();
    int ready = poll(watched.fds.data(), watched.fds.size(), (int)std::clamp<long long>(wait_ms, 0, 60000));
    if (ready < 0 && errno != EINTR)
        ready = 0;
    return ready;
}

void Batch::collect(const Watched &watched, int ready)
{
    for (size_t k = 0; ready > 0 && k < watched.fds.size(); k++)
        if (watched.fds[k].revents != 0 && watched.owners[k])
            take_report(*watched.owners[k]);
}

// What a worker's socket says: its task's result, or that it is gone.
void Batch::take_report(Worker &w)
{
    uint64_t index = 0;
    int32_t status = 0;
    bool retiring = false;
    Received got = receive_result(w.socket, index, status, retiring);
    if (got == Received::Message && w.task && index == *w.task) {
        w.task.reset();
        w.retiring = retiring;
        end_task((size_t)index, WorkerExit{WorkerExit::How::Exited, status});
        return;
    }
    // Gone, or talking nonsense: either way it is done with.
    if (got == Received::Message || got == Received::Failed)
        kill(w.pid, SIGKILL);
    std::optional<size_t> held = w.task;
    bool stopped = w.stopping;
    int wait_result = retire(w);
    if (held)
        end_task(*held, stopped ? timed_out_ : exit_of(wait_result));
}

// Past the limit a worker is asked to end, and killed if it has not within
// the grace.
void Batch::enforce_time_limits()
{
    Clock::time_point now = Clock::now();
    for (Worker &w : workers_) {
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
        end_task(held, timed_out_);
    }
}

void Batch::end_workers()
{
    if (stop_signal() != 0) {
        stop_workers(workers_);
        return;
    }
    // No more work: every worker sees end of file and leaves.
    for (Worker &w : workers_)
        if (w.live())
            retire(w);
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
    // From here a stop signal is only noted: the batch's loop sees it.
    coordinate_stops(true);
    Batch(count, (size_t)max_workers_, limits_, prepare, work, finish, reset).run();
    coordinate_stops(false);
}

} // namespace plotvue_export
