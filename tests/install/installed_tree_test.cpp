// The installed tree, as a user's system sees it: this build is installed
// with `cmake --install --prefix /usr` into a temporary DESTDIR (once per test
// process), then the programs are run from there, the desktop entry and the
// MIME type are checked with the desktop's own tools, the icons are compared
// with the drawing they come from, and the man pages are rendered by man(1).
#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_folders.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Outcome of one shell command. A status of -1 means the command gave no exit status: it could not
// be started, or a signal ended the shell.
struct RunResult {
    int status = -1;
    std::string output; // what the command wrote to its standard output
};

// Runs a shell command; redirections are part of the command.
RunResult Shell(const std::string& command)
{
    RunResult result;
    result.output = testsupport::ShellOutput(command, &result.status);
    return result;
}

// Makes a path one literal word for the shell. Inside single quotes only the quote itself is
// special, so it is written as a closing quote, an escaped quote and a reopening one: a'b becomes
// 'a'\''b'.
std::string Quote(const fs::path& path)
{
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives the file's bytes unchanged. A file that cannot be opened yields an empty string rather
// than an error, so a caller notices it through a failed search or comparison.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One installation per test process, into a DESTDIR of its own.
class InstallOnce : public ::testing::Environment {
public:
    void SetUp() override
    {
        root = testsupport::TempDir("install");
        if (root.empty())
            return;
        install = Shell("DESTDIR=" + Quote(root) + " " + Quote(PLOTVUE_CMAKE_COMMAND) + " --install " +
                        Quote(PLOTVUE_BINARY_DIR) + " --prefix /usr 2>&1");
    }
    void TearDown() override
    {
        if (!root.empty())
            fs::remove_all(root);
    }

    // The DESTDIR folder, which tests also use for their own input and output files. Empty until
    // SetUp has made it.
    fs::path root;
    RunResult install;
};

// Registered during static initialization, before the tests start. GoogleTest takes ownership of
// the environment and deletes it, so this pointer is for access and must not be deleted here.
InstallOnce* const installation = static_cast<InstallOnce*>(::testing::AddGlobalTestEnvironment(new InstallOnce));

// A function and not a constant, because root is still empty during static initialization and gets
// its value when the environment is set up. Share() builds on it for the same reason.
fs::path Usr()
{
    return installation->root / "usr";
}

fs::path Share()
{
    return Usr() / "share";
}

// The source tree, for the files that installed ones are compared with or that serve as sample
// input.
fs::path Source()
{
    return PLOTVUE_SOURCE_DIR;
}

class Installed : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can rely on
    // a finished installation.
    void SetUp() override
    {
        ASSERT_FALSE(installation->root.empty()) << "no temporary directory";
        ASSERT_EQ(installation->install.status, 0) << installation->install.output;
    }
};

// Whether this build includes the viewer. Tests of the viewer's files skip themselves without it,
// and HoldsEveryFile then demands that those files are absent.
constexpr bool kViewerBuilt = PLOTVUE_VIEWER_BUILT;
// The macro expands to a comma-separated list, from which the array's element type and length are
// deduced. A size added in the build is therefore tested without a change here.
constexpr std::array kIconSizes = {PLOTVUE_ICON_SIZES};
// The version of project(), which both programs and their man pages carry.
const char kVersion[] = PLOTVUE_PROJECT_VERSION;

// A man page's source with roff's escaped minus signs made plain.
std::string PlainManSource(const fs::path& page)
{
    std::string text = ReadText(page);
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the backslash of the pair and steps over both characters, so \-\-help becomes
        // --help. Other roff escapes stay as they are. The bound check keeps a backslash at the
        // very end of the text from reading past it.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
            plain += '-';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Every match of pattern, its groups joined by ", ".
std::set<std::string> Matches(const std::string& text, const std::string& pattern)
{
    // A set, so repeated mentions and their order don't matter when two texts are compared. The
    // pattern needs at least one group: group 0, the whole match, is left out, and a pattern
    // without groups would add just an empty string.
    std::set<std::string> found;
    std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::string joined;
        // Joining with ", " gives one form to texts that separate the groups differently: a match
        // with groups -x and --long is stored as "-x, --long" whatever stood between them.
        for (size_t group = 1; group < it->size(); ++group)
            joined += (group > 1 ? ", " : "") + (*it)[group].str();
        found.insert(joined);
    }
    return found;
}

