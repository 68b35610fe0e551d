// clang-format off
// GetProfileString / GetProfileInt: WIN.INI with Windows' rules, where the
// file is found, and the default printer that CUPS supplies when the file
// names none.
#include <windows.h>

#include "platform/kernel/cups/cups_connection.h"
#include "platform/kernel/profile_default_device.h"
#include "support/cups_test_env.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kWinIni[] =
    "; settings of the era\r\n"
    "[Windows]\r\n"
    "  Device =  Laser Jet , HPPCL , LPT1:   \r\n"
    "load=\r\n"
    ";spooler=no\r\n"
    "spooler = yes\r\n"
    "not an entry\r\n"
    "Device=the second one is never seen\r\n"
    "[ports]\n"
    "LPT1:=\n"
    "[windows]\n"
    "extra=from a second section of the same name\n"
    "[Numbers]\n"
    "plain=42\n"
    "trailing=102abc\n"
    "negative=-5\n"
    "wraps=70000\n"
    "word=yes\n";

class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::FreshTestFolder("profile-");
        ini_ = (dir_ / "win.ini").string();
        write(ini_, kWinIni);
        setenv("PLOTVUE_WININI", ini_.c_str(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }
    void TearDown() override
    {
        unsetenv("PLOTVUE_WININI");
        unsetenv("LPDEST");
        cupsSetServer(nullptr);
        fs::remove_all(dir_);
    }
    static void write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // No scheduler at all: a port where nothing listens.
    static void noCups() { cupsSetServer("127.0.0.1:1"); }

    fs::path dir_;
    std::string ini_;
};

struct Lookup {
    const char* section;
    const char* key;
    const char* defaultValue;
    int size;
    const char* expected;
    int result;
};

TEST_F(Profile, LooksUpWithWindowsRules)
{
    // clang-format off
    noCups();
    const Lookup cases[] = {
        {"windows", "Device", "", 80, "Laser Jet , HPPCL , LPT1:", 25},   // blanks round the value dropped
        {"WINDOWS", "dEVICE", "", 80, "Laser Jet , HPPCL , LPT1:", 25},   // names without regard to case
        {"windows", "spooler", "no", 80, "yes", 3},                        // ';' line is a comment
        {"windows", "load", "dflt", 80, "", 0},                            // present but empty: no default
        {"windows", "missing", "dflt", 80, "dflt", 4},                     // missing key
        {"windows", "missing", nullptr, 80, "", 0},                        // NULL default is ""
        {"nosuch", "Device", "dflt", 80, "dflt", 4},                       // missing section
        {"windows", "not an entry", "dflt", 80, "dflt", 4},                // a line without '='
        {"windows", "extra", "dflt", 80, "dflt", 4},                       // first section of a name wins
        {"windows", "Device", "", 6, "Laser", 5},                          // cut to the buffer, with NUL
        {"windows", "Device", "", 1, "", 0},
        {"windows", "missing", "long default", 5, "long", 4},             // the default is cut too
        {"ports", "LPT1:", "dflt", 80, "", 0},
        {"numbers", "plain", "", 80, "42", 2},                             // LF line ends as well as CR LF
        // clang-format on
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " size " + std::to_string(c.size));
        char buffer[100];
        std::memset(buffer, '#', sizeof buffer);
        int result = GetProfileString(c.section, c.key, c.defaultValue, buffer, c.size);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }
    char untouched = '#';
    EXPECT_EQ(GetProfileString("windows", "Device", "", &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetProfileString("windows", "Device", "", nullptr, 80), 0);
}

