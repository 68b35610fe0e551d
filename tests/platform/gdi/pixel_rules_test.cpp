// GDI's pixel rules, once for every driver that draws: lines without their
// end point, rectangles that leave out the right and bottom edges, borders
// with the pen and fills with the brush, wide and dashed pens, polygons
// filled by the alternate or winding rule, all through the mapping; copied
// blocks, PatBlt and SetPixel; lines clipped at the picture's edge.
//
// Each rule is a drawing made through GDI calls on a DC and the pixels it
// must give: the whole picture as rows of characters ('.' white, '#' black,
// 'g' light grey, 'm' mid grey, 'r' red, '?' anything else), or single
// pixels. Each driver makes the DC and yields its pixels:
// - Raster: a memory DC, read from its bitmap;
// - Metafile: recorded, then played into a raster memory DC;
// - Printer and PdfPicture (the pages of our PDF writer): rendered by
//   poppler through cairo without antialiasing (pdftocairo), one pixel per
//   device unit (at the printer's 300 dpi, at a picture's 96);
// - Svg: rendered by librsvg (rsvg-convert), one pixel per device unit,
//   with the document's smoothed edges: what runs along the pixel grid
//   covers whole pixels, a sloped edge shades the pixels it crosses.
// Without antialiasing, the renderers fill the pixels whose centres a shape
// covers. Where the smoothing renderer's rows differ, a rule gives them too
// ('?' a pixel partly covered), and its single pixels on a sloped edge are
// matched to within the levels of the driver's smoothing.
//
// The page drivers (Printer, PdfPicture, Svg) write shapes, not pixels: a
// line is a stroke one unit wide through the pixel centres, and which pixels
// a sloped stroke covers is the renderer's choice, not Bresenham's. On
// them the rules such a stroke decides are checked by their single pixels
// alone (rowsNotOn) or not at all (notOn). Differences between drivers that
// are faults still open are marked the same way, their comment starting
// "Open:".
#include <windows.h>

#include "support/pixel_canvas.h"
#include <win16_gdi/surface_dc.h>
#include <plotvue_platform/pdf_picture_dc.h>
#include "platform/gdi/printer/printer_dc.h"
#include <plotvue_platform/svg_dc.h>
#include "support/pdf_tools.h"
#include "support/required_tool.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

// The colours the drawings use besides black and white.
const COLORREF kGrey = RGB(200, 200, 200);
const COLORREF kMidGrey = RGB(128, 128, 128);
const COLORREF kRed = RGB(255, 0, 0);

// What a driver drew: one COLORREF a pixel, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    Rows rows() const { return rows(0, 0, width, height); }
    // Rows y0..y1-1, columns x0..x1-1.
    Rows rows(int x0, int y0, int x1, int y1) const
    {
        Rows out;
        for (int y = y0; y < y1; ++y) {
            std::string row;
            for (int x = x0; x < x1; ++x) {
                COLORREF c = at(x, y);
                row += c == RGB(255, 255, 255) ? '.'
                       : c == RGB(0, 0, 0)     ? '#'
                       : c == kGrey            ? 'g'
                       : c == kMidGrey         ? 'm'
                       : c == kRed             ? 'r'
                                               : '?';
            }
            out.push_back(row);
        }
        return out;
    }
};

// ---------------------------------------------------------------------------
// The drivers.

class Target {
public:
    virtual ~Target() = default;
    virtual HDC dc() = 0;
    // Ends the drawing and reads its pixels back; a picture of no size when
    // they could not be read (the failure is reported).
    virtual Picture finish() = 0;
};