// Formats a set for a failure message, with a leading blank before each name so that it can follow
// a label directly.
std::string Listed(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text.empty() ? " (none)" : text;
}

// The keys of a desktop entry's group, [Desktop Entry] unless told.
std::map<std::string, std::string> DesktopKeys(const fs::path& file, const std::string& group = "[Desktop Entry]")
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadText(file));
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        // A header line switches collecting on or off, so a key of the same name in another group
        // cannot replace the one asked for. The comparison covers the whole line, brackets
        // included.
        if (!line.empty() && line[0] == '[') {
            inGroup = line == group;
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them: A=b=c gives key A
        // and value b=c. Blanks around the sign are kept, and a repeated key keeps its last value.
        size_t equals = line.find('=');
        if (inGroup && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// Splits a desktop entry list such as "Graphics;Viewer;". Empty items are dropped, so the closing
// semicolon adds nothing, and the set makes the comparison independent of order.
std::set<std::string> SemicolonList(const std::string& value)
{
    std::set<std::string> items;
    std::istringstream in(value);
    std::string item;
    while (std::getline(in, item, ';'))
        if (!item.empty())
            items.insert(item);
    return items;
}

// Takes the type name from the installed package, so the tests compare the entries with what is
// really registered and not with a name repeated here. Empty when the file is missing or holds no
// such element; callers assert on that first.
std::string DiagramMimeType()
{
    std::string xml = ReadText(Share() / "mime/packages/plotvue.xml");
    std::smatch match;
    if (!std::regex_search(xml, match, std::regex("<mime-type type=\"([^\"]+)\"")))
        return {};
    return match[1].str();
}

// The icon's text drawing as RGBA pixels: the legend's characters mapped
// through the 16-colour VGA palette, "transparent" to alpha 0.
struct Drawing {
    int width = 0;
    int height = 0;
    // Transparent is the single value 0, as ReadPng also stores it, so pixels from both sources
    // can be compared as plain numbers.
    std::vector<uint32_t> rgba; // 0xRRGGBBAA, rows top first
};

Drawing ReadDrawing(const fs::path& file)
{
    static constexpr uint32_t kVga[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    Drawing drawing;
    std::map<char, uint32_t> legend;
    std::istringstream lines(ReadText(file));
    std::string line;
    bool pixels = false;
    while (std::getline(lines, line)) {
        // Once the "pixels" line has been seen, the rest of the file is picture rows, so size and
        // legend must come before it. A character missing from the legend makes at() throw, which
        // fails the test.
        if (pixels) {
            for (char c : line)
                drawing.rgba.push_back(legend.at(c));
            continue;
        }
        std::istringstream words(line);
        std::string keyword, a, b;
        words >> keyword >> a >> b;
        if (keyword == "size") {
            drawing.width = std::stoi(a);
            drawing.height = std::stoi(b);
        } else if (keyword == "legend") {
            // Shifts the palette's RGB value up by one byte and sets alpha to opaque: colour 9 is
            // 0xFF0000 and becomes 0xFF0000FF. The shift binds tighter than the bitwise or.
            legend[a[0]] = b == "transparent" ? 0 : kVga[std::stoi(b)] << 8 | 0xFF;
        } else if (keyword == "pixels") {
            pixels = true;
        }
    }
    return drawing;
}

// Reads a PNG through libpng's simplified interface into the pixel layout that Drawing uses.
// Returns false when the file cannot be opened or decoded; the output arguments are then left
// untouched.
bool ReadPng(const fs::path& file, int& width, int& height, std::vector<uint32_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return false;
    // Asks libpng to convert whatever the file stores to 8-bit RGBA. This must come before
    // PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // The null background is allowed because alpha is kept, and a row stride of 0 means rows
    // packed without gaps, which the loop below relies on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.clear();
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        uint32_t pixel = static_cast<uint32_t>(bytes[i]) << 24 | bytes[i + 1] << 16 | bytes[i + 2] << 8 | bytes[i + 3];
        // The colour under a fully transparent pixel is invisible and may be anything, so it is
        // reduced to 0 and cannot cause a false difference.
        rgba.push_back(bytes[i + 3] == 0 ? 0 : pixel);
    }
    return true;
}

// An Exec line's arguments as the desktop entry format splits them: at
// blanks, with double quotes around an argument that holds any, and the
// field codes replaced (%% is a percent sign).
std::vector<std::string> ExecArguments(const std::string& exec, const std::map<char, std::string>& fields)
{
    std::vector<std::string> args;
    std::string arg;
    // inArg is kept apart from the text collected so far, so that a pair of quotes with nothing
    // between them still counts as an argument. As an example, a "b c" %% gives the three
    // arguments a, b c and %.
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                arg += c == '\\' && i + 1 < exec.size() ? exec[++i] : c;
        } else if (c == ' ') {
            // Several blanks in a row end one argument and add no empty ones.
            if (inArg)
                args.push_back(arg);
            arg.clear();
            inArg = false;
        } else if (c == '"') {
            // A quote opens quoted text without ending the argument, so quoted and plain pieces
            // that touch are joined into one.
            quoted = inArg = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // The replacement is appended after splitting, so a path with blanks stays a single
            // argument. A code that is not in fields makes at() throw, so an unexpected one in the
            // Exec line fails the test.
            char code = exec[++i];
            arg += code == '%' ? std::string("%") : fields.at(code);
            inArg = true;
        } else {
            arg += c;
            inArg = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArg)
        args.push_back(arg);
    return args;
}

// Runs a program the way a file manager runs a thumbnailer: no shell, the
// program looked up on PATH, and (when the test runs as root) as an
// unprivileged user, for whom read-only really is read-only. The exit
// status, or -1.
int RunAsThumbnailer(const std::vector<std::string>& args, const std::string& path, const fs::path& outputFolder)
{
    constexpr uid_t kNobody = 65534;
    bool drop = geteuid() == 0;
    if (drop && chown(outputFolder.c_str(), kNobody, kNobody) != 0)
        return -1;
    testsupport::SpawnOptions options;
    options.extraEnv = {"PATH=" + path};
    options.searchPath = true;
    options.stdinPath = "/dev/null";
    options.stdoutPath = "/dev/null";
    options.beforeExec = [drop] {
        return !drop || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
    };
    return testsupport::RunWith(args, options, 60);
}

} // namespace

