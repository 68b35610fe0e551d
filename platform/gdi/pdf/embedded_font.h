// The font a PDF page's text is shown in: the glyphs of a TrueType font
// that the page uses, embedded as a subset (a CIDFontType2 under a Type 0
// font, Identity-H), each character id being the subset's glyph of that id.
// A ToUnicode map gives each id its character, so that text taken from the
// page reads as the characters drawn; a glyph shown for two characters
// gets an id for each.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace gdi::pdf {

class PdfFileWriter;
class TrueTypeFont;

class EmbeddedFont {
public:
    explicit EmbeddedFont(const TrueTypeFont& font);

    // The id that shows the font's glyph for that character (0: none).
    uint16_t cid(uint32_t glyph, uint32_t unicode);
    // Its advance width in thousandths of an em, as the font's W array says.
    int width(uint16_t cid) const;
    // Its advance width in thousandths of an em, not rounded.
    double designWidth(uint16_t cid) const;
    bool used() const { return glyphs_.size() > 1; }

    // Writes the Type 0 font as object `number` and its parts after it;
    // false when the subset or a stream cannot be made.
    bool write(PdfFileWriter& file, int number) const;

private:
    const TrueTypeFont& font_;
    std::vector<uint32_t> glyphs_;  // of the font, by id; id 0 is .notdef
    std::vector<uint32_t> unicode_; // by id
    std::vector<int> widths_;       // by id
    std::map<std::pair<uint32_t, uint32_t>, uint16_t> ids_;
};

} // namespace gdi::pdf
