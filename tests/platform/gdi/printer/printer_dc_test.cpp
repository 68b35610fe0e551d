// clang-format off
// Printer DCs: a job into a PDF file, a job through the real CUPS scheduler
// to its PDF destination, and the refusals that keep printing from
// hanging or writing anything when there is no printer.
#include <windows.h>

#include "platform/gdi/printer/printer_dc.h"
#include "platform/kernel/cups/cups_library.h"
#include "support/cups_test_env.h"
#include "support/pdf_tools.h"
#include "support/process.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char kTitle[] = "Plotvue 1.0";

class PrinterDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::FreshTestFolder("printer-");
        pdf_ = (dir_ / "out.pdf").string();
    }
    void TearDown() override
    {
        cupsSetServer(nullptr);
        fs::remove_all(dir_);
    }

    // The Print command's sequence: the client width scaled to the page
    // width, one page with two lines of text and a frame.
    static void PrintPage(HDC hdc, int clientWidth, const char* line1, const char* line2)
    {
        POINT page{0, 0};
        Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page);
        SetMapMode(hdc, MM_ISOTROPIC);
        SetViewportExt(hdc, page.x, page.x);
        SetWindowExt(hdc, clientWidth, clientWidth);
        SetViewportOrg(hdc, 0, 0);
        SetWindowOrg(hdc, 0, 0);
        EXPECT_GT(Escape(hdc, STARTDOC, 11, kTitle, nullptr), 0);
        Rectangle(hdc, 10, 10, 300, 100);
        TextOut(hdc, 20, 20, line1, lstrlen(line1));
        TextOut(hdc, 20, 50, line2, lstrlen(line2));
        EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    }

    fs::path dir_;
    std::string pdf_;
};

TEST_F(PrinterDC, FilePortJobGivesAOnePagePdf)
{
    std::string port = "FILE:" + pdf_;
    HDC hdc = CreateDC("CUPS", "Anything", port.c_str(), nullptr);
    ASSERT_NE(hdc, 0);

    POINT page{0, 0};
    EXPECT_EQ(Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page), 1);
    EXPECT_EQ(page.x, 2480);
    EXPECT_EQ(page.y, 3508);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3508);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(HIWORD(GetTextExtent(hdc, "X", 1)), 42) << "10 points at 300 dpi, in device units";

    PrintPage(hdc, 620, "Start \x82tude", "Second line"); // code page 850
    // 620 client pixels across 2480 dots: four dots a unit, font 42 dots.
    EXPECT_EQ(HIWORD(GetTextExtent(hdc, "X", 1)), 11);
    EXPECT_FALSE(fs::exists(pdf_)) << "nothing is written before ENDDOC";
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(hdc);

    ASSERT_TRUE(fs::exists(pdf_));
    EXPECT_EQ(pdf_tools::Info(pdf_, "Pages"), "1");
    EXPECT_EQ(pdf_tools::Info(pdf_, "Title"), kTitle);
    EXPECT_EQ(pdf_tools::Info(pdf_, "Page size").rfind("595.276 x 841.89 pts", 0), 0u);
    std::string text = pdf_tools::Text(pdf_);
    EXPECT_NE(text.find("Start \xc3\xa9tude"), std::string::npos) << text;
    EXPECT_NE(text.find("Second line"), std::string::npos) << text;
}

// libcups is loaded when first needed; on a system without it there is no
// printer to name, while printing to a file goes on as before.
TEST_F(PrinterDC, WithoutLibcupsOnlyFilesPrint)
{
    kernel::testing::SetCupsLibraryName("libplotvue-no-such-cups.so.2");
    EXPECT_EQ(kernel::Cups(), nullptr);
    auto start = Clock::now();
    EXPECT_EQ(CreateDC("CUPS", "PlotvuePDF", "CUPS:", nullptr), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

    std::string port = "FILE:" + pdf_;
    HDC hdc = CreateDC("CUPS", "Anything", port.c_str(), nullptr);
    ASSERT_NE(hdc, 0);
    PrintPage(hdc, 640, "Without CUPS", "to a file");
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(hdc);
    EXPECT_EQ(pdf_tools::Info(pdf_, "Pages"), "1");
}

TEST_F(PrinterDC, PdfFileHelperTakesThePaper)
{
    HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str(), gdi::PaperSize::letter());
    ASSERT_NE(hdc, 0);
    POINT page{0, 0};
    Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page);
    EXPECT_EQ(page.x, 2550);
    EXPECT_EQ(page.y, 3300);
    PrintPage(hdc, 640, "Letter", "page");
    Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    DeleteDC(hdc);
    EXPECT_EQ(pdf_tools::Info(pdf_, "Page size").rfind("612 x 792 pts", 0), 0u);
}