Picture FromBitmap(HBITMAP bitmap, int width, int height)
{
    Picture picture{width, height, {}};
    auto surface = gdi::BitmapSurface(bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = surface->pixel(x, y);
            picture.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return picture;
}

class RasterTarget : public Target {
public:
    RasterTarget(int width, int height) : canvas_(width, height), width_(width), height_(height) {}
    HDC dc() override { return canvas_.dc; }
    Picture finish() override { return FromBitmap(canvas_.bitmap, width_, height_); }

private:
    PixelCanvas canvas_;
    int width_, height_;
};

class MetafileTarget : public Target {
public:
    MetafileTarget(int width, int height) : dc_(CreateMetaFile(nullptr)), width_(width), height_(height) {}
    ~MetafileTarget() override
    {
        if (dc_)
            DeleteMetaFile(CloseMetaFile(dc_));
    }
    HDC dc() override { return dc_; }
    Picture finish() override
    {
        HMETAFILE metafile = CloseMetaFile(dc_);
        dc_ = 0;
        EXPECT_NE(metafile, 0);
        PixelCanvas canvas(width_, height_);
        EXPECT_TRUE(PlayMetaFile(canvas.dc, metafile));
        DeleteMetaFile(metafile);
        return FromBitmap(canvas.bitmap, width_, height_);
    }

private:
    HDC dc_;
    int width_, height_;
};

// A scratch folder of the running test's own, one for each target it makes.
fs::path Scratch()
{
    static int made = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(++made);
    for (char& c : name)
        if (c == '/')
            c = '-';
    fs::path dir = fs::path(::testing::TempDir()) / ("pixel-rules-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG file's pixels, or a picture of no size (the failure reported).
Picture ReadPng(const fs::path& png, const char* renderer)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        ADD_FAILURE() << renderer << " wrote no picture";
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        ADD_FAILURE() << renderer << " wrote a damaged picture";
        return {};
    }
    Picture picture{int(image.width), int(image.height), {}};
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    return picture;
}

// The top-left width by height pixels of page 1, rendered without
// antialiasing.
Picture RenderPdf(const fs::path& pdf, int dpi, int width, int height)
{
    fs::path out = pdf.parent_path() / "render";
    pdf_tools::Run("pdftocairo -png -antialias none -singlefile -f 1 -l 1 -r " + std::to_string(dpi) +
                   " -x 0 -y 0 -W " + std::to_string(width) + " -H " + std::to_string(height) + " " +
                   pdf_tools::Quote(pdf.string()) + " " + pdf_tools::Quote(out.string()));
    return ReadPng(out.string() + ".png", "pdftocairo (poppler-utils)");
}

// A driver whose drawing becomes a file (a PDF or SVG document) in a
// scratch folder of its own, rendered back to pixels by finish().
class DocumentTarget : public Target {
public:
    DocumentTarget(int width, int height) : dir_(Scratch()), width_(width), height_(height) {}
    ~DocumentTarget() override
    {
        if (dc_)
            DeleteDC(dc_);
        fs::remove_all(dir_);
    }
    HDC dc() override { return dc_; }

protected:
    fs::path dir_;
    HDC dc_ = 0;
    int width_, height_;
};

class PrinterTarget : public DocumentTarget {
public:
    PrinterTarget(int width, int height) : DocumentTarget(width, height)
    {
        dc_ = gdi::CreatePdfFileDC((dir_ / "page.pdf").c_str());
        EXPECT_NE(dc_, 0);
        Escape(dc_, STARTDOC, 4, "test", nullptr);
    }
    Picture finish() override
    {
        Escape(dc_, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_GT(Escape(dc_, ENDDOC, 0, nullptr, nullptr), 0);
        DeleteDC(dc_);
        dc_ = 0;
        return RenderPdf(dir_ / "page.pdf", 300, width_, height_);
    }
};

class PdfPictureTarget : public DocumentTarget {
public:
    PdfPictureTarget(int width, int height) : DocumentTarget(width, height)
    {
        dc_ = gdi::CreatePdfPictureDC(width, height);
        EXPECT_NE(dc_, 0);
    }
    Picture finish() override
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(gdi::FinishPdfPictureDC(dc_, bytes));
        WriteFile(dir_ / "picture.pdf", bytes);
        return RenderPdf(dir_ / "picture.pdf", 96, width_, height_);
    }
};

class SvgTarget : public DocumentTarget {
public:
    SvgTarget(int width, int height) : DocumentTarget(width, height)
    {
        dc_ = gdi::CreateSvgDC(width, height);
        EXPECT_NE(dc_, 0);
    }
    Picture finish() override
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(gdi::FinishSvgDC(dc_, bytes));
        fs::path svg = dir_ / "picture.svg", png = dir_ / "picture.png";
        WriteFile(svg, bytes);
        pdf_tools::Run("rsvg-convert -b white -f png -o " + pdf_tools::Quote(png.string()) + " " +
                       pdf_tools::Quote(svg.string()));
        return ReadPng(png, "rsvg-convert (librsvg2-bin)");
    }
};

