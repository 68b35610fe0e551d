// plotvue-export's pictures: every example in every format, the fitted
// window, --size and --scroll, the PDF's pages, --max-size, and another
// program reading our metafiles.
#include "support/process.h"
#include "support/required_tool.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the command-line exporter through the shell and judges it only by its exit status and the
// bytes it leaves behind. A test exports into a temporary folder made afresh for it, reads the
// result back whole, then inspects it with the small decoders here: a BMP reader for pixels,
// integer readers for PNG and WMF headers, text searches for SVG and pdfinfo's report. BMP serves
// as the reference, since its pixels can be read without a library; tests on other formats take
// their expected sizes from a BMP export of the same diagram. PDF and metafile checks lean on
// outside programs, and are skipped where those are not installed, except under CI.
const std::string tool = PLOTVUE_EXPORT;
const std::string examples = std::string(PLOTVUE_SOURCE_DIR) + "/examples";

// A file that cannot be opened gives an empty string rather than an error, so callers must check
// for emptiness or let a header check fail.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Export(const std::string &args)
{
    return testsupport::Shell((tool + " " + args + " 2>/dev/null").c_str());
}

// Puts the lowest byte first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. Each char goes through
// uint8_t because a signed char above 0x7F would otherwise spread its sign over the higher bytes.
// The caller must make sure that four bytes are there from at onwards.
uint32_t Le32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// A 24-bit bottom-up BMP as we write it.
struct Bmp {
    // Both stay 0 when the data is not a BMP, which is how tests notice a bad file: they assert on
    // the size before reading any pixel.
    int width = 0, height = 0;
    std::string bytes;
    size_t bits = 0, stride = 0;

    explicit Bmp(std::string data) : bytes(std::move(data))
    {
        // 54 bytes are the 14-byte file header and the 40-byte info header; anything shorter could
        // not hold the fields read below.
        if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
            return;
        bits = Le32(bytes, 10);
        width = int(Le32(bytes, 18));
        height = int(Le32(bytes, 22));
        // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 +
        // 3) / 4 * 4 gives 16. Without the padding, each row further into the file would be read
        // further askew.
        stride = (size_t(width) * 3 + 3) / 4 * 4;
    }
    // The blue channel: the level of a grey.
    int level(int x, int y) const { return uint8_t(bytes[bits + size_t(height - 1 - y) * stride + size_t(x) * 3]); }
    bool white(int x, int y) const
    {
        // y counts from the top while the file starts with the bottom row, so in a picture 200
        // high y = 0 is stored row 199. Nothing is checked here; x and y must lie inside the
        // picture.
        size_t at = bits + size_t(height - 1 - y) * stride + size_t(x) * 3;
        return uint8_t(bytes[at]) == 255 && uint8_t(bytes[at + 1]) == 255 && uint8_t(bytes[at + 2]) == 255;
    }
    bool rowWhite(int y) const
    {
        for (int x = 0; x < width; ++x)
            if (!white(x, y))
                return false;
        return true;
    }
    bool columnWhite(int x) const
    {
        for (int y = 0; y < height; ++y)
            if (!white(x, y))
                return false;
        return true;
    }
};

class ExportImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("images");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(ExportImages, EveryExampleInEveryFormat)
{
    struct Format {
        const char *name;
        std::string magic;
        // Where the magic must stand; npos means anywhere, as an SVG may have an XML declaration
        // before its root element.
        size_t at;
    } formats[] = {
        {"png", "\x89PNG", 0},
        {"bmp", "BM", 0},
        {"wmf", "\xD7\xCD\xC6\x9A", 0},
        {"svg", "<svg", std::string::npos},
        {"pdf", "%PDF-", 0},
        {"json", "{\"file\": ", 0},
    };
    for (const Format &f : formats) {
        fs::path out = dir_ / f.name;
        // The format's name serves as the option, the output folder and, below, the file
        // extension, so formats never mix in one folder.
        ASSERT_EQ(Export(std::string("-f ") + f.name + " --arrows -j 4 --out-dir " + out.string() + " " + examples +
                         "/*.gfl"),
                  0)
            << f.name;
        int count = 0;
        for (const auto &entry : fs::directory_iterator(examples)) {
            if (entry.path().extension() != ".gfl")
                continue;
            ++count;
            fs::path file = out / (entry.path().stem().string() + "." + f.name);
            std::string bytes = ReadFile(file);
            ASSERT_FALSE(bytes.empty()) << file;
            if (f.at == std::string::npos)
                EXPECT_NE(bytes.find(f.magic), std::string::npos) << file;
            else
                EXPECT_EQ(bytes.compare(f.at, f.magic.size(), f.magic), 0) << file;
        }
        // Guards against a loop that passes because it found no examples to check.
        EXPECT_GE(count, 6);
    }
}

