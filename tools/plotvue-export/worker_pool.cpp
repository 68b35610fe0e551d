#include "worker_pool.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace plotvue_export {

WorkerPool::WorkerPool(int max_workers) : max_workers_(max_workers < 1 ? 1 : max_workers) {}

void WorkerPool::run(size_t count, const Prepare &prepare, const Work &work, const Finish &finish)
{
    std::map<pid_t, size_t> running;

    // Waits for one child and hands its end to finish; false when there is
    // no child left to wait for.
    auto reap_one = [&]() {
        int status = 0;
        pid_t pid;
        do
            pid = waitpid(-1, &status, 0);
        while (pid < 0 && errno == EINTR);
        if (pid < 0)
            return false;
        auto it = running.find(pid);
        if (it == running.end())
            return true;  // not one of ours
        size_t index = it->second;
        running.erase(it);
        WorkerExit end;
        if (WIFSIGNALED(status)) {
            end.how = WorkerExit::How::Signaled;
            end.value = WTERMSIG(status);
        } else {
            end.value = WEXITSTATUS(status);
        }
        finish(index, end);
        return true;
    };

    for (size_t i = 0; i < count; i++) {
        while ((int)running.size() >= max_workers_)
            if (!reap_one())
                break;
        if (!prepare(i)) {
            finish(i, WorkerExit{WorkerExit::How::NotStarted, 0});
            continue;
        }
        std::fflush(nullptr);  // no buffered output may be written twice
        pid_t pid = fork();
        while (pid < 0 && !running.empty()) {
            // Out of processes: let one finish, then try again.
            reap_one();
            pid = fork();
        }
        if (pid < 0) {
            int fork_error = errno;
            finish(i, WorkerExit{WorkerExit::How::NotStarted, fork_error});
            continue;
        }
        if (pid == 0) {
            int status = work(i);
            std::fflush(nullptr);
            _exit(status);
        }
        running.emplace(pid, i);
    }
    while (!running.empty())
        if (!reap_one())
            break;
}

} // namespace plotvue_export