enum DriverBit : unsigned {
    kRaster = 1,
    kMetafile = 2,
    kPrinter = 4,
    kPdfPicture = 8,
    kSvg = 16,
};
constexpr unsigned kPdfPages = kPrinter | kPdfPicture;
constexpr unsigned kPages = kPdfPages | kSvg;

struct Driver {
    const char* name;
    DriverBit bit;
    std::unique_ptr<Target> (*make)(int width, int height);
    const char* tool; // the program that renders its output, or nullptr
    // How many levels (of any channel) a pixel that a sloped edge mostly
    // covers, or the same pixel drawn at another place, may be off its
    // colour: 0 where nothing is smoothed.
    int smoothing = 0;
};

bool Near(COLORREF a, COLORREF b, int levels)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > levels)
            return false;
    return true;
}

template <class T>
std::unique_ptr<Target> Make(int width, int height)
{
    return std::make_unique<T>(width, height);
}

const Driver kDrivers[] = {
    {"Raster", kRaster, Make<RasterTarget>, nullptr},
    {"Metafile", kMetafile, Make<MetafileTarget>, nullptr},
    {"Printer", kPrinter, Make<PrinterTarget>, "pdftocairo"},
    {"PdfPicture", kPdfPicture, Make<PdfPictureTarget>, "pdftocairo"},
    {"Svg", kSvg, Make<SvgTarget>, "rsvg-convert", 32},
};

// ---------------------------------------------------------------------------
// The rules.

struct Probe {
    int x, y;
    COLORREF expected;
    const char* what;
};

struct Rule {
    const char* name;
    int width, height;
    void (*draw)(HDC);
    Rows rows = {};                 // the whole picture, or none
    std::vector<Probe> probes = {}; // single pixels, or none
    unsigned rowsNotOn = 0;         // drivers checked by the probes alone
    unsigned notOn = 0;             // drivers the rule does not apply to
    Rows smoothed = {};             // the rows on the SVG picture, where they differ
};

// Lines: from (x0,y0) to (x1,y1) on a 6 by 4 picture.
template <int x0, int y0, int x1, int y1>
void Line(HDC dc)
{
    MoveTo(dc, x0, y0);
    EXPECT_TRUE(LineTo(dc, x1, y1));
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(x1, y1)));
}

// Rectangles on an 8 by 6 picture with a stock pen and a stock brush, or
// the grey brush for brush -1.
template <int pen, int brush, int l, int t, int r, int b>
void Box(HDC dc)
{
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(dc, GetStockObject(pen));
    SelectObject(dc, brush < 0 ? grey : GetStockObject(brush));
    EXPECT_TRUE(Rectangle(dc, l, t, r, b));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

void WidePen(HDC dc)
{
    HPEN red = CreatePen(PS_SOLID, 2, kRed);
    HGDIOBJ old = SelectObject(dc, red);
    Rectangle(dc, 0, 0, 7, 6);
    SelectObject(dc, old);
    DeleteObject(red);
}

// Scaled by 2 and moved by the origins: (1,1)-(3,3) covers pixels 3..6, 2..5.
void Mapped(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, 1);
    SetViewportExt(dc, 2, 2);
    SetViewportOrg(dc, 1, 0);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 1, 1, 3, 3);
}

// Twice the size down, three times across, from window origin (5,0):
// (15,10)-(25,20) covers the device's (20,30)-(40,60).
void MappedByExtents(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 200, 300);
    SetWindowOrg(dc, 5, 0);
    HBRUSH grey = CreateSolidBrush(kMidGrey);
    SelectObject(dc, grey);
    Rectangle(dc, 15, 10, 25, 20);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

