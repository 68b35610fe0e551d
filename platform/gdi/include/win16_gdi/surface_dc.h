// What the rest of the platform (USER, the clipboard bridge, GDI's own
// image writers) asks of GDI beyond the Windows API: device contexts on a
// window's backing surface, and access to the pixels of a bitmap. What the
// converter asks is in plotvue_platform/.
#pragma once

#include <windows.h>

#include <win16_gdi/raster_surface.h>

#include <memory>

namespace gdi {

// A new DC with default settings (MM_TEXT, origins 0,0, SYSTEM_FONT,
// BLACK_PEN, WHITE_BRUSH, OPAQUE, white background, black text) that draws
// into the surface. With a clip rectangle (device pixels) nothing is drawn
// outside it. Released with DeleteDC; the surface outlives it.
HDC CreateSurfaceDC(std::shared_ptr<RasterSurface> surface, const RECT* clip);

// The pixels of a bitmap made by CreateCompatibleBitmap or CreateBitmap, or
// nullptr for a handle that is not a bitmap.
std::shared_ptr<RasterSurface> BitmapSurface(HBITMAP bitmap);

} // namespace gdi
