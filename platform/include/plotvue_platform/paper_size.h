// A sheet of paper and its size in device units at a printer resolution.
#pragma once

#include <cmath>

namespace gdi {

struct PaperSize {
    double widthMm;
    double heightMm;

    static constexpr PaperSize a4() { return {210.0, 297.0}; }
    static constexpr PaperSize letter() { return {215.9, 279.4}; }

    int widthAt(int dpi) const { return static_cast<int>(std::lround(widthMm / 25.4 * dpi)); }
    int heightAt(int dpi) const { return static_cast<int>(std::lround(heightMm / 25.4 * dpi)); }
    double widthPoints() const { return widthMm / 25.4 * 72.0; }
    double heightPoints() const { return heightMm / 25.4 * 72.0; }
};

} // namespace gdi
