/*
 * Keeps a DC's attributes and selections and passes the changes on to its driver. The attribute
 * setters update the state first and notify the driver afterwards, so the driver sees the new
 * values through the DC. Selections are counted on the objects: the current state and each saved
 * copy have their own count, taken by hold and given back by release. The object pointers mirror
 * the handles in the state. After takeDriver the driver is null, and calls that check for it
 * either fail or update the state alone.
 */
#include "platform/gdi/core/dc/device_context.h"

#include "platform/gdi/core/objects/bitmap.h"
#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/objects/font.h"
#include "platform/gdi/core/objects/object_table.h"
#include "platform/gdi/core/objects/pen.h"
#include "platform/gdi/core/objects/stock_objects.h"
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include <win16_gdi/text_without_font.h>

#include <algorithm>
#include <cstdlib>

namespace gdi {

namespace {

// x goes in the low word and y in the high word: (-1, 2) packs to 0x0002FFFF.
DWORD PackPoint(POINT p)
{
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

void Hold(HGDIOBJ handle)
{
    if (GdiObject* object = FindObject(handle))
        object->addSelection();
}

void Release(HGDIOBJ handle)
{
    if (GdiObject* object = FindObject(handle))
        object->dropSelection();
}

} // namespace

// The stock objects give pen(), brush() and font() something to refer to from the start. handle_
// is still 0 here; CreateDriverDC sets it once the table has given one out.
DeviceContext::DeviceContext(std::unique_ptr<Driver> driver) : driver_(std::move(driver))
{
    state_.pen = StockObject(BLACK_PEN);
    state_.brush = StockObject(WHITE_BRUSH);
    state_.font = StockObject(SYSTEM_FONT);
    hold(state_);
    refreshPointers();
}

DeviceContext::~DeviceContext()
{
    // Each saved copy took its own selections in saveDC, so levels that were not restored give
    // theirs back here.
    for (const DcState& saved : saved_)
        release(saved);
    release(state_);
    if (bitmap_ && bitmap_->selectedIn() == handle_)
        bitmap_->setSelectedIn(0);
}

std::unique_ptr<Driver> DeviceContext::takeDriver()
{
    return std::move(driver_);
}

void DeviceContext::hold(const DcState& state)
{
    Hold(state.pen);
    Hold(state.brush);
    Hold(state.font);
    Hold(state.bitmap);
}

void DeviceContext::release(const DcState& state)
{
    Release(state.pen);
    Release(state.brush);
    Release(state.font);
    Release(state.bitmap);
}

void DeviceContext::refreshPointers()
{
    // Must follow a change of the handles in state_: pen(), brush() and font() dereference these
    // pointers without a check.
    pen_ = FindObjectAs<Pen>(state_.pen);
    brush_ = FindObjectAs<Brush>(state_.brush);
    font_ = FindObjectAs<Font>(state_.font);
    bitmap_ = FindObjectAs<Bitmap>(state_.bitmap);
}

// This makes a DC able to hold bitmaps, since selectObject refuses them while state_.bitmap is 0.
// It has no effect once a bitmap is in place, and handle_ must be set beforehand because it is
// recorded as the bitmap's owner.
void DeviceContext::setInitialBitmap(HBITMAP handle)
{
    Bitmap* bitmap = FindObjectAs<Bitmap>(handle);
    if (!bitmap || state_.bitmap != 0)
        return;
    state_.bitmap = handle;
    bitmap->addSelection();
    // A stock bitmap gets no owner, so several DCs may hold it at once.
    if (!bitmap->isStock())
        bitmap->setSelectedIn(handle_);
    bitmap_ = bitmap;
}

HGDIOBJ DeviceContext::selectObject(HGDIOBJ handle)
{
    GdiObject* object = FindObject(handle);
    if (!object || !driver_)
        return 0;
    HGDIOBJ* slot = nullptr;
    switch (object->type()) {
    case ObjectType::Pen: slot = &state_.pen; break;
    case ObjectType::Brush: slot = &state_.brush; break;
    case ObjectType::Font: slot = &state_.font; break;
    case ObjectType::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A memory DC holds a bitmap; a bitmap is in one DC at a time.
        if (state_.bitmap == 0)
            return 0;
        if (!bitmap->isStock() && bitmap->selectedIn() != 0 && bitmap->selectedIn() != handle_)
            return 0;
        slot = &state_.bitmap;
        break;
    }
    case ObjectType::Palette: return 0; // SelectPalette's business
    }
    // The driver is asked before anything changes, so a refusal leaves the selection and the
    // counts as they were.
    if (!driver_->selectObject(*this, handle, *object))
        return 0;
    HGDIOBJ previous = *slot;
    // Selecting the object already in place just returns its handle; counting it again would leave
    // a selection that nothing drops.
    if (previous != handle) {
        object->addSelection();
        if (GdiObject* old = FindObject(previous)) {
            old->dropSelection();
            if (old->type() == ObjectType::Bitmap && static_cast<Bitmap*>(old)->selectedIn() == handle_)
                static_cast<Bitmap*>(old)->setSelectedIn(0);
        }
        if (object->type() == ObjectType::Bitmap && !object->isStock())
            static_cast<Bitmap*>(object)->setSelectedIn(handle_);
        *slot = handle;
        refreshPointers();
    }
    return previous;
}

text::ScaledFont& DeviceContext::realizedFont()
{
    const LOGFONT& lf = font_->logFont();
    int height;
    // The height is found in three ways. For a device font or a height of 0 the driver decides; a
    // positive lfHeight is a cell height and is scaled by the mapping; a negative one is a
    // character height, so -12 is scaled as 12 and then converted to the matching cell height.
    if (font_->isDeviceFont() || lf.lfHeight == 0)
        height = driver_->deviceFontHeight(lf.lfHeight > 0 ? lf.lfHeight : kSystemFontHeight);
    else if (lf.lfHeight > 0)
        height = state_.mapping.heightToDevice(lf.lfHeight);
    else
        height = text::CellHeightForCharHeight(state_.mapping.heightToDevice(-lf.lfHeight));
    height = std::clamp(height, 1, text::kMaxFontHeight);
    int advance = 0;
    // The advance stays 0 for a font without a fixed one; otherwise it is at least 1 pixel,
    // however small the mapping makes it.
    if (font_->fixedAdvance() > 0)
        advance = std::clamp<int>(font_->isDeviceFont() ? font_->fixedAdvance()
                                                        : state_.mapping.widthToDevice(font_->fixedAdvance()),
                                  1, text::kMaxFontHeight);
    const kernel::CodePage* codePage = &font_->codePage();
    if (!text::FontFile::System())
        text::NoteTextWithoutFont();
    // The mapping itself is not compared: a change of it matters here through the height and
    // advance in pixels, and those are compared.
    if (realized_ == nullptr || realizedFor_ != state_.font || realizedHeight_ != height ||
        realizedAdvance_ != advance || realizedCodePage_ != codePage) {
        realized_ = &text::FontAtHeight(height, advance, *codePage);
        realizedFor_ = state_.font;
        realizedHeight_ = height;
        realizedAdvance_ = advance;
        realizedCodePage_ = codePage;
    }
    return *realized_;
}

DeviceSize DeviceContext::measureTextDevice(const char* text, int16_t count)
{
    if (text == nullptr || count <= 0)
        return {0, 0};
    const text::ScaledFont& font = realizedFont();
    return {font.width(text, count), font.height()};
}

DWORD DeviceContext::measureText(const char* text, int16_t count)
{
    DeviceSize size = measureTextDevice(text, count);
    if (size.cx == 0 && size.cy == 0)
        return 0;
    // The text was measured in device pixels and the answer is in logical units: at two pixels per
    // unit, a width of 100 becomes 50.
    if (!state_.mapping.isIdentityScale()) {
        size.cx = state_.mapping.widthToLogical(size.cx);
        size.cy = state_.mapping.heightToLogical(size.cy);
    }
    return static_cast<DWORD>(MAKELONG(size.cx, size.cy));
}

DeviceMetrics DeviceContext::deviceMetrics()
{
    if (!driver_)
        return {1, 1, 1, 1};
    DeviceMetrics m{driver_->deviceCaps(*this, HORZRES), driver_->deviceCaps(*this, VERTRES),
                    driver_->deviceCaps(*this, HORZSIZE), driver_->deviceCaps(*this, VERTSIZE)};
    // A driver may answer 0, as the bounds driver does for all four, and the mapping is then given
    // 1.
    m.horzRes = std::max(m.horzRes, 1);
    m.vertRes = std::max(m.vertRes, 1);
    m.horzSizeMm = std::max(m.horzSizeMm, 1);
    m.vertSizeMm = std::max(m.vertSizeMm, 1);
    return m;
}

int16_t DeviceContext::setBkMode(int16_t mode)
{
    int16_t old = static_cast<int16_t>(state_.bkMode);
    bool valid = mode == TRANSPARENT || mode == OPAQUE;
    // A refused mode still reaches the driver. With mode 3 the state stays as it is, the driver
    // gets 3 and the caller gets 0.
    if (valid)
        state_.bkMode = mode;
    if (driver_)
        driver_->onSetBkMode(*this, mode);
    return valid ? old : 0;
}

COLORREF DeviceContext::setBkColor(COLORREF color)
{
    COLORREF old = state_.bkColor;
    // The state drops the top byte while the driver gets the value as passed: 0x02FF0000 is kept
    // as 0x00FF0000.
    state_.bkColor = color & 0x00FFFFFF;
    if (driver_)
        driver_->onSetBkColor(*this, color);
    return old;
}

COLORREF DeviceContext::setTextColor(COLORREF color)
{
    COLORREF old = state_.textColor;
    state_.textColor = color & 0x00FFFFFF;
    if (driver_)
        driver_->onSetTextColor(*this, color);
    return old;
}

int16_t DeviceContext::setPolyFillMode(int16_t mode)
{
    int16_t old = static_cast<int16_t>(state_.polyFillMode);
    bool valid = mode == ALTERNATE || mode == WINDING;
    if (valid)
        state_.polyFillMode = mode;
    if (driver_)
        driver_->onSetPolyFillMode(*this, mode);
    return valid ? old : 0;
}

int16_t DeviceContext::setMapMode(int16_t mode)
{
    int16_t old = static_cast<int16_t>(state_.mapping.mode());
    // The old mode is read before this call overwrites it. A mode the mapping refuses returns 0,
    // yet the driver is told of it.
    bool valid = state_.mapping.setMode(mode, deviceMetrics());
    if (driver_)
        driver_->onSetMapMode(*this, mode);
    return valid ? old : 0;
}

DWORD DeviceContext::setWindowOrg(int16_t x, int16_t y)
{
    POINT old = state_.mapping.windowOrg();
    state_.mapping.setWindowOrg(x, y);
    if (driver_)
        driver_->onSetWindowOrg(*this, x, y);
    return PackPoint(old);
}

DWORD DeviceContext::setViewportOrg(int16_t x, int16_t y)
{
    POINT old = state_.mapping.viewportOrg();
    state_.mapping.setViewportOrg(x, y);
    if (driver_)
        driver_->onSetViewportOrg(*this, x, y);
    return PackPoint(old);
}

DWORD DeviceContext::setWindowExt(int16_t x, int16_t y)
{
    POINT old = state_.mapping.windowExt();
    bool changed = state_.mapping.setWindowExt(x, y);
    if (driver_)
        driver_->onSetWindowExt(*this, x, y);
    // In the modes with fixed extents the call is ignored and answers the
    // extents in force; a zero extent fails.
    return (changed || (x != 0 && y != 0)) ? PackPoint(old) : 0;
}

DWORD DeviceContext::setViewportExt(int16_t x, int16_t y)
{
    POINT old = state_.mapping.viewportExt();
    bool changed = state_.mapping.setViewportExt(x, y);
    if (driver_)
        driver_->onSetViewportExt(*this, x, y);
    // Answers as setWindowExt does: the previous extents, or 0 when nothing changed and an extent
    // was 0.
    return (changed || (x != 0 && y != 0)) ? PackPoint(old) : 0;
}

DWORD DeviceContext::moveTo(int16_t x, int16_t y)
{
    POINT old = state_.position;
    state_.position = {x, y};
    if (driver_)
        driver_->onMoveTo(*this, x, y);
    return PackPoint(old);
}

BOOL DeviceContext::lineTo(int16_t x, int16_t y)
{
    if (!driver_)
        return FALSE;
    BOOL result = driver_->lineTo(*this, x, y);
    // Moved after the driver's call, so that the driver can still read the line's start from the
    // state, and moved even when the driver fails.
    state_.position = {x, y};
    return result;
}

BOOL DeviceContext::polygon(const POINT* points, int16_t count)
{
    if (!driver_ || points == nullptr || count < 2)
        return FALSE;
    return driver_->polygon(*this, points, count);
}

int16_t DeviceContext::saveDC()
{
    // The new depth is the return value, so it must fit a positive int16_t.
    if (!driver_ || saved_.size() >= 32767)
        return 0;
    saved_.push_back(state_);
    // The copy needs a count of its own, because the current state can drop its objects while the
    // copy still names them.
    hold(state_);
    driver_->onSaveDC(*this);
    return static_cast<int16_t>(saved_.size());
}

BOOL DeviceContext::restoreDC(int16_t level)
{
    if (!driver_)
        return FALSE;
    int depth = static_cast<int>(saved_.size());
    // With three levels saved, -1 gives 3, the latest, and -3 gives 1, the first; 0 and -4 both
    // give 0, which fails.
    int target = level < 0 ? depth + 1 + level : level; // the SaveDC result to go back to
    if (target < 1 || target > depth) {
        driver_->onRestoreDC(*this, level);
        return FALSE;
    }
    while (static_cast<int>(saved_.size()) > target) {
        release(saved_.back());
        saved_.pop_back();
    }
    // Ownership is cleared while bitmap_ still points to the outgoing bitmap; refreshPointers
    // replaces the pointer below.
    if (bitmap_ && bitmap_->selectedIn() == handle_)
        bitmap_->setSelectedIn(0);
    release(state_);
    state_ = saved_.back(); // its selections move over with it
    saved_.pop_back();
    refreshPointers();
    if (bitmap_ && !bitmap_->isStock())
        bitmap_->setSelectedIn(handle_);
    driver_->onRestoreDC(*this, level);
    return TRUE;
}

BOOL DeviceContext::lpToDp(POINT* points, int16_t count) const
{
    if (points == nullptr || count < 0)
        return FALSE;
    // Converts in place and cuts the results to 16 bits; a count of 0 succeeds and changes
    // nothing.
    for (int i = 0; i < count; ++i) {
        DevicePoint d = state_.mapping.toDevice(points[i].x, points[i].y);
        points[i] = {static_cast<int16_t>(d.x), static_cast<int16_t>(d.y)};
    }
    return TRUE;
}

BOOL DeviceContext::dpToLp(POINT* points, int16_t count) const
{
    if (points == nullptr || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = state_.mapping.toLogical(points[i].x, points[i].y);
    return TRUE;
}

} // namespace gdi
