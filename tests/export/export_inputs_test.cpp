// What plotvue-export reads: only regular files, and a name that is
// anything else is refused at once, never waited on.
#include "export_process.h"

#include <atomic>
#include <csignal>
#include <string_view>
#include <thread>

#include <pwd.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>

using namespace export_test;

// Each kind of input, alone and in a batch with -j: refused with its reason
// within a second, the others converted, exit status 1.
TEST_F(ExportProcessTest, InputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    const std::string good = source + "/examples/flowchart.gfl";
    ASSERT_EQ(mkfifo((dir_ / "lonely.gfl").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir_ / "fed.gfl").c_str(), 0644), 0);
    int reader = open((dir_ / "fed.gfl").c_str(), O_RDONLY | O_NONBLOCK);
    int writer = open((dir_ / "fed.gfl").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string diagram = ReadFile(good);
    ASSERT_EQ(write(writer, diagram.data(), diagram.size()), (ssize_t)diagram.size());
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, (dir_ / "socket.gfl").c_str());
    ASSERT_EQ(bind(listener, (struct sockaddr *)&address, sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod((dir_ / "null.gfl").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    WriteFile(dir_ / "locked.gfl", diagram);
    chmod((dir_ / "locked.gfl").c_str(), 0);
    fs::create_symlink("lonely.gfl", dir_ / "link-to-fifo.gfl");
    const std::string long_path = (dir_ / std::string(130, 'l')).string() + ".gfl";

    struct Case {
        std::string name;
        std::string reason; // after "cannot open NAME: "
        bool skip;
    } cases[] = {
        {"missing.gfl", "No such file or directory", false},
        {"lonely.gfl", "not a regular file", false},
        {"fed.gfl", "not a regular file", false},
        {"link-to-fifo.gfl", "not a regular file", false},
        {"socket.gfl", "not a regular file", false},
        {"null.gfl", "not a regular file", !root},
        {"/dev/zero", "not a regular file", false},
        {"locked.gfl", "Permission denied", root},
        {long_path, "No such file or directory", false},
    };
    std::vector<std::string> batch{"-j", "2", "--out-dir", "out"};
    std::string batch_err;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skip)
            continue;
        auto started = std::chrono::steady_clock::now();
        Result r = Run({c.name});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "plotvue-export: cannot open " + c.name + ": " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
        batch.push_back(c.name);
        batch_err += r.err;
    }
    batch.push_back(good);
    Result r = Run(batch);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.size(), batch_err.size()) << r.err; // the same lines, in the order the workers end
    EXPECT_EQ(Listing(dir_ / "out"), std::vector<std::string>{"flowchart.json"});
    // The FIFO still holds what its writer put there.
    char start[8];
    EXPECT_EQ(read(reader, start, sizeof start), 8);
    close(writer);
    close(reader);
    close(listener);
}

