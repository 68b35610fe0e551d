// Runs tasks in worker processes that live for many tasks: up to N workers
// are started once (when the first tasks need them) and handed task after
// task over a socket each. A worker that dies fails only the task it held
// and is replaced; one that holds a task longer than the time limit is
// asked to end (SIGTERM), killed if it does not, and replaced; each worker's address space is bounded, so that a
// task that blows up its memory fails alone. A single task runs in the
// calling process, without forking.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace plotvue_export {

struct WorkerExit {
    // Exited: value is the task's status. Lost: the worker exited (status
    // value) without finishing the task. Signaled: the worker died on
    // signal value. TimedOut: the worker was killed at the time limit of
    // value milliseconds. NotStarted: prepare refused (value 0) or no
    // worker could be started (value errno).
    enum class How { Exited, Lost, Signaled, TimedOut, NotStarted } how = How::Exited;
    int value = 0;

    bool succeeded() const { return how == How::Exited && value == 0; }
};

struct WorkerLimits {
    std::chrono::milliseconds time_per_task{10000};
    // Address space a worker may take beyond what it holds when it starts;
    // 0 sets no limit.
    size_t memory_bytes = size_t(1) << 30;
};

class WorkerPool {
public:
    explicit WorkerPool(int max_workers, WorkerLimits limits = {});

    // In the parent, before task i is handed out; false skips the task
    // (NotStarted, value 0: prepare reported why). It may set fd to a
    // descriptor that the task's work receives (a duplicate of it in a
    // worker); the caller keeps and closes its own.
    using Prepare = std::function<bool(size_t i, int &fd)>;
    // In a worker (or, for a single task, the caller): does task i and
    // returns its exit status. fd is the one prepare gave, or -1.
    using Work = std::function<int(size_t i, int fd)>;
    // In the parent, once task i has ended, in the order tasks end.
    using Finish = std::function<void(size_t i, WorkerExit end)>;
    // In a worker after each task: puts its state back as it was when the
    // worker started; false when it cannot, and the worker is replaced.
    using Reset = std::function<bool()>;

    // Runs tasks 0 .. count-1, handed out in order of their index, never
    // more than a window of tasks ahead of the oldest unfinished one;
    // returns when every one has ended and every worker is gone.
    void run(size_t count, const Prepare &prepare, const Work &work, const Finish &finish, const Reset &reset = {});

private:
    int max_workers_;
    WorkerLimits limits_;
};

} // namespace plotvue_export