TEST_F(Installed, HoldsEveryFile)
{
    std::vector<std::string> files = {
        "bin/plotvue-export",
        "share/mime/packages/plotvue.xml",
        "share/thumbnailers/plotvue.thumbnailer",
        "share/man/man1/plotvue-export.1",
    };
    const std::vector<std::string> viewerFiles = {
        "bin/plotvue",
        "share/applications/plotvue.desktop",
        "share/man/man1/plotvue.1",
    };
    if (kViewerBuilt)
        files.insert(files.end(), viewerFiles.begin(), viewerFiles.end());
    else
        for (const std::string& file : viewerFiles)
            EXPECT_FALSE(fs::exists(Usr() / file)) << file << " without the viewer";
    for (int size : kIconSizes)
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/plotvue.png");
    files.push_back("share/icons/hicolor/scalable/apps/plotvue.svg");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        fs::path path = Usr() / file;
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_GT(fs::file_size(path), 0u);
        if (file.starts_with("bin/")) {
            EXPECT_NE(fs::status(path).permissions() & fs::perms::others_exec, fs::perms::none);
        }
    }
}

TEST_F(Installed, ConverterAnswersVersionAndConverts)
{
    fs::path program = Usr() / "bin/plotvue-export";
    RunResult version = Shell(Quote(program) + " --version 2>&1");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "plotvue-export " + std::string(kVersion) + "\n");
    std::string page = PlainManSource(Share() / "man/man1/plotvue-export.1");
    EXPECT_NE(page.find("\"plotvue-export " + std::string(kVersion) + "\""), std::string::npos)
        << "the man page quotes another version";
    // rfind with start position 0 can match nowhere but at the beginning, so this tests that the
    // page starts with its title line.
    EXPECT_EQ(page.rfind(".TH PLOTVUE-EXPORT 1 ", 0), 0u);
    EXPECT_NE(page.substr(0, page.find('\n')).find(" \"Plotvue " + std::string(kVersion) + "\" "), std::string::npos)
        << "the man page's title line names another version";

    // The installed program works on its own, away from the build tree.
    fs::path input = installation->root / "two.gfl";
    // A small diagram of two nodes, Start and End, and one link; the JSON counts checked at the
    // end come from it.
    std::ofstream(input) << "2\nStart\n0\n40\n30\nEnd\n5\n140\n30\n1\n1\n2\n";
    fs::path output = installation->root / "two.json";
    // Starts from the root folder with absolute paths, so nothing can be found by way of the
    // test's working directory.
    RunResult convert = Shell("cd / && " + Quote(program) + " -o " + Quote(output) + " " + Quote(input) + " 2>&1");
    EXPECT_EQ(convert.status, 0) << convert.output;
    std::string json = ReadText(output);
    EXPECT_NE(json.find("\"nodeCount\": 2, \"linkCount\": 1"), std::string::npos) << json;
}

