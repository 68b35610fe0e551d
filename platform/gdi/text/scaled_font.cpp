/*
 * Turns the system font file into per-byte advances and 1-bit glyph images at a given cell height.
 * The constructor settles all metrics up front, with or without a file, so measuring needs no
 * rendering; images are made byte by byte on first request and kept, failures included.
 * FontAtHeight hands out shared instances keyed by their clamped settings, and
 * CellHeightForCharHeight converts an em size into the cell height to ask it for.
 */
#include "platform/gdi/text/scaled_font.h"

#include "platform/gdi/text/font_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace gdi::text {

namespace {

// Without the font file: the classic system font's average width.
constexpr int kFallbackAdvanceNumerator = 7;
constexpr int kFallbackAdvanceDenominator = 16;

} // namespace

// Adding 8 before dividing by 16 rounds the ascent to nearest: height 20 gives 268 / 16 = 16.
ScaledFont::ScaledFont(FontFile* file, int height, int fixedAdvance, const kernel::CodePage& codePage)
    : file_(file), codePage_(&codePage), height_(std::max(height, 1)), ascent_((height_ * 13 + 8) / 16)
{
    if (file_)
        byteGlyphs_ = &file_->glyphs(codePage);
    // Without a file both are 2048, so pixelsPerEm_ is just the height.
    int unitsPerEm = file_ ? file_->unitsPerEm() : 2048;
    int designHeight = file_ ? file_->designHeight() : 2048;
    pixelsPerEm_ = static_cast<double>(height_) * unitsPerEm / designHeight;
    for (int byte = 0; byte < 256; ++byte) {
        if (fixedAdvance > 0)
            advances_[byte] = fixedAdvance;
        else if (file_)
            advances_[byte] = static_cast<int>(std::lround(byteGlyphs_->advances[byte] * pixelsPerEm_ / unitsPerEm));
        else
            advances_[byte] = std::max(1, (height_ * kFallbackAdvanceNumerator + kFallbackAdvanceDenominator / 2) /
                                              kFallbackAdvanceDenominator);
    }
}

uint32_t ScaledFont::glyphIndex(uint8_t byte) const
{
    return byteGlyphs_ ? byteGlyphs_->glyphs[byte] : 0;
}

const char* ScaledFont::fontFilePath() const
{
    return file_ ? file_->path() : "";
}

const Glyph* ScaledFont::glyph(uint8_t byte)
{
    if (rendered_[byte])
        return glyphs_[byte].get();
    // Set before any attempt, so a blank or failing glyph is not tried again and stays nullptr.
    rendered_[byte] = true;
    if (!file_)
        return nullptr;
    FT_Face face = file_->face();
    // FreeType sizes are in 1/64 pixel. The heights share one face, so its size is set anew before
    // each load.
    if (!file_->setCharSize(std::lround(pixelsPerEm_ * 64)))
        return nullptr;
    if (FT_Load_Glyph(face, byteGlyphs_->glyphs[byte], FT_LOAD_TARGET_MONO) != 0)
        return nullptr;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return nullptr;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return nullptr;
    auto glyph = std::make_unique<Glyph>();
    glyph->left = face->glyph->bitmap_left;
    glyph->top = face->glyph->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->rows = static_cast<int>(bitmap.rows);
    glyph->pitch = (glyph->width + 7) / 8;
    glyph->bits.resize(static_cast<std::size_t>(glyph->pitch * glyph->rows));
    for (int y = 0; y < glyph->rows; ++y) {
        int pitch = bitmap.pitch;
        // A negative pitch means the rows are stored bottom first; either way they are copied top
        // first, without FreeType's row padding.
        const unsigned char* row =
            pitch >= 0 ? bitmap.buffer + y * pitch : bitmap.buffer + (glyph->rows - 1 - y) * -pitch;
        std::copy(row, row + glyph->pitch, glyph->bits.begin() + y * glyph->pitch);
    }
    for (int y = 0; y < glyph->rows; ++y)
        for (int x = 0; x < glyph->width;) {
            if (!glyph->pixel(x, y)) {
                ++x;
                continue;
            }
            int begin = x;
            while (x < glyph->width && glyph->pixel(x, y))
                ++x;
            glyph->spans.push_back({static_cast<int16_t>(y), static_cast<int16_t>(begin), static_cast<int16_t>(x)});
        }
    glyphs_[byte] = std::move(glyph);
    return glyphs_[byte].get();
}

ScaledFont& FontAtHeight(int height, int fixedAdvance, const kernel::CodePage& codePage)
{
    static auto* fonts = new std::map<std::tuple<int, int, const kernel::CodePage*>, std::unique_ptr<ScaledFont>>;
    height = std::clamp(height, 1, kMaxFontHeight);
    fixedAdvance = std::clamp(fixedAdvance, 0, kMaxFontHeight);
    // Built after clamping, so heights 0 and 1 share one font. The code page counts by address and
    // must outlive the font.
    auto key = std::make_tuple(height, fixedAdvance, &codePage);
    auto it = fonts->find(key);
    if (it == fonts->end())
        it =
            fonts->emplace(key, std::make_unique<ScaledFont>(FontFile::System(), height, fixedAdvance, codePage)).first;
    return *it->second;
}

int CellHeightForCharHeight(int charHeight)
{
    FontFile* file = FontFile::System();
    int unitsPerEm = file ? file->unitsPerEm() : 2048;
    int designHeight = file ? file->designHeight() : 2048;
    // The inverse of the constructor's scaling: em 2048 and design height 2384 turn 16 into 18.6,
    // so 19.
    return static_cast<int>(std::lround(static_cast<double>(std::max(charHeight, 1)) * designHeight / unitsPerEm));
}

} // namespace gdi::text
