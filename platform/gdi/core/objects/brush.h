// A brush: style, colour and hatch, as LOGBRUSH holds them.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"

namespace gdi {

class Brush final : public GdiObject {
public:
    static constexpr ObjectType kType = ObjectType::Brush;

    explicit Brush(const LOGBRUSH& logBrush) : GdiObject(kType), logBrush_(logBrush) {}

    const LOGBRUSH& logBrush() const { return logBrush_; }
    bool isNull() const { return logBrush_.lbStyle == BS_NULL; }
    COLORREF color() const { return logBrush_.lbColor; }

private:
    LOGBRUSH logBrush_;
};

} // namespace gdi