TEST_F(Installed, ViewerAnswersVersionWithoutADisplay)
{
    if (!kViewerBuilt)
        GTEST_SKIP() << "this build has no viewer (its window system is not part of it)";
    // Removes the display variables and any Qt platform choice from the environment, so the test
    // gives the same answer on a desktop as on a machine without one.
    RunResult version = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quote(Usr() / "bin/plotvue") +
                              " --version 2>&1");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, "plotvue " + std::string(kVersion) + "\n");
    std::string page = ReadText(Share() / "man/man1/plotvue.1");
    EXPECT_NE(page.find("\"plotvue " + std::string(kVersion) + "\""), std::string::npos)
        << "the man page quotes another version";
    EXPECT_NE(page.substr(0, page.find('\n')).find(" \"Plotvue " + std::string(kVersion) + "\" "), std::string::npos)
        << "the man page's title line names another version";
}

std::vector<std::string> InstalledPrograms()
{
    std::vector<std::string> programs = {"bin/plotvue-export"};
    if (kViewerBuilt)
        programs.push_back("bin/plotvue");
    return programs;
}

// What only tests use is in no installed program: the font of known metrics
// (win16_gdi_testing), the names of the tests' switches, and the seams of
// the test builds (cmake/TestSeams.cmake).
TEST_F(Installed, ProgramsCarryNoTestOnlyCode)
{
    const char* const switches[] = {"PLOTVUE_EXPORT_TEST_FAULTS", "PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS", "PLOTVUE_FAIL",
                                    "PLOTVUE_MESSAGEBOX_LOG"};
    const std::regex seam(
        "CreateFixedMetricsFont|FaultInjected|inject_test_fault|test_time_limit|SetCreateDCObserver|LastPrintJobId|"
        "LastPrintFailure|(kernel|gdi|user|plotvue_export)::testing::");
    for (const std::string& program : InstalledPrograms()) {
        SCOPED_TRACE(program);
        std::string bytes = ReadText(Usr() / program);
        for (const char* name : switches)
            EXPECT_EQ(bytes.find(name), std::string::npos) << name;
        RunResult symbols = Shell(Quote(PLOTVUE_NM) + " -C --defined-only " + Quote(Usr() / program) + " 2>&1");
        ASSERT_EQ(symbols.status, 0) << symbols.output.substr(0, 400);
        EXPECT_NE(symbols.output.find(" T main\n"), std::string::npos) << "nm listed no symbols";
        std::istringstream lines(symbols.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_FALSE(std::regex_search(line, seam)) << line;
    }
}

// The tests' switches set in a user's environment change nothing: a fault
// named for an input and a worker's time limit of 1 ms leave the batch as
// it is, and the viewer told to fail at RegisterClass and to write its
// message boxes to a file starts as always (it runs until stopped). The
// build's test programs, which do take them, show that the switches are
// the right ones.
TEST_F(Installed, TestSwitchesDoNothingInInstalledPrograms)
{
    fs::path inputs = installation->root / "switch-inputs";
    fs::create_directories(inputs);
    for (const char* name : {"one.gfl", "two.gfl"})
        std::ofstream(inputs / name) << "2\nStart\n0\n40\n30\nEnd\n5\n140\n30\n1\n1\n2\n";
    struct Converter {
        fs::path program;
        bool obeys;
    };
    for (const Converter& c :
         {Converter{Usr() / "bin/plotvue-export", false}, Converter{PLOTVUE_EXPORT_TESTING, true}}) {
        SCOPED_TRACE(c.program);
        fs::path out = installation->root / (c.obeys ? "switch-out-testing" : "switch-out");
        std::string one = (inputs / "one.gfl").string();
        RunResult run =
            Shell("PLOTVUE_EXPORT_TEST_FAULTS=" + Quote("kill:" + one) + " PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS=1 " +
                  Quote(c.program) + " -q -f json -j 2 --out-dir " + Quote(out) + " " + Quote(one) + " " +
                  Quote(inputs / "two.gfl") + " 2>&1");
        EXPECT_EQ(run.status, c.obeys ? 1 : 0) << run.output;
        EXPECT_EQ(fs::exists(out / "one.json"), !c.obeys);
    }

    if (!kViewerBuilt)
        return;
    struct Viewer {
        fs::path program;
        bool obeys;
    };
    for (const Viewer& v : {Viewer{Usr() / "bin/plotvue", false}, Viewer{PLOTVUE_VIEWER_TESTING, true}}) {
        SCOPED_TRACE(v.program);
        fs::path session = installation->root / (v.obeys ? "session-testing" : "session");
        fs::create_directories(session);
        fs::permissions(session, fs::perms::owner_all);
        fs::path log = session / "boxes";
        RunResult run =
            Shell("cd " + Quote(session) + " && env QT_QPA_PLATFORM=offscreen PLOTVUE_SESSION_DIR=" + Quote(session) +
                  " PLOTVUE_WININI=" + Quote(session / "win.ini") +
                  " PLOTVUE_FAIL=RegisterClass PLOTVUE_MESSAGEBOX_LOG=" + Quote(log) + " timeout 3 " +
                  Quote(v.program) + " 2>&1");
        EXPECT_EQ(run.status == 124, !v.obeys) << "exit status " << run.status << ": " << run.output;
        EXPECT_EQ(fs::exists(log), v.obeys);
    }
}

// Each program is built as a distribution builds its packages, as Debian's
// hardening-check sees it: a position-independent executable, its
// relocations read-only after binding them all at start (full RELRO,
// BIND_NOW), the strong stack protector and the fortified C library
// functions (not in a sanitized build, which keeps the plain ones; nor
// control-flow protection, which dpkg-buildflags does not ask for); and it
// takes FreeType, libpng, zlib and the C++ runtime from the system's
// shared libraries, as readelf shows.
TEST_F(Installed, ProgramsAreHardenedOnTheSystemsSharedLibraries)
{
    if (!PLOTVUE_HARDENED)
        GTEST_SKIP() << "built with PLOTVUE_HARDENING off";
    for (const std::string& program : InstalledPrograms()) {
        SCOPED_TRACE(program);
        std::string path = Quote(Usr() / program);
        RunResult hardening = Shell(std::string("hardening-check --nocfprotection ") +
                                    (PLOTVUE_SANITIZED ? "--nofortify " : "") + path + " 2>&1");
        EXPECT_EQ(hardening.status, 0) << hardening.output;

        RunResult dynamic = Shell(Quote(PLOTVUE_READELF) + " -W -d " + path + " 2>&1");
        ASSERT_EQ(dynamic.status, 0) << dynamic.output.substr(0, 400);
        for (const char* library : {"libfreetype.so.6", "libpng16.so.16", "libz.so.1", "libstdc++.so.6"})
            EXPECT_NE(dynamic.output.find("Shared library: [" + std::string(library) + "]"), std::string::npos)
                << library << " is not among the shared libraries needed";
        RunResult imports = Shell(Quote(PLOTVUE_NM) + " -D --undefined-only " + path + " 2>&1");
        ASSERT_EQ(imports.status, 0) << imports.output.substr(0, 400);
        for (const char* own : {"png_", "FT_", "deflate"})
            EXPECT_TRUE(std::regex_search(imports.output, std::regex(" U " + std::string(own))))
                << own << "... is not taken from a shared library";
    }
}

// Every PDF is our own writer's: no installed program names cairo (linked
// or to be opened at run time) or defines a C library function of its own,
// and the installed converter's printed page is a whole PDF with its text.
TEST_F(Installed, ProgramsWriteTheirPdfsThemselves)
{
    std::vector<std::string> programs = {"bin/plotvue-export"};
    if (kViewerBuilt)
        programs.push_back("bin/plotvue");
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        EXPECT_EQ(ReadText(Usr() / program).find("libcairo"), std::string::npos);
        RunResult symbols = Shell(Quote(PLOTVUE_NM) + " --defined-only " + Quote(Usr() / program) + " 2>&1");
        ASSERT_EQ(symbols.status, 0) << symbols.output.substr(0, 400);
        EXPECT_EQ(symbols.output.find(" T __snprintf_chk\n"), std::string::npos);
    }

    fs::path input = installation->root / "page.gfl", output = installation->root / "page.pdf";
    std::ofstream(input) << "2\nStart\n0\n40\n30\nEnd\n5\n140\n30\n1\n1\n2\n";
    RunResult convert = Shell("cd / && " + Quote(Usr() / "bin/plotvue-export") + " --page a4 -o " + Quote(output) +
                              " " + Quote(input) + " 2>&1");
    ASSERT_EQ(convert.status, 0) << convert.output;
    RunResult check = Shell("qpdf --check " + Quote(output) + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    RunResult text = Shell("pdftotext " + Quote(output) + " - 2>&1");
    EXPECT_NE(text.output.find("Start"), std::string::npos) << text.output;
}

TEST_F(Installed, DesktopEntryValidatesAndStartsTheViewer)
{
    if (!kViewerBuilt)
        GTEST_SKIP() << "this build has no viewer, and so no desktop entry";
    fs::path entry = Share() / "applications/plotvue.desktop";
    RunResult validate = Shell("desktop-file-validate " + Quote(entry) + " 2>&1");
    EXPECT_EQ(validate.status, 0) << validate.output;
    // The validator can exit with 0 and still print warnings or hints, so its output must be empty
    // as well.
    EXPECT_EQ(validate.output, "") << "desktop-file-validate has remarks";

    // A missing key reads as an empty string through operator[], so the comparisons below fail
    // with a message and nothing throws.
    std::map<std::string, std::string> keys = DesktopKeys(entry);
    // The viewer opens the one file it is given: a double-click or "Open
    // With" passes it.
    EXPECT_EQ(keys["Exec"], "plotvue %f");
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Icon"], "plotvue");
    EXPECT_TRUE(fs::is_regular_file(Share() / "icons/hicolor/48x48/apps" / (keys["Icon"] + ".png")));
    std::set<std::string> categories = SemicolonList(keys["Categories"]);
    EXPECT_TRUE(categories.count("Graphics") && categories.count("Viewer")) << keys["Categories"];
    std::string type = DiagramMimeType();
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(SemicolonList(keys["MimeType"]), std::set<std::string>{type})
        << "the entry and the MIME package disagree";
}

TEST_F(Installed, MimeTypeRegistersDiagramFilesWithTheIcon)
{
    fs::path mime = Share() / "mime";
    RunResult lint = Shell("xmllint --noout " + Quote(mime / "packages/plotvue.xml") + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output, "");

    // What a desktop's file manager reads: the database built from it.
    RunResult update = Shell("XDG_DATA_DIRS=" + Quote(Share()) + " update-mime-database " + Quote(mime) + " 2>&1");
    // Asserted because the files read below are written by this command into the installed mime
    // folder.
    ASSERT_EQ(update.status, 0) << update.output;
    EXPECT_EQ(update.output, "") << "update-mime-database has remarks";
    std::string type = DiagramMimeType();
    struct Expected {
        const char* file;
        std::string line;
    };
    // The type is looked up as part of a line because globs2 puts a weight and a colon in front of
    // it.
    const Expected expected[] = {
        {"globs2", type + ":*.gfl"},
        {"icons", type + ":plotvue"},
        {"subclasses", type + " text/plain"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        std::string text = ReadText(mime / e.file);
        EXPECT_NE(("\n" + text).find(e.line), std::string::npos) << text;
    }
}

// The drawing each icon size is made from: the small sizes have drawings of
// their own, since the 32-pixel one cannot shrink without blur.
fs::path DrawingForIconSize(int size)
{
    const char* name = size < 22 ? "grafel_icon_16.txt" : size < 32 ? "grafel_icon_22.txt" : "grafel_icon.txt";
    return Source() / "resources" / name;
}

// Every pixel of a SIZE x SIZE picture is one of the drawing's, whole, each
// enlarged by the largest whole factor; what lies around it is transparent.
int PixelsNotOfTheDrawing(const Drawing& drawing, int size, const std::vector<uint32_t>& pixels)
{
    int factor = size / std::max(drawing.width, drawing.height);
    int left = (size - drawing.width * factor) / 2;
    int top = (size - drawing.height * factor) / 2;
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = x - left, dy = y - top;
            bool inside = dx >= 0 && dy >= 0 && dx < drawing.width * factor && dy < drawing.height * factor;
            uint32_t want = inside ? drawing.rgba[static_cast<size_t>(dy / factor * drawing.width + dx / factor)] : 0;
            uint32_t got = pixels[static_cast<size_t>(y * size + x)];
            if (got != want && wrong++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << ", not " << want;
            }
        }
    }
    return wrong;
}

