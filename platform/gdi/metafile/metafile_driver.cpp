/*
 * Turns the calls made on a recording DC into metafile records through writer_, while objects_
 * maps each selected handle to its index in the metafile. Selecting an object, whether the program
 * does it or recordFont() does before text, goes through selectObject(), which writes a creation
 * record only for a handle not yet in the table. bytes() then closes the recording into a complete
 * file image.
 */
#include "platform/gdi/metafile/metafile_driver.h"

#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/font.h"
#include "platform/gdi/core/objects/pen.h"
#include <win16_gdi/metafile_record_function.h>

namespace gdi {

std::vector<uint8_t> MetafileDriver::bytes() const
{
    return writer_.finish(path_.empty() ? kMemoryMetaFile : kDiskMetaFile, objects_.peak());
}

int MetafileDriver::deviceCaps(DeviceContext&, int index)
{
    // A metafile has no device: it says what it is and nothing more.
    return index == TECHNOLOGY ? DT_METAFILE : 0;
}

bool MetafileDriver::selectObject(DeviceContext&, HGDIOBJ handle, GdiObject& object)
{
    std::optional<uint16_t> index = objects_.find(handle);
    if (!index) {
        // Bitmaps and palettes have no place in a metafile's object table.
        if (object.type() != ObjectType::Pen && object.type() != ObjectType::Brush && object.type() != ObjectType::Font)
            return false;
        // The creation records are given no index, so playback must arrive at the same one by
        // order: creation comes before selection, and a full table returns false with nothing
        // written.
        index = objects_.add(handle);
        if (!index)
            return false;
        switch (object.type()) {
        case ObjectType::Pen: writer_.createPenIndirect(static_cast<Pen&>(object).logPen()); break;
        case ObjectType::Brush: writer_.createBrushIndirect(static_cast<Brush&>(object).logBrush()); break;
        default: writer_.createFontIndirect(static_cast<Font&>(object).logFont()); break;
        }
    }
    writer_.selectObject(*index);
    if (object.type() == ObjectType::Font)
        fontInEffect_ = handle;
    return true;
}

void MetafileDriver::recordFont(DeviceContext& dc)
{
    // After a RestoreDC fontInEffect_ is 0, so the next text selects its font again; if the table
    // still holds it, that costs one selection record and no creation.
    HGDIOBJ font = dc.state().font;
    if (font != fontInEffect_)
        selectObject(dc, font, dc.font());
}

BOOL MetafileDriver::polygon(DeviceContext&, const POINT* points, int16_t count)
{
    if (points == nullptr || count < 2)
        return FALSE;
    writer_.polygon(points, count);
    return TRUE;
}

BOOL MetafileDriver::bitBlt(DeviceContext&, int16_t, int16_t, int16_t, int16_t, DeviceContext&, int16_t, int16_t, DWORD)
{
    // Recording bitmaps is not supported: the call fails and writes nothing.
    return FALSE;
}

BOOL MetafileDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    if (count < 0 || (text == nullptr && count > 0))
        return FALSE;
    // An empty string still gets its TextOut record, but needs no font.
    if (count > 0)
        recordFont(dc);
    writer_.textOut(x, y, text, count);
    return TRUE;
}

void MetafileDriver::objectDeleted(DeviceContext&, HGDIOBJ handle)
{
    if (std::optional<uint16_t> index = objects_.find(handle)) {
        writer_.deleteObject(*index);
        // Frees the index for reuse: with 0, 1 and 2 taken, deleting 1 gives the next new object
        // 1.
        objects_.remove(*index);
    }
    if (handle == fontInEffect_)
        fontInEffect_ = 0; // its handle may come back as another font's
}

} // namespace gdi
