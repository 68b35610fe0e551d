// plotvue-export's pictures: every example in every format, the fitted
// window, --size and --scroll, and another program reading our metafiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string tool = PLOTVUE_EXPORT;
const std::string examples = std::string(PLOTVUE_SOURCE_DIR) + "/examples";

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Export(const std::string &args)
{
    return std::system((tool + " " + args + " 2>/dev/null").c_str());
}

uint32_t Le32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// A 24-bit bottom-up BMP as we write it.
struct Bmp {
    int width = 0, height = 0;
    std::string bytes;
    size_t bits = 0, stride = 0;

    explicit Bmp(std::string data) : bytes(std::move(data))
    {
        if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
            return;
        bits = Le32(bytes, 10);
        width = int(Le32(bytes, 18));
        height = int(Le32(bytes, 22));
        stride = (size_t(width) * 3 + 3) / 4 * 4;
    }
    bool white(int x, int y) const
    {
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
        char pattern[] = "/tmp/plotvue-images-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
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
    ASSERT_EQ(a.width, 300);
    ASSERT_EQ(a.height, 200);
    ASSERT_EQ(b.width, 300);
    // The view scrolled by (20, 30) shows what lay 20 right and 30 down.
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 280; ++x)
            ASSERT_EQ(b.white(x, y), a.white(x + 20, y + 30)) << x << "," << y;
}

std::string Output(const std::string &command)
{
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

TEST_F(ExportImages, PdfIsThePrintedPageOnTheChosenPaper)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) {
        if (const char *ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "pdfinfo (poppler-utils) is missing";
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    struct Case {
        const char *page;
        const char *size;
    } cases[] = {{"", "595.276 x 841.89 pts (A4)"}, {"--page letter", "612 x 792 pts (letter)"}};
    for (const Case &c : cases) {
        fs::path out = dir_ / "page.pdf";
        ASSERT_EQ(Export(std::string(c.page) + " --size 800x600 -o " + out.string() + " " + examples +
                         "/flowchart.gfl"),
                  0);
        std::string info = Output("pdfinfo " + out.string());
        EXPECT_NE(info.find("Title:           Plotvue 1.0"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
        // The page carries the diagram's text as text.
        std::string text = Output("pdftotext " + out.string() + " -");
        EXPECT_NE(text.find("Fill kettle"), std::string::npos) << text;
    }
}

TEST_F(ExportImages, Wmf2svgReadsEveryExportedMetafile)
{
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0) {
        if (const char *ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "wmf2svg (libwmf-bin) is missing";
        GTEST_SKIP() << "wmf2svg is not installed";
    }
    fs::path out = dir_ / "wmf";
    ASSERT_EQ(Export("-f wmf --arrows --out-dir " + out.string() + " " + examples + "/*.gfl"), 0);
    for (const auto &entry : fs::directory_iterator(out)) {
        fs::path svg = dir_ / (entry.path().stem().string() + ".svg");
        std::string command = "wmf2svg -o " + svg.string() + " " + entry.path().string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
        std::string text = ReadFile(svg);
        EXPECT_NE(text.find("<svg"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("<rect"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("<line"), std::string::npos) << entry.path();
    }
}

} // namespace