TEST_F(Installed, IconsAreTheDrawingEnlargedWithoutBlur)
{
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        Drawing drawing = ReadDrawing(DrawingForIconSize(size));
        ASSERT_EQ(drawing.rgba.size(), static_cast<size_t>(drawing.width * drawing.height));
        ASSERT_LE(std::max(drawing.width, drawing.height), size);
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        fs::path png =
            Share() / "icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/plotvue.png";
        ASSERT_TRUE(ReadPng(png, width, height, pixels));
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);
        EXPECT_EQ(PixelsNotOfTheDrawing(drawing, size, pixels), 0);
    }
}

// The scalable icon, drawn by a real SVG renderer at whole multiples of the
// drawing, gives exactly its enlarged pixels.
TEST_F(Installed, ScalableIconRendersAsTheDrawing)
{
    REQUIRE_TOOL("rsvg-convert");
    Drawing drawing = ReadDrawing(DrawingForIconSize(32));
    fs::path svg = Share() / "icons/hicolor/scalable/apps/plotvue.svg";
    for (int size : {32, 64, 128}) {
        SCOPED_TRACE(size);
        fs::path png = installation->root / ("scalable-" + std::to_string(size) + ".png");
        std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o '" +
                              png.string() + "' '" + svg.string() + "'";
        ASSERT_EQ(testsupport::Shell(command.c_str()), 0) << command;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadPng(png, width, height, pixels));
        ASSERT_EQ(width, size);
        EXPECT_EQ(PixelsNotOfTheDrawing(drawing, size, pixels), 0);
    }
}

