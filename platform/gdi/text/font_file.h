// The system font file, opened once through FreeType by its fixed path
// (never looked up through fontconfig), so that text measures the same on
// every machine and in every driver.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>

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

// From the Debian package fonts-dejavu-core.
constexpr const char* kSystemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontFile {
public:
    // The system font, or nullptr when the file cannot be read (text then
    // measures with fallback metrics and draws nothing).
    static FontFile* System();

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const char* path() const { return kSystemFontPath; }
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
    bool open();

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int unitsPerEm_ = 2048;
    int designHeight_ = 2048;
    long charSize_ = -1; // what the face is set to; -1 none yet
    std::map<const kernel::CodePage*, std::unique_ptr<ByteGlyphs>> byCodePage_;
};

} // namespace gdi::text