TEST_F(Profile, EnumeratesKeysAndSections)
{
    noCups();
    char buffer[100];
    int n = GetProfileString("windows", nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(n, 27);
    EXPECT_EQ(std::string(buffer, 28), std::string("Device\0load\0spooler\0Device\0\0", 28));

    // Too small: the last name is cut and followed by two NULs; result size - 2.
    std::memset(buffer, '#', sizeof buffer);
    n = GetProfileString("windows", nullptr, "", buffer, 10);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(std::string(buffer, 10), std::string("Device\0l\0\0", 10));
    EXPECT_EQ(buffer[10], '#');

    n = GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(std::string(buffer, 31), std::string("Windows\0ports\0windows\0Numbers\0\0", 31));

    n = GetProfileString("nosuch", nullptr, "dflt", buffer, sizeof buffer);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, ANulByteEndsItsLine)
{
    // What a caller gets back is a C string: a NUL in the file ends the text
    // of its line, so counts and lists match the strings in the buffer.
    noCups();
    const char text[] = "[windows]\nDevice=PDF\0,junk\nlo\0ad=x\nspooler=yes\n[se\0c]\n[ports]\n";
    write(ini_, std::string(text, sizeof text - 1));
    char buffer[80];
    EXPECT_EQ(GetProfileString("windows", "Device", "", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "PDF");
    int n = GetProfileString("windows", nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), std::string("Device\0spooler\0\0", 16));
    n = GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), std::string("windows\0ports\0\0", 15));
}

TEST_F(Profile, ReadsIntegers)
{
    noCups();
    struct {
        const char* key;
        int defaultValue;
        WORD expected;
    } cases[] = {
        {"plain", 7, 42}, {"trailing", 7, 102}, {"negative", 7, 0},      {"wraps", 7, static_cast<WORD>(70000)},
        {"word", 7, 0},   {"missing", 7, 7},    {"missing", -1, 0xFFFF},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetProfileInt("Numbers", c.key, c.defaultValue), c.expected);
    }
}

