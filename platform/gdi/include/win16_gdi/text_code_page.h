// The code pages of GDI's text. A font reads its bytes in the code page its
// character set (lfCharSet) names: OEM_CHARSET 850, ANSI_CHARSET 1252. The
// system font, and every font of any other character set, reads them in
// the code page of the process's text: 850 unless the start-up code sets
// another, once, before it draws.
#pragma once

#include "platform/kernel/code_page.h"

#include <cstdint>

namespace gdi {

// The code page a LOGFONT's lfCharSet names, or nullptr for a character set
// that names none of ours.
const kernel::CodePage* CodePageOfCharSet(uint8_t charSet);
// The character set that names the code page.
uint8_t CharSetOfCodePage(const kernel::CodePage& codePage);

const kernel::CodePage& TextCodePage();

// Also carries the code page into the stock fonts made so far, as their
// character set (lfCharSet), so they follow it from then on.
void SetTextCodePage(const kernel::CodePage& codePage);

} // namespace gdi
