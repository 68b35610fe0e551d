// The common part of every GDI drawing object (pen, brush, font, bitmap,
// palette): its type, whether it is a stock object, and how many device
// contexts (or saved DC states) hold it selected.
#pragma once

#include <windows.h>

#include <cstdint>

namespace gdi {

enum class ObjectType : uint8_t {
    Pen,
    Brush,
    Font,
    Bitmap,
    Palette,
};

class GdiObject {
public:
    explicit GdiObject(ObjectType type) : type_(type) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectType type() const { return type_; }

    bool isStock() const { return stock_; }
    void markStock() { stock_ = true; }

    // Selections by DCs and by states kept with SaveDC; an object with any
    // selection left cannot be deleted.
    int selections() const { return selections_; }
    void addSelection() { ++selections_; }
    void dropSelection()
    {
        if (selections_ > 0)
            --selections_;
    }

private:
    ObjectType type_;
    bool stock_ = false;
    int selections_ = 0;
};

} // namespace gdi
