// A memory DC holding a white 32-bit bitmap, and a way to read its pixels
// back as rows of characters: '.' white, '#' black, other colours by the
// map given (anything unknown is '?').
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

class PixelCanvas {
public:
    PixelCanvas(int width, int height)
    {
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~PixelCanvas()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // Rows y0..y1-1, columns x0..x1-1, in device pixels (GetPixel works in
    // logical units, so the mapping must be MM_TEXT at origin 0 to read).
    std::vector<std::string> rows(int x0, int y0, int x1, int y1, const std::map<COLORREF, char>& colours = {}) const
    {
        std::vector<std::string> out;
        for (int y = y0; y < y1; ++y) {
            std::string row;
            for (int x = x0; x < x1; ++x)
                row += glyph(GetPixel(dc, x, y), colours);
            out.push_back(row);
        }
        return out;
    }

    int count(COLORREF colour, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;

private:
    static char glyph(COLORREF c, const std::map<COLORREF, char>& colours)
    {
        if (c == RGB(255, 255, 255))
            return '.';
        if (c == RGB(0, 0, 0))
            return '#';
        auto it = colours.find(c);
        return it == colours.end() ? '?' : it->second;
    }
};