TEST_F(PrinterDC, JobsNeverEndedWriteNothing)
{
    // Deleted before ENDDOC, and aborted: no file either way.
    HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str());
    PrintPage(hdc, 640, "never", "ended");
    DeleteDC(hdc);
    EXPECT_FALSE(fs::exists(pdf_));

    hdc = gdi::CreatePdfFileDC(pdf_.c_str());
    PrintPage(hdc, 640, "aborted", "job");
    EXPECT_EQ(Escape(hdc, ABORTDOC, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR) << "no job left to end";
    EXPECT_FALSE(fs::exists(pdf_));

    // The DC can run a whole new job after that.
    PrintPage(hdc, 640, "second", "try");
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(hdc);
    EXPECT_EQ(pdf_tools::Info(pdf_, "Pages"), "1");
    EXPECT_NE(pdf_tools::Text(pdf_).find("second"), std::string::npos);
    EXPECT_EQ(pdf_tools::Text(pdf_).find("aborted"), std::string::npos);
}

TEST_F(PrinterDC, EscapesAnswerAsWindowsDoes)
{
    HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str());
    ASSERT_NE(hdc, 0);
    struct {
        int16_t escape;
        int expected;
    } queries[] = {{NEWFRAME, 1}, {STARTDOC, 1}, {ENDDOC, 1}, {GETPHYSPAGESIZE, 1}, {ABORTDOC, 1},
                   {SETABORTPROC, 0}, {NEXTBAND, 0}, {999, 0}};
    for (const auto& q : queries) {
        SCOPED_TRACE(q.escape);
        EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&q.escape), nullptr), q.expected);
    }
    EXPECT_EQ(Escape(hdc, 999, 0, nullptr, nullptr), 0) << "an unknown escape is not supported";
    EXPECT_EQ(Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, nullptr), SP_ERROR) << "nowhere to answer";
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR) << "ENDDOC before STARTDOC";
    POINT offset{-1, -1};
    EXPECT_EQ(Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.y, 0);
    DeleteDC(hdc);
    EXPECT_EQ(Escape(hdc, STARTDOC, 4, "gone", nullptr), 0) << "a deleted DC";
}

