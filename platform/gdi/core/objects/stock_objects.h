// The stock objects of GetStockObject, made on first use and kept,
// and the 1x1 monochrome bitmap that a new memory DC holds.
#pragma once

#include <windows.h>

namespace gdi {

// The handle of a stock object, or 0 for an index that names none.
HGDIOBJ StockObject(int index);

// The character set of the system fonts (SYSTEM_FONT, SYSTEM_FIXED_FONT,
// DEVICE_DEFAULT_FONT), those made so far and those made later; the OEM
// and ANSI stock fonts keep theirs.
void SetSystemFontCharSet(BYTE charSet);

// The bitmap selected in a memory DC when it is created.
HBITMAP DefaultBitmap();

// Forgets the handles of the stock objects and of the default bitmap, once
// their objects are gone (DestroyAllObjects): they are made again, with
// new handles, on next use, as at process start.
void ForgetStockObjects();

// The system font's cell height in pixels.
constexpr int kSystemFontHeight = 16;

} // namespace gdi
