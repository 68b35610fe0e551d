/*
 * Makes each stock object when it is first asked for and remembers its handle in an array by
 * index, where 0 means not made yet. The objects themselves live in the object table like any
 * other, but are marked as stock. The system fonts also share one character set, which can change
 * after they are made.
 */
#include "platform/gdi/core/objects/stock_objects.h"

#include "platform/gdi/core/objects/bitmap.h"
#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/objects/font.h"
#include "platform/gdi/core/objects/object_table.h"
#include "platform/gdi/core/objects/palette.h"
#include "platform/gdi/core/objects/pen.h"
#include <win16_gdi/text_code_page.h>

#include <array>
#include <cstring>

namespace gdi {

namespace {

// Relies on SYSTEM_FIXED_FONT being the highest index served; StockObject answers 0 beyond it.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

std::unique_ptr<GdiObject> MakeBrush(WORD style, COLORREF color)
{
    LOGBRUSH lb{style, color, 0};
    return std::make_unique<Brush>(lb);
}

std::unique_ptr<GdiObject> MakePen(WORD style, COLORREF color)
{
    LOGPEN lp{style, {1, 0}, color};
    return std::make_unique<Pen>(lp);
}

BYTE& SystemCharSet()
{
    // Taken from the text code page at first use only; after that, changes arrive through the
    // returned reference.
    static BYTE charSet = CharSetOfCodePage(TextCodePage());
    return charSet;
}

bool IsSystemFont(int index)
{
    return index == SYSTEM_FONT || index == SYSTEM_FIXED_FONT || index == DEVICE_DEFAULT_FONT;
}

std::unique_ptr<GdiObject> MakeFont(bool fixedPitch, BYTE charSet)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = kSystemFontHeight;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = fixedPitch ? 1 : 2; // FIXED_PITCH : VARIABLE_PITCH
    std::strcpy(lf.lfFaceName, "System");
    auto font = std::make_unique<Font>(lf);
    font->makeDeviceFont();
    return font;
}

std::unique_ptr<GdiObject> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeBrush(BS_NULL, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 0);
    case OEM_FIXED_FONT: return MakeFont(true, OEM_CHARSET);
    case ANSI_FIXED_FONT: return MakeFont(true, ANSI_CHARSET);
    case SYSTEM_FIXED_FONT: return MakeFont(true, SystemCharSet());
    case ANSI_VAR_FONT: return MakeFont(false, ANSI_CHARSET);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return MakeFont(false, SystemCharSet());
    case DEFAULT_PALETTE: return std::make_unique<Palette>();
    default: return nullptr;
    }
}

HGDIOBJ MakeStockHandle(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return 0;
    // Marked before it gets a handle, so DestroyObject refuses it and CreatedObjectCount leaves it
    // out from the start.
    object->markStock();
    return AddObject(std::move(object));
}

std::array<HGDIOBJ, kStockCount> stockHandles{};
HBITMAP defaultBitmap = 0;

} // namespace

HGDIOBJ StockObject(int index)
{
    if (index < 0 || index >= kStockCount)
        return 0;
    // An index without an object, or a full handle table, leaves 0 here, and the next call simply
    // tries again.
    if (stockHandles[index] == 0)
        stockHandles[index] = MakeStockHandle(MakeStock(index));
    return stockHandles[index];
}

void SetSystemFontCharSet(BYTE charSet)
{
    // Serves the fonts still to be made; the loop below changes those that exist, whose handles
    // stay the same.
    SystemCharSet() = charSet;
    for (int index = 0; index < kStockCount; ++index)
        if (IsSystemFont(index) && stockHandles[index] != 0)
            if (Font* font = FindObjectAs<Font>(stockHandles[index]))
                font->setCharSet(charSet);
}

HBITMAP DefaultBitmap()
{
    if (defaultBitmap == 0)
        defaultBitmap = MakeStockHandle(std::make_unique<Bitmap>(std::make_shared<RasterSurface>(1, 1), 1));
    return defaultBitmap;
}

void ForgetStockObjects()
{
    // Has to follow DestroyAllObjects: done earlier, the old stock objects would stay in the table
    // beside the new ones; left out, StockObject would go on giving out handles of freed objects.
    stockHandles.fill(0);
    defaultBitmap = 0;
}

} // namespace gdi