// A path longer than the program's 127-byte file name (a diagram deep in a
// tree, as a file manager's thumbnailer passes it) is converted all the same.
TEST_F(ExportProcessTest, APathLongerThanTheFileNameIsConverted)
{
    const std::string good = source + "/examples/flowchart.gfl";
    fs::path deep = dir_;
    for (int i = 0; i < 6; i++)
        deep /= std::string(40, char('a' + i));
    fs::create_directories(deep);
    const std::string long_path = (deep / "flowchart.gfl").string();
    ASSERT_GT(long_path.size(), 200u);
    fs::copy_file(good, long_path);
    Result r = Run({"-f", "svg", long_path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Run({"-f", "svg", good}).out);
}

// "-" reads standard input, named stdin in the output and for --out-dir,
// and -o - writes standard output.
TEST_F(ExportProcessTest, StandardInputAsAnInput)
{
    const std::string diagram = ReadFile(source + "/examples/flowchart.gfl");
    WriteFile(dir_ / "stdin.gfl", diagram);
    std::string json = Run({"stdin.gfl"}).out;
    ASSERT_EQ(json.rfind("{\"file\": \"stdin.gfl\",", 0), 0u);
    json.replace(0, 21, "{\"file\": \"stdin\",");
    const std::string png = Run({"-f", "png", "stdin.gfl"}).out;

    // clang-format off
    struct Case {
        std::vector<std::string> args;
        std::string out;  // on standard output
    } cases[] = {
        {{"-"}, json},
        {{}, json},  // no INPUT, and standard input is no terminal
        {{"-o", "-", "-"}, json},
        {{"-f", "PNG", "-o", "-", "-"}, png},
        {{"--out-dir", "out", "-", "stdin.gfl"}, ""},  // the same name twice: refused
        {{"--out-dir", "out", "-"}, ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Result r = RunWithInput(c.args, diagram);
        EXPECT_EQ(r.out, c.out);
        if (c.args.size() == 4 && c.args[0] == "--out-dir") {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "plotvue-export: stdin and stdin.gfl would both be written to out/stdin.json\n"
                             "Try 'plotvue-export --help'.\n");
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_EQ(ReadFile(dir_ / "out/stdin.json"), json);

    // Empty standard input is an empty diagram, which does not look like one.
    Result r = RunWithInput({"-"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "plotvue-export: warning: stdin does not look like a Grafel diagram\n");
    EXPECT_NE(r.out.find("\"nodeCount\": 0, \"linkCount\": 0"), std::string::npos) << r.out;

    // A closed standard input is an error, not an empty diagram.
    r = Run({"-"}, [] { close(0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: cannot read standard input: Bad file descriptor\n");
    EXPECT_EQ(r.out, "");
}

// Standard input is read only as far as the loader reads a diagram: an
// endless stream ends neither the converter's memory nor its run, and a
// diagram followed by endless bytes converts as the file alone does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_F(ExportProcessTest, EndlessStandardInputIsReadOnlyAsFarAsTheLoaderGoes)
{
    signal(SIGPIPE, SIG_IGN);
    const std::string diagram = ReadFile(source + "/examples/flowchart.gfl");
    WriteFile(dir_ / "flowchart.gfl", diagram);
    // clang-format off
    struct Case {
        const char *name;
        std::string start;  // then the filler, without end
        char filler;
        std::string out;    // "" when only the end matters
    } cases[] = {
        {"zeros", "", '\0', ""},
        {"yes", "", 'y', ""},
        {"a diagram, then zeros", diagram, '\0', Run({"-f", "svg", "flowchart.gfl"}).out},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int feed[2];
        ASSERT_EQ(pipe(feed), 0);
        std::atomic<size_t> written{0};
        std::thread writer([&] {
            std::string chunk(65536, c.filler);
            std::string_view next = c.start;
            for (;;) {
                std::string_view piece = next.empty() ? std::string_view(chunk) : next;
                ssize_t got = write(feed[1], piece.data(), piece.size());
                if (got <= 0)
                    break;
                written += static_cast<size_t>(got);
                if (!next.empty())
                    next.remove_prefix(static_cast<size_t>(got));
            }
            close(feed[1]);
        });
        Result r = Run({"-f", "svg", "-q", "-"}, [&] {
            dup2(feed[0], 0);
            close(feed[1]);
            // The process's memory bounded (a sanitizer reserves far more
            // address space than this for itself).
            if (!kSanitized) {
                rlimit memory{256u << 20, 256u << 20};
                setrlimit(RLIMIT_AS, &memory);
            }
        });
        close(feed[0]); // the writer's next write fails
        writer.join();
        EXPECT_EQ(r.status, 0) << r.err;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_LT(written.load(), c.start.size() + (1u << 20)) << "standard input was read on";
    }
}

// A name that holds control characters, or bytes that are not UTF-8, is
// quoted in messages as coreutils quotes it: it cannot drive the terminal,
// and each message stays one line. JSON names the file in UTF-8.
TEST_F(ExportProcessTest, NamesReachTheTerminalEscapedAndJsonInUtf8)
{
    WriteFile(dir_ / "new\nline.gfl", "not a diagram\n");
    Result r = Run({"-f", "svg", "-o", "out.svg", "new\nline.gfl"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "plotvue-export: warning: 'new'$'\\n''line.gfl' does not look like a Grafel diagram\n");

    r = Run({"-o", "out.json", "clear\x1B[2J.gfl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: cannot open 'clear'$'\\033''[2J.gfl': No such file or directory\n");

    const std::string diagram = ReadFile(source + "/examples/flowchart.gfl");
    WriteFile(dir_ / "caf\xC3\xA9.gfl", diagram);
    WriteFile(dir_ / "caf\xE9.gfl", diagram);
    EXPECT_EQ(Run({"caf\xC3\xA9.gfl"}).out.rfind("{\"file\": \"caf\xC3\xA9.gfl\",", 0), 0u);
    EXPECT_EQ(Run({"caf\xE9.gfl"}).out.rfind("{\"file\": \"caf\\udce9.gfl\",", 0), 0u);
    r = Run({"-o", "caf\xE9.svg", "missing-caf\xE9.gfl"});
    EXPECT_EQ(r.err, "plotvue-export: cannot open 'missing-caf'$'\\351''.gfl': No such file or directory\n");
}

// A folder stands for every *.gfl under it (any case), converted into the
// same tree under --out-dir, in sorted path order; other files are skipped,
// and a folder without any diagram is said and fails the run.
TEST_F(ExportProcessTest, FoldersAsInputs)
{
    const std::string diagram = ReadFile(source + "/examples/flowchart.gfl");
    fs::create_directories(dir_ / "tree/sub/deep");
    fs::create_directories(dir_ / "tree/nothing");
    fs::create_directories(dir_ / "empty/inner");
    for (const char *name : {"tree/b.gfl", "tree/A.GFL", "tree/sub/c.Gfl", "tree/sub/deep/d.gfl"})
        WriteFile(dir_ / name, diagram);
    WriteFile(dir_ / "tree/sub/text.gfl", "not a diagram\n");
    WriteFile(dir_ / "tree/a.gfl", "neither\n");
    for (const char *name : {"tree/notes.txt", "tree/sub/e.gfl.bak", "tree/gfl", "empty/inner/x.txt"})
        WriteFile(dir_ / name, diagram);

    const std::string warnings = "plotvue-export: warning: tree/a.gfl does not look like a Grafel diagram\n"
                                 "plotvue-export: warning: tree/sub/text.gfl does not look like a Grafel diagram\n";
    // clang-format off
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--out-dir", "out", "tree"}, 0, warnings},
        {{"--out-dir", "out", "-j", "3", "-q", "tree/"}, 0, ""},
        {{"--out-dir", "out", "empty", "tree"}, 1, "plotvue-export: empty holds no Grafel diagram (*.gfl)\n" + warnings},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Listing(dir_ / "out"), (std::vector<std::string>{"A.json", "a.json", "b.json", "sub"}));
        EXPECT_EQ(Listing(dir_ / "out/sub"), (std::vector<std::string>{"c.json", "deep", "text.json"}));
        EXPECT_EQ(Listing(dir_ / "out/sub/deep"), std::vector<std::string>{"d.json"});
        EXPECT_EQ(ReadFile(dir_ / "out/sub/deep/d.json"), Run({"tree/sub/deep/d.gfl"}).out);
        fs::remove_all(dir_ / "out");
    }
    Result r = Run({"--out-dir", "out", "empty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: empty holds no Grafel diagram (*.gfl)\n");
}

// A sub-folder that cannot be read is named and skipped; every diagram of
// the rest of the tree is still converted, and the run fails. (As root, the
// child runs as nobody, for whom the sub-folder is locked.)
TEST_F(ExportProcessTest, AFolderReadOnlyInPartConvertsTheRest)
{
    const std::string diagram = ReadFile(source + "/examples/flowchart.gfl");
    for (const char *name : {"tree/a/x.gfl", "tree/locked/y.gfl", "tree/m/w.gfl", "tree/top.gfl", "tree/z/v.gfl"}) {
        fs::create_directories((dir_ / name).parent_path());
        WriteFile(dir_ / name, diagram);
    }
    fs::create_directory(dir_ / "out");
    std::function<void()> as_user = [] {};
    if (geteuid() == 0) {
        struct passwd *user = getpwnam("nobody");
        ASSERT_NE(user, nullptr);
        ASSERT_EQ(chown((dir_ / "out").c_str(), user->pw_uid, user->pw_gid), 0);
        const uid_t uid = user->pw_uid;
        as_user = [uid] {
            if (setuid(uid) != 0)
                _exit(125);
        };
    }
    chmod((dir_ / "tree/locked").c_str(), 0);
    Result r = Run({"--out-dir", "out", "tree"}, as_user);
    chmod((dir_ / "tree/locked").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: cannot read tree/locked: Permission denied\n");
    EXPECT_EQ(Listing(dir_ / "out"), (std::vector<std::string>{"a", "m", "top.json", "z"}));
    for (const char *name : {"out/a/x.json", "out/m/w.json", "out/z/v.json"})
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

// An input that does not look like a diagram is converted all the same,
// with a warning that -q silences; the exit status stays 0.
TEST_F(ExportProcessTest, InputsThatDoNotLookLikeDiagrams)
{
    struct Case {
        std::string bytes;
        bool warned;
    } cases[] = {
        {"2\nA\n1\n10\n10\nB\n2\n20\n20\n1\n1\n2\n", false},
        {"  +2 nodes\r\nA\n", false},
        {"-1\n", false},
        {"1\nA\n0\n0\n0\n0\n\x1A\0\0 after the end", false},
        {"root:x:0:0:root:/root:/bin/bash\n", true},
        {"", true},
        {"\n2\n", true},
        {"+ 2\n", true},
        {"\x89PNG\r\n\x1A\n", true},
        {std::string("2\nA\0B\n", 7), true},
        {std::string("1\n") + std::string(70000, 'x') + std::string(1, '\0'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)));
        WriteFile(dir_ / "in.gfl", c.bytes);
        Result r = Run({"in.gfl"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.warned ? "plotvue-export: warning: in.gfl does not look like a Grafel diagram\n" : "");
        EXPECT_EQ(r.out.rfind("{\"file\": \"in.gfl\"", 0), 0u);
        Result quiet = Run({"-q", "in.gfl"});
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(quiet.out, r.out);
    }
}
