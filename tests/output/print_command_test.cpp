// The viewer's File > Print: how GetPrinterDC cuts WIN.INI's Device entry
// into device, driver and port; one job of one page through the real CUPS
// scheduler to its PDF destination; the page of a scrolled view and of
// an empty one; no printer at all, which prints nothing, returns at once and
// says so; and a job that fails, which says why.
#include <windows.h>

#include "output/print.h"
#include "output/printer_dc.h"
#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/pdf/pdf_drawing_driver.h"
#include "platform/gdi/printer/printer_dc.h"
#include "shell/plotvue.h"
#include "support/cups_test_env.h"
#include "support/message_box_log.h"
#include "support/pdf_tools.h"
#include "support/process.h"
#include "support/temp_folders.h"
#include "support/viewer_fixture.h"

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char kTitle[] = "Plotvue 1.0";

// What GetPrinterDC passed to CreateDC, call by call.
struct CreateDCCall {
    std::optional<std::string> driver;
    std::optional<std::string> device;
    std::optional<std::string> port;
};

std::optional<std::string> Text(LPCSTR s)
{
    return s ? std::optional<std::string>(s) : std::nullopt;
}

void Record(LPCSTR driver, LPCSTR device, LPCSTR port, void* context)
{
    static_cast<std::vector<CreateDCCall>*>(context)->push_back({Text(driver), Text(device), Text(port)});
}

std::string Show(const std::optional<std::string>& s)
{
    return s ? "\"" + *s + "\"" : "NULL";
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("print");
        ASSERT_FALSE(dir_.empty());
        // The Device entries below name files in this folder, in at most
        // 78 bytes (an entry of 79 may have been cut, and is not used).
        ASSERT_LE(dir_.string().size() + std::strlen("Laser,  CUPS,   FILE:/a.pdf"), 78u)
            << dir_ << " is too long to be named in WIN.INI's Device entry: set a shorter TMPDIR";
        ini_ = dir_ / "win.ini";
        setenv("PLOTVUE_WININI", ini_.c_str(), 1);
        gdi::SetCreateDCObserver(Record, &calls_);
        viewer::App();
        hwnd_ = viewer::CreateViewer(640, 480);
        ASSERT_NE(hwnd_, 0);
        client_ = viewer::ClientRect(hwnd_);
        viewer::LoadNodes({{"Alpha\\Beta", 1, 120, 80}, {"Gamma", 5, 400, 300}}, {{1, 2}});
        viewer::Repaint(hwnd_);
    }
    void TearDown() override
    {
        gdi::SetCreateDCObserver(nullptr, nullptr);
        unsetenv("PLOTVUE_WININI");
        DestroyWindow(hwnd_);
        viewer::Drain();
        fs::remove_all(dir_);
    }

    void WriteDevice(const std::string& value) { std::ofstream(ini_) << "[windows]\nDevice=" << value << "\n"; }

    // Prints and says how long it took.
    std::chrono::milliseconds Print()
    {
        auto start = Clock::now();
        viewer::Command(hwnd_, IDM_PRINT);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // The message for no printer, which names the WIN.INI file read.
    std::string NoPrinter() const
    {
        return testsupport::MessageBoxLog::Stop(
            "No printer is set up. Name one with the Device line of the [windows] section of " + ini_.string() + ".");
    }

    fs::path dir_;
    fs::path ini_;
    HWND hwnd_ = 0;
    RECT client_{};
    std::vector<CreateDCCall> calls_;
    testsupport::MessageBoxLog boxes_;
};

