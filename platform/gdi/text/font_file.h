// The fonts text is drawn in, found by family and style through fontconfig
// (font_lookup.h) and opened once through FreeType. The same face gives the
// same metrics and glyphs wherever it is installed. A face is taken only
// when every driver can use it: a scalable TrueType font (glyph outlines,
// one face to a file, as PDF pictures embed it) with a Unicode map.
#pragma once

#include "platform/gdi/text/font_request.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kernel {
class CodePage;
}

namespace gdi::text {

// Per byte of one code page: the glyph of its character (0, the default
// glyph, for a byte without one or a character the file lacks) and its
// advance in font units.
struct ByteGlyphs {
    std::array<uint32_t, 256> glyphs{};
    std::array<int, 256> advances{};
};

class FontFile {
public:
    // The system font: DejaVu Sans Bold, or fontconfig's best substitute
    // for it; nullptr when there is no usable font at all (text then
    // measures with fallback metrics and draws nothing). Looked up on first
    // use, kept for the whole run.
    static FontFile* System();
    static const FontRequest& SystemRequest();
    static bool SystemLookedUp();
    // DejaVu Sans, or its substitute: the dialogs' template fonts.
    static FontFile* Sans();
    static const FontRequest& SansRequest();

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const char* path() const { return choice_.path.c_str(); }
    // The family and style found, and whether they are a substitute for
    // the ones asked for.
    const FontChoice& choice() const { return choice_; }
    FT_Face face() const { return face_; }
    // Sets the face's size in 26.6 pixels per em. Setting it again to the
    // same size costs nothing: a new size reruns the font's hinting setup,
    // which costs more than drawing the glyph.
    bool setCharSize(long size);
    int unitsPerEm() const { return unitsPerEm_; }
    // The vertical extent of the design (hhea ascender - descender), in
    // font units: the part of a cell the glyphs are scaled into.
    int designHeight() const { return designHeight_; }

    // The glyphs of the bytes of that code page, looked up on first use.
    const ByteGlyphs& glyphs(const kernel::CodePage& codePage);

private:
    FontFile() = default;
    static FontFile* Find(const FontRequest& request);
    bool open(const FontChoice& choice);
    void close();

    FontChoice choice_;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int unitsPerEm_ = 2048;
    int designHeight_ = 2048;
    long charSize_ = -1; // what the face is set to; -1 none yet
    std::map<const kernel::CodePage*, std::unique_ptr<ByteGlyphs>> byCodePage_;
};

} // namespace gdi::text
