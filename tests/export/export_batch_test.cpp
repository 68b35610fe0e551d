// plotvue-export's batches: workers that take input after input must
// convert each as a fresh run would, and a worker that is killed, hangs or
// runs out of memory fails its own input only.
#include <gtest/gtest.h>

#include "support/process.h"

#include "batch/start_state.h"

#include "document/diagram.h"
#include "platform/kernel/handle_space.h"
#include "render/render.h"
#include "render/view_state.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string tool = PLOTVUE_EXPORT;
const std::string source = PLOTVUE_SOURCE_DIR;

std::string Corpus(const std::string &name)
{
    return source + "/tests/export/corpus/" + name;
}
std::string Example(const std::string &name)
{
    return source + "/examples/" + name;
}

struct Result {
    int status = -1;
    std::string out, err;
};

class ExportBatch : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::TempDir("export-batch"); }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // descriptors > 0: run under that limit of open files (soft and hard).
    Result Run(std::vector<std::string> args, const std::vector<std::string> &env = {}, int descriptors = 0)
    {
        args.insert(args.begin(), tool);
        if (descriptors > 0)
            args.insert(args.begin(),
                        {"/bin/sh", "-c", "ulimit -n " + std::to_string(descriptors) + " && exec \"$0\" \"$@\""});
        std::string out = dir_ + "/.stdout", err = dir_ + "/.stderr";
        Result r;
        r.status = testsupport::WaitFor(testsupport::Spawn(args, env, out, err), 60);
        r.out = testsupport::ReadFile(out);
        r.err = testsupport::ReadFile(err);
        return r;
    }

    // The input converted alone, as its own process.
    std::string Alone(const std::string &input, const std::vector<std::string> &options)
    {
        std::vector<std::string> args = options;
        args.push_back(input);
        Result r = Run(args);
        EXPECT_EQ(r.status, 0) << input << ": " << r.err;
        return r.out;
    }

    std::string dir_;
};

} // namespace