TEST_F(PrinterDC, CreateDCRefusesWhatItCannotPrintTo)
{
    cupsSetServer("127.0.0.1:1"); // no scheduler either
    struct {
        const char* driver;
        const char* device;
        const char* port;
    } cases[] = {
        {"CUPS", "Printer", "FILE:"},                        // no path
        {"CUPS", "Printer", "FILE:/nonexistent-dir/x.pdf"}, // folder missing
        {nullptr, nullptr, nullptr},
        {"CUPS", "", "CUPS:"},
        {"CUPS", "PlotvuePDF", "CUPS:"},                     // no scheduler answers
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device ? c.device : "(null)") + " " + (c.port ? c.port : "(null)"));
        auto start = Clock::now();
        EXPECT_EQ(CreateDC(c.driver, c.device, c.port, nullptr), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    }
    std::string lower = "file:" + pdf_; // the port's prefix without regard to case
    HDC hdc = CreateDC(nullptr, nullptr, lower.c_str(), nullptr);
    EXPECT_NE(hdc, 0);
    DeleteDC(hdc);
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The names in the folder, so that a temporary file left behind shows.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the body in a child process (as an unprivileged user when the tests
// run as root, so that permissions count) and gives its exit status (-1
// when a signal ended it).
int InChild(bool unprivileged, const std::function<int()>& body)
{
    return testsupport::RunInChild([&] {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 99;
        return body();
    });
}

// How a one-page job (a rectangle) to a PDF file ended: what ENDDOC
// answered and the failure the DC then gave; not started when no DC was
// made or STARTDOC failed.
struct PdfJobEnd {
    bool started = false;
    int endDoc = 0;
    std::string failure;
};

PdfJobEnd PrintARectangleTo(const std::string& path)
{
    PdfJobEnd end;
    HDC hdc = gdi::CreatePdfFileDC(path.c_str());
    if (!hdc)
        return end;
    if (Escape(hdc, STARTDOC, 11, kTitle, nullptr) == 1) {
        end.started = true;
        Rectangle(hdc, 10, 10, 300, 100);
        Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
        end.endDoc = Escape(hdc, ENDDOC, 0, nullptr, nullptr);
        end.failure = gdi::LastPrintFailure(hdc);
    }
    DeleteDC(hdc);
    return end;
}

// What a FILE: port does with each kind of thing at its path: a regular
// file or a new name gets the document whole (through a temporary file and a
// rename, so nothing else is left in the folder), a link is followed and
// stays, and what is not a regular file is refused at STARTDOC and left as
// it was.
TEST_F(PrinterDC, FilePortTargets)
{
    const fs::path target = dir_ / "target.pdf";
    const std::string old = "the user's own file";
    auto regular = [&](const fs::path& path, mode_t mode) {
        std::ofstream(path, std::ios::binary) << old;
        fs::permissions(path, static_cast<fs::perms>(mode));
    };
    auto isPdf = [](const fs::path& path) { return Contents(path).rfind("%PDF-", 0) == 0; };
    auto modeOf = [](const fs::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 07777;
    };
    mode_t mask = umask(022);

    struct Case {
        const char* what;
        std::function<void()> plant;
        int startDoc, endDoc;
        std::string failure;
        std::function<void()> verify;
        std::vector<std::string> names; // the folder afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"a regular file is replaced and keeps its mode", [&] { regular(target, 0640); }, 1, 1, "",
         [&] {
             EXPECT_TRUE(isPdf(target));
             EXPECT_EQ(modeOf(target), 0640u);
         },
         {"target.pdf"}},
        {"a new name gets the usual mode", [] {}, 1, 1, "",
         [&] {
             EXPECT_TRUE(isPdf(target));
             EXPECT_EQ(modeOf(target), 0644u);
         },
         {"target.pdf"}},
        {"a symlink stays, its target is replaced",
         [&] {
             fs::create_directory(dir_ / "real");
             regular(dir_ / "real/file.pdf", 0600);
             fs::create_symlink("real/file.pdf", target);
         },
         1, 1, "",
         [&] {
             EXPECT_TRUE(fs::is_symlink(target));
             EXPECT_TRUE(isPdf(dir_ / "real/file.pdf"));
             EXPECT_EQ(modeOf(dir_ / "real/file.pdf"), 0600u);
             EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"file.pdf"});
         },
         {"real", "target.pdf"}},
        {"a chain of symlinks, the last one dangling",
         [&] {
             fs::create_symlink("second", target);
             fs::create_symlink((dir_ / "third").string(), dir_ / "second");
             fs::create_symlink("end.pdf", dir_ / "third");
         },
         1, 1, "",
         [&] {
             EXPECT_TRUE(fs::is_symlink(target));
             EXPECT_TRUE(fs::is_symlink(dir_ / "second"));
             EXPECT_TRUE(fs::is_symlink(dir_ / "third"));
             EXPECT_TRUE(isPdf(dir_ / "end.pdf"));
         },
         {"end.pdf", "second", "target.pdf", "third"}},
        {"a directory", [&] { fs::create_directory(target); }, SP_ERROR, SP_ERROR, "Is a directory",
         [&] { EXPECT_TRUE(fs::is_empty(target)); }, {"target.pdf"}},
        {"a FIFO without a reader", [&] { ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); }, SP_ERROR, SP_ERROR,
         "not a regular file", [&] { EXPECT_TRUE(fs::is_fifo(target)); }, {"target.pdf"}},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", target); }, SP_ERROR, SP_ERROR,
         "not a regular file", [&] { EXPECT_TRUE(fs::is_character_file("/dev/null")); }, {"target.pdf"}},
        {"a loop of links", [&] { fs::create_symlink("target.pdf", target); }, SP_ERROR, SP_ERROR,
         "Too many levels of symbolic links", [] {}, {"target.pdf"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        c.plant();
        std::string port = "FILE:" + target.string();
        auto start = Clock::now();
        HDC hdc = CreateDC("CUPS", "Anything", port.c_str(), nullptr);
        ASSERT_NE(hdc, 0);
        EXPECT_EQ(Escape(hdc, STARTDOC, 11, kTitle, nullptr), c.startDoc);
        Rectangle(hdc, 10, 10, 300, 100);
        Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), c.endDoc);
        EXPECT_EQ(gdi::LastPrintFailure(hdc), c.failure);
        DeleteDC(hdc);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        c.verify();
        EXPECT_EQ(Names(dir_), c.names);
    }
    umask(mask);
}