TEST_F(PrintCommand, DeviceEntryIsCutIntoDeviceDriverAndPort)
{
    const std::string d = dir_.string();

    struct Case {
        const char* what;
        std::string value;
        std::optional<std::string> device, driver, port;
    };
    const std::optional<std::string> none;
    // clang-format off
    const Case cases[] = {
        {"blanks after the commas are skipped", "Laser,  CUPS,   FILE:" + d + "/a.pdf", "Laser", "CUPS",
         "FILE:" + d + "/a.pdf"},
        {"a blank before a comma stays with the name", "Laser ,CUPS ,FILE:" + d + "/b.pdf", "Laser ", "CUPS ",
         "FILE:" + d + "/b.pdf"},
        {"one comma: no port", "NoSuchLaser,CUPS", "NoSuchLaser", "CUPS", none},
        {"no comma: neither driver nor port", "NoSuchLaser", "NoSuchLaser", none, none},
        {"two commas in a row: an empty driver", "Laser,,FILE:" + d + "/c.pdf", "Laser", "", "FILE:" + d + "/c.pdf"},
        {"blanks, then a comma: an empty driver", "Laser,  ,FILE:" + d + "/e.pdf", "Laser", "",
         "FILE:" + d + "/e.pdf"},
        {"a third comma belongs to the port", "Laser,CUPS,FILE:" + d + "/f, g.pdf", "Laser", "CUPS",
         "FILE:" + d + "/f, g.pdf"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": Device=" + c.value);
        calls_.clear();
        WriteDevice(c.value);
        Print();
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].device, c.device) << Show(calls_[0].device);
        EXPECT_EQ(calls_[0].driver, c.driver) << Show(calls_[0].driver);
        EXPECT_EQ(calls_[0].port, c.port) << Show(calls_[0].port);
        // A FILE: port gets the page, at the path the port names, and
        // nothing is said.
        std::vector<std::string> boxes = boxes_.take();
        if (c.port && c.port->rfind("FILE:", 0) == 0) {
            std::string path = c.port->substr(5);
            EXPECT_EQ(pdf_tools::Info(path, "Pages"), "1") << path;
            EXPECT_EQ(boxes, std::vector<std::string>{});
            fs::remove(path);
        }
    }
}

