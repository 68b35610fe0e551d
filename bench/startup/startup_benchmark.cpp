// A whole process from its start to the first completed paint of a loaded
// example, under Qt's offscreen platform: bench_startup_harness is spawned
// for every iteration and reports when the painted client area was shown;
// the manual time is spawn to that moment. "process_ms" is the time to the
// process's end, teardown included; "rss_mib" the resident memory at the
// first paint. Reported, never asserted (target: under 150 ms).
// AgainstBareQt starts, in turn, the viewer (empty, or with an example) and
// bench_startup_bare, a bare Qt 6 program with the same menu bar and
// scroll bars: "ratio" is the viewer's median time to its first paint over
// the bare program's (target: within 1.3), "rss_more_mib" how much more
// resident memory the viewer has at that moment, on average (target:
// within 4 MiB).
#include "support/temp_folders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
        std::string made = testsupport::TempDir("bench-startup");
        return made.empty() ? testsupport::TempRoot() : made;
    }();
    return dir;
}

struct Start {
    long long painted = 0; // CLOCK_MONOTONIC of the first paint, 0 on failure
    long residentKb = 0;   // at the first paint
    long long ended = 0;   // when the process had ended
};

// One start of the program with its arguments: the first-paint time and
// resident memory it printed.
Start StartOnce(const std::string& program, std::vector<std::string> args)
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
    std::string path = program;
    std::vector<char*> argv{path.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Start start;
    int out[2];
    if (pipe(out) != 0)
        return start;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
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
        return start;
    start.ended = Now();
    if (std::sscanf(text.c_str(), "%lld %ld", &start.painted, &start.residentKb) != 2)
        start.painted = 0;
    return start;
}

std::vector<std::string> ExampleArgs(const char* example)
{
    if (!example)
        return {};
    return {std::string(PLOTVUE_SOURCE_DIR) + "/examples/" + example};
}

void StartToFirstPaint(benchmark::State& state, const char* example)
{
    double processMs = 0, residentKb = 0;
    for (auto _ : state) {
        long long start = Now();
        Start viewer = StartOnce(STARTUP_HARNESS, ExampleArgs(example));
        if (viewer.painted == 0) {
            state.SkipWithError("the harness did not paint and end with 0");
            return;
        }
        state.SetIterationTime(static_cast<double>(viewer.painted - start) / 1e9);
        processMs += static_cast<double>(viewer.ended - start) / 1e6;
        residentKb += static_cast<double>(viewer.residentKb);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["process_ms"] = benchmark::Counter(processMs / n);
    state.counters["rss_mib"] = benchmark::Counter(residentKb / n / 1024.0);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The viewer against the bare Qt program, started in turn; the manual time
// is the viewer's. The times are medians, which a busy machine's outliers
// move least.
void AgainstBareQt(benchmark::State& state, const char* example)
{
    std::vector<double> viewerMs, bareMs;
    double viewerKb = 0, bareKb = 0;
    for (auto _ : state) {
        long long bareStart = Now();
        Start bare = StartOnce(STARTUP_BARE, {});
        long long viewerStart = Now();
        Start viewer = StartOnce(STARTUP_HARNESS, ExampleArgs(example));
        if (bare.painted == 0 || viewer.painted == 0) {
            state.SkipWithError("a program did not paint and end with 0");
            return;
        }
        viewerMs.push_back(static_cast<double>(viewer.painted - viewerStart) / 1e6);
        bareMs.push_back(static_cast<double>(bare.painted - bareStart) / 1e6);
        viewerKb += static_cast<double>(viewer.residentKb);
        bareKb += static_cast<double>(bare.residentKb);
        state.SetIterationTime(viewerMs.back() / 1e3);
    }
    double n = static_cast<double>(state.iterations());
    double viewer = Median(viewerMs), bare = Median(bareMs);
    state.counters["bare_ms"] = benchmark::Counter(bare);
    state.counters["viewer_ms"] = benchmark::Counter(viewer);
    state.counters["ratio"] = benchmark::Counter(bare > 0 ? viewer / bare : 0);
    state.counters["bare_rss_mib"] = benchmark::Counter(bareKb / n / 1024.0);
    state.counters["viewer_rss_mib"] = benchmark::Counter(viewerKb / n / 1024.0);
    state.counters["rss_more_mib"] = benchmark::Counter((viewerKb - bareKb) / n / 1024.0);
}

} // namespace

BENCHMARK_CAPTURE(StartToFirstPaint, network, "network.gfl")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstPaint, capacity_100_nodes, "capacity.gfl")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(AgainstBareQt, empty, nullptr)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstBareQt, network, "network.gfl")->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
