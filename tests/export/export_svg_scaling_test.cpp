// The SVG pictures of the examples as a real renderer (rsvg-convert) shows
// them: at 1:1 with the PNG export's pixels wherever a line or a box edge
// runs along the pixel grid, and at a quarter of the size with the ink of
// their lines kept, as much as the PNG export's lines have once averaged
// down to that size.
#include "support/process.h"
#include "support/required_tool.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string tool = PLOTVUE_EXPORT;
const std::string examples = std::string(PLOTVUE_SOURCE_DIR) + "/examples";

// A picture's grey levels (0 black, 255 white), row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> levels;
    int at(int x, int y) const { return levels[static_cast<std::size_t>(y) * width + x]; }
};

Grey ReadGrey(const fs::path& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Grey grey;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        ADD_FAILURE() << "no picture in " << png;
        return grey;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> levels(PNG_IMAGE_SIZE(image));
    png_color background{255, 255, 255};
    if (!png_image_finish_read(&image, &background, levels.data(), 0, nullptr)) {
        ADD_FAILURE() << "a damaged picture in " << png;
        png_image_free(&image);
        return grey;
    }
    grey.width = static_cast<int>(image.width);
    grey.height = static_cast<int>(image.height);
    grey.levels = std::move(levels);
    return grey;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Shell(const std::string& command)
{
    ASSERT_EQ(testsupport::Shell((command + " 2>&1").c_str()), 0) << command;
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Where the picture has text, in its own pixels: a box around every <text>
// element (from its first x to its last x and a font size on, from a font
// size above its baseline to half one below), so that what is compared is
// the lines and shapes alone, not the two renderers' glyphs.
struct Box {
    double left, top, right, bottom;
};

std::vector<Box> TextBoxes(const std::string& svg)
{
    std::vector<Box> boxes;
    static const std::regex text(R"re(<text [^>]*\bx="([^"]*)" y="([^" ]*)[^"]*"[^>]*font-size="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::vector<double> xs;
        std::string list = m[1];
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find(' ', at);
            xs.push_back(std::stod(list.substr(at, end - at)));
            at = end == std::string::npos ? list.size() : end + 1;
        }
        double y = std::stod(m[2]), size = std::stod(m[3]);
        if (xs.empty())
            continue;
        boxes.push_back({xs.front() - 1, y - size, xs.back() + size, y + size / 2});
    }
    return boxes;
}

bool InText(const std::vector<Box>& boxes, double left, double top, double right, double bottom)
{
    for (const Box& b : boxes)
        if (left < b.right && right > b.left && top < b.bottom && bottom > b.top)
            return true;
    return false;
}

// The sloped edges of the picture: its lines that are neither across nor
// down, and the sides of its polygons that are not.
struct Segment {
    double x0, y0, x1, y1;
};

std::vector<Segment> SlopedEdges(const std::string& svg)
{
    std::vector<Segment> edges;
    auto sloped = [&](Segment s) {
        if (s.x0 != s.x1 && s.y0 != s.y1)
            edges.push_back(s);
    };
    static const std::regex line(R"re(<line x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it)
        sloped({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    static const std::regex polygon(R"re(<polygon points="([^"]*)")re");
    static const std::regex point(R"re(([-0-9.]+),([-0-9.]+))re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polygon); it != std::sregex_iterator(); ++it) {
        std::string points = (*it)[1];
        std::vector<std::pair<double, double>> corners;
        for (auto p = std::sregex_iterator(points.begin(), points.end(), point); p != std::sregex_iterator(); ++p)
            corners.push_back({std::stod((*p)[1]), std::stod((*p)[2])});
        for (std::size_t i = 0; i < corners.size(); ++i) {
            auto [x0, y0] = corners[i];
            auto [x1, y1] = corners[(i + 1) % corners.size()];
            sloped({x0, y0, x1, y1});
        }
    }
    return edges;
}

// The distance from a point to a segment.
double Distance(double x, double y, const Segment& s)
{
    double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double t = std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - s.x0 - t * dx, y - s.y0 - t * dy);
}

class SvgScaling : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL("rsvg-convert");
        dir_ = testsupport::TempDir("svg-scaling");
        ASSERT_FALSE(dir_.empty());
        input_ = examples + "/" + GetParam();
        // With arrowheads: their sloped edges too.
        Shell(tool + " --arrows -o " + Quote(dir_ / "picture.png") + " " + Quote(input_));
        Shell(tool + " --arrows -o " + Quote(dir_ / "picture.svg") + " " + Quote(input_));
        png_ = ReadGrey(dir_ / "picture.png");
        svg_ = ReadFile(dir_ / "picture.svg");
        text_ = TextBoxes(svg_);
        ASSERT_FALSE(text_.empty()) << "the picture's text was not found";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The SVG as rsvg-convert draws it at the zoom, on white.
    Grey Render(const std::string& zoom)
    {
        fs::path out = dir_ / ("render-" + zoom + ".png");
        Shell("rsvg-convert -b white -z " + zoom + " -o " + Quote(out) + " " + Quote(dir_ / "picture.svg"));
        return ReadGrey(out);
    }

    fs::path dir_;
    std::string input_, svg_;
    Grey png_;
    std::vector<Box> text_;
};

TEST_P(SvgScaling, AQuarterOfTheSizeKeepsTheLinesInk)
{
    Grey quarter = Render("0.25");
    ASSERT_GT(png_.width, 0);
    ASSERT_EQ(quarter.width, (png_.width + 3) / 4);
    ASSERT_EQ(quarter.height, (png_.height + 3) / 4);
    // The PNG's lines averaged in blocks of 4 by 4, against the renderer's
    // pixel for each block, away from the text. The ink a block keeps is
    // as much of the PNG's as the renderer's pixel has: a line drawn darker
    // elsewhere makes up for none that is lost.
    double pngInk = 0, svgInk = 0;
    for (int by = 0; by < png_.height / 4; ++by)
        for (int bx = 0; bx < png_.width / 4; ++bx) {
            if (InText(text_, bx * 4, by * 4, bx * 4 + 4, by * 4 + 4))
                continue;
            int sum = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    sum += 255 - png_.at(bx * 4 + x, by * 4 + y);
            pngInk += sum / 16.0;
            svgInk += std::min(sum / 16.0, 255.0 - quarter.at(bx, by));
        }
    ASSERT_GT(pngInk, 255 * 20) << "the PNG's lines";
    // (With crisp edges, rsvg-convert kept a third to a half of it.)
    EXPECT_GE(svgInk, 0.85 * pngInk) << "kept " << svgInk / pngInk << " of the lines' ink";
}

TEST_P(SvgScaling, OneToOneAsThePngOnThePixelGrid)
{
    Grey full = Render("1");
    ASSERT_EQ(full.width, png_.width);
    ASSERT_EQ(full.height, png_.height);
    // Every pixel the same as the PNG's, but where a sloped edge passes
    // (through the pixel or its neighbours: the raster's steps and the
    // renderer's shading part ways there) and where there is text.
    std::vector<Segment> sloped = SlopedEdges(svg_);
    int same = 0, shaded = 0, off = 0;
    for (int y = 0; y < png_.height; ++y)
        for (int x = 0; x < png_.width; ++x) {
            if (InText(text_, x, y, x + 1, y + 1))
                continue;
            if (full.at(x, y) == png_.at(x, y)) {
                ++same;
                continue;
            }
            bool nearSlope = std::any_of(sloped.begin(), sloped.end(),
                                         [&](const Segment& s) { return Distance(x + 0.5, y + 0.5, s) < 1.5; });
            if (nearSlope) {
                ++shaded;
            } else if (++off <= 10) {
                ADD_FAILURE() << "(" << x << "," << y << "): " << full.at(x, y) << " where the PNG has "
                              << png_.at(x, y);
            }
        }
    EXPECT_EQ(off, 0) << "pixels off the PNG's away from sloped edges";
    EXPECT_GT(same, png_.width * png_.height / 2);
}

INSTANTIATE_TEST_SUITE_P(Examples, SvgScaling,
                         ::testing::Values("capacity.gfl", "flowchart.gfl", "languages.gfl", "mindmap.gfl",
                                           "network.gfl", "orgchart.gfl", "statemachine.gfl"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

} // namespace