TEST_F(Installed, ManPagesRenderWithoutWarnings)
{
    struct Page {
        const char* file;
        const char* nameLine;
    };
    const Page pages[] = {
        {"plotvue.1", "plotvue - view and print Psion Grafel diagrams"},
        {"plotvue-export.1", "plotvue-export - convert Psion Grafel diagrams without a display"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        if (!kViewerBuilt && std::string(page.file) == "plotvue.1")
            continue;
        std::string path = Quote(Share() / "man/man1" / page.file);
        // The order of the redirections matters: standard error is first pointed at the pipe, then
        // standard output is discarded, so only the warnings are captured. The fixed width and
        // locale keep the result independent of the terminal.
        RunResult warnings = Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + path + " 2>&1 >/dev/null");
        EXPECT_EQ(warnings.status, 0);
        EXPECT_EQ(warnings.output, "");
        RunResult text = Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + path + " 2>/dev/null");
        EXPECT_NE(text.output.find(page.nameLine), std::string::npos) << text.output.substr(0, 400);
    }
}

TEST_F(Installed, ConverterManPageAndHelpListTheSameOptions)
{
    RunResult help = Shell(Quote(Usr() / "bin/plotvue-export") + " --help");
    ASSERT_EQ(help.status, 0);
    // Options are written with escaped minus signs in roff, so the patterns below would miss them
    // in the raw source.
    std::string page = PlainManSource(Share() / "man/man1/plotvue-export.1");

    std::set<std::string> helpLong = Matches(help.output, R"((--[a-z][a-z0-9-]*))");
    std::set<std::string> pageLong = Matches(page, R"((--[a-z][a-z0-9-]*))");
    EXPECT_EQ(helpLong, pageLong) << "--help:" << Listed(helpLong) << "\nman page:" << Listed(pageLong);

    // Each short option stands for the same long one in both.
    std::set<std::string> helpPairs = Matches(help.output, R"((-[a-zA-Z]), (--[a-z][a-z0-9-]*))");
    // The page sets a pair with the .BR macro and a quoted comma, unlike the help text. The groups
    // capture the same two names, so Matches gives equal strings for both.
    std::set<std::string> pagePairs = Matches(page, R"(\.BR (-[a-zA-Z]) ", " (--[a-z][a-z0-9-]*))");
    EXPECT_EQ(helpPairs, pagePairs) << "--help:" << Listed(helpPairs) << "\nman page:" << Listed(pagePairs);
}