// A value that fills the 80-byte buffer (79 characters and its NUL) may
// have been cut, and a cut FILE: port names another file: such an entry is
// not used: nothing is written anywhere, and the command says no printer
// is set up.
TEST_F(PrintCommand, DeviceEntryThatFillsTheBufferIsNotUsed)
{
    auto valueOfLength = [&](std::size_t length) {
        std::string head = "Laser,CUPS,FILE:" + dir_.string() + "/";
        return head + std::string(length - head.size() - 4, 'x') + ".pdf";
    };
    struct Case {
        std::size_t length;
        bool printed;
    };
    const Case cases[] = {{78, true}, {79, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        calls_.clear();
        std::string value = valueOfLength(c.length);
        std::string pdf = value.substr(std::string("Laser,CUPS,FILE:").size());
        WriteDevice(value);
        Print();
        EXPECT_EQ(calls_.size(), c.printed ? 1u : 0u);
        EXPECT_EQ(boxes_.take(), c.printed ? std::vector<std::string>{} : std::vector<std::string>{NoPrinter()});
        std::size_t files = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
        EXPECT_EQ(files, c.printed ? 2u : 1u) << "win.ini, and the page only when the entry was used";
        if (c.printed) {
            EXPECT_EQ(pdf_tools::Info(pdf, "Pages"), "1");
        }
        fs::remove(pdf);
    }
}

TEST_F(PrintCommand, NoPrinterPrintsNothingReturnsAtOnceAndSaysSo)
{
    struct Case {
        const char* what;
        const char* profile; // the whole WIN.INI
        bool reachesCreateDC;
    };
    const Case cases[] = {
        {"an empty Device entry", "[windows]\nDevice=\n", false},
        {"no Device entry, and no CUPS to name a default", "[windows]\nload=\n", false},
        {"a destination CUPS does not know", "[windows]\nDevice=NoSuchPrinter,CUPS,CUPS:\n", true},
    };
    // For the missing entry: a scheduler that is not there has no default.
    // The test command's scheduler is put back for the other cases.
    std::string socket = (dir_ / "no-cupsd.sock").string();
    const char* server = std::getenv("CUPS_SERVER");
    std::optional<std::string> savedServer = server ? std::optional<std::string>(server) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.clear();
        std::ofstream(ini_) << c.profile;
        if (!c.reachesCreateDC) {
            setenv("CUPS_SERVER", socket.c_str(), 1);
            unsetenv("PRINTER");
            unsetenv("LPDEST");
        }
        cupsSetServer(nullptr);
        auto took = Print();
        if (savedServer)
            setenv("CUPS_SERVER", savedServer->c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        EXPECT_EQ(calls_.size(), c.reachesCreateDC ? 1u : 0u);
        EXPECT_LT(took, std::chrono::seconds(6));
        EXPECT_EQ(boxes_.take(), std::vector<std::string>{NoPrinter()});
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing but win.ini";
}

// Zoomed, the page is the one printed at 100 % from the diagram's point at
// the window's top left corner.
TEST_F(PrintCommand, AtAZoomThePageIsTheOneOf100PercentFromTheSameCorner)
{
    const std::string actual = (dir_ / "actual.pdf").string(), zoomed = (dir_ / "zoomed.pdf").string();
    viewer::ScrollTo(hwnd_, 30, 20);
    WriteDevice("PDF,CUPS,FILE:" + actual);
    Print();
    for (int i = 0; i < 3; ++i)
        viewer::Command(hwnd_, IDM_ZOOMIN);
    ASSERT_EQ(zoomPercent, 150);
    viewer::ScrollTo(hwnd_, 45, 30);
    viewer::Repaint(hwnd_);
    WriteDevice("PDF,CUPS,FILE:" + zoomed);
    Print();
    viewer::Command(hwnd_, IDM_ACTUALSIZE);
    EXPECT_EQ(boxes_.take(), std::vector<std::string>{});
    const std::string scratch = (dir_ / "page").string();
    pdf_tools::Gray a = pdf_tools::Render(actual, 50, 0, 0, 400, 560, scratch);
    pdf_tools::Gray z = pdf_tools::Render(zoomed, 50, 0, 0, 400, 560, scratch);
    ASSERT_GT(a.width, 0);
    EXPECT_LT(*std::min_element(a.pixels.begin(), a.pixels.end()), 128) << "something is printed";
    EXPECT_EQ(z.pixels, a.pixels);
}

// A FILE: port whose folder is not there: the message names the folder,
// and nothing is written.
TEST_F(PrintCommand, AFilePortInAMissingFolderNamesTheFolder)
{
    const std::string d = dir_.string();
    std::ofstream(dir_ / "plain-file") << "not a folder";
    struct Case {
        const char* what;
        std::string path;
        std::string folder;
    };
    const Case cases[] = {
        {"a missing folder", d + "/missing/page.pdf", d + "/missing"},
        {"a missing folder inside a missing folder", d + "/a/b/page.pdf", d + "/a/b"},
        {"a file where the folder should be", d + "/plain-file/page.pdf", d + "/plain-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDevice("PDF,CUPS,FILE:" + c.path);
        Print();
        EXPECT_EQ(boxes_.take(), std::vector<std::string>{testsupport::MessageBoxLog::Stop(
                                     "Cannot print to " + c.path + ": there is no folder " + c.folder + ".")});
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "nothing but win.ini and the plain file";
}

TEST_F(PrintCommand, AFileThatCannotBeWrittenSaysPrintingFailed)
{
    // The port names a folder: the page cannot be written there.
    fs::path folder = dir_ / "page.pdf";
    fs::create_directory(folder);
    WriteDevice("PDF,CUPS,FILE:" + folder.string());
    Print();
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(boxes_.take(), std::vector<std::string>{testsupport::MessageBoxLog::Stop(
                                 "Printing failed: the job was refused or its file could not be written.")});
}

// A printer of A4 at 300 dpi that draws nothing (it has no document) and
// answers each job escape with the code given for it (1, success, for the
// others).
class ScriptedPrinter : public gdi::pdf::PdfDrawingDriver {
public:
    ScriptedPrinter(int startDoc, int newFrame, int endDoc, std::vector<int>* asked)
        : PdfDrawingDriver({DT_RASPRINTER, 2480, 3508, 300}, 72.0 / 300), startDoc_(startDoc), newFrame_(newFrame),
          endDoc_(endDoc), asked_(asked)
    {
    }
    int deviceCaps(gdi::DeviceContext&, int index) override
    {
        switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZRES: return 2480;
        case VERTRES: return 3508;
        case LOGPIXELSX:
        case LOGPIXELSY: return 300;
        }
        return 0;
    }
    gdi::pdf::PdfDocument* document() override { return nullptr; }
    int escape(gdi::DeviceContext&, int16_t escape, int16_t, LPCSTR, LPVOID out) override
    {
        asked_->push_back(escape);
        switch (escape) {
        case GETPHYSPAGESIZE: *static_cast<POINT*>(out) = {2480, 3508}; return 1;
        case STARTDOC: return startDoc_;
        case NEWFRAME: return newFrame_;
        case ENDDOC: return endDoc_;
        }
        return 0;
    }

private:
    int startDoc_, newFrame_, endDoc_;
    std::vector<int>* asked_;
};

// The page's result is the first failing escape's SP_ code; the job runs to
// its end all the same.
TEST(PrintPage, GivesTheFirstFailureOfTheJobAndEndsTheJobAnyway)
{
    struct Case {
        int startDoc, newFrame, endDoc;
        int result; // 1: no failure
    } cases[] = {
        {1, 1, 1, 1},
        {SP_ERROR, SP_ERROR, SP_ERROR, SP_ERROR},
        {1, SP_OUTOFDISK, 1, SP_OUTOFDISK},
        {1, 1, SP_OUTOFMEMORY, SP_OUTOFMEMORY},
        {SP_APPABORT, 1, SP_USERABORT, SP_APPABORT},
    };
    viewer::App();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startDoc) + " " + std::to_string(c.newFrame) + " " + std::to_string(c.endDoc));
        std::vector<int> asked;
        HDC hdc = gdi::CreateDriverDC(std::make_unique<ScriptedPrinter>(c.startDoc, c.newFrame, c.endDoc, &asked));
        ASSERT_NE(hdc, 0);
        int16_t result = PrintPage(hdc, 640);
        EXPECT_EQ(result > 0 ? 1 : result, c.result);
        EXPECT_EQ(asked, (std::vector<int>{GETPHYSPAGESIZE, STARTDOC, NEWFRAME, ENDDOC}));
        EXPECT_EQ(GetMapMode(hdc), 0) << "the page deleted its DC";
    }
}

