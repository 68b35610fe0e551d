// What plotvue-export reads: only regular files, and a name that is
// anything else is refused at once, never waited on.
#include "export_process.h"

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
        std::string reason;  // after "cannot open NAME: "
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
        {long_path, "the path is longer than 127 bytes", false},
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
    EXPECT_EQ(r.err.size(), batch_err.size()) << r.err;  // the same lines, in the order the workers end
    EXPECT_EQ(Listing(dir_ / "out"), std::vector<std::string>{"flowchart.json"});
    // The FIFO still holds what its writer put there.
    char start[8];
    EXPECT_EQ(read(reader, start, sizeof start), 8);
    close(writer);
    close(reader);
    close(listener);
}
