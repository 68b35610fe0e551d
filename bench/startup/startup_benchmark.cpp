// A whole process from its start to the first completed paint of a loaded
// example, under Qt's offscreen platform: bench_startup_harness is spawned
// for every iteration and reports when the painted client area was shown;
// the manual time is spawn to that moment. "process_ms" is the time to the
// process's end, teardown included. Reported, never asserted (target: under
// 150 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

const std::string& Session()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/plotvue-bench-startup-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return dir;
}

// One start: the first-paint time the harness printed, or 0 on failure.
long long StartOnce(const std::string& diagram, long long* ended)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("PLOTVUE_SESSION_DIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("PLOTVUE_SESSION_DIR=" + Session());
    if (!std::getenv("XDG_RUNTIME_DIR"))
        env.push_back("XDG_RUNTIME_DIR=" + Session()); // as a desktop session has it; keeps Qt quiet
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string harness = STARTUP_HARNESS;
    std::string path = diagram;
    char* argv[] = {harness.data(), path.data(), nullptr};

    int out[2];
    if (pipe(out) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (!failed) {
        char buffer[64];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    *ended = Now();
    return std::atoll(text.c_str());
}

void StartToFirstPaint(benchmark::State& state, const char* example)
{
    const std::string diagram = std::string(PLOTVUE_SOURCE_DIR) + "/examples/" + example;
    double processMs = 0;
    for (auto _ : state) {
        long long start = Now(), ended = 0;
        long long painted = StartOnce(diagram, &ended);
        if (painted == 0) {
            state.SkipWithError("the harness did not paint and end with 0");
            return;
        }
        state.SetIterationTime(static_cast<double>(painted - start) / 1e9);
        processMs += static_cast<double>(ended - start) / 1e6;
    }
    state.counters["process_ms"] = benchmark::Counter(processMs / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK_CAPTURE(StartToFirstPaint, network, "network.gfl")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstPaint, capacity_100_nodes, "capacity.gfl")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
