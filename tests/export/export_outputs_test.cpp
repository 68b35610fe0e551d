// Where plotvue-export's output goes, for every kind of name -o and
// --out-dir can meet: what becomes of the file there, and the exit status.
#include "export_process.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

using namespace export_test;

namespace {

const std::string input = source + "/examples/flowchart.gfl";

struct stat Lstat(const fs::path &path)
{
    struct stat info = {};
    lstat(path.c_str(), &info);
    return info;
}

struct stat Stat(const fs::path &path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info;
}

std::string Drain(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, (size_t)got);
    return bytes;
}

class ExportOutputsTest : public ExportProcessTest {
protected:
    void SetUp() override
    {
        ExportProcessTest::SetUp();
        Result r = Run({input});
        ASSERT_EQ(r.status, 0);
        json_ = r.out;
    }
    std::string json_;
};

} // namespace

// Regular files, new names and symbolic links: the file is replaced whole
// with its permission bits, a new one has the umask's mode, the links stay.
TEST_F(ExportOutputsTest, FilesAndLinksAreReplacedWholeAndLinksStay)
{
    WriteFile(dir_ / "kept.json", "old\n");
    chmod((dir_ / "kept.json").c_str(), 0640);
    WriteFile(dir_ / "secret.json", "old\n");
    chmod((dir_ / "secret.json").c_str(), 0600);
    WriteFile(dir_ / "linked.json", "old\n");
    chmod((dir_ / "linked.json").c_str(), 0604);
    fs::create_symlink("linked.json", dir_ / "link.json");
    fs::create_symlink("link.json", dir_ / "chain.json");
    fs::create_directory(dir_ / "sub");
    WriteFile(dir_ / "sub/far.json", "old\n");
    fs::create_symlink("sub/far.json", dir_ / "relative.json");
    fs::create_symlink("sub/made.json", dir_ / "dangling.json");
    const std::string longest = std::string(NAME_MAX - 5, 'n') + ".json"; // no room for a longer name
    WriteFile(dir_ / longest, "old\n");

    // clang-format off
    struct Case {
        std::string name;  // given to -o
        fs::path file;     // where the output must then be
        mode_t mode;
    } cases[] = {
        {"kept.json", "kept.json", 0640},
        {"secret.json", "secret.json", 0600},
        {"new.json", "new.json", 0644},  // 0666 under umask 022
        {"link.json", "linked.json", 0604},
        {"chain.json", "linked.json", 0604},
        {"relative.json", "sub/far.json", 0644},
        {"dangling.json", "sub/made.json", 0644},
        {(dir_ / "chain.json").string(), "linked.json", 0604},
        {longest, longest, 0644},
        {"new-" + longest.substr(4), "new-" + longest.substr(4), 0644},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r = Run({"-o", c.name, input}, [] { umask(022); });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadFile(dir_ / c.file), json_);
        EXPECT_TRUE(S_ISREG(Lstat(dir_ / c.file).st_mode));
        EXPECT_EQ(Lstat(dir_ / c.file).st_mode & 07777, c.mode);
    }
    for (const char *link : {"link.json", "chain.json", "relative.json", "dangling.json"})
        EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
    EXPECT_EQ(fs::read_symlink(dir_ / "chain.json"), "link.json");
    // Nothing left beside them.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"chain.json", "dangling.json", "kept.json", "link.json",
                                                       "linked.json", "new-" + longest.substr(4), "new.json", longest,
                                                       "relative.json", "secret.json", "sub"}));
    EXPECT_EQ(Listing(dir_ / "sub"), (std::vector<std::string>{"far.json", "made.json"}));

    // A loop of links is an error, and nothing is made.
    fs::create_symlink("loop-b.json", dir_ / "loop-a.json");
    fs::create_symlink("loop-a.json", dir_ / "loop-b.json");
    Result r = Run({"-o", "loop-a.json", input});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write loop-a.json: Too many levels of symbolic links"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a.json"));
}