TEST_F(ExportImages, TheFittedPictureHoldsTheWholeDiagramWithAnEightPixelMargin)
{
    for (const char *name : {"flowchart", "orgchart", "network", "statemachine", "mindmap", "capacity"}) {
        SCOPED_TRACE(name);
        fs::path out = dir_ / (std::string(name) + ".bmp");
        ASSERT_EQ(Export("--arrows -o " + out.string() + " " + examples + "/" + name + ".gfl"), 0);
        Bmp bmp(ReadFile(out));
        ASSERT_GT(bmp.width, 16);
        ASSERT_GT(bmp.height, 16);
        // k counts inwards from each edge, so rows 0 to 7 and height - 8 to height - 1 must be
        // blank, and likewise the columns.
        for (int k = 0; k < 8; ++k) {
            EXPECT_TRUE(bmp.rowWhite(k)) << k;
            EXPECT_TRUE(bmp.rowWhite(bmp.height - 1 - k)) << k;
            EXPECT_TRUE(bmp.columnWhite(k)) << k;
            EXPECT_TRUE(bmp.columnWhite(bmp.width - 1 - k)) << k;
        }
        // The drawing comes close to every margin: within a text line's
        // height, the blank top of a text cell being part of the text.
        auto drawnWithin = [](auto white, int from, int step) {
            for (int k = 0; k < 16; ++k)
                if (!white(from + k * step))
                    return true;
            return false;
        };
        EXPECT_TRUE(drawnWithin([&](int y) { return bmp.rowWhite(y); }, 8, 1));
        EXPECT_TRUE(drawnWithin([&](int y) { return bmp.rowWhite(y); }, bmp.height - 9, -1));
        EXPECT_TRUE(drawnWithin([&](int x) { return bmp.columnWhite(x); }, 8, 1));
        EXPECT_TRUE(drawnWithin([&](int x) { return bmp.columnWhite(x); }, bmp.width - 9, -1));
    }
}

TEST_F(ExportImages, SizeAndScrollPlaceTheWindow)
{
    fs::path at0 = dir_ / "at0.bmp", moved = dir_ / "moved.bmp";
    ASSERT_EQ(Export("--size 300x200 -o " + at0.string() + " " + examples + "/flowchart.gfl"), 0);
    ASSERT_EQ(Export("--size 300x200 --scroll 20,30 -o " + moved.string() + " " + examples + "/flowchart.gfl"), 0);
    Bmp a(ReadFile(at0)), b(ReadFile(moved));
    // The sizes are asserted first because the pixel loop below indexes the bytes unchecked.
    ASSERT_EQ(a.width, 300);
    ASSERT_EQ(a.height, 200);
    ASSERT_EQ(b.width, 300);
    // The view scrolled by (20, 30) shows what lay 20 right and 30 down.
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 280; ++x)
            ASSERT_EQ(b.white(x, y), a.white(x + 20, y + 30)) << x << "," << y;
}

