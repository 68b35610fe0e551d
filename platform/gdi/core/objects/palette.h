// A palette. Only the stock DEFAULT_PALETTE exists: this GDI draws in true
// colour and never realizes palettes.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"

namespace gdi {

class Palette final : public GdiObject {
public:
    static constexpr ObjectType kType = ObjectType::Palette;
    Palette() : GdiObject(kType) {}
};

} // namespace gdi
