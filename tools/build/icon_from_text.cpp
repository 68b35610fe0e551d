// icon_from_text: turns an icon drawn as text into a standard .ico file with
// one 16-colour image (a 4-bit DIB with its AND mask), or into a square RGBA
// PNG for the desktop's icon theme.
//
// The text: lines starting with '#' are comments;
//   size W H                   the image size (1 to 256 each)
//   legend C INDEX             character C draws palette index INDEX (0-15)
//   legend C transparent       character C leaves the background showing
//   pixels                     then H rows of W characters, top row first
// The palette is the standard 16-colour VGA palette of Windows.
//
// Usage: icon_from_text INPUT.txt OUTPUT.ico
//        icon_from_text --png SIZE INPUT.txt OUTPUT.png
//        icon_from_text --svg INPUT.txt OUTPUT.svg
// The PNG is SIZE x SIZE pixels: the drawing enlarged by the largest whole
// factor that fits, each pixel becoming a square block so that edges stay
// sharp, centred on a transparent square when SIZE is not a whole multiple
// of the drawing (a 32-pixel drawing sits in the middle of a 48-pixel icon).
// The SVG is the scalable icon: one square of the drawing's own size per
// pixel, each run of a colour along a row one rectangle, so that it stays
// sharp at every whole multiple of the drawing.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::array<uint32_t, 16> kVgaPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr int kTransparent = -1;

struct TextIcon {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> rows; // palette index or kTransparent
};

bool Fail(const std::string& file, int line, const std::string& message)
{
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    return false;
}

