// Windows API: memory DCs and bitmaps.
#include "platform/gdi/core/dc/dc_call.h"
#include "platform/gdi/core/objects/object_factory.h"
#include "platform/gdi/core/objects/stock_objects.h"
#include "platform/gdi/raster/raster_driver.h"

HDC CreateCompatibleDC(HDC hDC)
{
    // A null hDC is accepted; only a nonzero handle that FindDC does not know fails.
    if (hDC != 0 && gdi::FindDC(hDC) == nullptr)
        return 0;
    HDC memory = gdi::CreateDriverDC(std::make_unique<gdi::RasterDriver>());
    if (gdi::DeviceContext* dc = gdi::FindDC(memory))
        dc->setInitialBitmap(gdi::DefaultBitmap());
    return memory;
}

HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight)
{
    if (gdi::FindDC(hDC) == nullptr)
        return 0;
    // hDC is only checked for existence: the result has one plane of 32 bits even when that DC
    // holds a monochrome bitmap. For a 1-bit bitmap, CreateBitmap is the way.
    return gdi::MakeBitmap(gdi::I16(nWidth), gdi::I16(nHeight), 1, 32, nullptr);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, BYTE nPlanes, BYTE nBitCount, LPCSTR lpBits)
{
    return gdi::MakeBitmap(gdi::I16(nWidth), gdi::I16(nHeight), nPlanes, nBitCount, lpBits);
}

LONG GetBitmapBits(HBITMAP hBitmap, LONG dwCount, LPSTR lpBits)
{
    return gdi::CopyBitmapBits(hBitmap, dwCount, lpBits);
}
