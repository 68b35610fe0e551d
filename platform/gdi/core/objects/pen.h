// A pen: style, width (logical units) and colour, as LOGPEN holds them.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"

namespace gdi {

class Pen final : public GdiObject {
public:
    static constexpr ObjectType kType = ObjectType::Pen;

    explicit Pen(const LOGPEN& logPen) : GdiObject(kType), logPen_(logPen) {}

    const LOGPEN& logPen() const { return logPen_; }
    bool isNull() const { return logPen_.lopnStyle == PS_NULL; }
    COLORREF color() const { return logPen_.lopnColor; }
    int width() const { return logPen_.lopnWidth.x; }

private:
    LOGPEN logPen_;
};

} // namespace gdi