// --zoom: the fitted picture fits the zoomed diagram with the same 8-pixel
// margin, about zoom/100 times the size of the one at 100 %; --size and
// --scroll are in zoomed pixels. (At 10 % the text, one or two pixels
// high, is wider than a tenth of its width at 100 %, and may reach into
// the margin: the box fitted is the one of the 100 % drawing, zoomed.)
TEST_F(ExportImages, ZoomDrawsTheWindowAtThatZoom)
{
    const std::string in = examples + "/flowchart.gfl";
    fs::path actual = dir_ / "100.bmp";
    ASSERT_EQ(Export("-o " + actual.string() + " " + in), 0);
    Bmp a(ReadFile(actual));
    for (int zoom : {10, 33, 50, 150, 400}) {
        SCOPED_TRACE(zoom);
        fs::path out = dir_ / (std::to_string(zoom) + ".bmp");
        ASSERT_EQ(Export("--zoom " + std::to_string(zoom) + " -o " + out.string() + " " + in), 0);
        Bmp b(ReadFile(out));
        EXPECT_NEAR(b.width - 16, (a.width - 16) * zoom / 100.0, 2);
        EXPECT_NEAR(b.height - 16, (a.height - 16) * zoom / 100.0, 2);
        if (zoom < 33)
            continue;
        for (int k = 0; k < 8; ++k) {
            EXPECT_TRUE(b.rowWhite(k)) << k;
            EXPECT_TRUE(b.columnWhite(k)) << k;
        }
        EXPECT_FALSE(b.rowWhite(8) && b.rowWhite(9) && b.columnWhite(8) && b.columnWhite(9))
            << "the drawing starts at the margin";
    }
    // At 200 % a window scrolled by (40, 60) shows what lay 40 right and 60
    // down in the window at 0,0, pixel for pixel.
    fs::path at0 = dir_ / "z0.bmp", moved = dir_ / "z1.bmp";
    ASSERT_EQ(Export("--zoom 200 --size 300x200 --scroll 600,100 -o " + at0.string() + " " + in), 0);
    ASSERT_EQ(Export("--zoom 200 --size 300x200 --scroll 640,160 -o " + moved.string() + " " + in), 0);
    Bmp z0(ReadFile(at0)), z1(ReadFile(moved));
    ASSERT_EQ(z0.width, 300);
    ASSERT_EQ(z1.height, 200);
    long inked = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 260; ++x) {
            ASSERT_EQ(z1.white(x, y), z0.white(x + 40, y + 60)) << x << "," << y;
            inked += !z1.white(x, y);
        }
    EXPECT_GT(inked, 100) << "the compared area shows the diagram";
}

std::string Output(const std::string &command)
{
    return testsupport::ShellOutput(command);
}

