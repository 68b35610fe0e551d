// Making drawing objects from their logical descriptions, and GetObject.
#pragma once

#include <windows.h>

namespace gdi {

HPEN MakePen(const LOGPEN& logPen);
HBRUSH MakeBrush(const LOGBRUSH& logBrush);
HFONT MakeFont(const LOGFONT& logFont);
// A 1-bit (monochrome) or 32-bit bitmap; bits (may be null) in the layout
// of GetBitmapBits. 0 for another format or a size beyond kMaxBitmapPixels.
HBITMAP MakeBitmap(int width, int height, int planes, int bitsPixel, const void* bits);
constexpr long kMaxBitmapPixels = 64L * 1024 * 1024;

// GetObject: copies up to `count` bytes of the object's LOGPEN, LOGBRUSH,
// LOGFONT or BITMAP and answers how many; with no buffer, the full size.
int DescribeObject(HGDIOBJ handle, int count, void* buffer);

// GetBitmapBits: rows top to bottom, each padded to 16 bits; 32-bit pixels
// as bytes B, G, R, 0xFF; monochrome ones 8 to a byte, leftmost in bit 7,
// 1 for white.
LONG CopyBitmapBits(HBITMAP handle, LONG count, void* buffer);

} // namespace gdi
