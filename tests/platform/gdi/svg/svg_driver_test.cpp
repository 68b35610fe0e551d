// The SVG DC's documents, element by element: GDI's drawing rules in
// device coordinates, text as <text> at the measured advances, and the
// limits of what a DC writes.
#include <windows.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/printer/printer_dc.h"
#include <plotvue_platform/svg_dc.h>
#include "platform/gdi/svg/svg_driver.h"
#include "platform/gdi/svg/svg_element_writer.h"

#include "support/process.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Takes the finished document out of the DC. It can be taken once per DC and ends the drawing, so
// call this after the last drawing call and before DeleteDC.
std::string Finish(HDC hdc)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(gdi::FinishSvgDC(hdc, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// The elements between the opening <svg ...> and </svg>.
std::string Body(const std::string& svg)
{
    std::size_t open = svg.find("<svg ");
    // The search starts at the svg tag because the XML declaration before it also ends in a
    // bracket and a line break, and would be found first.
    std::size_t start = svg.find(">\n", open);
    std::size_t end = svg.rfind("</svg>");
    // The marker text matches no expected output, so a malformed document shows up as a failed
    // comparison instead of a substr with a wrapped length. An empty drawing is not malformed:
    // there the end is start + 2 and the result is "".
    if (open == std::string::npos || start == std::string::npos || end == std::string::npos || end < start)
        return "(no document)";
    return svg.substr(start + 2, end - start - 2);
}

// Draws on a fresh 200 x 100 SVG DC and returns the elements written.
std::string Draw(const std::function<void(HDC)>& calls)
{
    // Each call gets a new DC, so pens, brushes, mappings and the current position set by one case
    // cannot reach the next.
    HDC hdc = gdi::CreateSvgDC(200, 100);
    EXPECT_NE(hdc, 0);
    calls(hdc);
    std::string svg = Finish(hdc);
    DeleteDC(hdc);
    return Body(svg);
}

// The x list and the content of every <text> element.
struct TextElement {
    // Read as whole numbers: a fractional position such as 20.5 would stop the reading after 20,
    // leave the list short and fail the comparison with the expected positions.
    std::vector<long> xs;
    std::vector<long> ys;
    long y = 0; // the first of ys
    double fontSize = 0;
    std::string content;
};

// The value of the attribute in the start tag, or "".
std::string Attribute(const std::string& tag, const std::string& name)
{
    // The leading space keeps a short name such as x from matching the tail of a longer attribute
    // name, and the equals sign and quote keep it from matching the start of one.
    std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    // Skips the space, the name, the equals sign and the opening quote: 4 characters for x.
    at += name.size() + 3;
    return tag.substr(at, tag.find('"', at) - at);
}

std::vector<TextElement> Texts(const std::string& svg)
{
    std::vector<TextElement> texts;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        std::size_t open = svg.find('>', at), close = svg.find("</text>", at);
        // A text element that is not closed ends the scan. The elements found so far are returned,
        // so callers must check the count before they index the result.
        if (open == std::string::npos || close == std::string::npos || close < open)
            break;
        std::string tag = svg.substr(at, open - at);
        TextElement t;
        std::istringstream xs(Attribute(tag, "x"));
        for (long x; xs >> x;)
            t.xs.push_back(x);
        std::istringstream ys(Attribute(tag, "y"));
        for (long y; ys >> y;)
            t.ys.push_back(y);
        t.y = t.ys.empty() ? 0 : t.ys.front();
        t.fontSize = std::atof(Attribute(tag, "font-size").c_str());
        // The content is kept as written, with its entities not decoded, so that tests can check
        // the escaping itself.
        t.content = svg.substr(open + 1, close - open - 1);
        texts.push_back(t);
    }
    return texts;
}

// A case compares the whole output of its calls with the elements text, so an extra, missing or
// reordered element fails it. An empty text means that nothing may be written.
struct ShapeCase {
    const char* what;
    std::function<void(HDC)> calls;
    const char* elements;
};

// The numbers follow from GDI's rectangles leaving out their right and bottom edges. From 10 to 50
// the pixels are 10 to 49, so the fill is 40 wide. A stroke lies half on each side of its path, so
// a one-pixel border runs through the pixel centres, from 10.5 to 49.5, and is 39 wide.
TEST(SvgDC, ShapesBecomeElementsAtTheirDeviceCoordinates)
{
    // The lambdas in the table capture nothing and can name these objects only because they are
    // static. For this pen the border's path moves in by half of 3: it starts at 10 + 1.5 = 11.5
    // and is 40 - 3 = 37 wide.
    static HPEN red3 = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    // Drawn from 50 to 10, its line starts at 51, the outer edge of the start pixel, and stops at
    // 11, because GDI leaves the end pixel out.
    static HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    static HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    // The outline crosses itself, the kind of shape for which the two fill rules can differ. Some
    // cases pass just the first three points, a plain triangle.
    static POINT star[] = {{10, 10}, {30, 10}, {15, 25}, {20, 5}, {25, 25}};
    // clang-format off
    const ShapeCase cases[] = {
        {"rectangle: fill l..r-1, t..b-1, border inside",
         [](HDC h) { Rectangle(h, 10, 10, 50, 30); },
         "<rect x=\"10\" y=\"10\" width=\"40\" height=\"20\" fill=\"#ffffff\"/>\n"
         "<rect x=\"10.5\" y=\"10.5\" width=\"39\" height=\"19\" fill=\"none\" stroke=\"#000000\"/>\n"},
        {"rectangle given right to left, NULL_PEN: no border",
         [](HDC h) { SelectObject(h, grey); SelectObject(h, GetStockObject(NULL_PEN)); Rectangle(h, 50, 30, 10, 10); },
         "<rect x=\"10\" y=\"10\" width=\"40\" height=\"20\" fill=\"#808080\"/>\n"},
        {"rectangle, NULL_BRUSH: no fill",
         [](HDC h) { SelectObject(h, GetStockObject(NULL_BRUSH)); Rectangle(h, 10, 10, 50, 30); },
         "<rect x=\"10.5\" y=\"10.5\" width=\"39\" height=\"19\" fill=\"none\" stroke=\"#000000\"/>\n"},
        {"rectangle too small for inside: all border",
         [](HDC h) { SelectObject(h, GetStockObject(NULL_BRUSH)); Rectangle(h, 10, 10, 12, 40); },
         "<rect x=\"10\" y=\"10\" width=\"2\" height=\"30\" fill=\"#000000\"/>\n"},
        {"rectangle without area, both null: nothing",
         [](HDC h) { Rectangle(h, 10, 10, 10, 40); SelectObject(h, GetStockObject(NULL_PEN));
                     // The first rectangle has no width and writes nothing even with the default
                     // pen and brush; the second has an area but neither pen nor brush to show it.
                     SelectObject(h, GetStockObject(NULL_BRUSH)); Rectangle(h, 10, 10, 50, 30); },
         ""},
        {"wide pen: band of its width inside",
         [](HDC h) { SelectObject(h, red3); SelectObject(h, GetStockObject(NULL_BRUSH)); Rectangle(h, 10, 10, 50, 30); },
         "<rect x=\"11.5\" y=\"11.5\" width=\"37\" height=\"17\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"3\"/>\n"},
        {"lines: through pixel centres, from the start pixel to the end point",
         [](HDC h) { MoveTo(h, 10, 20); LineTo(h, 50, 20); LineTo(h, 50, 60); LineTo(h, 50, 60); },
         "<line x1=\"10\" y1=\"20.5\" x2=\"50\" y2=\"20.5\" stroke=\"#000000\"/>\n"
         "<line x1=\"50.5\" y1=\"20\" x2=\"50.5\" y2=\"60\" stroke=\"#000000\"/>\n"},
        {"line right to left, dashed pen",
         [](HDC h) { SelectObject(h, dash); MoveTo(h, 50, 20); LineTo(h, 10, 20); },
         "<line x1=\"51\" y1=\"20.5\" x2=\"11\" y2=\"20.5\" stroke=\"#0000ff\" stroke-dasharray=\"18 6\"/>\n"},
        {"lines leaving the picture: the part over it and 3 pixels on (the pen's width and 2); dashes go on "
         "from the start; a line beside the picture: nothing",
         [](HDC h) { MoveTo(h, 100, -500); LineTo(h, 100, 500); SelectObject(h, dash); MoveTo(h, -100, 20);
                     // The dashed line is cut at -3, which skips 97 pixels of it. The dash pattern
                     // repeats every 18 + 6 = 24, and 97 is four repeats and 1 more, hence the
                     // dash offset of 1. The line at y = -20 lies beyond the 3-pixel margin and is
                     // dropped.
                     LineTo(h, 300, 20); MoveTo(h, -100, -20); LineTo(h, 300, -20); },
         "<line x1=\"100.5\" y1=\"-3\" x2=\"100.5\" y2=\"103\" stroke=\"#000000\"/>\n"
         "<line x1=\"-3\" y1=\"20.5\" x2=\"203\" y2=\"20.5\" stroke=\"#0000ff\" stroke-dasharray=\"18 6\" "
         "stroke-dashoffset=\"1\"/>\n"},
        {"line, NULL_PEN: nothing",
         [](HDC h) { SelectObject(h, GetStockObject(NULL_PEN)); MoveTo(h, 0, 0); LineTo(h, 50, 50); },
         ""},
        {"polygon, ALTERNATE",
         [](HDC h) { Polygon(h, star, 5); },
         "<polygon points=\"10.5,10.5 30.5,10.5 15.5,25.5 20.5,5.5 25.5,25.5\" fill=\"#ffffff\" fill-rule=\"evenodd\" "
         "stroke=\"#000000\"/>\n"},
        {"polygon, WINDING, NULL_PEN",
         [](HDC h) { SetPolyFillMode(h, WINDING); SelectObject(h, GetStockObject(NULL_PEN)); Polygon(h, star, 3); },
         "<polygon points=\"10,10 30,10 15,25\" fill=\"#ffffff\" fill-rule=\"nonzero\"/>\n"},
        {"polygon, NULL_BRUSH",
         [](HDC h) { SelectObject(h, GetStockObject(NULL_BRUSH)); Polygon(h, star, 3); },
         "<polygon points=\"10.5,10.5 30.5,10.5 15.5,25.5\" fill=\"none\" stroke=\"#000000\"/>\n"},
        {"PatBlt: WHITENESS, BLACKNESS, PATCOPY; others refused",
         [](HDC h) { PatBlt(h, 0, 0, 200, 100, WHITENESS); PatBlt(h, 30, 20, -20, -10, BLACKNESS);
                     // PATCOPY paints with the selected brush, unlike the two calls before it,
                     // which need none. The negative extents above reach back from (30, 20) to
                     // (10, 10).
                     SelectObject(h, grey); PatBlt(h, 1, 2, 3, 4, PATCOPY);
                     // Inverting needs the pixels already there, which a list of elements cannot
                     // supply. The refusal adds no element and leaves the document usable.
                     EXPECT_FALSE(PatBlt(h, 1, 2, 3, 4, DSTINVERT)); },
         "<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"#ffffff\"/>\n"
         "<rect x=\"10\" y=\"10\" width=\"20\" height=\"10\" fill=\"#000000\"/>\n"
         "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#808080\"/>\n"},
        {"SetPixel: one pixel; outside the picture refused",
         [](HDC h) { EXPECT_EQ(SetPixel(h, 5, 6, RGB(1, 2, 3)), RGB(1, 2, 3));
                     // Columns run from 0 to 199, so 200 is the first one outside.
                     EXPECT_EQ(SetPixel(h, 200, 6, RGB(1, 2, 3)), CLR_INVALID); },
         "<rect x=\"5\" y=\"6\" width=\"1\" height=\"1\" fill=\"#010203\"/>\n"},
        {"through the mapping: twice the size, origin moved",
         [](HDC h) { SetMapMode(h, MM_ANISOTROPIC); SetWindowExt(h, 100, 100); SetViewportExt(h, 200, 200);
                     // Each coordinate is doubled and moved by 1: 5 becomes 11 and 25 becomes 51,
                     // which gives the width of 40. The pen stays one pixel wide.
                     SetViewportOrg(h, 1, 1); Rectangle(h, 5, 5, 25, 15); },
         "<rect x=\"11\" y=\"11\" width=\"40\" height=\"20\" fill=\"#ffffff\"/>\n"
         "<rect x=\"11.5\" y=\"11.5\" width=\"39\" height=\"19\" fill=\"none\" stroke=\"#000000\"/>\n"},
        {"huge coordinates: exact, no overflow",
         [](HDC h) { SetMapMode(h, MM_ANISOTROPIC); SetWindowExt(h, 1, 1); SetViewportExt(h, 32767, 32767);
                     // The left edge is -32768 x 32767 = -1073709056 and the right one 32767 x
                     // 32767 = 1073676289. Their distance, 2147385345, just fits a signed 32-bit
                     // integer, and its digits must be written in full.
                     SelectObject(h, GetStockObject(NULL_PEN)); Rectangle(h, -32768, 0, 32767, 1); },
         "<rect x=\"-1073709056\" y=\"0\" width=\"2147385345\" height=\"32767\" fill=\"#ffffff\"/>\n"},
    };
    // clang-format on
    for (const ShapeCase& c : cases)
        EXPECT_EQ(Draw(c.calls), c.elements) << c.what;
}

TEST(SvgDC, TextIsRealTextAtTheMeasuredAdvances)
{
    HDC hdc = gdi::CreateSvgDC(300, 100);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(HIWORD(GetTextExtent(hdc, "A", 1)), 16) << "the system font at its screen size";
    // Mixes characters that XML must escape, a space, two accented letters and a byte without a
    // character. When changing it, keep a hex escape from being followed by a hex digit, which the
    // compiler would read as part of the escape.
    const char line[] = "W&<\x82 i\x81\x01>"; // code page 850: é, ü
    const int count = sizeof line - 1;
    DWORD extent = GetTextExtent(hdc, line, count);
    // Position i is the start, 20, plus the measured width of the i characters before it, so the
    // text has to line up with what a program measuring its own output gets.
    std::vector<long> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(20 + (i ? LOWORD(GetTextExtent(hdc, line, i)) : 0));

    SetBkColor(hdc, RGB(0, 255, 0));
    SetTextColor(hdc, RGB(0x12, 0x34, 0x56));
    TextOut(hdc, 20, 40, line, count); // OPAQUE, the default
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 20, 70, line, count);
    // Neither this call nor the next may leave a text element behind; the count of two below
    // checks that.
    EXPECT_TRUE(TextOut(hdc, 0, 0, "", 0)) << "nothing to write is no failure";
    EXPECT_FALSE(TextOut(hdc, 0, 0, "x", -1));
    std::string svg = Finish(hdc);
    DeleteDC(hdc);

    // SVG paints in document order, so the background has to stand directly before its text or it
    // would cover the glyphs.
    std::string background = "<rect x=\"20\" y=\"40\" width=\"" + std::to_string(LOWORD(extent)) + "\" height=\"" +
                             std::to_string(HIWORD(extent)) + "\" fill=\"#00ff00\"/>\n<text ";
    EXPECT_NE(svg.find(background), std::string::npos) << "OPAQUE: the extent filled first\n" << svg;
    EXPECT_EQ(svg.find("<rect", svg.find(background) + 1), std::string::npos) << "TRANSPARENT: no background";

    std::vector<TextElement> texts = Texts(svg);
    // Must stop the test on failure, since both elements are indexed below.
    ASSERT_EQ(texts.size(), 2u) << svg;
    for (const TextElement& t : texts) {
        EXPECT_EQ(t.xs, expected) << "one position per character, at GetTextExtent's advances";
        EXPECT_EQ(t.ys, std::vector<long>(expected.size(), t.y))
            << "a y for every character, all on the line's baseline, so that a split keeps the line";
        // The nine input bytes stay nine characters although some take two or three bytes in
        // UTF-8; the position lists count characters, not bytes.
        EXPECT_EQ(t.content, "W&amp;&lt;\xC3\xA9 i\xC3\xBC\xEF\xBF\xBD&gt;")
            << "code page 850 as UTF-8, escaped; bytes without a character as U+FFFD";
    }
    // TextOut takes the top of the character cell, whereas SVG places text by its baseline, 13
    // pixels lower in this 16-pixel cell.
    EXPECT_EQ(texts[0].y, 40 + 13) << "on the baseline";
    EXPECT_EQ(texts[1].y, 70 + 13);
    // Without it a renderer may drop or merge spaces, and the characters would no longer match
    // their positions.
    EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"'DejaVu Sans', "), std::string::npos);
    EXPECT_NE(svg.find("font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#123456\""), std::string::npos) << "the DC's text colour";
    EXPECT_GT(texts[0].fontSize, 12.0) << "the em of a 16-pixel cell";
    EXPECT_LT(texts[0].fontSize, 16.0);

    // The check for well-formed XML runs where xmllint is installed and is left out elsewhere.
    if (testsupport::Shell("command -v xmllint >/dev/null 2>&1") == 0) {
        fs::path file = fs::path(::testing::TempDir()) / "svg-text.svg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before xmllint opens it.
        std::ofstream(file, std::ios::binary) << svg;
        EXPECT_EQ(testsupport::Shell(("xmllint --noout " + file.string()).c_str()), 0) << svg;
        fs::remove(file);
    }
}

