// Reading the PDF files the tests make with poppler's command-line tools
// (poppler-utils), as another program would.
#pragma once

#include "support/process.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_tools {

inline std::string Run(const std::string& command)
{
    return testsupport::ShellOutput(command + " 2>/dev/null");
}

// Makes a path one shell word. Nothing is special between single quotes but the quote itself, so
// each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string Quote(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One field of pdfinfo ("Pages", "Title", "Page size"), trimmed.
inline std::string Info(const std::string& path, const std::string& field)
{
    std::istringstream lines(Run("pdfinfo " + Quote(path)));
    std::string line;
    while (std::getline(lines, line)) {
        // The field must start the line and be followed by its colon, so asking for "Page" matches
        // neither "Pages:" nor "Page size:".
        if (line.rfind(field + ":", 0) == 0) {
            std::string value = line.substr(field.size() + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

inline std::string Text(const std::string& path)
{
    return Run("pdftotext -layout " + Quote(path) + " -");
}

// The text of one page.
inline std::string PageText(const std::string& path, int page)
{
    return Run("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quote(path) +
               " -");
}

// What `qpdf --check` says of the file, ending in "status N" with its exit
// status; a whole file says "No syntax or stream encoding errors" and
// "status 0".
inline std::string QpdfCheck(const std::string& path)
{
    return Run("qpdf --check " + Quote(path) + "; echo status $?");
}

// A grey image of part of page 1, rendered without antialiasing at `dpi`.
struct Gray {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // Row by row from the top left: in an image 200 wide, (20,110) is index 22020. The index isn't
    // checked, so x and y must lie inside the image.
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline Gray Render(const std::string& pdf, int dpi, int x, int y, int width, int height, const std::string& scratch)
{
    Run("pdftoppm -gray -aa no -aaVector no -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " -x " +
        std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(width) + " -H " +
        std::to_string(height) + " " + Quote(pdf) + " " + Quote(scratch));
    Gray image;
    std::ifstream in(scratch + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels; skipping more could
    // swallow pixels whose values look like blanks.
    in.get();
    if (magic != "P5" || image.width <= 0 || image.height <= 0)
        return {};
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

} // namespace pdf_tools
