/*
 * Opens the font file once and shares the one FontFile, or nullptr if it gives no scalable face.
 * Glyph indices and advances are gathered per code page on first request, in design units, so the
 * face's current size does not affect them. That size is shared by all who render from the face,
 * so setCharSize comes before loading a glyph.
 */
#include "platform/gdi/text/font_file.h"

#include "platform/kernel/code_page.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace gdi::text {

FontFile* FontFile::System()
{
    // Opened once, kept for the whole run.
    static FontFile* system = [] {
        auto* file = new FontFile;
        if (!file->open()) {
            delete file;
            return static_cast<FontFile*>(nullptr);
        }
        return file;
    }();
    return system;
}

FontFile::~FontFile()
{
    // The face goes first, because FT_Done_FreeType also frees the faces of its library.
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

bool FontFile::setCharSize(long size)
{
    if (size == charSize_)
        return true;
    // Forgotten before the call, so that after a failed resize no size is on record and the next
    // request tries again.
    charSize_ = -1;
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(size), 72, 72) != 0)
        return false;
    charSize_ = size;
    return true;
}

bool FontFile::open()
{
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return false;
    }
    if (FT_New_Face(library_, kSystemFontPath, 0, &face_) != 0) {
        face_ = nullptr;
        return false;
    }
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0)
        return false;
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    unitsPerEm_ = face_->units_per_EM;
    int ascender = face_->ascender, descender = face_->descender;
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA))) {
        ascender = hhea->Ascender;
        descender = hhea->Descender;
    }
    // Ascender 1901 and descender -483 give 2384. An extent of zero or less falls back to the em,
    // checked above not to be 0, so it can be divided by.
    designHeight_ = ascender - descender > 0 ? ascender - descender : unitsPerEm_;
    return true;
}

const ByteGlyphs& FontFile::glyphs(const kernel::CodePage& codePage)
{
    std::unique_ptr<ByteGlyphs>& entry = byCodePage_[&codePage];
    if (entry)
        return *entry;
    entry = std::make_unique<ByteGlyphs>();
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t code = codePage.character(static_cast<uint8_t>(byte));
        uint32_t glyph = code ? FT_Get_Char_Index(face_, code) : 0;
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            advance = unitsPerEm_ / 2;
        entry->glyphs[byte] = glyph;
        entry->advances[byte] = static_cast<int>(advance);
    }
    return *entry;
}

} // namespace gdi::text
