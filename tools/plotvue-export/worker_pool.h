// Runs tasks in child processes, one process per task, a bounded number at
// once. Each task starts from the state the parent had before it forked, so
// global state that one task changes never reaches another.
#pragma once

#include <cstddef>
#include <functional>

namespace plotvue_export {

struct WorkerExit {
    enum class How { Exited, Signaled, NotStarted } how = How::Exited;
    int value = 0;  // exit status, signal number, or errno of the failed fork

    bool succeeded() const { return how == How::Exited && value == 0; }
};

class WorkerPool {
public:
    explicit WorkerPool(int max_workers);

    // In the parent, before task i forks; false skips the task (NotStarted,
    // value 0: prepare reported why).
    using Prepare = std::function<bool(size_t)>;
    // In the child: does task i and returns its exit status.
    using Work = std::function<int(size_t)>;
    // In the parent, once task i has ended, in the order tasks end.
    using Finish = std::function<void(size_t, WorkerExit)>;

    // Runs tasks 0 .. count-1 in order of their index; returns when every
    // one has ended.
    void run(size_t count, const Prepare &prepare, const Work &work, const Finish &finish);

private:
    int max_workers_;
};

} // namespace plotvue_export