// A folder the user may not write is refused when the DC is made (a link
// into it too), and a job whose writing fails leaves the file as it was.
TEST_F(PrinterDC, FilePortJobThatCannotBeWrittenLeavesTheFileAsItWas)
{
    fs::create_directory(dir_ / "closed");
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir_ / "closed", static_cast<fs::perms>(0555));
    fs::create_symlink("closed/x.pdf", dir_ / "into-closed.pdf");
    for (const char* name : {"closed/x.pdf", "into-closed.pdf"}) {
        SCOPED_TRACE(name);
        std::string port = "FILE:" + (dir_ / name).string();
        EXPECT_EQ(InChild(true, [&] { return CreateDC("CUPS", "Anything", port.c_str(), nullptr) == 0 ? 0 : 1; }), 0);
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "closed"));

    // The file may only grow to a few bytes: the write fails halfway.
    const std::string old = "the user's own file";
    std::ofstream(pdf_, std::ios::binary) << old;
    int status = InChild(false, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        PdfJobEnd end = PrintARectangleTo(pdf_);
        if (!end.started)
            return 2;
        return end.endDoc == SP_ERROR && end.failure == "File too large" ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Contents(pdf_), old);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"closed", "into-closed.pdf", "out.pdf"}));
    fs::permissions(dir_ / "closed", fs::perms::owner_all);
}