// The bytes Windows-1252 leaves unassigned are no characters: each one is
// U+FFFD in the text, in its own place.
TEST(SvgDC, UnassignedBytesOf1252AreReplacementCharacters)
{
    // The ANSI charset has the bytes read as Windows-1252. The system font reads them as code page
    // 850, where 0x81 is a letter.
    HFONT ansi = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    std::string body = Draw([&](HDC hdc) {
        HGDIOBJ old = SelectObject(hdc, ansi);
        TextOut(hdc, 0, 0, "a\x81\x8D\x8F\x90\x9D\x80", 7);
        // Deselected while the DC still exists, so that the font can be deleted once Draw has
        // returned.
        SelectObject(hdc, old);
    });
    DeleteObject(ansi);
    std::vector<TextElement> texts = Texts(body);
    ASSERT_EQ(texts.size(), 1u) << body;
    EXPECT_EQ(texts[0].xs.size(), 7u);
    std::string expected = "a";
    for (int i = 0; i < 5; ++i)
        expected += "\xEF\xBF\xBD";
    // The last byte, 0x80, is the euro sign: an assigned byte right after five unassigned ones
    // must still be converted.
    EXPECT_EQ(texts[0].content, expected + "\xE2\x82\xAC");
}

TEST(SvgDC, DocumentHasThePictureSizeAndScreenGeometry)
{
    HDC hdc = gdi::CreateSvgDC(200, 100);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 200);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 100);
    // The DC describes itself as a 96 dpi screen, not as a vector device, so a program that lays
    // out its drawing by these values does so as for a display.
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASDISPLAY);
    std::string svg = Finish(hdc);
    // A search backwards from position 0 can match only at the start, so this tests what the
    // document begins with.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u)
        << svg;
    for (const char* attribute : {"width=\"200px\"", "height=\"100px\"", "viewBox=\"0 0 200 100\"", "stroke=\"none\""})
        EXPECT_NE(svg.find(attribute), std::string::npos) << attribute;
    // Edges smoothed, as every renderer draws them unless told: crisp ones
    // drop thin lines from a picture shown smaller.
    EXPECT_EQ(svg.find("shape-rendering"), std::string::npos);

    std::vector<unsigned char> again;
    // Finishing ends the drawing but not the handle: the calls below fail one by one, and the DC
    // still has to be deleted.
    EXPECT_FALSE(gdi::FinishSvgDC(hdc, again)) << "handed over once";
    EXPECT_FALSE(Rectangle(hdc, 0, 0, 10, 10)) << "nothing is drawn after the end";
    EXPECT_FALSE(TextOut(hdc, 0, 0, "late", 4));
    EXPECT_FALSE(PatBlt(hdc, 0, 0, 1, 1, WHITENESS));
    EXPECT_EQ(SetPixel(hdc, 0, 0, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(hdc));
}

