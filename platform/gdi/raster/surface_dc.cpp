// What USER and the tools ask of GDI beyond the API: DCs on a surface, and
// the pixels of a bitmap.
#include "platform/gdi/core/objects/bitmap.h"
#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/objects/object_table.h"
#include <win16_gdi/surface_dc.h>
#include "platform/gdi/raster/raster_driver.h"

namespace gdi {

HDC CreateSurfaceDC(std::shared_ptr<RasterSurface> surface, const RECT* clip)
{
    if (!surface)
        return 0;
    return CreateDriverDC(std::make_unique<RasterDriver>(std::move(surface), clip));
}

std::shared_ptr<RasterSurface> BitmapSurface(HBITMAP bitmap)
{
    Bitmap* object = FindObjectAs<Bitmap>(bitmap);
    return object ? object->surface() : nullptr;
}

} // namespace gdi