// A full disk: ENDDOC answers SP_OUTOFDISK and the file stays as it was. The
// disk is a small tmpfs in a mount namespace of a child's own, which needs
// root.
TEST_F(PrinterDC, FilePortJobOnAFullDiskIsOutOfDisk)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a small disk needs root";
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    const std::string target = (disk / "out.pdf").string();
    int status = InChild(false, [&] {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 10;
        std::ofstream(target, std::ios::binary) << "the user's own file";
        {
            std::ofstream filler(disk / "filler", std::ios::binary);
            std::string block(1024, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        PdfJobEnd end = PrintARectangleTo(target);
        if (!end.started)
            return 2;
        if (end.endDoc != SP_OUTOFDISK || end.failure != "No space left on device")
            return 3;
        if (Contents(target) != "the user's own file" || Names(disk) != std::vector<std::string>{"filler", "out.pdf"})
            return 4;
        return 0;
    });
    if (status == 10)
        GTEST_SKIP() << "no tmpfs of our own can be mounted here";
    EXPECT_EQ(status, 0) << "2: not started, 3: not SP_OUTOFDISK, 4: the file or its folder changed";
}

TEST_F(PrinterDC, SchedulerThatNeverAnswersGivesZeroInBoundedTime)
{
    cups_test::StalledScheduler stalled;
    ASSERT_TRUE(stalled.ready());
    auto start = Clock::now();
    EXPECT_EQ(CreateDC("CUPS", "PlotvuePDF", "CUPS:", nullptr), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

TEST_F(PrinterDC, UnknownDestinationGivesZeroQuickly)
{
    REQUIRE_CUPS_DESTINATION();
    auto start = Clock::now();
    EXPECT_EQ(CreateDC("CUPS", "NoSuchPlotvuePrinter", "CUPS:", nullptr), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PrinterDC, DestinationPaperComesFromCups)
{
    REQUIRE_CUPS_DESTINATION();
    struct {
        std::string device;
        int width, height;
    } cases[] = {
        {cups_test::Destination(), 2480, 3508},             // the queue's default, A4
        {cups_test::Destination() + "/letter", 2550, 3300}, // an instance with media=Letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        HDC hdc = CreateDC("CUPS", c.device.c_str(), "CUPS:", nullptr);
        ASSERT_NE(hdc, 0);
        POINT page{0, 0};
        Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page);
        EXPECT_EQ(page.x, c.width);
        EXPECT_EQ(page.y, c.height);
        DeleteDC(hdc); // never started: nothing reaches the queue
    }
}

// A job of the destination, with its title, once it has ended (or after a
// minute).
struct EndedJob {
    std::string title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

EndedJob WaitForJob(const std::string& dest, int jobId)
{
    EndedJob job;
    cups_job_t* jobs = nullptr;
    for (auto deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline;) {
        int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, dest.c_str(), 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id == jobId) {
                job.title = jobs[i].title ? jobs[i].title : "";
                job.state = jobs[i].state;
            }
        }
        cupsFreeJobs(count, jobs);
        if (job.state >= IPP_JSTATE_STOPPED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return job;
}

TEST_F(PrinterDC, CupsJobReachesTheCupsPdfQueue)
{
    REQUIRE_CUPS_DESTINATION();
    std::string dest = cups_test::Destination();
    HDC hdc = CreateDC("CUPS", dest.c_str(), "CUPS:", nullptr);
    ASSERT_NE(hdc, 0);
    PrintPage(hdc, 640, "Through CUPS", "to a PDF");
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
    int jobId = gdi::LastPrintJobId(hdc);
    DeleteDC(hdc);
    ASSERT_GT(jobId, 0);

    EndedJob job = WaitForJob(dest, jobId);
    EXPECT_EQ(job.title, kTitle);
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << "the job did not complete; see " << cups_test::ErrorLog();

    // The destination names its file after the title and the job id.
    std::string suffix = "job_" + std::to_string(jobId) + ".pdf";
    std::string found;
    for (auto deadline = Clock::now() + std::chrono::seconds(10); found.empty() && Clock::now() < deadline;) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(cups_test::OutputDir(), error)) {
            std::string name = entry.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                name[name.size() - suffix.size() - 1] == '-')
                found = entry.path().string();
        }
        if (found.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(found.empty()) << "no " << suffix << " in " << cups_test::OutputDir();
    EXPECT_EQ(pdf_tools::Info(found, "Pages"), "1");
    std::string text = pdf_tools::Text(found);
    EXPECT_NE(text.find("Through CUPS"), std::string::npos) << text;
    EXPECT_NE(text.find("to a PDF"), std::string::npos) << text;
    fs::remove(found);
}

// A queue of cups-pdf as Debian's printer-driver-cups-pdf makes it for its
// users (the test scheduler's PlotvueCupsPdf, see scripts/services.d/cups.sh):
// the page goes through PostScript and Ghostscript into the folder of the
// system's cups-pdf.conf, and its text is still text there.
TEST_F(PrinterDC, CupsJobReachesACupsPdfQueueAsDebianMakesIt)
{
    REQUIRE_CUPS_DESTINATION();
    const char* queue = std::getenv("PLOTVUE_CUPS_PDF_QUEUE");
    if (!queue || !*queue) {
        if (cups_test::InCi() && geteuid() == 0)
            FAIL() << "no cups-pdf queue: is printer-driver-cups-pdf installed? see " << cups_test::ErrorLog();
        GTEST_SKIP() << "no cups-pdf queue (printer-driver-cups-pdf is missing, or cups-pdf cannot run as this user)";
    }
    const fs::path out = cups_test::EnvOr("PLOTVUE_CUPS_PDF_QUEUE_DIR", "");
    const std::string mark =
        "Mark" + std::to_string(getpid()) + "x" + std::to_string(Clock::now().time_since_epoch().count() % 1000000);
    const std::string title = "Plotvue " + mark;

    HDC hdc = CreateDC("CUPS", queue, "CUPS:", nullptr);
    ASSERT_NE(hdc, 0);
    POINT page{0, 0};
    Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page);
    EXPECT_EQ(page.x, 2480) << "the queue's A4";
    ASSERT_EQ(Escape(hdc, STARTDOC, static_cast<int16_t>(title.size()), title.c_str(), nullptr), 1);
    Rectangle(hdc, 100, 100, 1400, 400);
    TextOut(hdc, 150, 150, "Through cups-pdf", 16);
    TextOut(hdc, 150, 250, mark.c_str(), static_cast<int16_t>(mark.size()));
    Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
    int jobId = gdi::LastPrintJobId(hdc);
    DeleteDC(hdc);
    ASSERT_GT(jobId, 0);

    EndedJob job = WaitForJob(queue, jobId);
    EXPECT_EQ(job.title, title);
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << "the job did not complete; see " << cups_test::ErrorLog();

    // cups-pdf names the file after the title; ours is the one with the mark.
    std::string found;
    for (auto deadline = Clock::now() + std::chrono::seconds(10); found.empty() && Clock::now() < deadline;) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(out, error)) {
            std::string name = entry.path().filename().string();
            if (name.find(mark) != std::string::npos && entry.path().extension() == ".pdf")
                found = entry.path().string();
        }
        if (found.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(found.empty()) << "no file of the job in " << out << "; see " << cups_test::ErrorLog();
    EXPECT_EQ(pdf_tools::Info(found, "Pages"), "1");
    EXPECT_EQ(pdf_tools::Info(found, "Page size").rfind("595 x 842 pts", 0), 0u) << pdf_tools::Info(found, "Page size");
    std::string text = pdf_tools::Text(found);
    EXPECT_NE(text.find("Through cups-pdf"), std::string::npos) << text;
    EXPECT_NE(text.find(mark), std::string::npos) << text;
    std::string check = pdf_tools::QpdfCheck(found);
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
    fs::remove(found);
}

} // namespace