// Shown at another size, the document says that size and its viewBox scales
// the drawing so that the larger side fills the shown one's, from the top
// left corner; the drawing itself, and the DC's geometry, stay the same.
TEST(SvgDC, ShownAtAnotherSize)
{
    // The last case has sides in another ratio than the drawing. The scale is 1000 / 200 = 5, so
    // the shown height of 501 covers 501 / 5 = 100.2 units of the viewBox.
    struct Case {
        int shownWidth, shownHeight;
        const char* size;
    } cases[] = {
        {50, 25, "width=\"50px\" height=\"25px\" viewBox=\"0 0 200 100\""},
        {128, 64, "width=\"128px\" height=\"64px\" viewBox=\"0 0 200 100\""},
        {1000, 501, "width=\"1000px\" height=\"501px\" viewBox=\"0 0 200 100.2\""},
    };
    for (const Case& c : cases) {
        HDC hdc = gdi::CreateSvgDC(200, 100, c.shownWidth, c.shownHeight);
        ASSERT_NE(hdc, 0);
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 200);
        Rectangle(hdc, 10, 10, 50, 30);
        std::string svg = Finish(hdc);
        DeleteDC(hdc);
        EXPECT_NE(svg.find(c.size), std::string::npos) << svg;
        EXPECT_NE(svg.find("<rect x=\"10\" y=\"10\" width=\"40\" height=\"20\""), std::string::npos) << svg;
    }
    EXPECT_EQ(gdi::CreateSvgDC(200, 100, 0, 10), 0);
}

