// Another program reads our metafiles: libwmf's wmf2svg turns a .wmf we
// wrote (placeable, as the converter and the clipboard give it, and the
// standard form of CopyMetaFile) into SVG holding the shapes we drew.
#include <windows.h>

#include <plotvue_platform/placeable_metafile.h>

#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Returns the first executable match in PATH order, or an empty string, which the test takes as
// not installed.
std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty string, so the loop runs zero times.
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH stands for the current directory.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A file that cannot be opened gives an empty string; the search for "<svg" in the test then
// fails.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the numbers in order and ignores what separates them, so "150,10 170,30" gives 150, 10,
// 170, 30.
std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

// The numbers of every element of one kind, e.g. all <line x1 y1 x2 y2>.
std::vector<std::vector<double>> Elements(const std::string& svg, const std::string& pattern)
{
    std::vector<std::vector<double>> found;
    std::regex re(pattern);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
        std::vector<double> values;
        // Group 0 is the whole match and is left out: its attribute names hold digits, and x1
        // would add a false 1.
        for (std::size_t g = 1; g < it->size(); ++g) {
            std::vector<double> n = Numbers((*it)[g].str());
            values.insert(values.end(), n.begin(), n.end());
        }
        found.push_back(values);
    }
    return found;
}

HMETAFILE Drawing()
{
    HDC dc = CreateMetaFile(nullptr);
    SetBkMode(dc, TRANSPARENT);
    // The same 200 by 100 as the rectangle given to the placeable header, so both forms describe
    // one picture.
    SetWindowExt(dc, 200, 100);
    // 128 in each channel is the SVG colour named gray, which the test looks for at the end.
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ oldBrush = SelectObject(dc, grey);
    Rectangle(dc, 10, 20, 110, 70);
    // The two lines are drawn in this order because the test reads lines[0] as the horizontal and
    // lines[1] as the vertical one.
    MoveTo(dc, 5, 90);
    LineTo(dc, 190, 90);
    MoveTo(dc, 195, 5);
    LineTo(dc, 195, 95);
    POINT diamond[4] = {{150, 10}, {170, 30}, {150, 50}, {130, 30}};
    Polygon(dc, diamond, 4);
    TextOut(dc, 20, 30, "Node", 4);
    // The brush has to leave the DC before it is deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(grey);
    // Closing ends the DC and gives the metafile handle, which the caller must delete.
    return CloseMetaFile(dc);
}

TEST(Wmf2svgInterop, ReadsOurMetafilesWithTheShapesWeDrew)
{
    std::string wmf2svg = FindOnPath("wmf2svg");
    if (wmf2svg.empty()) {
        // Without the program the test is skipped on a developer's machine, but with CI set to
        // "true" it fails, so the check cannot drop out unnoticed.
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "wmf2svg (Debian package libwmf-bin) is not on PATH";
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    }
    HMETAFILE mf = Drawing();
    ASSERT_NE(mf, 0);
    std::string placeable = testing::TempDir() + "interop_placeable.wmf";
    std::string standard = testing::TempDir() + "interop_standard.wmf";
    ASSERT_TRUE(gdi::WritePlaceableMetaFile(mf, RECT{0, 0, 200, 100}, 96, placeable.c_str()));
    HMETAFILE copy = CopyMetaFile(mf, standard.c_str());
    ASSERT_NE(copy, 0);
    // Frees only the handle; the file on disk stays for wmf2svg to read.
    DeleteMetaFile(copy);
    DeleteMetaFile(mf);

    for (const std::string& wmf : {placeable, standard}) {
        SCOPED_TRACE(wmf);
        std::string svgPath = wmf + ".svg";
        // Removes the output of an earlier run, so that an old SVG cannot pass for a new one.
        std::remove(svgPath.c_str());
        std::string command = "'" + wmf2svg + "' -o '" + svgPath + "' '" + wmf + "' 2>&1";
        ASSERT_EQ(testsupport::Shell(command.c_str()), 0) << command;
        std::string svg = ReadText(svgPath);
        ASSERT_NE(svg.find("<svg"), std::string::npos);

        // wmf2svg fits the picture into its own frame: each axis is scaled
        // and shifted. The two lines give the map; every shape must agree.
        auto lines = Elements(svg, R"re(<line x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)")re");
        auto rects = Elements(svg, R"re(<rect x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)")re");
        auto polygons = Elements(svg, R"re(<polygon points="([^"]+)")re");
        // The counts are asserted because the code below indexes these vectors; the SVG is printed
        // to show what came instead.
        ASSERT_EQ(lines.size(), 2u) << svg;
        ASSERT_EQ(rects.size(), 1u) << svg;
        ASSERT_EQ(polygons.size(), 1u) << svg;
        const std::vector<double>& h = lines[0]; // (5,90)-(190,90)
        const std::vector<double>& v = lines[1]; // (195,5)-(195,95)
        // Two known x values give scale and shift. If the line ran from 8 to 230, sx would be 222
        // / 185 = 1.2 and ox 8 - 6 = 2, so x 10 would map to 14.
        double sx = (h[2] - h[0]) / (190 - 5), ox = h[0] - 5 * sx;
        double sy = (v[3] - v[1]) / (95 - 5), oy = v[1] - 5 * sy;
        // Rules out a mirrored or collapsed picture, whose shapes could still agree with a map
        // taken from the picture itself.
        ASSERT_GT(sx, 0.5);
        ASSERT_LT(sx, 2.0);
        ASSERT_GT(sy, 0.5);
        ASSERT_LT(sy, 2.0);
        auto X = [&](double x) { return x * sx + ox; };
        auto Y = [&](double y) { return y * sy + oy; };
        constexpr double tolerance = 0.05;

        // These coordinates had no part in the map, so they test it: the horizontal line gave only
        // x values, the vertical one only y values.
        EXPECT_NEAR(h[1], Y(90), tolerance);
        EXPECT_NEAR(h[3], Y(90), tolerance);
        EXPECT_NEAR(v[0], X(195), tolerance);
        EXPECT_NEAR(v[2], X(195), tolerance);
        const std::vector<double>& r = rects[0];
        EXPECT_NEAR(r[0], X(10), tolerance);
        EXPECT_NEAR(r[1], Y(20), tolerance);
        // Width and height are scaled but not shifted: 110 - 10 = 100 and 70 - 20 = 50.
        EXPECT_NEAR(r[2], 100 * sx, tolerance);
        EXPECT_NEAR(r[3], 50 * sy, tolerance);
        const double diamond[8] = {150, 10, 170, 30, 150, 50, 130, 30};
        ASSERT_EQ(polygons[0].size(), 8u);
        // Steps over x, y pairs; the points must come in the order they were drawn.
        for (int i = 0; i < 8; i += 2) {
            EXPECT_NEAR(polygons[0][i], X(diamond[i]), tolerance) << "point " << i / 2;
            EXPECT_NEAR(polygons[0][i + 1], Y(diamond[i + 1]), tolerance) << "point " << i / 2;
        }
        EXPECT_NE(svg.find(">Node</text>"), std::string::npos) << "the text";
        EXPECT_NE(svg.find("fill:gray"), std::string::npos) << "the grey brush";
    }
}

} // namespace