// A then B through one worker gives B's bytes exactly as B alone: each pair
// leaves state behind that B would show if it were kept (table slots above
// B's counts that B's links name, measured text sizes, arrowheads, the
// partial records of a damaged file).
TEST_F(ExportBatch, StateOfOneInputNeverReachesTheNext)
{
    struct Case {
        std::string first, second;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {Corpus("grid-60.gfl"), Corpus("few-3.gfl"), {"-f", "png"}},
        {Corpus("grid-60.gfl"), Corpus("links-outside.gfl"), {"-f", "json"}},
        {Corpus("grid-60.gfl"), Corpus("links-outside.gfl"), {"-f", "svg"}},
        {Example("capacity.gfl"), Example("flowchart.gfl"), {"-f", "wmf", "--arrows"}},
        {Corpus("long-texts.gfl"), Corpus("few-3.gfl"), {"-f", "json", "--arrows"}},
        {Corpus("long-texts.gfl"), Corpus("damaged.gfl"), {"-f", "bmp"}},
        {Corpus("damaged.gfl"), Corpus("links-outside.gfl"), {"-f", "pdf", "--arrows"}},
        {Corpus("wide-coords.gfl"), Corpus("few-3.gfl"), {"-f", "svg", "--size", "300x200"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(fs::path(c.first).filename().string() + " then " + fs::path(c.second).filename().string() + " " +
                     c.options[1]);
        std::vector<std::string> batch = c.options;
        batch.insert(batch.end(), {"-j", "1", c.first, c.second});
        Result both = Run(batch);
        ASSERT_EQ(both.status, 0) << both.err;
        std::string first = Alone(c.first, c.options), second = Alone(c.second, c.options);
        ASSERT_EQ(both.out.size(), first.size() + second.size());
        EXPECT_EQ(both.out.substr(0, first.size()), first);
        EXPECT_TRUE(both.out.substr(first.size()) == second) << "the second differs";
    }
}

// Faults in one input of a batch, through the hooks the tests have: that
// input fails with a message naming it, every other one is converted as it
// would be alone, and standard output keeps the order of the inputs. Forty
// inputs run well past the window of tasks handed out ahead.
TEST_F(ExportBatch, AFaultFailsOnlyItsInput)
{
    std::vector<std::string> inputs;
    for (int k = 0; k < 40; k++) {
        std::string name = dir_ + "/in" + std::to_string(k) + ".gfl";
        fs::copy_file(k % 2 ? Example("network.gfl") : Corpus("grid-60.gfl"), name);
        inputs.push_back(name);
    }
    std::vector<std::string> alone;
    for (const std::string &input : inputs)
        alone.push_back(Alone(input, {"-f", "json"}));

    struct Case {
        std::string fault;
        std::string message; // what stderr says of the faulty input
    };
    const std::vector<Case> cases = {
        {"kill", "stopped on signal 9"},
        {"hang", "took longer than 0.3 s and was stopped"},
        // The converter's own message, or a sanitizer's report and the
        // worker's end without a result.
        {"grow", "out of memory|ended without a result"},
    };
    const size_t faulty = 13;
    for (const Case &c : cases) {
        for (const char *jobs : {"1", "3"}) {
            SCOPED_TRACE(c.fault + " at -j " + jobs);
            std::vector<std::string> args{"-f", "json", "-j", jobs};
            args.insert(args.end(), inputs.begin(), inputs.end());
            std::vector<std::string> env{"PLOTVUE_EXPORT_TEST_FAULTS=" + c.fault + ":" + inputs[faulty]};
            if (c.fault == "hang")
                env.push_back("PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS=300");
            Result r = Run(args, env);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(
                std::regex_search(r.err, std::regex("plotvue-export: .*" + inputs[faulty] + ".*(" + c.message + ")")))
                << r.err;
            std::string expected;
            for (size_t k = 0; k < inputs.size(); k++)
                if (k != faulty)
                    expected += alone[k];
            EXPECT_TRUE(r.out == expected) << "the other inputs' outputs differ or are out of order";
        }
    }
}

// More workers asked for than descriptors allow, and the first input held
// up while results for standard output pile up behind it, a file each: the
// batch uses the workers it can start and hands out no more tasks than it
// has descriptors for, so that no other input fails for want of one.
TEST_F(ExportBatch, ManyWorkersWithFewDescriptors)
{
    std::vector<std::string> args{"-f", "json", "-j", "100"};
    std::string expected;
    for (int k = 0; k < 150; k++) {
        std::string name = dir_ + "/in" + std::to_string(k) + ".gfl";
        fs::copy_file(Corpus(k % 3 ? "few-3.gfl" : "links-outside.gfl"), name);
        args.push_back(name);
        if (k > 0)
            expected += Alone(name, {"-f", "json"});
    }
    Result r = Run(args, {"PLOTVUE_EXPORT_TEST_FAULTS=hang:" + args[4], "PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS=500"}, 48);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: the conversion of " + args[4] + " took longer than 0.5 s and was stopped\n");
    EXPECT_TRUE(r.out == expected) << "not every other input's output, in the order given";
}

// What a worker puts back between inputs: every handle of the platform is
// freed and the handle space starts again where it starts in a fresh
// process, the tables and the view state are zero.
TEST(ExportStartState, EverythingGoesBack)
{
    HGDIOBJ firstStock = GetStockObject(WHITE_BRUSH);

    std::string path = testsupport::TempDir("start-state") + "/d.gfl";
    std::ofstream(path) << "2\nA\n1\n10\n10\nB\n5\n50\n60\n1\n1\n2\n";
    std::strcpy(fileName, path.c_str());
    LoadDiagram();
    scrollX = 7;
    showArrows = 1;
    lineHeight = 16; // what a drawing measured; JSON reports it
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    SelectObject(dc, CreateCompatibleBitmap(dc, 10, 10));
    HDC meta = CreateMetaFile(nullptr);
    Rectangle(meta, 0, 0, 5, 5);
    CloseMetaFile(meta);                        // a metafile handle left live
    GlobalLock(GlobalAlloc(GMEM_MOVEABLE, 64)); // a locked block left live
    fs::remove_all(fs::path(path).parent_path());

    ASSERT_TRUE(plotvue_export::return_to_start_state());
    for (kernel::HandleKind kind : {kernel::HandleKind::GdiObject, kernel::HandleKind::DeviceContext,
                                    kernel::HandleKind::GlobalMemory, kernel::HandleKind::MetaFile})
        EXPECT_EQ(kernel::LiveHandleCount(kind), 0u) << static_cast<int>(kind);
    EXPECT_EQ(nodeCount, 0);
    EXPECT_EQ(linkCount, 0);
    EXPECT_EQ(nodeX[1], 0);
    EXPECT_EQ(fileName[0], '\0');
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(showArrows, 0);
    EXPECT_EQ(lineHeight, 0);
    // The first object made afterwards has the handle the first one had.
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), firstStock);
    EXPECT_EQ(kernel::LiveHandleCount(kernel::HandleKind::GdiObject), 1u);
    ASSERT_TRUE(plotvue_export::return_to_start_state());
}
