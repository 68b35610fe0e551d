// LoadDiagram on the capacity example and on a file at every limit of the
// tables at once (100 nodes of 253-byte texts with nine separators each,
// 100 links). Run: build/bench/load/bench_load
#include "document/diagram.h"
#include "support/temp_folders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The benchmark's files live in a temporary folder of its own, removed
// when it exits: fileName holds 127 bytes at most, and a checkout may sit
// deeper than that.
const std::string &WorkDir()
{
    static const std::string dir = [] {
        std::string made = testsupport::TempDir("bench-load");
        return made.empty() ? testsupport::TempRoot() : made;
    }();
    return dir;
}

std::string WriteFile(const std::string &name, const std::string &bytes)
{
    std::string path = WorkDir() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nine runs of 24 letters, one of 28 and nine separators make 253 bytes. The loader turns CR LF
// into LF, so a text line comes to 254 bytes, just what one read takes. Odd runs are preceded by a
// backslash and even ones by 0x9C, so both separators are exercised.
std::string FileAtEveryLimit()
{
    std::string text;
    for (int k = 0; k < 10; k++) {
        if (k > 0)
            text += (k % 2) ? "\\" : "\x9C";
        text += std::string(k < 9 ? 24 : 28, (char)('a' + k));
    }
    std::string file = "100\r\n";
    for (int i = 0; i < 100; i++)
        file += text + "\r\n" + std::to_string(i % 6) + "\r\n" + std::to_string(40 + 80 * (i % 10)) + "\r\n" +
                std::to_string(40 + 60 * (i / 10)) + "\r\n";
    file += "100\r\n";
    // Link j joins node j + 1 to node 100 - j: 1 to 100, 2 to 99, up to 100 to 1. The two ends are
    // never equal, since their sum is 101.
    for (int j = 0; j < 100; j++)
        file += std::to_string(j + 1) + "\r\n" + std::to_string(100 - j) + "\r\n";
    return file;
}

void RunLoad(benchmark::State &state, const std::string &bytes, const char *name)
{
    const std::string path = WriteFile(name, bytes);
    // Drops the counts of the previous benchmark, so that a load that cannot open its file does
    // not pass the check below with old values.
    ClearDiagram();
    std::snprintf(fileName, sizeof(fileName), "%s", path.c_str());
    for (auto _ : state) {
        int16_t result = LoadDiagram();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(nodeCount);
    }
    // Checked once after the loop, outside the timing.
    if (nodeCount != 100 || linkCount != 100)
        state.SkipWithError("the file did not load as 100 nodes and 100 links");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void BM_LoadCapacityExample(benchmark::State &state)
{
    // An unreadable example gives an empty string here; it then loads as an empty diagram, which
    // RunLoad reports as an error.
    const std::string bytes = ReadFile(PLOTVUE_SOURCE_DIR "/examples/capacity.gfl");
    RunLoad(state, bytes, "capacity.gfl");
}
BENCHMARK(BM_LoadCapacityExample);

void BM_LoadAtEveryLimit(benchmark::State &state)
{
    RunLoad(state, FileAtEveryLimit(), "limits.gfl");
}
BENCHMARK(BM_LoadAtEveryLimit);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(WorkDir());
    return 0;
}