template <int pen, int brush>
void Diamond(HDC dc)
{
    POINT diamond[4] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(dc, GetStockObject(pen));
    SelectObject(dc, brush < 0 ? grey : GetStockObject(brush));
    EXPECT_TRUE(Polygon(dc, diamond, 4));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

void OpenTriangle(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT triangle[3] = {{0, 0}, {6, 0}, {0, 6}};
    Polygon(dc, triangle, 3);
}

// The same square traced twice: covered twice, so the alternate rule
// leaves it empty and the winding rule fills it.
template <int mode>
void SquareTracedTwice(HDC dc)
{
    POINT twice[8] = {{1, 1}, {7, 1}, {7, 7}, {1, 7}, {1, 1}, {7, 1}, {7, 7}, {1, 7}};
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(SetPolyFillMode(dc, mode), ALTERNATE);
    Polygon(dc, twice, 8);
}

// Rectangles with and without border and fill, and a horizontal and a
// vertical line, on a 200 by 200 picture.
void RectanglesAndLines(HDC dc)
{
    HBRUSH grey = CreateSolidBrush(kMidGrey);
    SelectObject(dc, grey);
    Rectangle(dc, 10, 10, 50, 30); // black border, grey inside
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 60, 10, 100, 30); // no border
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 110, 10, 150, 30); // no fill
    Rectangle(dc, 160, 30, 190, 10); // corners given the other way round

    MoveTo(dc, 10, 50);
    LineTo(dc, 60, 50);
    MoveTo(dc, 70, 40);
    LineTo(dc, 70, 60);
    DeleteObject(grey);
}

// A five-pointed star crosses itself: its centre is outside under the
// alternate rule and inside under the winding rule. One star under each,
// filled grey without border.
void Stars(HDC dc)
{
    POINT star[5] = {{40, 80}, {60, 140}, {10, 100}, {70, 100}, {20, 140}};
    POINT star2[5];
    for (int i = 0; i < 5; ++i)
        star2[i] = {static_cast<int16_t>(star[i].x + 100), star[i].y};
    HBRUSH grey = CreateSolidBrush(kMidGrey);
    SelectObject(dc, grey);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, star, 5);
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star2, 5);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

void DashedLine(HDC dc)
{
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, dashed);
    MoveTo(dc, 100, 50);
    LineTo(dc, 190, 50);
    SelectObject(dc, old);
    DeleteObject(dashed);
}

// The same dashes on a line that starts off the picture: the pattern goes
// on from the line's start.
void DashedLineFromOutside(HDC dc)
{
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, dashed);
    MoveTo(dc, -30, 50);
    LineTo(dc, 190, 50);
    SelectObject(dc, old);
    DeleteObject(dashed);
}

void WideLine(HDC dc)
{
    HPEN thick = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, thick);
    MoveTo(dc, 100, 70);
    LineTo(dc, 190, 70);
    SelectObject(dc, old);
    DeleteObject(thick);
}

// A triangle with border and fill; one with the border only.
void Triangles(HDC dc)
{
    HBRUSH grey = CreateSolidBrush(kMidGrey);
    SelectObject(dc, grey);
    POINT filled[3] = {{10, 160}, {50, 160}, {10, 190}};
    Polygon(dc, filled, 3);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT open[3] = {{110, 160}, {150, 160}, {110, 190}};
    Polygon(dc, open, 3);
    DeleteObject(grey);
}

// An 8 by 4 black block with a white pixel at (2,1), copied to (100,100).
void CopiedBlock(HDC dc)
{
    auto source = std::make_shared<gdi::RasterSurface>(8, 4, 0xFF000000u);
    source->setPixel(2, 1, 0xFFFFFFFFu);
    HDC memory = gdi::CreateSurfaceDC(source, nullptr);
    ASSERT_NE(memory, 0);
    EXPECT_EQ(BitBlt(dc, 100, 100, 8, 4, memory, 0, 0, SRCCOPY), TRUE);
    DeleteDC(memory);
}

// PatBlt's blackness and whiteness, and a set pixel.
void PatBltAndSetPixel(HDC dc)
{
    EXPECT_EQ(PatBlt(dc, 10, 10, 30, 20, BLACKNESS), TRUE);
    EXPECT_EQ(PatBlt(dc, 20, 15, 10, 5, WHITENESS), TRUE);
    EXPECT_EQ(SetPixel(dc, 60, 60, RGB(0, 0, 0)), RGB(0, 0, 0));
}

const COLORREF kW = RGB(255, 255, 255), kB = RGB(0, 0, 0), kG = kMidGrey;