bool HavePoppler()
{
    return testsupport::Shell("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

#define REQUIRE_POPPLER() \
    do { \
        if (!HavePoppler()) { \
            if (const char *ci = std::getenv("CI"); ci && std::string(ci) == "true") \
                FAIL() << "pdfinfo and pdftotext (poppler-utils) are missing"; \
            GTEST_SKIP() << "poppler-utils is not installed"; \
        } \
    } while (0)

// One field of pdfinfo, trimmed.
std::string PdfInfo(const fs::path &pdf, const std::string &field)
{
    std::string info = Output("pdfinfo " + pdf.string() + " 2>/dev/null");
    // The leading newline and the colon tie the match to a whole field name at the start of a
    // line. The report's first line has no newline before it, so it is tried separately; at then
    // points at the name in both cases.
    size_t at = info.find("\n" + field + ":");
    if (at == std::string::npos && info.rfind(field + ":", 0) == 0)
        at = 0;
    else if (at != std::string::npos)
        at++;
    if (at == std::string::npos)
        return {};
    // Skips the name, its colon and the padding: for "Pages:", that is 6 characters and then the
    // spaces. A field with no value stops at its own newline and gives an empty string.
    size_t from = info.find_first_not_of(' ', at + field.size() + 1);
    return info.substr(from, info.find('\n', from) - from);
}

// pdfinfo's page size of a page of width x height pixels at 96 to the inch.
std::string PointsOf(double width, double height)
{
    // A pixel is 72/96 = 0.75 points, so 300 x 200 pixels become "225 x 150 pts". %g drops
    // trailing zeros, to match the text pdfinfo prints.
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g pts", width * 72 / 96, height * 72 / 96);
    return text;
}

// By default the PDF is the picture, on a page of its size; --page gives
// the printed page on paper, turned with ",landscape", which --max-size
// leaves as it is.
TEST_F(ExportImages, PdfIsThePictureOrThePrintedPage)
{
    REQUIRE_POPPLER();
    REQUIRE_TOOL("qpdf");
    const std::string input = examples + "/flowchart.gfl";
    fs::path bmp = dir_ / "picture.bmp";
    ASSERT_EQ(Export("-o " + bmp.string() + " " + input), 0);
    Bmp picture(ReadFile(bmp));
    ASSERT_GT(picture.width, 0);

    struct Case {
        const char *args;
        std::string size;
        bool printed;
    } cases[] = {
        {"", PointsOf(picture.width, picture.height), false},
        {"--page a4", "595.276 x 841.89 pts", true},
        {"--page letter", "612 x 792 pts", true},
        {"--page a4,landscape", "841.89 x 595.276 pts", true},
        {"--page Letter,Landscape", "792 x 612 pts", true},
        {"--page a4 --max-size 64", "595.276 x 841.89 pts", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        fs::path out = dir_ / "page.pdf";
        ASSERT_EQ(Export(std::string(c.args) + " -o " + out.string() + " " + input), 0);
        EXPECT_EQ(PdfInfo(out, "Pages"), "1");
        EXPECT_EQ(PdfInfo(out, "Page size").rfind(c.size, 0), 0u) << PdfInfo(out, "Page size");
        if (c.printed) {
            EXPECT_EQ(PdfInfo(out, "Title"), "Plotvue 1.0") << "the print job's title";
        }
        EXPECT_EQ(testsupport::Shell(("qpdf --check " + out.string() + " >/dev/null 2>&1").c_str()), 0)
            << "qpdf refuses it";
        // The page carries the diagram's text as text.
        std::string text = Output("pdftotext " + out.string() + " -");
        EXPECT_NE(text.find("Fill kettle"), std::string::npos) << text;
    }
}

// A PDF's dates are SOURCE_DATE_EPOCH's, or there are none: one diagram
// gives the same bytes every time, the picture and the printed page alike.
// A value that is not a number of seconds is said once, even in a batch of
// several workers, and otherwise ignored; a format without dates never
// reads it.
TEST_F(ExportImages, PdfDatesComeFromSourceDateEpochAlone)
{
    REQUIRE_TOOL("qpdf");
    struct Case {
        const char *what;
        const char *env;  // how the converter is started
        std::string date; // the dates' value; empty: none
        bool warned;
    } cases[] = {
        {"unset", "env -u SOURCE_DATE_EPOCH", "", false},
        {"empty", "SOURCE_DATE_EPOCH=", "", false},
        {"a time", "SOURCE_DATE_EPOCH=1700000000", "D:20231114221320Z", false},
        {"the epoch", "SOURCE_DATE_EPOCH=0", "D:19700101000000Z", false},
        {"the last second of 9999", "SOURCE_DATE_EPOCH=253402300799", "D:99991231235959Z", false},
        {"a word", "SOURCE_DATE_EPOCH=soon", "", true},
        {"a negative number", "SOURCE_DATE_EPOCH=-1", "", true},
        {"a fraction", "SOURCE_DATE_EPOCH=1700000000.5", "", true},
        {"beyond 9999", "SOURCE_DATE_EPOCH=253402300800", "", true},
    };
    const std::string input = examples + "/flowchart.gfl";
    fs::path err = dir_ / "err.txt";
    auto run = [&](const Case &c, const std::string &args) {
        return testsupport::Shell((std::string(c.env) + " " + tool + " " + args + " 2>" + err.string()).c_str());
    };
    auto warnings = [&] {
        std::string text = ReadFile(err);
        size_t count = 0;
        for (size_t at = text.find("SOURCE_DATE_EPOCH"); at != std::string::npos;
             at = text.find("SOURCE_DATE_EPOCH", at + 1))
            ++count;
        return count;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *page : {"", "--page a4 "}) {
            SCOPED_TRACE(page);
            fs::path first = dir_ / "first.pdf", second = dir_ / "second.pdf";
            ASSERT_EQ(run(c, page + std::string("-o ") + first.string() + " " + input), 0);
            EXPECT_EQ(warnings(), c.warned ? 1u : 0u) << ReadFile(err);
            ASSERT_EQ(run(c, page + std::string("-o ") + second.string() + " " + input), 0);
            std::string bytes = ReadFile(first);
            EXPECT_TRUE(bytes == ReadFile(second)) << "two conversions differ";
            EXPECT_EQ(testsupport::Shell(("qpdf --check " + first.string() + " >/dev/null 2>&1").c_str()), 0)
                << "qpdf refuses it";
            if (c.date.empty()) {
                EXPECT_EQ(bytes.find("/CreationDate"), std::string::npos);
                EXPECT_EQ(bytes.find("/ModDate"), std::string::npos);
            } else {
                EXPECT_NE(bytes.find("/CreationDate (" + c.date + ") /ModDate (" + c.date + ")"), std::string::npos);
            }
        }
        // A batch: one warning from the parent, none from the workers.
        fs::path out = dir_ / "batch";
        ASSERT_EQ(run(c, "-f pdf -j 3 --out-dir " + out.string() + " " + examples + "/*.gfl"), 0);
        EXPECT_EQ(warnings(), c.warned ? 1u : 0u) << ReadFile(err);
        fs::remove_all(out);
        ASSERT_EQ(run(c, "-o " + (dir_ / "picture.png").string() + " " + input), 0);
        EXPECT_EQ(warnings(), 0u) << "a PNG has no date";
    }
}

// A diagram far taller than wide: its own page holds every node, where the
// printed A4 page, the window's width across it, loses the lower ones.
TEST_F(ExportImages, TallDiagramPdfKeepsEveryNode)
{
    REQUIRE_POPPLER();
    const int count = 24;
    std::string gfl = std::to_string(count) + "\n";
    // Nodes stand 120 apart in one column, the first at y = 40 and the last at 40 + 120 * 23 =
    // 2800. The links after them chain each node to the next, 23 in all.
    for (int k = 1; k <= count; ++k)
        gfl += "Step " + std::to_string(k) + "\n1\n60\n" + std::to_string(40 + 120 * (k - 1)) + "\n";
    gfl += std::to_string(count - 1) + "\n";
    for (int k = 1; k < count; ++k)
        gfl += std::to_string(k) + "\n" + std::to_string(k + 1) + "\n";
    fs::path input = dir_ / "tall.gfl";
    // The temporary stream is closed at the end of this statement, so the diagram is on disk
    // before the exporter starts.
    std::ofstream(input, std::ios::binary) << gfl;

    fs::path fitted = dir_ / "tall.pdf", a4 = dir_ / "tall-a4.pdf";
    ASSERT_EQ(Export("--arrows -o " + fitted.string() + " " + input.string()), 0);
    ASSERT_EQ(Export("--arrows --page a4 -o " + a4.string() + " " + input.string()), 0);
    std::string text = Output("pdftotext " + fitted.string() + " -");
    // The newline after the number keeps "Step 1" from being found in "Step 10".
    for (int k = 1; k <= count; ++k)
        EXPECT_NE(text.find("Step " + std::to_string(k) + "\n"), std::string::npos) << k << "\n" << text;
    std::string size = PdfInfo(fitted, "Page size");
    // From the first node's centre to the last one's, at least.
    EXPECT_GT(std::atof(size.substr(size.find(" x ") + 3).c_str()), 120 * (count - 1) * 0.75) << size;
    EXPECT_EQ(Output("pdftotext " + a4.string() + " -").find("Step " + std::to_string(count) + "\n"), std::string::npos)
        << "the printed page was expected to cut the diagram off";
}

uint16_t Le16(const std::string &b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// PNG stores its integers with the highest byte first, unlike BMP and WMF.
uint32_t Be32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

std::string Attribute(const std::string &svg, const std::string &name)
{
    // The space before the name keeps "width" from matching inside "stroke-width". The first match
    // in the text wins, which is the root element's as long as that carries the attribute. The 3
    // added below stands for the space, the equals sign and the opening quote.
    size_t at = svg.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    at += name.size() + 3;
    return svg.substr(at, svg.find('"', at) - at);
}

// --max-size N: the larger side is N pixels, the other in proportion;
// smaller pictures are enlarged; --size chooses the window first. Each
// format says it its own way.
TEST_F(ExportImages, MaxSizeMakesTheLargerSideThatLong)
{
    const std::string input = examples + "/flowchart.gfl";
    fs::path bmp = dir_ / "full.bmp";
    ASSERT_EQ(Export("-o " + bmp.string() + " " + input), 0);
    const Bmp full(ReadFile(bmp));
    ASSERT_GT(full.height, full.width) << "the case below expects a tall picture";
    // Width in proportion to a height of n, rounded to the nearest pixel in whole numbers: a 200 x
    // 300 picture at n = 128 gives (51200 + 300) / 600 = 85, for 85.33. It holds only for a tall
    // picture, hence the assertion above.
    auto across = [&](int n) { return (2 * full.width * n + full.height) / (2 * full.height); };

    // clang-format off
    struct Case {
        const char *format;
        std::string args;
        int width, height;
    } cases[] = {
        {"png", "--max-size 128", across(128), 128},
        {"png", "--max-size 1000", across(1000), 1000},
        {"bmp", "--max-size 96", across(96), 96},
        {"png", "--size 300x200 --max-size 150", 150, 100},
        {"bmp", "--size 300x200 --max-size 1", 1, 1},
        {"svg", "--max-size 256", across(256), 256},
        {"pdf", "--max-size 256", across(256), 256},
        {"wmf", "--max-size 256", full.width, full.height},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.args);
        fs::path out = dir_ / (std::string("out.") + c.format);
        ASSERT_EQ(Export("-f " + std::string(c.format) + " " + c.args + " -o " + out.string() + " " + input), 0);
        std::string bytes = ReadFile(out);
        std::string format = c.format;
        if (format == "png") {
            // The width and height in a PNG's first chunk occupy bytes 16 to 23.
            ASSERT_GE(bytes.size(), 24u);
            EXPECT_EQ(Be32(bytes, 16), uint32_t(c.width));
            EXPECT_EQ(Be32(bytes, 20), uint32_t(c.height));
        } else if (format == "bmp") {
            Bmp b(bytes);
            EXPECT_EQ(b.width, c.width);
            EXPECT_EQ(b.height, c.height);
        } else if (format == "svg") {
            EXPECT_EQ(Attribute(bytes, "width"), std::to_string(c.width) + "px");
            EXPECT_EQ(Attribute(bytes, "height"), std::to_string(c.height) + "px");
            // The drawing is kept as it is, the viewBox scaling it.
            EXPECT_EQ(Attribute(bytes, "viewBox").rfind("0 0 ", 0), 0u);
            EXPECT_NE(Attribute(bytes, "viewBox").find(" " + std::to_string(full.height)), std::string::npos);
        } else if (format == "pdf") {
            // Leaves out just this case, so the other formats are still checked without poppler.
            if (!HavePoppler())
                continue;
            EXPECT_EQ(PdfInfo(out, "Page size"), PointsOf(c.width, c.height));
        } else if (format == "wmf") {
            // The records and their box stay; the units to the inch show the
            // picture 256 pixels tall on a 96 dpi screen.
            ASSERT_GE(bytes.size(), 22u);
            EXPECT_EQ(Le16(bytes, 10), c.width);
            EXPECT_EQ(Le16(bytes, 12), c.height);
            // The rounded value of 96 * height / 256. With a height of 512 it is 192 units to the
            // inch: 512 units are then 2.67 inches, or 256 pixels at 96 dpi.
            EXPECT_EQ(Le16(bytes, 14), (2 * 96 * full.height + 256) / (2 * 256));
        }
    }
}

// Reduced, a one-pixel line keeps its place as a row of grey, where
// sampling would have dropped it or kept it black.
TEST_F(ExportImages, ReducedPicturesKeepOnePixelLinesAsGrey)
{
    fs::path input = dir_ / "line.gfl";
    // Two nodes at the same height, 800 pixels apart, with one link between them, so the link is a
    // level line.
    std::ofstream(input, std::ios::binary) << "2\nA\n2\n20\n20\nB\n2\n820\n20\n1\n1\n2\n";
    fs::path full = dir_ / "full.bmp", small = dir_ / "small.bmp";
    ASSERT_EQ(Export("-o " + full.string() + " " + input.string()), 0);
    Bmp f(ReadFile(full));
    ASSERT_GT(f.width, 800);
    // The division rounds down, so the reduction is by four or slightly more, never less.
    ASSERT_EQ(Export("--max-size " + std::to_string(f.width / 4) + " -o " + small.string() + " " + input.string()), 0);
    Bmp s(ReadFile(small));
    ASSERT_EQ(s.width, f.width / 4);
    // Across the middle half, where only the line is drawn: one row grey,
    // the same grey all along, the others white.
    int greyRows = 0;
    for (int y = 0; y < s.height; ++y) {
        // The row's level at the quarter mark stands for the whole row; the loop then requires the
        // pixels up to the three-quarter mark to equal it.
        int level = s.level(s.width / 4, y);
        bool even = true;
        for (int x = s.width / 4; x < s.width * 3 / 4; ++x)
            even = even && s.level(x, y) == level;
        EXPECT_TRUE(even) << "row " << y;
        EXPECT_NE(level, 0) << "row " << y << " is black";
        if (level != 255) {
            ++greyRows;
            // One black row averaged with three white ones gives about 255 * 3 / 4 = 191, well
            // above the middle. A line that falls across two reduced rows is shared between them,
            // each lighter still, which is why two grey rows are accepted below.
            EXPECT_GT(level, 127) << "one pixel in four or more";
        }
    }
    EXPECT_GE(greyRows, 1);
    EXPECT_LE(greyRows, 2);
}

TEST_F(ExportImages, Wmf2svgReadsEveryExportedMetafile)
{
    if (testsupport::Shell("command -v wmf2svg >/dev/null 2>&1") != 0) {
        if (const char *ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "wmf2svg (libwmf-bin) is missing";
        GTEST_SKIP() << "wmf2svg is not installed";
    }
    fs::path out = dir_ / "wmf";
    ASSERT_EQ(Export("-f wmf --arrows --out-dir " + out.string() + " " + examples + "/*.gfl"), 0);
    for (const auto &entry : fs::directory_iterator(out)) {
        fs::path svg = dir_ / (entry.path().stem().string() + ".svg");
        std::string command = "wmf2svg -o " + svg.string() + " " + entry.path().string() + " >/dev/null 2>&1";
        EXPECT_EQ(testsupport::Shell(command.c_str()), 0) << entry.path();
        std::string text = ReadFile(svg);
        EXPECT_NE(text.find("<svg"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("<rect"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("<line"), std::string::npos) << entry.path();
    }
}

} // namespace

namespace {

// A diagram with one node far off: its picture (over 15,000 by 13,000
// pixels) is too large to draw whole.
const char *kFarOff = "3\nNear\n1\n40\n30\nMiddle\n4\n7000\n6000\nFar away\n5\n15450\n13140\n2\n1\n2\n2\n3\n";

// Runs the tool with its address space limited (in MiB; not under
// AddressSanitizer, whose shadow memory needs far more) and the variables
// given in front of it.
int ExportLimited(const std::string &env, int mebibytes, const std::string &args)
{
    std::string limit = std::getenv("ASAN_OPTIONS") ? "" : "ulimit -v " + std::to_string(mebibytes * 1024) + "; ";
    return testsupport::Shell(limit + env + " " + tool + " " + args + " 2>/dev/null");
}

} // namespace

// A diagram too large to draw whole still makes its thumbnail, in bounded
// memory (an address space far below what the whole picture needs), with
// the near and the far node in their corners, and its full-size PNG.
TEST_F(ExportImages, ADiagramTooLargeToDrawWholeStillGivesItsThumbnail)
{
    fs::path input = dir_ / "far.gfl";
    std::ofstream(input, std::ios::binary) << kFarOff;
    for (int size : {256, 1024}) {
        SCOPED_TRACE(size);
        fs::path out = dir_ / "far.bmp";
        ASSERT_EQ(
            ExportLimited("", 400,
                          "-f bmp --max-size " + std::to_string(size) + " -o " + out.string() + " " + input.string()),
            0);
        Bmp b(ReadFile(out));
        ASSERT_EQ(b.width, size);
        EXPECT_LT(b.height, size);
        auto inked = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (!b.white(x, y))
                        return true;
            return false;
        };
        EXPECT_TRUE(inked(0, 0, b.width / 20 + 1, b.height / 20 + 1)) << "the near node";
        EXPECT_TRUE(inked(b.width * 19 / 20, b.height * 19 / 20, b.width, b.height)) << "the far node";
    }
    // At its own size too, the PNG written row by row.
    fs::path full = dir_ / "full.png";
    ASSERT_EQ(ExportLimited("", 400, "-f png -o " + full.string() + " " + input.string()), 0);
    const std::string png = ReadFile(full);
    ASSERT_GE(png.size(), 24u);
    EXPECT_GT(Be32(png, 16), 15000u);
    EXPECT_GT(Be32(png, 20), 13000u);
}