TEST(SvgDC, BitBltOfPixelsEmbedsAnImage)
{
    HDC screen = gdi::CreateSvgDC(100, 100);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Gives the bitmap defined pixels before they are copied.
    PatBlt(memory, 0, 0, 8, 8, BLACKNESS);
    EXPECT_TRUE(BitBlt(screen, 10, 20, 8, 8, memory, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(screen, 10, 20, 8, 8, screen, 0, 0, SRCCOPY)) << "an SVG DC has no pixels to copy";
    // Finish expects success, so this also shows that the refused copy did not spoil the document.
    std::string svg = Finish(screen);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(screen);
    // Just the start of the image data is compared, which keeps the test independent of how the
    // PNG is compressed.
    EXPECT_NE(svg.find("<image x=\"10\" y=\"20\" width=\"8\" height=\"8\" preserveAspectRatio=\"none\" "
                       "image-rendering=\"pixelated\" xlink:href=\"data:image/png;base64,iVBORw0KGgo"),
              std::string::npos)
        << svg;
}

TEST(SvgDC, ADocumentPastItsLimitFailsInsteadOfBeingCutShort)
{
    // The driver is built directly so that it can be given a small limit, 300, as its third
    // argument.
    HDC hdc = gdi::CreateDriverDC(std::make_unique<gdi::SvgDriver>(100, 100, 300));
    ASSERT_NE(hdc, 0);
    int drawn = 0;
    // The cap of 100 ends the loop even if the limit were never enforced; the two checks below
    // tell that case and a driver refusing everything from the expected one.
    while (drawn < 100 && Rectangle(hdc, 0, 0, 10, 10))
        ++drawn;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 100) << "drawing fails once the limit is met";
    std::vector<unsigned char> bytes;
    // Called directly because Finish expects success. The empty result means that a caller cannot
    // take part of a drawing for a whole one.
    EXPECT_FALSE(gdi::FinishSvgDC(hdc, bytes));
    EXPECT_TRUE(bytes.empty());
    DeleteDC(hdc);
}

