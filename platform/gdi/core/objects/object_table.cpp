/*
 * Keeps the GDI objects in a kernel handle table, with a one-entry cache in front of it.
 * FindObject fills the cache; DestroyObject and DestroyAllObjects must empty it, since it holds a
 * bare pointer to an object that the table owns.
 */
#include "platform/gdi/core/objects/object_table.h"

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/kernel/handle_table.h"

namespace gdi {

namespace {

// Never destroyed: objects may still be looked up while other statics go.
kernel::HandleTable<GdiObject>& Objects()
{
    static auto* table = new kernel::HandleTable<GdiObject>(kernel::HandleKind::GdiObject);
    return *table;
}

// One-entry cache: drawing looks up the same few handles again and again.
HGDIOBJ lastHandle = 0;
GdiObject* lastObject = nullptr;

} // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return 0;
    return Objects().add(std::move(object));
}

GdiObject* FindObject(HGDIOBJ handle)
{
    if (handle == 0)
        return nullptr;
    if (handle == lastHandle)
        return lastObject;
    GdiObject* object = Objects().find(handle);
    // A miss is not remembered, so a handle given out later is not answered with an old nullptr.
    if (object) {
        lastHandle = handle;
        lastObject = object;
    }
    return object;
}

bool DestroyObject(HGDIOBJ handle)
{
    GdiObject* object = FindObject(handle);
    if (!object || object->isStock() || object->selections() > 0)
        return false;
    // The drivers are told while the object still exists; the table frees it only at the end.
    ForEachDC([handle](DeviceContext& dc) { dc.driver().objectDeleted(dc, handle); });
    // The lookup above has usually just cached this very handle.
    if (handle == lastHandle) {
        lastHandle = 0;
        lastObject = nullptr;
    }
    return Objects().remove(handle);
}

void DestroyAllObjects()
{
    lastHandle = 0;
    lastObject = nullptr;
    Objects().clear();
}

std::size_t CreatedObjectCount()
{
    std::size_t count = 0;
    Objects().forEach([&count](uint16_t, const GdiObject& object) {
        if (!object.isStock())
            ++count;
    });
    return count;
}

} // namespace gdi