// clang-format off
const Rule kRules[] = {
    // Lines leave out their end point.
    {"LineRight", 6, 4, Line<1, 1, 5, 1>, {"......", ".####.", "......", "......"}},
    {"LineLeft", 6, 4, Line<5, 1, 1, 1>, {"......", "..####", "......", "......"}},
    {"LineDown", 6, 4, Line<2, 0, 2, 3>, {"..#...", "..#...", "..#...", "......"}},
    {"LineDiagonal", 6, 4, Line<0, 0, 3, 3>, {"#.....", ".#....", "..#...", "......"}, {}, 0, 0,
     {"??....", "???...", ".???..", "..??.."}},
    // Half-way steps round away from the start. (On the page drivers, a
    // sloped stroke.)
    {"LineShallow", 6, 4, Line<0, 0, 4, 2>, {"#.....", ".##...", "...#..", "......"}, {}, 0, kPages},
    {"LineToItsOwnStartIsNoPixel", 6, 4, Line<2, 1, 2, 1>, {"......", "......", "......", "......"}},

    // Rectangles: the border with the pen, the inside with the brush, the
    // right and bottom edges left out.
    {"RectanglePenAndBrush", 8, 6, Box<BLACK_PEN, -1, 1, 1, 6, 5>,
     {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
    {"RectangleCornersTheOtherWayRound", 8, 6, Box<BLACK_PEN, -1, 6, 5, 1, 1>,
     {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
    {"RectangleNullPenFillsTheSameArea", 8, 6, Box<NULL_PEN, -1, 1, 1, 6, 5>,
     {"........", ".ggggg..", ".ggggg..", ".ggggg..", ".ggggg..", "........"}},
    {"RectangleNullBrushFillsNothing", 8, 6, Box<BLACK_PEN, NULL_BRUSH, 1, 1, 6, 5>,
     {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
    {"RectangleOnePixelHigh", 8, 6, Box<BLACK_PEN, -1, 1, 1, 6, 2>,
     {"........", ".#####..", "........", "........", "........", "........"}},
    {"RectangleOnePixelWide", 8, 6, Box<BLACK_PEN, -1, 1, 1, 2, 5>,
     {"........", ".#......", ".#......", ".#......", ".#......", "........"}},
    {"RectangleEmpty", 8, 6, Box<BLACK_PEN, -1, 1, 1, 1, 5>,
     {"........", "........", "........", "........", "........", "........"}},
    // Open: the PDF drivers centre a wide border on the outermost pixels,
    // so that it reaches (width - 1) / 2 beyond the rectangle.
    {"RectangleWidePenInside", 10, 8, WidePen,
     {"rrrrrrr...", "rrrrrrr...", "rr...rr...", "rr...rr...", "rrrrrrr...", "rrrrrrr...", "..........",
      ".........."},
     {}, 0, kPdfPages},
    {"RectangleThroughTheMapping", 10, 8, Mapped,
     {"..........", "..........", "...####...", "...####...", "...####...", "...####...", "..........",
      ".........."}},
    {"RectangleThroughWindowOrgAndExtents", 50, 70, MappedByExtents, {},
     {
         {20, 30, kB, "mapped top-left border"},
         {39, 59, kB, "mapped bottom-right border"},
         {40, 59, kW, "mapped right edge left out"},
         {30, 45, kG, "mapped inside"},
         {19, 30, kW, "left of the mapped rectangle"},
     }},

    // Polygons close themselves; bordered, filled without the right and
    // bottom edges, or the border alone with its last side. (On the page
    // drivers their borders are sloped strokes.)
    {"PolygonBorderedAndFilled", 10, 10, Diamond<BLACK_PEN, -1>,
     {"....#.....", "...#g#....", "..#ggg#...", ".#ggggg#..", "#ggggggg#.", ".#ggggg#..", "..#ggg#...",
      "...#g#....", "....#.....", ".........."},
     {{4, 0, kB, "the top corner"}, {8, 4, kB, "the right corner"}, {4, 8, kB, "the bottom corner"},
      {0, 4, kB, "the left corner"}, {4, 4, kGrey, "filled inside"}, {9, 9, kW, "nothing outside"}},
     kPages},
    // Open: the PDF drivers move a polygon's corners to the pixel centres
    // (where the border strokes run), and fill that path: without a border
    // the fill covers other pixels than the raster rule's. (The SVG picture
    // keeps a borderless polygon on its corners; its sloped sides shade.)
    {"PolygonNullPenFillsAlone", 10, 10, Diamond<NULL_PEN, -1>,
     {"..........", "...gg.....", "..gggg....", ".gggggg...", "gggggggg..", ".gggggg...", "..gggg....",
      "...gg.....", "..........", ".........."},
     {{4, 4, kGrey, "filled inside"}, {1, 4, kGrey, "filled towards the left corner"}, {9, 9, kW, "nothing outside"}},
     kPages},
    {"PolygonNullBrushClosesItsBorder", 10, 10, OpenTriangle,
     {"#######...", "#....#....", "#...#.....", "#..#......", "#.#.......", "##........", "#.........",
      "..........", "..........", ".........."},
     {{1, 1, kW, "inside not filled"}, {0, 5, kB, "the closing side"}},
     kPages},
    {"PolygonAlternateLeavesTwiceCoveredEmpty", 8, 8, SquareTracedTwice<ALTERNATE>,
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
    // Open: the PDF drivers' fill runs through the pixel centres (see
    // PolygonNullPenFillsAlone), and the renderer fills the right and
    // bottom ones.
    {"PolygonWindingFillsTwiceCovered", 8, 8, SquareTracedTwice<WINDING>,
     {"........", ".######.", ".######.", ".######.", ".######.", ".######.", ".######.", "........"},
     {{1, 1, kB, "filled from the top-left corner"}, {6, 6, kB, "to the last inside pixel"}, {0, 0, kW, "not beyond"}},
     kPdfPages},

    // Larger drawings, checked at the pixels that show each rule.
    {"RectanglesAndLines", 200, 70, RectanglesAndLines, {},
     {
         {10, 10, kB, "border top-left"},
         {49, 29, kB, "border bottom-right, inside"},
         {49, 10, kB, "border right column"},
         {50, 10, kW, "right edge left out"},
         {10, 30, kW, "bottom edge left out"},
         {9, 10, kW, "left of the rectangle"},
         {11, 11, kG, "inside"},
         {48, 28, kG, "inside at the far corner"},
         {60, 10, kG, "NULL_PEN: fill reaches the corner"},
         {99, 29, kG, "NULL_PEN: last inside pixel"},
         {100, 29, kW, "NULL_PEN: right edge left out"},
         {110, 10, kB, "NULL_BRUSH: border"},
         {130, 20, kW, "NULL_BRUSH: not filled"},
         {160, 10, kB, "swapped corners: border"},
         {189, 29, kB, "swapped corners: far border"},
         {190, 29, kW, "swapped corners: edge left out"},
         {10, 50, kB, "line start"},
         {59, 50, kB, "line before its end"},
         {60, 50, kW, "line end point left out"},
         {35, 49, kW, "line is one pixel thick (above)"},
         {35, 51, kW, "line is one pixel thick (below)"},
         {70, 40, kB, "vertical line start"},
         {70, 59, kB, "vertical line before its end"},
         {70, 60, kW, "vertical end point left out"},
     }},
    {"StarsAlternateAndWinding", 200, 150, Stars, {},
     {
         {40, 112, kW, "ALTERNATE: the star's centre is a hole"},
         {40, 90, kG, "ALTERNATE: a point of the star"},
         {140, 112, kG, "WINDING: the star's centre is filled"},
     }},
    // Open: the raster driver draws every pen style solid.
    {"DashedLine", 200, 60, DashedLine, {},
     {
         {100, 50, kB, "PS_DASH: the first dash"},
         {117, 50, kB, "PS_DASH: the first dash's last pixel"},
         {118, 50, kW, "PS_DASH: the gap"},
         {124, 50, kB, "PS_DASH: the second dash"},
     },
     0, kRaster | kMetafile},
    {"DashedLineFromOutside", 200, 60, DashedLineFromOutside, {},
     {
         {0, 50, kB, "PS_DASH: the second dash, from -6"},
         {11, 50, kB, "PS_DASH: the second dash's last pixel"},
         {12, 50, kW, "PS_DASH: the gap after it"},
         {17, 50, kW, "PS_DASH: the gap's last pixel"},
         {18, 50, kB, "PS_DASH: the third dash"},
     },
     0, kRaster | kMetafile},
    {"WideLine", 200, 80, WideLine, {},
     {
         {140, 68, kB, "5 wide: two rows above"},
         {140, 72, kB, "5 wide: two rows below"},
         {140, 73, kW, "5 wide: not six"},
     }},
    {"TrianglesBorderedAndOpen", 200, 200, Triangles, {},
     {
         {10, 175, kB, "polygon: its border"},
         {20, 165, kG, "polygon: filled inside the border"},
         {110, 175, kB, "NULL_BRUSH polygon: its border"},
         {120, 165, kW, "NULL_BRUSH polygon: not filled"},
     }},

    // Blocks and pixels.
    // (A metafile records no bitmaps: BitBlt fails on it.)
    {"CopiedBlock", 120, 110, CopiedBlock, {},
     {
         {100, 100, kB, "copied block, top-left"},
         {106, 103, kB, "copied block, near its bottom-right"},
         {107, 103, kB, "copied block, bottom-right"},
         {102, 101, kW, "the source's white pixel"},
         {110, 100, kW, "right of the block"},
         {108, 100, kW, "right of the block, next to it"},
         {100, 105, kW, "below the block"},
         {100, 104, kW, "below the block, next to it"},
         {99, 100, kW, "left of the block"},
     },
     0, kMetafile},
    {"PatBltAndSetPixel", 70, 70, PatBltAndSetPixel, {},
     {
         {10, 10, kB, "BLACKNESS"},
         {39, 29, kB, "BLACKNESS, last pixel"},
         {40, 29, kW, "BLACKNESS, right edge left out"},
         {20, 15, kW, "WHITENESS over it"},
         {30, 15, kB, "WHITENESS, right edge left out"},
         {60, 60, kB, "SetPixel"},
         {61, 60, kW, "SetPixel is one pixel"},
     }},
};
// clang-format on

// ---------------------------------------------------------------------------

struct Run {
    Driver driver;
    const Rule* rule;
};

void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.driver.name << " " << run.rule->name;
}

// Every rule on every driver it applies to.
std::vector<Run> Runs()
{
    std::vector<Run> runs;
    for (const Driver& driver : kDrivers)
        for (const Rule& rule : kRules)
            if (!(rule.notOn & driver.bit))
                runs.push_back({driver, &rule});
    return runs;
}

class PixelRules : public ::testing::TestWithParam<Run> {};

TEST_P(PixelRules, DrawingGivesTheRulesPixels)
{
    const Driver& driver = GetParam().driver;
    const Rule& rule = *GetParam().rule;
    bool rows = !rule.rows.empty() && !(rule.rowsNotOn & driver.bit);
    if (driver.tool)
        REQUIRE_TOOL(driver.tool);
    std::unique_ptr<Target> target = driver.make(rule.width, rule.height);
    ASSERT_NE(target->dc(), 0);
    rule.draw(target->dc());
    Picture picture = target->finish();
    ASSERT_EQ(picture.width, rule.width);
    ASSERT_EQ(picture.height, rule.height);
    if (rows) {
        EXPECT_EQ(picture.rows(), driver.bit == kSvg && !rule.smoothed.empty() ? rule.smoothed : rule.rows);
    }
    for (const Probe& p : rule.probes)
        EXPECT_PRED3(Near, picture.at(p.x, p.y), p.expected, driver.smoothing)
            << p.what << " at (" << p.x << "," << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryDriver, PixelRules, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return std::string(info.param.driver.name) + "_" + info.param.rule->name;
                         });

void PrintTo(const Driver& driver, std::ostream* out)
{
    *out << driver.name;
}

// Lines that leave the picture.
class LinesLeavingThePicture : public ::testing::TestWithParam<Driver> {
protected:
    void SetUp() override
    {
        if (GetParam().tool)
            REQUIRE_TOOL(GetParam().tool);
    }
    // The small picture is the large one's part from (x, y) on, to within
    // the driver's smoothing.
    bool Same(const Picture& small, const Picture& large, int x, int y) const
    {
        for (int row = 0; row < small.height; ++row)
            for (int column = 0; column < small.width; ++column)
                if (!Near(small.at(column, row), large.at(x + column, y + row), GetParam().smoothing))
                    return false;
        return true;
    }
    static std::string Show(const Rows& small, const Rows& part)
    {
        std::string out = "clipped, then whole:\n";
        for (std::size_t i = 0; i < small.size(); ++i)
            out += small[i] + "  " + (i < part.size() ? part[i] : "") + "\n";
        return out;
    }
    // The line on a width by height picture, drawn with the viewport
    // origin at (x, y).
    Picture draw(int width, int height, int x, int y, const int (&line)[4])
    {
        std::unique_ptr<Target> target = GetParam().make(width, height);
        HDC dc = target->dc();
        SetViewportOrg(dc, static_cast<int16_t>(x), static_cast<int16_t>(y));
        MoveTo(dc, static_cast<int16_t>(line[0]), static_cast<int16_t>(line[1]));
        EXPECT_TRUE(LineTo(dc, static_cast<int16_t>(line[2]), static_cast<int16_t>(line[3])));
        return target->finish();
    }
};

// A line that leaves the picture keeps the pixels it has inside: the same
// line drawn whole on a larger picture and clipped on a small one.
using ClippedLines = LinesLeavingThePicture;

TEST_P(ClippedLines, KeepThePixelsOfTheWholeLine)
{
    // A long line, clipped on every side.
    const int longLine[4] = {-1000, -497, 1000, 511};
    Picture big = draw(2100, 1100, 1000, 500, longLine), small = draw(20, 20, 0, 0, longLine);
    ASSERT_EQ(small.width, 20);
    ASSERT_EQ(big.width, 2100);
    EXPECT_TRUE(Same(small, big, 1000, 500)) << Show(small.rows(), big.rows(1000, 500, 1020, 520));
    int inked = 0;
    for (const std::string& row : small.rows())
        inked += static_cast<int>(row.size() - std::count(row.begin(), row.end(), '.'));
    EXPECT_GT(inked, 10);

    // Lines of every direction that leave the small picture across a side,
    // a corner, or run along its last row and column.
    const int lines[][4] = {{-5, 3, 25, 17},  {25, 17, -5, 3},  {-5, -3, 25, 30}, {3, -10, 12, 40},
                            {12, 40, 3, -10}, {25, -2, -5, 22}, {-2, 25, 22, -5}, {0, 19, 30, 20},
                            {19, 0, 20, 30},  {2, 5, 17, 14},   {14, 17, 5, 2},   {-1, -1, 21, 21}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
        Picture whole = draw(60, 70, 20, 20, l), clipped = draw(20, 20, 0, 0, l);
        ASSERT_EQ(whole.width, 60);
        ASSERT_EQ(clipped.width, 20);
        EXPECT_TRUE(Same(clipped, whole, 20, 20)) << Show(clipped.rows(), whole.rows(20, 20, 40, 40));
    }
}

// Far beyond 16 bits once mapped: nothing stalls, nothing is out of bounds.
TEST_P(LinesLeavingThePicture, FarBeyondSixteenBitsOnceMapped)
{
    std::unique_ptr<Target> target = GetParam().make(20, 20);
    HDC dc = target->dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, 1);
    SetViewportExt(dc, 30000, 30000);
    MoveTo(dc, -30000, -30000);
    EXPECT_TRUE(LineTo(dc, 30000, 30000));
    Picture picture = target->finish();
    ASSERT_EQ(picture.width, 20);
    EXPECT_PRED3(Near, picture.at(10, 10), RGB(0, 0, 0), GetParam().smoothing)
        << "the line crosses the picture's diagonal";
    EXPECT_EQ(picture.at(10, 5), RGB(255, 255, 255));
}

std::string DriverName(const ::testing::TestParamInfo<Driver>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryDriver, LinesLeavingThePicture, ::testing::ValuesIn(kDrivers), DriverName);

// Not the printer's pages: their paths lie on our PDF pages' grid of 1/256
// point, and the printer's unit (0.24 point, 61.44 steps) is no whole
// number of steps, so a sloped line moved by whole units can fall on
// another pixel where it passes half-way between two.
INSTANTIATE_TEST_SUITE_P(EveryDriver, ClippedLines,
                         ::testing::Values(kDrivers[0], kDrivers[1], kDrivers[3], kDrivers[4]), DriverName);

} // namespace
