// The table of GDI objects: every pen, brush, font, bitmap and palette has
// a 16-bit handle of kind GdiObject from the process-wide handle space.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"

#include <memory>

namespace gdi {

// Takes ownership; returns the new handle, or 0 when no handle is left.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);

// The object behind a handle, or nullptr for 0, a stale handle or a handle
// of another kind.
GdiObject* FindObject(HGDIOBJ handle);

template <typename T>
T* FindObjectAs(HGDIOBJ handle)
{
    GdiObject* object = FindObject(handle);
    return object && object->type() == T::kType ? static_cast<T*>(object) : nullptr;
}

// Frees a created object: refused (false) for stock objects and for objects
// still selected somewhere. Drivers of every DC hear of it first.
bool DestroyObject(HGDIOBJ handle);

// Number of objects that are not stock objects (for leak checks in tests).
std::size_t CreatedObjectCount();

// Frees every object, stock objects and selected ones too, whatever still
// refers to them. Only once no DC is left (see ReleaseAllGdi).
void DestroyAllObjects();

} // namespace gdi