TEST(SvgDC, RefusesWhatIsNoPicture)
{
    EXPECT_EQ(gdi::CreateSvgDC(0, 10), 0);
    EXPECT_EQ(gdi::CreateSvgDC(10, -1), 0);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(gdi::FinishSvgDC(0, bytes));
    std::string pdf = (fs::path(::testing::TempDir()) / "not-svg.pdf").string();
    // A valid DC with another driver behind it: FinishSvgDC has to refuse it by its kind, not just
    // by a bad handle.
    HDC printer = gdi::CreatePdfFileDC(pdf.c_str());
    ASSERT_NE(printer, 0);
    EXPECT_FALSE(gdi::FinishSvgDC(printer, bytes));
    DeleteDC(printer);
    EXPECT_FALSE(fs::exists(pdf)) << "a job never started writes nothing";
}

} // namespace

// The viewer runs in the user's locale (Qt sets it), where printf writes a
// decimal comma; SVG numbers keep their point. A German locale is compiled
// for the test from the C library's sources (package locales).
TEST(SvgElementWriter, NumbersKeepTheirPointInALocaleWithADecimalComma)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("svg-locale-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    bool made = testsupport::Shell(make.c_str()) == 0;
    // The C library looks for locales in LOCPATH, so it must be set before setlocale is called.
    setenv("LOCPATH", dir.c_str(), 1);
    bool comma = made && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // A test machine marked by CI must have the locale, so its absence fails there and skips
    // elsewhere. Both macros return from the test, hence the cleanup before them.
    if (!comma) {
        fs::remove_all(dir);
        if (std::getenv("CI"))
            FAIL() << "no de_DE locale could be made (localedef, package locales)";
        GTEST_SKIP() << "no de_DE locale could be made";
    }
    char printed[16];
    // A control: if printf still wrote a point here, the locale would not be in effect and the
    // checks on the writer would prove nothing.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    std::string out;
    // The three values cover several decimals, a negative fraction that keeps its leading zero,
    // and a whole number written without a point.
    gdi::SvgElementWriter::appendNumber(out, 13.745);
    out += ' ';
    gdi::SvgElementWriter::appendNumber(out, -0.5);
    out += ' ';
    gdi::SvgElementWriter::appendNumber(out, 2.0);
    // The locale belongs to the whole process, so it is set back before anything else formats a
    // number.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    fs::remove_all(dir);
    EXPECT_STREQ(printed, "1,5") << "the locale writes a decimal comma";
    EXPECT_EQ(out, "13.745 -0.5 2");
}
