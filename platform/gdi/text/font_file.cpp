/*
 * Opens the faces text is drawn in and keeps them for the process. Find hands LookUpFont a
 * callback that tries each candidate in the same FontFile, so the accepted one is already open
 * when the lookup returns. Sizes and byte-to-glyph tables are then cached per face.
 */
#include "platform/gdi/text/font_file.h"

#include "platform/gdi/text/font_lookup.h"
#include "platform/kernel/code_page.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <atomic>

namespace gdi::text {

const FontRequest& FontFile::SystemRequest()
{
    static const FontRequest request{"DejaVu Sans", true};
    return request;
}

const FontRequest& FontFile::SansRequest()
{
    static const FontRequest request{"DejaVu Sans", false};
    return request;
}

namespace {
// Set once the lookup has ended, whether or not it found a font, so SystemLookedUp can answer
// without starting a lookup.
std::atomic<bool> systemLookedUp{false};
} // namespace

FontFile* FontFile::System()
{
    static FontFile* system = [] {
        FontFile* found = Find(SystemRequest());
        systemLookedUp = true;
        return found;
    }();
    return system;
}

bool FontFile::SystemLookedUp()
{
    return systemLookedUp;
}

FontFile* FontFile::Sans()
{
    static FontFile* sans = Find(SansRequest());
    return sans;
}

FontFile* FontFile::Find(const FontRequest& request)
{
    auto* file = new FontFile;
    std::optional<FontChoice> found =
        LookUpFont(request, [file](const FontChoice& choice) { return file->open(choice); });
    if (!found) {
        delete file;
        return nullptr;
    }
    file->choice_ = std::move(*found);
    return file;
}

FontFile::~FontFile()
{
    close();
}

void FontFile::close()
{
    // The face goes first, because FT_Done_FreeType also frees the faces of its library. Both
    // pointers are then nulled, so close can run again.
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
    face_ = nullptr;
    library_ = nullptr;
}

bool FontFile::setCharSize(long size)
{
    if (size == charSize_)
        return true;
    // Forgotten before the call, so that after a failure no size counts as set and the next call
    // tries again.
    charSize_ = -1;
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(size), 72, 72) != 0)
        return false;
    charSize_ = size;
    return true;
}

bool FontFile::open(const FontChoice& choice)
{
    // Drops whatever an earlier candidate left open.
    close();
    if (choice.index != 0)
        return false;
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return false;
    }
    if (FT_New_Face(library_, choice.path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        close();
        return false;
    }
    // With no buffer given, FreeType only stores the table's length here; a font without a glyf
    // table is refused.
    FT_ULong outlines = 0;
    // One face: not a collection, which PDF pictures cannot embed from.
    if (face_->num_faces != 1 || !FT_IS_SCALABLE(face_) || !FT_IS_SFNT(face_) || face_->units_per_EM == 0 ||
        FT_Load_Sfnt_Table(face_, TTAG_glyf, 0, nullptr, &outlines) != 0 || outlines == 0 ||
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        close();
        return false;
    }
    unitsPerEm_ = face_->units_per_EM;
    int ascender = face_->ascender, descender = face_->descender;
    // The descender is normally negative, so the difference adds up: 1900 and -480 give 2380. A
    // result of zero or less falls back to the em.
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA))) {
        ascender = hhea->Ascender;
        descender = hhea->Descender;
    }
    designHeight_ = ascender - descender > 0 ? ascender - descender : unitsPerEm_;
    return true;
}

const ByteGlyphs& FontFile::glyphs(const kernel::CodePage& codePage)
{
    // Keyed by address, so a code page must outlive its entry. The table sits behind a pointer and
    // is filled once, so returned references stay valid.
    std::unique_ptr<ByteGlyphs>& entry = byCodePage_[&codePage];
    if (entry)
        return *entry;
    entry = std::make_unique<ByteGlyphs>();
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t code = codePage.character(static_cast<uint8_t>(byte));
        uint32_t glyph = code ? FT_Get_Char_Index(face_, code) : 0;
        FT_Fixed advance = 0;
        // Unscaled advances are in font units and do not depend on setCharSize. Half an em stands
        // in when FreeType gives none.
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            advance = unitsPerEm_ / 2;
        entry->glyphs[byte] = glyph;
        entry->advances[byte] = static_cast<int>(advance);
    }
    return *entry;
}

} // namespace gdi::text