// The thumbnailer entry, run as a file manager runs it: the Exec line split
// and its %i, %o and %s filled in, the input read-only in a read-only
// folder, the output (a name without extension) in a fresh folder of the
// file manager's. The thumbnail's larger side is the size asked for, and
// it shows the diagram.
TEST_F(Installed, ThumbnailerMakesAPreviewAsAFileManagerAsks)
{
    fs::path entry = Share() / "thumbnailers/plotvue.thumbnailer";
    std::map<std::string, std::string> keys = DesktopKeys(entry, "[Thumbnailer Entry]");
    EXPECT_EQ(keys["TryExec"], "plotvue-export");
    ASSERT_TRUE(fs::is_regular_file(Usr() / "bin" / keys["TryExec"]));
    std::string type = DiagramMimeType();
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(SemicolonList(keys["MimeType"]), std::set<std::string>{type})
        << "the entry and the MIME package disagree";
    ASSERT_NE(keys["Exec"].find("%i"), std::string::npos);
    ASSERT_NE(keys["Exec"].find("%o"), std::string::npos);
    ASSERT_NE(keys["Exec"].find("%s"), std::string::npos);

    // Where the file manager's own process may look: the installed tree.
    fs::permissions(installation->root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    fs::path folder = installation->root / "diagrams";
    fs::create_directories(folder);
    fs::copy_file(Source() / "examples/flowchart.gfl", folder / "flowchart.gfl", fs::copy_options::overwrite_existing);
    fs::permissions(folder / "flowchart.gfl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    for (int size : {128, 256}) {
        SCOPED_TRACE(size);
        fs::path out = testsupport::TempDir("thumbnails");
        ASSERT_FALSE(out.empty());
        fs::path thumbnail = out / "gnome-thumbnail";
        std::vector<std::string> args = ExecArguments(
            keys["Exec"],
            {{'i', (folder / "flowchart.gfl").string()}, {'o', thumbnail.string()}, {'s', std::to_string(size)}});
        int status = RunAsThumbnailer(args, (Usr() / "bin").string() + ":/usr/bin:/bin", out);
        EXPECT_EQ(status, 0);

        int width = 0, height = 0;
        std::vector<uint32_t> rgba;
        EXPECT_TRUE(ReadPng(thumbnail, width, height, rgba)) << "no PNG at " << thumbnail;
        EXPECT_EQ(std::max(width, height), size);
        EXPECT_GT(std::min(width, height), size / 4) << "the other side in proportion";
        size_t white = std::count(rgba.begin(), rgba.end(), 0xFFFFFFFFu);
        size_t dark = std::count_if(rgba.begin(), rgba.end(), [](uint32_t p) { return (p >> 24) < 0x80; });
        EXPECT_GT(rgba.size() - white, rgba.size() / 50) << "the preview shows no drawing";
        EXPECT_GT(dark, 0u) << "no text or line is dark";
        EXPECT_GT(white, rgba.size() / 2) << "the preview is not the diagram on white";
        // Nothing else is left in the output folder.
        std::vector<std::string> left;
        for (const auto& file : fs::directory_iterator(out))
            left.push_back(file.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"gnome-thumbnail"});
        fs::remove_all(out);
    }
    std::vector<std::string> inputs;
    for (const auto& file : fs::directory_iterator(folder))
        inputs.push_back(file.path().filename().string());
    EXPECT_EQ(inputs, std::vector<std::string>{"flowchart.gfl"}) << "the input's folder was written to";
    fs::permissions(folder, fs::perms::owner_all);
}