// A file its caller holds open, as a thumbnail service does: a plain -o
// replaces it, so the caller's descriptor still reads the old bytes;
// --in-place writes into it, so the caller reads the new ones. A new name
// and a link's target are written alike; a failed conversion leaves the
// file as it was.
TEST_F(ExportOutputsTest, InPlaceWritesIntoTheFileItsCallerHolds)
{
    fs::create_symlink("held.png", dir_ / "link.png");
    struct Case {
        std::vector<std::string> options;
        std::string name; // given to -o
        fs::path file;    // the file the caller made and holds
        bool seen;        // the caller's descriptor reads the picture
    } cases[] = {
        {{}, "held.png", "held.png", false},
        {{"--in-place"}, "held.png", "held.png", true},
        {{"--in-place"}, "link.png", "held.png", true},
        {{"--in-place"}, "new.png", "", true},
    };
    const std::string png = Run({"-f", "png", "-o", "-", input}).out;
    ASSERT_EQ(png.rfind("\x89PNG", 0), 0u);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options) + " -o " + c.name);
        fs::remove(dir_ / "new.png");
        int held = -1;
        if (!c.file.empty()) {
            WriteFile(dir_ / c.file, "old bytes, longer than nothing\n");
            held = open((dir_ / c.file).c_str(), O_RDONLY);
            ASSERT_GE(held, 0);
        }
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-f", "png", "-o", c.name, input});
        Result r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(dir_ / c.name), png);
        if (held >= 0) {
            EXPECT_EQ(Drain(held) == png, c.seen);
            close(held);
        }
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));

    WriteFile(dir_ / "held.png", "kept\n");
    Result r = Run({"--in-place", "-f", "png", "-o", "held.png", "missing.gfl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(dir_ / "held.png"), "kept\n");
}

// FIFOs, character devices and sockets are written into and stay what they
// are; a FIFO nobody reads, a directory and standard output (-o -) too.
TEST_F(ExportOutputsTest, SpecialFilesAreWrittenIntoNeverReplaced)
{
    ASSERT_EQ(mkfifo((dir_ / "read.fifo").c_str(), 0644), 0);
    int reader = open((dir_ / "read.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(mkfifo((dir_ / "unread.fifo").c_str(), 0644), 0);
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, (dir_ / "listening.sock").c_str());
    ASSERT_EQ(bind(listener, (struct sockaddr *)&address, sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod((dir_ / "null.json").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    fs::create_directory(dir_ / "folder.json");

    struct Case {
        std::string name;
        int status;
        std::string message; // on stderr
        mode_t kind;         // what the name still is afterwards (0: nothing)
        bool skip;
    } cases[] = {
        {"read.fifo", 0, "", S_IFIFO, false},
        {"unread.fifo", 1, "cannot write unread.fifo: no process reads the FIFO", S_IFIFO, false},
        {"listening.sock", 0, "", S_IFSOCK, false},
        {"null.json", 0, "", S_IFCHR, !root},
        {"folder.json", 1, "cannot write folder.json: Is a directory", S_IFDIR, false},
        {"-", 0, "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skip)
            continue;
        auto started = std::chrono::steady_clock::now();
        Result r = Run({"-f", "json", "-o", c.name, input});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(r.status, c.status);
        if (c.message.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find("plotvue-export: " + c.message + "\n"), std::string::npos) << r.err;
        if (c.kind) {
            EXPECT_EQ(Lstat(dir_ / c.name).st_mode & S_IFMT, c.kind);
        }
        EXPECT_EQ(r.out, c.name == "-" ? json_ : "");
    }
    EXPECT_EQ(Drain(reader), json_);
    int accepted = accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(Drain(accepted), json_);
    close(accepted);
    close(listener);
    close(reader);
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.json"));

    // The names of standard output and standard error write into them as
    // the shell opened them: a file opened for appending (>>) keeps what it
    // held.
    WriteFile(dir_ / "log.json", "earlier\n");
    std::string log = "earlier\n";
    struct Named {
        const char *name;
        int fd;
    } named[] = {{"/dev/stdout", 1}, {"/dev/fd/1", 1}, {"/proc/self/fd/1", 1},
                 {"/dev/stderr", 2}, {"/dev/fd/2", 2}, {"/proc/self/fd/2", 2}};
    for (const Named &n : named) {
        SCOPED_TRACE(n.name);
        Result r = Run({"-f", "json", "-o", n.name, input},
                       [&] { dup2(open((dir_ / "log.json").c_str(), O_WRONLY | O_APPEND), n.fd); });
        EXPECT_EQ(r.status, 0);
        log += json_;
        EXPECT_EQ(ReadFile(dir_ / "log.json"), log);
    }
}

// An output that is an input, by any name: refused before anything is
// written, exit status 1, and the other inputs still converted.
TEST_F(ExportOutputsTest, AnOutputThatIsAnInputIsNotWritten)
{
    const std::string diagram = ReadFile(input);
    WriteFile(dir_ / "same.gfl", diagram);
    fs::create_hard_link(dir_ / "same.gfl", dir_ / "hard.json");
    fs::create_symlink("same.gfl", dir_ / "soft.json");
    fs::create_directory(dir_ / "out");
    WriteFile(dir_ / "out/own.json", diagram); // a diagram with an output's name

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-f", "json", "-o", "same.gfl", "same.gfl"}, "same.gfl is the input same.gfl; not written"},
        {{"-o", "hard.json", "same.gfl"}, "hard.json is the input same.gfl; not written"},
        {{"-o", "soft.json", "same.gfl"}, "soft.json is the input same.gfl; not written"},
        {{"-o", "./same.gfl", "-f", "json", dir_ / "same.gfl"},
         "./same.gfl is the input " + (dir_ / "same.gfl").string() + "; not written"},
        {{"--out-dir", "out", "-j", "2", "same.gfl", "out/own.json", input},
         "out/own.json is the input out/own.json; not written"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Result r = Run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "plotvue-export: " + c.message + "\n");
        EXPECT_EQ(ReadFile(dir_ / "same.gfl"), diagram);
        EXPECT_EQ(ReadFile(dir_ / "out/own.json"), diagram);
        EXPECT_TRUE(fs::is_symlink(dir_ / "soft.json"));
        EXPECT_EQ(Stat(dir_ / "hard.json").st_ino, Stat(dir_ / "same.gfl").st_ino);
    }
    // The other inputs of the batch were converted.
    EXPECT_EQ(ReadFile(dir_ / "out/same.json"), Run({"same.gfl"}).out);
    EXPECT_EQ(ReadFile(dir_ / "out/flowchart.json"), json_);

    // Standard output appended to an input (>>) is that input: no result
    // goes into it, the diagram's nor another's.
    Result r =
        Run({"-f", "png", "same.gfl", input}, [&] { dup2(open((dir_ / "same.gfl").c_str(), O_WRONLY | O_APPEND), 1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: standard output is the input same.gfl; not written\n"
                     "plotvue-export: standard output is the input same.gfl; not written\n");
    EXPECT_EQ(ReadFile(dir_ / "same.gfl"), diagram);

    // Standard input redirected from a file is that file, by any name; a
    // file that is only called "stdin" is not standard input.
    r = Run({"-f", "png", "-o", "hard.json", "-"}, [&] { dup2(open((dir_ / "same.gfl").c_str(), O_RDONLY), 0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvue-export: hard.json is the input stdin; not written\n");
    EXPECT_EQ(ReadFile(dir_ / "same.gfl"), diagram);
    WriteFile(dir_ / "stdin", diagram);
    r = RunWithInput({"-f", "json", "-o", "stdin", "-"}, diagram);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "stdin").rfind("{\"file\": \"stdin\",", 0), 0u);
}

// A writable file in a folder its user may not write is overwritten in
// place, once the output is whole; when it cannot take the output, it keeps
// its old content. (As root, the child runs as nobody to be such a user.)
TEST_F(ExportOutputsTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    fs::create_directory(dir_ / "locked");
    WriteFile(dir_ / "locked/out.json", "earlier output, longer than nothing\n");
    WriteFile(dir_ / "locked/big.json", "earlier output\n");
    std::optional<uid_t> nobody;
    if (geteuid() == 0) {
        struct passwd *user = getpwnam("nobody");
        ASSERT_NE(user, nullptr);
        nobody = user->pw_uid;
        ASSERT_EQ(chown((dir_ / "locked/out.json").c_str(), user->pw_uid, user->pw_gid), 0);
        ASSERT_EQ(chown((dir_ / "locked/big.json").c_str(), user->pw_uid, user->pw_gid), 0);
    }
    chmod((dir_ / "locked/out.json").c_str(), 0640);
    chmod((dir_ / "locked").c_str(), 0555);
    fs::copy_file(input, dir_ / "in.gfl");
    chmod((dir_ / "in.gfl").c_str(), 0644);
    const ino_t inode = Stat(dir_ / "locked/out.json").st_ino;
    auto as_user = [nobody] {
        if (nobody && setuid(*nobody) != 0)
            _exit(125);
    };

    Result r = Run({"-o", "locked/out.json", "in.gfl"}, as_user);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "locked/out.json"), Run({"in.gfl"}).out);
    EXPECT_EQ(Stat(dir_ / "locked/out.json").st_ino, inode);
    EXPECT_EQ(Stat(dir_ / "locked/out.json").st_mode & 07777, 0640u);

    // Too large for the file size limit: the old content stays whole.
    fs::copy_file(source + "/examples/capacity.gfl", dir_ / "capacity.gfl");
    chmod((dir_ / "capacity.gfl").c_str(), 0644);
    r = Run({"-o", "locked/big.json", "capacity.gfl"}, [&] {
        as_user();
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write locked/big.json: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "locked/big.json"), "earlier output\n");

    // A new name there cannot be made at all.
    r = Run({"-o", "locked/new.json", "in.gfl"}, as_user);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("plotvue-export: cannot write locked/new.json: Permission denied"), std::string::npos)
        << r.err;
    EXPECT_EQ(Listing(dir_ / "locked"), (std::vector<std::string>{"big.json", "out.json"}));

    // In a folder with the sticky bit (as /tmp), another user's file that
    // may be written but not replaced is written in place too.
    if (nobody) {
        fs::create_directory(dir_ / "shared");
        chmod((dir_ / "shared").c_str(), 01777);
        WriteFile(dir_ / "shared/out.json", "earlier output\n");
        chmod((dir_ / "shared/out.json").c_str(), 0666);
        const ino_t shared = Stat(dir_ / "shared/out.json").st_ino;
        r = Run({"-o", "shared/out.json", "in.gfl"}, as_user);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(dir_ / "shared/out.json"), Run({"in.gfl"}).out);
        EXPECT_EQ(Stat(dir_ / "shared/out.json").st_ino, shared);
        EXPECT_EQ(Listing(dir_ / "shared"), std::vector<std::string>{"out.json"});
    }
}