TEST_F(Profile, FindsTheFile)
{
    noCups();
    write((dir_ / "xdg/plotvue/win.ini").string(), "[a]\nk=xdg\n");
    write((dir_ / "home/.config/plotvue/win.ini").string(), "[a]\nk=home\n");
    const char* savedHome = std::getenv("HOME");
    std::string home = savedHome ? savedHome : "";
    char buffer[20];

    GetProfileString("a", "k", "none", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none") << "PLOTVUE_WININI wins";

    unsetenv("PLOTVUE_WININI");
    setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
    setenv("HOME", (dir_ / "home").c_str(), 1);
    GetProfileString("a", "k", "none", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "xdg");

    setenv("XDG_CONFIG_HOME", "", 1);
    GetProfileString("a", "k", "none", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "home");

    setenv("PLOTVUE_WININI", (dir_ / "does-not-exist.ini").c_str(), 1);
    GetProfileString("a", "k", "none", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none");

    unsetenv("XDG_CONFIG_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
}

// The resident set of this process, in bytes.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// What is not a regular file counts as no file, and is never waited on: a
// FIFO without a writer, an endless device, a directory.
TEST_F(Profile, AWinIniThatIsNotARegularFileCountsAsMissing)
{
    noCups();
    std::string fifo = (dir_ / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir_.string()}) {
        SCOPED_TRACE(path);
        setenv("PLOTVUE_WININI", path.c_str(), 1);
        long before = ResidentBytes();
        auto start = std::chrono::steady_clock::now();
        char buffer[80];
        EXPECT_EQ(GetProfileString("windows", "load", "none", buffer, sizeof buffer), 4);
        EXPECT_STREQ(buffer, "none");
        EXPECT_EQ(GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_LT(ResidentBytes() - before, 16L << 20);
    }
}

// Windows 3.x reads 64 KiB of an initialisation file; what lies past that
// is not seen.
TEST_F(Profile, OnlyTheFirst64KiBOfTheFileCount)
{
    noCups();
    std::string text = "[windows]\nearly=yes\n";
    while (text.size() < 65536 - 16)
        text += "; padding line\n";
    text.resize(65536 - 16, ';');
    text += "\nlast=";
    int lastLength = static_cast<int>(65536 - text.size() - 1);
    text += std::string(static_cast<std::size_t>(lastLength), 'x') + "\n"; // ends exactly at 64 KiB
    ASSERT_EQ(text.size(), 65536u);
    text += "late=no\n[beyond]\nkey=1\n";
    write(ini_, text);
    char buffer[80];
    EXPECT_EQ(GetProfileString("windows", "early", "", buffer, sizeof buffer), 3);
    EXPECT_EQ(GetProfileString("windows", "last", "", buffer, sizeof buffer), lastLength);
    EXPECT_EQ(GetProfileString("windows", "late", "none", buffer, sizeof buffer), 4);
    EXPECT_EQ(GetProfileString("beyond", "key", "none", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "none");

    // A line that runs on past the limit is not read at all, lest a cut
    // FILE: port name another file; one whose line feed alone lies past it
    // is whole.
    const std::string device = "Device=PDF,CUPS,FILE:/tmp/diagram";
    std::string head = "[windows]\nearly=yes\n;";
    head += std::string(65536 - head.size() - 1 - device.size(), ';') + "\n";
    ASSERT_EQ((head + device).size(), 65536u);
    struct Case {
        const char* after; // the bytes past the limit
        const char* device;
    } cases[] = {
        {"-old.pdf\n", "none"},
        {"\n[other]\n", "PDF,CUPS,FILE:/tmp/diagram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        write(ini_, head + device + c.after);
        EXPECT_EQ(GetProfileString("windows", "early", "", buffer, sizeof buffer), 3);
        GetProfileString("windows", "Device", "none", buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.device);
    }
}

// Every profile call without a Device entry asks for the default printer;
// one answer serves a burst of them, until the scheduler, the user's choice
// or enough time changes.
TEST_F(Profile, TheDefaultPrinterIsAskedForOncePerBurst)
{
    write(ini_, "[windows]\nload=\n");
    noCups();
    kernel::testing::SetDefaultDeviceLifetime(std::chrono::milliseconds(-1));
    char buffer[80];
    auto asked = [] { return kernel::testing::CupsConnectionAttempts(); };

    int before = asked();
    for (int i = 0; i < 50; ++i) {
        GetProfileString("windows", "Device", "", buffer, sizeof buffer);
        GetProfileString("windows", nullptr, "", buffer, sizeof buffer);
        GetProfileInt("windows", "load", 0);
    }
    EXPECT_EQ(asked() - before, 1);

    setenv("LPDEST", "SomeQueue", 1); // another choice: asked again
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_EQ(asked() - before, 2);
    cupsSetServer("127.0.0.1:2"); // another scheduler
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_EQ(asked() - before, 3);

    kernel::testing::SetDefaultDeviceLifetime(std::chrono::milliseconds(100));
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_EQ(asked() - before, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_EQ(asked() - before, 5) << "the answer is old";
    kernel::testing::SetDefaultDeviceLifetime(std::chrono::milliseconds(-1));
}

TEST_F(Profile, DeviceFallsBackToTheDefaultCupsDestination)
{
    write(ini_, "[windows]\nload=\n");
    char buffer[80];

    noCups();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetProfileString("windows", "Device", "", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    {
        cups_test::StalledScheduler stalled;
        ASSERT_TRUE(stalled.ready());
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetProfileString("windows", "Device", "", buffer, sizeof buffer), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }

    REQUIRE_CUPS_DESTINATION();
    std::string expected = cups_test::Destination() + ",CUPS,CUPS:";
    setenv("LPDEST", cups_test::Destination().c_str(), 1);
    EXPECT_EQ(GetProfileString("windows", "Device", "", buffer, sizeof buffer), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(GetProfileString("windows", nullptr, "", buffer, sizeof buffer), 12);
    EXPECT_EQ(std::string(buffer, 13), std::string("load\0Device\0\0", 13));

    // A section [windows] is not needed for the entry to appear.
    write(ini_, "");
    GetProfileString("Windows", "device", "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected);

    // The file's own entry wins over CUPS.
    write(ini_, "[windows]\ndevice=Mine,X,FILE:/tmp/x.pdf\n");
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Mine,X,FILE:/tmp/x.pdf");

    // The user's lpoptions Default, as `lpoptions -d` writes it.
    write(ini_, "[windows]\n");
    unsetenv("LPDEST");
    const char* savedHome = std::getenv("HOME");
    std::string home = savedHome ? savedHome : "";
    write((dir_ / "home/.cups/lpoptions").string(), "Dest Other\nDefault " + cups_test::Destination() + "\n");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    GetProfileString("windows", "Device", "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected);
    if (savedHome)
        setenv("HOME", home.c_str(), 1);

    // A default that names no destination gives no entry.
    write(ini_, "[windows]\n");
    setenv("LPDEST", "NoSuchPlotvuePrinter", 1);
    EXPECT_EQ(GetProfileString("windows", "Device", "", buffer, sizeof buffer), 0);
}

} // namespace
