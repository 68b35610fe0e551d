// plotvue-export as a user runs it: the JSON it writes, where it writes it,
// its worker processes, and its errors and exit codes.
#include "export_process.h"

#include "support/process.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using export_test::ReadFile;
using export_test::Result;
using export_test::source;
using export_test::StartTool;
using export_test::WaitForTool;
using export_test::WriteFile;

struct RunOptions {
    std::string cwd;
    std::string stdout_path;        // instead of a captured file
    std::function<void()> in_child; // runs just before exec
};

RunOptions InDir(const std::string &cwd)
{
    RunOptions options;
    options.cwd = cwd;
    return options;
}

RunOptions StdoutTo(const std::string &path)
{
    RunOptions options;
    options.stdout_path = path;
    return options;
}

RunOptions InChild(std::function<void()> setup)
{
    RunOptions options;
    options.in_child = std::move(setup);
    return options;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("export");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Result Run(const std::vector<std::string> &args, const RunOptions &options = {})
    {
        fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
        Result result;
        pid_t pid = StartTool(args, [&] {
            if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
                return false;
            std::string out_path = options.stdout_path.empty() ? out.string() : options.stdout_path;
            int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            if (options.in_child)
                options.in_child();
            return true;
        });
        result.status = WaitForTool(pid);
        result.out = options.stdout_path.empty() ? ReadFile(out) : "";
        result.err = ReadFile(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // The files a run left in a directory, hidden temporaries included.
    static std::vector<std::string> Listing(const fs::path &dir)
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir))
            if (entry.path().filename().string()[0] != '.' ||
                entry.path().filename().string().find(".tmp-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

const char *exampleJson =
    "{\"file\": \"example.gfl\",\n"
    " \"nodeCount\": 2, \"linkCount\": 1, \"codePage\": 850,\n"
    " \"nodes\": [\n"
    "  {\"index\": 1, \"text\": \"Start\\\\Here\\n\", \"lines\": [\"Start\", \"Here\"], "
    "\"displayLines\": [\"Start\", \"Here\"], \"shape\": 1, \"x\": 100, \"y\": 50, "
    "\"visible\": true, \"textWidth\": 40, \"textHeight\": 32, \"lineWidths\": [40, 37], \"frame\": [76, 32, 124, "
    "68]},\n"
    "  {\"index\": 2, \"text\": \"End\\n\", \"lines\": [\"End\"], \"displayLines\": [\"End\"], "
    "\"shape\": 5, \"x\": 200, \"y\": 150, "
    "\"visible\": true, \"textWidth\": 29, \"textHeight\": 16, \"lineWidths\": [29], \"frame\": [182, 140, 218, 160]}\n"
    " ],\n"
    " \"links\": [\n"
    "  {\"first\": 1, \"second\": 2}\n"
    " ],\n"
    " \"lineHeight\": 16}\n";

} // namespace

// The example file's tables, exactly; nothing on stderr when it is no
// terminal.
TEST_F(ExportTest, JsonOfTheExampleFile)
{
    Result r = Run({"-f", "json", "example.gfl"}, InDir(source + "/tests/document/fixtures"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, exampleJson);
    EXPECT_EQ(r.err, "");
}

// Bytes of the file arrive as code points of the same value; the display
// lines are the characters drawn (0xE9 is Ú in code page 850, 0x01 has
// none); the path is written as the system spells it, its byte 0xE9, which
// is no UTF-8, as U+DC00 plus the byte.
TEST_F(ExportTest, BytesAsCodePoints)
{
    WriteFile(dir_ / "b\xE9.gfl", "1\nCaf\xE9\x9C\"2\"\\\x01\n4\n-5\n40000\n1\n1\n200\n");
    Result r = Run({"b\xE9.gfl"}, InDir(dir_));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("{\"file\": \"b\\udce9.gfl\",\n"
                          " \"nodeCount\": 1, \"linkCount\": 1, \"codePage\": 850,\n"
                          " \"nodes\": [\n"
                          "  {\"index\": 1, \"text\": \"Caf\xC3\xA9\\u009c\\\"2\\\"\\\\\\u0001\\n\", "
                          "\"lines\": [\"Caf\xC3\xA9\", \"\\\"2\\\"\", \"\\u0001\"], "
                          "\"displayLines\": [\"Caf\xC3\x9A\", \"\\\"2\\\"\", \"\xEF\xBF\xBD\"], "
                          "\"shape\": 4, \"x\": -5, \"y\": -25536, ",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find(" \"links\": [\n  {\"first\": 1, \"second\": 200}\n ],\n"), std::string::npos) << r.out;
}

// Standard output, -o (by extension or with -f) and --out-dir all carry the
// same object.
TEST_F(ExportTest, SameObjectOnEveryDestination)
{
    const std::string input = source + "/examples/mindmap.gfl";
    Result to_stdout = Run({input});
    ASSERT_EQ(to_stdout.status, 0);
    ASSERT_NE(to_stdout.out.find("\"lines\": [\"HOLIDAY\", \"\", \"Summer 1996\"]"), std::string::npos);

    EXPECT_EQ(Run({"-o", (dir_ / "a.json").string(), input}).status, 0);
    EXPECT_EQ(Run({"-f", "json", "-o", (dir_ / "b.txt").string(), input}).status, 0);
    EXPECT_EQ(Run({"-o", (dir_ / "c.JSON").string(), input}).status, 0);
    EXPECT_EQ(Run({"--out-dir", (dir_ / "out/sub").string(), input}).status, 0);
    for (const char *name : {"a.json", "b.txt", "c.JSON", "out/sub/mindmap.json"})
        EXPECT_EQ(ReadFile(dir_ / name), to_stdout.out) << name;
    EXPECT_EQ(Listing(dir_ / "out/sub"), std::vector<std::string>{"mindmap.json"});
}

// Several inputs, one after another or by several workers: stdout holds one
// object per input in the order given, --out-dir one file per input.
TEST_F(ExportTest, SeveralInputsAndWorkers)
{
    std::vector<std::string> inputs;
    std::string expected;
    for (const char *name : {"flowchart", "orgchart", "network", "statemachine", "mindmap", "capacity"}) {
        inputs.push_back(source + "/examples/" + name + ".gfl");
        Result one = Run({inputs.back()});
        ASSERT_EQ(one.status, 0) << name;
        expected += one.out;
    }
    for (const char *jobs : {"1", "3", "8"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        std::vector<std::string> args{"-j", jobs};
        args.insert(args.end(), inputs.begin(), inputs.end());
        Result all = Run(args);
        EXPECT_EQ(all.status, 0);
        EXPECT_EQ(all.out, expected);

        fs::path out = dir_ / (std::string("j") + jobs);
        args.insert(args.begin(), {"--out-dir", out.string()});
        EXPECT_EQ(Run(args).status, 0);
        std::string joined;
        for (const char *name : {"flowchart", "orgchart", "network", "statemachine", "mindmap", "capacity"})
            joined += ReadFile(out / (std::string(name) + ".json"));
        EXPECT_EQ(joined, expected);
        EXPECT_EQ(Listing(out).size(), 6u);
    }
}

// Every input is loaded into tables as at program start: a file whose count
// lines hold no number shows an empty diagram even after a full one.
TEST_F(ExportTest, EachInputStartsFresh)
{
    WriteFile(dir_ / "full.gfl", "2\nA\n1\n10\n10\nB\n2\n20\n20\n1\n1\n2\n");
    WriteFile(dir_ / "blank.gfl", "\n\n");
    for (const char *jobs : {"1", "2"}) {
        Result r = Run({"-j", jobs, "full.gfl", "blank.gfl"}, InDir(dir_));
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(
            r.out.find(
                "{\"file\": \"blank.gfl\",\n \"nodeCount\": 0, \"linkCount\": 0, \"codePage\": 850,\n \"nodes\": [],"),
            std::string::npos)
            << r.out;
    }
}

TEST_F(ExportTest, HelpAndVersion)
{
    for (const char *flag : {"-h", "--help"}) {
        Result r = Run({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage: plotvue-export", 0), 0u) << r.out;
    }
    Result v = Run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "plotvue-export " PLOTVUE_PROJECT_VERSION "\n");
}

// Bad usage: one message, then where the usage is told, exit status 2, and
// nothing converted.
TEST_F(ExportTest, UsageErrors)
{
    const std::string in = source + "/examples/flowchart.gfl";
    const std::string out = (dir_ / "o.json").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
        bool terminal = false; // standard input is a terminal
    } cases[] = {
        {{}, "no input file (give - to read standard input)\n", true},
        {{"-f", "png"}, "no input file", true},
        {{"--in-place", in}, "--in-place needs -o FILE\n"},
        {{"--in-place", "-o", "-", in}, "--in-place needs -o FILE\n"},
        {{"--in-place", "--out-dir", dir_.string(), in}, "--in-place needs -o FILE\n"},
        {{"--bogus", in}, "unknown option --bogus"},
        {{"-x", in}, "unknown option -x"},
        {{in, "-o"}, "option -o needs a value"},
        {{"-f", "gif", in}, "unknown format 'gif' (formats: png, bmp, wmf, svg, pdf, json)\n"},
        {{"-", "-f", "svg", "-"}, "- (standard input) may be given once only\n"},
        {{source + "/examples"}, source + "/examples is a folder: give --out-dir DIR"},
        {{"-o", out, source + "/examples"}, source + "/examples is a folder: give --out-dir DIR"},
        {{"-o", (dir_ / "o.txt").string(), in}, "cannot tell the format"},
        {{"-o", out, in, in}, "-o takes one input"},
        {{"-o", out, "--out-dir", dir_.string(), in}, "-o and --out-dir exclude each other"},
        {{"-j", "0", in}, "-j takes a number of jobs"},
        {{"-j", "two", in}, "-j takes a number of jobs"},
        {{"--size", "800", in}, "--size takes WIDTHxHEIGHT"},
        {{"--scroll", "1,40000", in}, "--scroll takes X,Y"},
        {{"--page", "a3", in}, "--page takes a4 or letter, either with ,landscape, not 'a3'"},
        {{"--page", "a4,portrait", in}, "--page takes a4 or letter"},
        {{"--page", "landscape", in}, "--page takes a4 or letter"},
        {{"--page", "letter,", in}, "--page takes a4 or letter"},
        {{"--max-size", "0", in}, "--max-size takes a number of pixels from 1 to 4096, not '0'"},
        {{"--max-size", "4097", in}, "--max-size takes a number of pixels from 1 to 4096, not '4097'"},
        {{"--max-size", "big", in}, "--max-size takes a number of pixels"},
        {{"--max-size", "-5", in}, "--max-size takes a number of pixels"},
        {{"--max-size", "", in}, "--max-size takes a number of pixels"},
        {{in, "--max-size"}, "option --max-size needs a value"},
        {{"--code-page", "437", in}, "--code-page takes 850 or 1252, not '437'"},
        {{"--code-page", "", in}, "--code-page takes 850 or 1252"},
        {{"--zoom", "9", in}, "--zoom takes a percentage from 10 to 400, not '9'"},
        {{"--zoom", "401", in}, "--zoom takes a percentage from 10 to 400, not '401'"},
        {{"--zoom", "150%", in}, "--zoom takes a percentage"},
        {{"--zoom", "200", "-f", "wmf", in}, "--zoom is for the window's pictures"},
        {{"--zoom", "200", "-o", (dir_ / "z.wmf").string(), in}, "--zoom is for the window's pictures"},
        {{"--zoom", "50", "-f", "pdf", "--page", "a4", in}, "--zoom is for the window's pictures"},
        {{"--out-dir", (dir_ / "d").string(), in, (dir_ / "a" / "flowchart.gfl").string()},
         in + " and " + (dir_ / "a" / "flowchart.gfl").string() + " would both be written to " +
             (dir_ / "d" / "flowchart.json").string()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        Result r = Run(c.args, InChild([&] {
                           int in = c.terminal ? slave : open("/dev/null", O_RDONLY);
                           dup2(in, 0);
                       }));
        close(slave);
        close(master);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("plotvue-export: " + c.message, 0), 0u) << r.err;
        const std::string try_help = "\nTry 'plotvue-export --help'.\n";
        ASSERT_GE(r.err.size(), try_help.size());
        EXPECT_EQ(r.err.substr(r.err.size() - try_help.size()), try_help) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << "one message, one line to the help: " << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_ / "d"));
    // The image options are read already, and do not change the JSON.
    Result r = Run({"--size", "640x480", "--scroll", "-10,20", "--arrows", "--page", "letter,landscape", "--max-size",
                    "64", "--zoom", "250", in});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Run({in}).out);
    // 100 % is the drawing itself, for every format.
    for (const char *format : {"wmf", "png", "svg"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(Run({"-f", format, "--zoom", "100", in}).out, Run({"-f", format, in}).out);
    }
}

// As gzip does: the bytes of png, bmp, wmf and pdf are not written to a
// standard output that is a terminal unless -o - asks for it; json and svg
// are text, and go there.
TEST_F(ExportTest, BinaryFormatsAreNotWrittenToATerminal)
{
    const std::string in = source + "/examples/flowchart.gfl";
    struct Case {
        std::vector<std::string> args;
        bool written;
        std::string starts; // what the terminal shows first, when written
    } cases[] = {
        {{"-f", "png", in}, false, ""},
        {{"-f", "bmp", in}, false, ""},
        {{"-f", "wmf", in}, false, ""},
        {{"-f", "pdf", in}, false, ""},
        {{"-f", "png", in, in}, false, ""},
        {{"-f", "png", "-o", "-", in}, true, "\x89PNG"},
        {{"-f", "pdf", "-o", "-", in}, true, "%PDF-"},
        {{in}, true, "{\"file\": "},
        {{"-f", "svg", in}, true, "<?xml"},
        {{"-f", "png", "-o", (dir_ / "f.png").string(), in}, true, ""}, // into a file, not onto the terminal
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        std::string screen;
        pid_t pid = StartTool(c.args, [&] {
            close(master);
            int err = open((dir_ / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(slave, 1);
            dup2(err, 2);
            return true;
        });
        ASSERT_GE(pid, 0);
        close(slave);
        // Read while it writes: a terminal holds only so much.
        char buffer[4096];
        for (ssize_t got; (got = read(master, buffer, sizeof(buffer))) > 0;)
            screen.append(buffer, (size_t)got);
        close(master);
        int status = WaitForTool(pid);
        std::string err = ReadFile(dir_ / ".stderr");
        if (c.written) {
            EXPECT_EQ(status, 0) << err;
            EXPECT_EQ(err, "");
            EXPECT_EQ(screen.rfind(c.starts, 0), 0u) << screen.substr(0, 40);
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(err, "plotvue-export: " + c.args[1] +
                               " data is not written to a terminal: give -o FILE, or -o - to write it there anyway\n"
                               "Try 'plotvue-export --help'.\n");
            EXPECT_EQ(screen, "");
        }
    }
    EXPECT_GT(fs::file_size(dir_ / "f.png"), 0u);
}

// An input that cannot be opened is named with the reason; the others are
// still converted, and the exit status is 1.
TEST_F(ExportTest, InputsThatCannotBeOpened)
{
    const std::string good = source + "/examples/flowchart.gfl";
    fs::create_directories(dir_ / "folder.gfl");
    std::string long_path = (dir_ / std::string(130, 'l')).string() + ".gfl";
    Result r = Run({"--out-dir", (dir_ / "out").string(), "-j", "2", (dir_ / "missing.gfl").string(), good,
                    (dir_ / "folder.gfl").string(), long_path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("plotvue-export: cannot open " + (dir_ / "missing.gfl").string() + ": No such file or directory\n"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("plotvue-export: " + (dir_ / "folder.gfl").string() + " holds no Grafel diagram (*.gfl)\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("plotvue-export: cannot open " + long_path + ": No such file or directory\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Listing(dir_ / "out"), std::vector<std::string>{"flowchart.json"});
    EXPECT_EQ(ReadFile(dir_ / "out/flowchart.json"), Run({good}).out);
}

// An output that cannot be written is an error, and never leaves a
// half-written file: not on a failed input, not in a missing directory, not
// when the disk fills up in the middle, and not on standard output.
TEST_F(ExportTest, NoHalfWrittenOutput)
{
    const std::string big = source + "/examples/capacity.gfl";
    const fs::path target = dir_ / "out.json";
    WriteFile(target, "earlier output\n");

    Result r = Run({"-o", target.string(), (dir_ / "missing.gfl").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(target), "earlier output\n");

    r = Run({"-o", (dir_ / "no-dir" / "x.json").string(), big});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write " + (dir_ / "no-dir" / "x.json").string() +
                         ": No such file or directory"),
              std::string::npos)
        << r.err;

    // Files may grow to 4 KiB only; the capacity example's JSON is larger.
    auto small_disk = [] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    r = Run({"-o", target.string(), big}, InChild(small_disk));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write " + target.string() + ": File too large"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(target), "earlier output\n");
    r = Run({"--out-dir", (dir_ / "d").string(), big, source + "/examples/flowchart.gfl"}, InChild(small_disk));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Listing(dir_ / "d"), std::vector<std::string>{"flowchart.json"});
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"d", "out.json"}));

    r = Run({big}, StdoutTo("/dev/full"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write standard output: No space left on device"), std::string::npos)
        << r.err;

    // A closed standard output is an error at once (the small disk stops a
    // result that would be copied into itself).
    for (const std::vector<std::string> &args : {std::vector<std::string>{big}, {"-o", "-", big}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        r = Run(args, InChild([&] {
                    small_disk();
                    close(1);
                }));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "plotvue-export: cannot write standard output: Bad file descriptor\n");
    }
}

// On a terminal, a run that lasts over a second shows how far it has got
// (standard input fed a second late makes this one last), and the line is
// cleared at the end; a quick run, -q, or a stderr that is no terminal show
// nothing.
TEST_F(ExportTest, ProgressLineOnATerminal)
{
    const std::string input = source + "/examples/flowchart.gfl";
    auto late_stdin = [input] {
        int feed[2];
        if (pipe(feed) != 0)
            _exit(124);
        testsupport::StartInChild([&] {
            close(feed[0]);
            usleep(1200 * 1000);
            std::string diagram = ReadFile(input);
            return write(feed[1], diagram.data(), diagram.size()) < 0 ? 1 : 0;
        });
        close(feed[1]);
        dup2(feed[0], 0);
    };
    // clang-format off
    struct Case {
        std::vector<std::string> extra;
        bool slow, terminal, shown;
        unsigned short columns = 0;  // the terminal's width, 0 unknown
    } cases[] = {
        {{}, true, true, true},
        {{"-q"}, true, true, false},
        {{}, false, true, false},
        {{}, true, false, false},
        {{}, true, true, true, 60},
        {{}, true, true, true, 30},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.extra) + (c.slow ? " slow" : " quick") +
                     (c.terminal ? " terminal" : " file") + " of " + std::to_string(c.columns) + " columns");
        int master = -1, slave = -1;
        struct winsize size = {};
        size.ws_col = c.columns;
        size.ws_row = 24;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        std::vector<std::string> args{"--out-dir", dir_.string(), input, source + "/examples/orgchart.gfl"};
        if (c.slow)
            args.push_back("-");
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Result r = Run(args, InChild([&] {
                           if (c.slow)
                               late_stdin();
                           if (c.terminal)
                               dup2(slave, 2);
                       }));
        close(slave);
        std::string screen;
        char buffer[4096];
        for (ssize_t got; (got = read(master, buffer, sizeof(buffer))) > 0;)
            screen.append(buffer, (size_t)got);
        close(master);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(dir_ / "stdin.json").empty(), !c.slow);
        if (c.shown && c.columns) {
            // Every line fits the width, so that it never wraps; a long name
            // keeps its end.
            const std::string head = "plotvue-export: 0/3 files, 0.0 files/s, ";
            const std::string line = c.columns > head.size() + 4
                                         ? head + "..." + input.substr(input.size() - (c.columns - 1 - head.size() - 3))
                                         : head.substr(0, c.columns - 1);
            EXPECT_NE(screen.find("\r\x1b[K" + line + "\r"), std::string::npos) << screen;
            for (size_t at = 0; (at = screen.find("\r\x1b[K", at)) != std::string::npos; at += 4)
                EXPECT_LT(std::min(screen.find_first_of("\r\n", at + 4), screen.size()) - (at + 4), c.columns)
                    << screen.substr(at);
        } else if (c.shown) {
            EXPECT_NE(screen.find("plotvue-export: 0/3 files, 0.0 files/s, " + input), std::string::npos) << screen;
            EXPECT_EQ(screen.substr(screen.size() - 4), "\r\x1b[K");
        } else {
            EXPECT_EQ(screen, "");
            EXPECT_EQ(r.err, "");
        }
        fs::remove(dir_ / "stdin.json");
    }
}
