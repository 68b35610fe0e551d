// The system font at one cell height in device pixels: the metrics every
// driver measures with, and the glyphs the raster driver draws.
//
// Metrics are fixed by rule, not by the hinter: the cell is `height`
// pixels, ascent = round(height * 13 / 16) (13 of the 16 pixels of the
// classic system font), descent the rest. The font file's design height
// (ascender to descender) is scaled to fill the cell, and every advance is
// the file's advance at that scale rounded to whole pixels, so a string's
// width is exactly the sum of its advances. A font with a fixed advance
// gives every byte that advance instead.
//
// Glyphs are rendered monochrome (FreeType's mono mode, hinted): a pixel is
// either the text colour or left as it was, as on the displays of the era.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kernel {
class CodePage;
}

namespace gdi::text {

class FontFile;
struct ByteGlyphs;

// A run of set pixels in one row of a glyph: columns begin..end-1.
struct GlyphSpan {
    int16_t row;
    int16_t begin;
    int16_t end;
};

// A 1-bit glyph image; bit 7 of each byte is the leftmost pixel. The same
// pixels as runs, row by row, for drawing.
struct Glyph {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;
    std::vector<GlyphSpan> spans;
    bool pixel(int x, int y) const
    {
        return (bits[static_cast<std::size_t>(y * pitch + (x >> 3))] >> (7 - (x & 7))) & 1;
    }
};

class ScaledFont {
public:
    ScaledFont(FontFile* file, int height, int fixedAdvance, const kernel::CodePage& codePage);

    // The code page its bytes are read in.
    const kernel::CodePage& codePage() const { return *codePage_; }
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    int descent() const { return height_ - ascent_; }
    // The FreeType character size the glyphs are rendered at (pixels/em).
    double pixelsPerEm() const { return pixelsPerEm_; }
    int advance(uint8_t byte) const { return advances_[byte]; }
    int width(const char* text, int count) const
    {
        int w = 0;
        for (int i = 0; i < count; ++i)
            w += advances_[static_cast<uint8_t>(text[i])];
        return w;
    }
    // The glyph of a byte in the font file (0 for the default glyph).
    uint32_t glyphIndex(uint8_t byte) const;
    // The path of the font file, for drivers that render glyphs themselves.
    const char* fontFilePath() const;

    // The byte's glyph image, rendered on first use; nullptr when there is
    // nothing to draw (no font file, or a blank glyph).
    const Glyph* glyph(uint8_t byte);

private:
    FontFile* file_;
    const kernel::CodePage* codePage_;
    const ByteGlyphs* byteGlyphs_ = nullptr; // of the file in that code page
    int height_;
    int ascent_;
    double pixelsPerEm_;
    std::array<int, 256> advances_{};
    std::array<std::unique_ptr<Glyph>, 256> glyphs_{};
    std::array<bool, 256> rendered_{};
};

// The shared font of that cell height (clamped to 1..kMaxFontHeight), fixed
// advance (0 for the file's advances) and code page, made on first use.
constexpr int kMaxFontHeight = 1024;
ScaledFont& FontAtHeight(int height, int fixedAdvance, const kernel::CodePage& codePage);

// The cell height of the font whose character height (cell less internal
// leading, i.e. the em size) is the given one: what a negative lfHeight
// asks for.
int CellHeightForCharHeight(int charHeight);

} // namespace gdi::text