// Each word pdftotext finds on page 1 with its box, in points.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Word> Words(const std::string& pdf)
{
    std::string html = pdf_tools::Run("pdftotext -bbox -f 1 -l 1 " + pdf_tools::Quote(pdf) + " -");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str()),
                         std::stod((*it)[3].str()), std::stod((*it)[4].str())});
    return words;
}

const Word* Find(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

TEST_F(PrintCommand, ScrolledViewPrintsFromTheWindowsTopLeft)
{
    fs::path pdf = dir_ / "scrolled.pdf";
    WriteDevice("PDF,CUPS,FILE:" + pdf.string());
    viewer::ScrollTo(hwnd_, 200, 150);
    ASSERT_EQ(scrollX, 200);
    ASSERT_EQ(scrollY, 150);
    Print();

    ASSERT_EQ(pdf_tools::Info(pdf.string(), "Pages"), "1");
    EXPECT_EQ(pdf_tools::Info(pdf.string(), "Title"), kTitle);
    std::vector<Word> words = Words(pdf.string());
    // Alpha and Beta lie left of and above the window: not on the page.
    EXPECT_EQ(Find(words, "Alpha"), nullptr);
    EXPECT_EQ(Find(words, "Beta"), nullptr);
    const Word* gamma = Find(words, "Gamma");
    ASSERT_NE(gamma, nullptr) << pdf_tools::Text(pdf.string());

    // Gamma is centred at 400-200, 300-150 of the window, and the client
    // width fills the page width (A4: 595.28 points).
    double scale = 595.28 / client_.right;
    double centreX = (gamma->xMin + gamma->xMax) / 2;
    double centreY = (gamma->yMin + gamma->yMax) / 2;
    EXPECT_NEAR(centreX, 200 * scale, 6.0);
    EXPECT_NEAR(centreY, 150 * scale, 6.0);
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The printed page carries no date (SOURCE_DATE_EPOCH is not set for the
// tests), so one view always prints the same bytes, and they are the bytes
// plotvue-export writes for the page of a window of that client size.
TEST_F(PrintCommand, OneViewPrintsTheSameBytesAsTheConvertersPage)
{
    const std::vector<viewer::Node> nodes = {{"Alpha\\Beta", 1, 120, 80}, {"Gamma", 5, 400, 300}};
    const std::vector<viewer::Link> links = {{1, 2}};
    fs::path first = dir_ / "first.pdf", second = dir_ / "second.pdf";
    WriteDevice("PDF,CUPS,FILE:" + first.string());
    Print();
    WriteDevice("PDF,CUPS,FILE:" + second.string());
    Print();
    std::string printed = ReadBytes(first);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(printed == ReadBytes(second)) << "two prints of one view differ";
    EXPECT_EQ(printed.find("/CreationDate"), std::string::npos);
    std::string check = pdf_tools::QpdfCheck(first.string());
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;

    fs::path input = dir_ / "diagram.gfl", converted = dir_ / "converted.pdf";
    std::ofstream(input, std::ios::binary) << viewer::DiagramText(nodes, links);
    std::string command = "env -u SOURCE_DATE_EPOCH " + std::string(PLOTVUE_EXPORT) + " --page a4 --size " +
                          std::to_string(client_.right) + "x" + std::to_string(client_.bottom) + " -o " +
                          converted.string() + " " + input.string();
    ASSERT_EQ(testsupport::Shell(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadBytes(converted) == printed) << "the converter's page differs from the printed one";
}

TEST_F(PrintCommand, NoFileLoadedPrintsOneEmptyPage)
{
    viewer::LoadNodes({});
    viewer::Repaint(hwnd_);
    fs::path pdf = dir_ / "empty.pdf";
    WriteDevice("PDF,CUPS,FILE:" + pdf.string());
    Print();
    EXPECT_EQ(pdf_tools::Info(pdf.string(), "Pages"), "1");
    EXPECT_EQ(pdf_tools::Text(pdf.string()).find_first_not_of(" \n\f"), std::string::npos);
}

// The highest job id CUPS knows of the destination, finished or not.
int LastJobId(const std::string& destination)
{
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, destination.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

// The destination's file of a job: named after the title and the job id.
std::string JobFile(int id)
{
    std::string suffix = "-job_" + std::to_string(id) + ".pdf";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(cups_test::OutputDir(), error)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return entry.path().string();
    }
    return {};
}

TEST_F(PrintCommand, PrintsOneJobOfOnePageThroughCups)
{
    REQUIRE_CUPS_DESTINATION();
    std::string destination = cups_test::Destination();
    // Other programs may print to the same queue meanwhile: our job is the
    // one whose page carries this run's mark.
    std::string mark =
        "Mark" + std::to_string(getpid()) + "z" + std::to_string(Clock::now().time_since_epoch().count() % 100000);
    viewer::LoadNodes({{"Alpha\\Beta", 1, 120, 80}, {"Gamma\\" + mark, 5, 400, 300}}, {{1, 2}});
    viewer::Repaint(hwnd_);
    WriteDevice(destination + ",CUPS,CUPS:");
    int before = LastJobId(destination);
    EXPECT_LT(Print(), std::chrono::seconds(10));

    // Every job that came since, until each has ended and ours has its file.
    // Other tests print to the queue meanwhile and remove their files, so a
    // completed job without a file is only waited for a little while.
    struct Job {
        int id;
        std::string title;
        ipp_jstate_t state;
        std::string file;
    };
    std::vector<Job> jobs;
    std::vector<Job> ours;
    bool allEnded = false;
    Clock::time_point endedAt{};
    for (auto deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline;) {
        cups_job_t* list = nullptr;
        int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, destination.c_str(), 0, CUPS_WHICHJOBS_ALL);
        jobs.clear();
        bool ended = true;
        for (int i = 0; i < count; ++i) {
            if (list[i].id <= before)
                continue;
            Job job{list[i].id, list[i].title ? list[i].title : "", list[i].state, JobFile(list[i].id)};
            ended = ended && job.state >= IPP_JSTATE_STOPPED;
            jobs.push_back(job);
        }
        cupsFreeJobs(count, list);
        if (!jobs.empty() && ended) {
            ours.clear();
            for (const Job& job : jobs)
                if (!job.file.empty() && pdf_tools::Text(job.file).find(mark) != std::string::npos)
                    ours.push_back(job);
            if (!allEnded)
                endedAt = Clock::now();
            allEnded = true;
            if (!ours.empty() || Clock::now() - endedAt > std::chrono::seconds(5))
                break;
        } else {
            allEnded = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(ours.size(), 1u) << jobs.size() << " new jobs; see " << cups_test::ErrorLog();
    const Job& job = ours[0];
    EXPECT_EQ(job.title, kTitle);
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdf_tools::Info(job.file, "Pages"), "1");
    std::string text = pdf_tools::Text(job.file);
    for (const char* line : {"Alpha", "Beta", "Gamma"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in: " << text;
    fs::remove(job.file);
}

} // namespace
