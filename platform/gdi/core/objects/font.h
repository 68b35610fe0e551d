// A logical font. Every font draws with the one system font file; what a
// font chooses is its cell height (LOGFONT's lfHeight, in logical units of
// the DC it is used on: > 0 the cell height, < 0 the character height
// without internal leading, 0 the default). Stock fonts are device fonts of
// the fixed system size, whatever the mapping. A font may also carry fixed
// metrics (every character the same advance) for tests.
//
// Its character set (lfCharSet) says which code page its bytes are read in:
// OEM_CHARSET code page 850, ANSI_CHARSET 1252, any other the process's
// text code page.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"
#include <win16_gdi/text_code_page.h>

namespace gdi {

class Font final : public GdiObject {
public:
    static constexpr ObjectType kType = ObjectType::Font;

    explicit Font(const LOGFONT& logFont) : GdiObject(kType), logFont_(logFont) {}

    const LOGFONT& logFont() const { return logFont_; }

    const kernel::CodePage& codePage() const
    {
        const kernel::CodePage* page = CodePageOfCharSet(logFont_.lfCharSet);
        return page ? *page : TextCodePage();
    }
    // The system's stock fonts follow the process's text code page.
    void setCharSet(BYTE charSet) { logFont_.lfCharSet = charSet; }

    // A device font keeps its pixel size under every mapping (stock fonts).
    bool isDeviceFont() const { return deviceFont_; }
    void makeDeviceFont() { deviceFont_ = true; }

    // Fixed metrics: every byte advances this many logical units (0: the
    // advances of the font file).
    int fixedAdvance() const { return fixedAdvance_; }
    void setFixedAdvance(int advance) { fixedAdvance_ = advance > 0 ? advance : 0; }

private:
    LOGFONT logFont_;
    bool deviceFont_ = false;
    int fixedAdvance_ = 0;
};

} // namespace gdi
