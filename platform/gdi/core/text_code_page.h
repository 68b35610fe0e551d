// The code page of the process's text: what the system font (and every
// font whose character set names no code page of ours) reads its bytes in.
// 850 unless the start-up code sets another, once, before it draws.
#pragma once

#include "platform/gdi/text/code_page.h"

namespace gdi {

const text::CodePage& TextCodePage();

// Also carries the code page into the stock fonts made so far, as their
// character set (lfCharSet), so they follow it from then on.
void SetTextCodePage(const text::CodePage& codePage);

} // namespace gdi
