// The converter's bitmap of a diagram (plotvue-export -f bmp or png), read
// back into 0xRRGGBB pixels, and the comparison of a window's client pixels
// with it.
#pragma once

#include "support/process.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <string>
#include <vector>

namespace shelltest {

using namespace testsupport;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, rows top to bottom

    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline uint32_t Le(const std::string& b, std::size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// An uncompressed 24- or 32-bit BMP, bottom-up or top-down; empty when the
// file is anything else.
inline Picture ReadBmp(const std::string& path)
{
    std::string b = ReadFile(path);
    Picture p;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return p;
    uint32_t bits = Le(b, 10, 4);
    int32_t width = static_cast<int32_t>(Le(b, 18, 4));
    int32_t height = static_cast<int32_t>(Le(b, 22, 4));
    uint32_t bpp = Le(b, 28, 2);
    uint32_t compression = Le(b, 30, 4);
    if ((bpp != 24 && bpp != 32) || compression != 0 || width <= 0 || height == 0)
        return p;
    bool bottomUp = height > 0;
    int rows = bottomUp ? height : -height;
    std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    if (bits + rowBytes * rows > b.size())
        return p;
    p.width = width;
    p.height = rows;
    p.pixels.resize(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
        std::size_t row = bits + rowBytes * (bottomUp ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x)
            p.pixels[static_cast<std::size_t>(y) * width + x] = Le(b, row + x * (bpp / 8), 3) & 0xFFFFFF;
    }
    return p;
}

// The pixels of a PNG file, through Qt's reader; empty when it reads none.
inline Picture ReadPng(const std::string& path)
{
    QImage image;
    Picture p;
    if (!image.load(QString::fromStdString(path), "PNG"))
        return p;
    p.width = image.width();
    p.height = image.height();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(image.pixel(x, y) & 0xFFFFFF);
    return p;
}

// What plotvue-export draws for a window of that client size and scroll,
// as format (bmp or png), with any further options.
inline Picture ExportPicture(const std::string& format, const std::string& diagram, int width, int height, int scrollX,
                             int scrollY, bool arrows, const std::vector<std::string>& options = {})
{
    std::string dir = TempDir("export");
    std::string out = dir + "/picture." + format;
    std::vector<std::string> argv = {PLOTVUE_EXPORT,
                                     "-f",
                                     format,
                                     "--size",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "--scroll",
                                     std::to_string(scrollX) + "," + std::to_string(scrollY),
                                     "-o",
                                     out};
    if (arrows)
        argv.push_back("--arrows");
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(diagram);
    Picture p;
    if (Run(argv, {}, dir + "/errors") == 0)
        p = format == "png" ? ReadPng(out) : ReadBmp(out);
    std::remove(out.c_str());
    std::remove((dir + "/errors").c_str());
    rmdir(dir.c_str());
    return p;
}

inline Picture ExportBmp(const std::string& diagram, int width, int height, int scrollX, int scrollY, bool arrows)
{
    return ExportPicture("bmp", diagram, width, height, scrollX, scrollY, arrows);
}

// The pixels where the window differs from the export (0xRRGGBB each side).
// Where the export is white, the window may show its window colour (it is
// erased with its class brush, the export starts from a white bitmap), and,
// inside the text cells, anything: the export writes text with an opaque
// white background, the window with a transparent one, so what lies under
// the text stays visible there. windowPixel(x, y) gives the window's pixel.
template <typename WindowPixel>
long DifferingPixels(const Picture& exported, WindowPixel windowPixel, uint32_t windowColour, const QRegion& textCells,
                     std::string* first = nullptr)
{
    long differing = 0;
    for (int y = 0; y < exported.height; ++y) {
        for (int x = 0; x < exported.width; ++x) {
            uint32_t e = exported.at(x, y), w = windowPixel(x, y) & 0xFFFFFF;
            bool same = w == e || (e == 0xFFFFFF && (w == windowColour || textCells.contains(QPoint(x, y))));
            if (!same && differing++ == 0 && first) {
                char text[80];
                std::snprintf(text, sizeof text, "first at (%d,%d): window %06X, export %06X", x, y,
                              static_cast<unsigned>(w), static_cast<unsigned>(e));
                *first = text;
            }
        }
    }
    return differing;
}

} // namespace shelltest