bool ReadTextIcon(const std::string& path, TextIcon& icon)
{
    std::ifstream in(path);
    if (!in)
        return Fail(path, 0, "cannot be read");
    std::map<char, int> legend;
    bool inPixels = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inPixels) {
            if (static_cast<int>(icon.rows.size()) == icon.height) {
                if (line.empty())
                    continue;
                return Fail(path, number, "more rows than the size says");
            }
            if (static_cast<int>(line.size()) != icon.width)
                return Fail(path, number,
                            "row is " + std::to_string(line.size()) + " characters, not " + std::to_string(icon.width));
            std::vector<int> row;
            for (char c : line) {
                auto it = legend.find(c);
                if (it == legend.end())
                    return Fail(path, number, std::string("character '") + c + "' is not in the legend");
                row.push_back(it->second);
            }
            icon.rows.push_back(std::move(row));
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "size") {
            if (!(words >> icon.width >> icon.height) || icon.width < 1 || icon.width > 256 || icon.height < 1 ||
                icon.height > 256)
                return Fail(path, number, "size needs a width and a height from 1 to 256");
        } else if (keyword == "legend") {
            std::string character, value;
            if (!(words >> character >> value) || character.size() != 1)
                return Fail(path, number, "legend needs one character and an index or 'transparent'");
            if (value == "transparent") {
                legend[character[0]] = kTransparent;
            } else {
                int index = -1;
                try {
                    index = std::stoi(value);
                } catch (...) {
                }
                if (index < 0 || index > 15)
                    return Fail(path, number, "palette index must be 0 to 15");
                legend[character[0]] = index;
            }
        } else if (keyword == "pixels") {
            if (icon.width == 0)
                return Fail(path, number, "pixels before size");
            inPixels = true;
        } else {
            return Fail(path, number, "unknown line '" + line + "'");
        }
    }
    if (!inPixels || static_cast<int>(icon.rows.size()) != icon.height)
        return Fail(path, number, "expected " + std::to_string(icon.height) + " rows of pixels");
    return true;
}

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The image as an icon DIB: BITMAPINFOHEADER of doubled height, 16 RGBQUADs,
// the 4-bit colour rows and the 1-bit AND rows, both bottom-up and padded to
// DWORDs. Transparent pixels are black with their mask bit set.
std::vector<uint8_t> IconDib(const TextIcon& icon)
{
    size_t xorStride = (static_cast<size_t>(icon.width) * 4 + 31) / 32 * 4;
    size_t andStride = (static_cast<size_t>(icon.width) + 31) / 32 * 4;
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, static_cast<uint32_t>(icon.width));
    Put32(dib, static_cast<uint32_t>(icon.height * 2));
    Put16(dib, 1); // planes
    Put16(dib, 4); // bits per pixel
    Put32(dib, 0); // BI_RGB
    Put32(dib, static_cast<uint32_t>((xorStride + andStride) * icon.height));
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0); // all 16 colours
    Put32(dib, 0);
    for (uint32_t rgb : kVgaPalette) {
        dib.push_back(static_cast<uint8_t>(rgb));       // blue
        dib.push_back(static_cast<uint8_t>(rgb >> 8));  // green
        dib.push_back(static_cast<uint8_t>(rgb >> 16)); // red
        dib.push_back(0);
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(xorStride, 0);
        for (int x = 0; x < icon.width; ++x) {
            int index = icon.rows[y][x];
            if (index != kTransparent)
                row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(andStride, 0);
        for (int x = 0; x < icon.width; ++x) {
            if (icon.rows[y][x] == kTransparent)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

std::vector<uint8_t> IcoFile(const TextIcon& icon)
{
    std::vector<uint8_t> dib = IconDib(icon);
    std::vector<uint8_t> ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // icon
    Put16(ico, 1); // one image
    ico.push_back(static_cast<uint8_t>(icon.width == 256 ? 0 : icon.width));
    ico.push_back(static_cast<uint8_t>(icon.height == 256 ? 0 : icon.height));
    ico.push_back(16); // colours
    ico.push_back(0);
    Put16(ico, 1); // planes
    Put16(ico, 4); // bits per pixel
    Put32(ico, static_cast<uint32_t>(dib.size()));
    Put32(ico, 6 + 16); // the image follows the directory
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

constexpr int kLargestPng = 1024;

// The icon as SIZE x SIZE RGBA rows, top row first.
std::vector<std::vector<uint8_t>> PngRows(const TextIcon& icon, int size)
{
    int factor = size / (icon.width > icon.height ? icon.width : icon.height);
    int left = (size - icon.width * factor) / 2;
    int top = (size - icon.height * factor) / 2;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(size),
                                           std::vector<uint8_t>(static_cast<size_t>(size) * 4, 0));
    for (int y = 0; y < icon.height * factor; ++y) {
        std::vector<uint8_t>& row = rows[static_cast<size_t>(top + y)];
        for (int x = 0; x < icon.width * factor; ++x) {
            int index = icon.rows[y / factor][x / factor];
            if (index == kTransparent)
                continue;
            uint32_t rgb = kVgaPalette[static_cast<size_t>(index)];
            uint8_t* pixel = &row[static_cast<size_t>(left + x) * 4];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            pixel[3] = 0xFF;
        }
    }
    return rows;
}

// libpng reports its errors by jumping back here; nothing below the setjmp
// changes a local that is read after it.
bool WritePngRows(png_structp png, png_infop info, FILE* file, std::vector<std::vector<uint8_t>>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_uint_32 size = static_cast<png_uint_32>(rows.size());
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::vector<uint8_t>& row : rows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    return true;
}

bool WritePng(const TextIcon& icon, int size, const char* path)
{
    std::vector<std::vector<uint8_t>> rows = PngRows(icon, size);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = png && info && WritePngRows(png, info, file, rows);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}

int WritePngMode(const char* sizeText, const char* input, const char* output)
{
    int size = 0;
    try {
        size_t used = 0;
        size = std::stoi(sizeText, &used);
        if (sizeText[used] != '\0')
            size = 0;
    } catch (...) {
    }
    if (size < 1 || size > kLargestPng) {
        std::fprintf(stderr, "--png needs a size from 1 to %d, not '%s'\n", kLargestPng, sizeText);
        return 2;
    }
    TextIcon icon;
    if (!ReadTextIcon(input, icon))
        return 1;
    if (size < icon.width || size < icon.height) {
        std::fprintf(stderr, "%s: a %dx%d drawing does not fit in %d pixels\n", input, icon.width, icon.height, size);
        return 1;
    }
    if (!WritePng(icon, size, output)) {
        std::fprintf(stderr, "%s: cannot be written\n", output);
        std::remove(output);
        return 1;
    }
    return 0;
}

std::string SvgText(const TextIcon& icon)
{
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(icon.width) + "\" height=\"" + std::to_string(icon.height) + "\" viewBox=\"0 0 " +
                      std::to_string(icon.width) + " " + std::to_string(icon.height) +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width;) {
            int index = icon.rows[y][x];
            int end = x + 1;
            while (end < icon.width && icon.rows[y][end] == index)
                ++end;
            if (index != kTransparent) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%06x",
                              static_cast<unsigned>(kVgaPalette[static_cast<size_t>(index)]));
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

int WriteSvgMode(const char* input, const char* output)
{
    TextIcon icon;
    if (!ReadTextIcon(input, icon))
        return 1;
    std::string svg = SvgText(icon);
    std::ofstream out(output, std::ios::binary);
    out << svg;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", output);
        std::remove(output);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--png")
        return WritePngMode(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::string(argv[1]) == "--svg")
        return WriteSvgMode(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_from_text INPUT.txt OUTPUT.ico\n"
                             "       icon_from_text --png SIZE INPUT.txt OUTPUT.png\n"
                             "       icon_from_text --svg INPUT.txt OUTPUT.svg\n");
        return 2;
    }
    TextIcon icon;
    if (!ReadTextIcon(argv[1], icon))
        return 1;
    std::vector<uint8_t> ico = IcoFile(icon);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
