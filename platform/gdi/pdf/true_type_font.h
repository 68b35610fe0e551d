// A TrueType font file, mapped or held in memory, read as far as a PDF
// needs to embed part of it: its metrics, its PostScript name and its glyph
// outlines.
// Every offset in the file is checked against its size before it is read;
// a file that does not hold what it claims is not taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdi::pdf {

class MappedFile;

class TrueTypeFont {
public:
    // nullptr for a file that cannot be read or is not a TrueType font.
    static std::unique_ptr<TrueTypeFont> load(const char* path);
    static std::unique_ptr<TrueTypeFont> parse(std::string bytes);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    int unitsPerEm() const { return unitsPerEm_; }
    int glyphCount() const { return glyphCount_; }
    // head's bounding box of all glyphs, hhea's ascender and descender,
    // in font units.
    int xMin() const { return xMin_; }
    int yMin() const { return yMin_; }
    int xMax() const { return xMax_; }
    int yMax() const { return yMax_; }
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    // The name table's PostScript name ("Font" when it has none).
    const std::string& postScriptName() const { return postScriptName_; }
    // The advance width of a glyph in font units (0 out of range).
    int advance(uint32_t glyph) const;

    // A font holding only the given glyphs: glyph i of the result is
    // glyphs[i] of this font (the same glyph may come more than once).
    // The glyphs that composite glyphs are made of are added at the end of
    // the list. The instructions (cvt, fpgm, prep) are kept. false for a
    // glyph out of range or a damaged outline.
    bool subset(std::vector<uint32_t>& glyphs, std::string& out) const;

private:
    TrueTypeFont();
    bool read();
    std::string_view table(const char tag[4]) const;
    std::string_view glyphData(uint32_t glyph) const;

    std::unique_ptr<MappedFile> mapped_;
    std::string owned_;
    std::string_view bytes_; // of one of them
    int unitsPerEm_ = 0;
    int glyphCount_ = 0;
    int metricCount_ = 0; // hhea's numberOfHMetrics
    int locaFormat_ = 0;
    int xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
    int ascender_ = 0, descender_ = 0;
    std::string postScriptName_;
};

} // namespace gdi::pdf
