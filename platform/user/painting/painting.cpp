// Painting: the update region, BeginPaint / EndPaint, GetDC / ReleaseDC and
// FillRect. Every window draws into its backing surface; EndPaint and
// ReleaseDC show the result on screen.
#include <windows.h>

#include <win16_gdi/surface_dc.h>
#include "platform/user/windows/window.h"

#include <algorithm>
#include <cstring>

namespace user {
namespace {

// The right and bottom edges are exclusive, unlike QRect::right(): left 10 with width 5 gives
// right 15, where QRect::right() is 14. An empty rectangle loses its position and becomes all
// zeros.
RECT ToRect(const QRect& r)
{
    if (r.isEmpty())
        return RECT{0, 0, 0, 0};
    return RECT{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
                static_cast<int16_t>(r.left() + r.width()), static_cast<int16_t>(r.top() + r.height())};
}

// The inverse of ToRect: edges 10 and 15 give a width of 5.
QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The DCs handed out on windows, to be given back through EndPaint or
// ReleaseDC.
struct HandedOut {
    HDC dc;
    HWND hwnd;
};
std::vector<HandedOut>& DCs()
{
    static std::vector<HandedOut> dcs;
    return dcs;
}

// Both the DC and the window must match the entry. A DC given back for another window, or a second
// time, is left alone and the caller gets false.
bool GiveBack(HWND hwnd, HDC dc)
{
    auto& dcs = DCs();
    auto it = std::find_if(dcs.begin(), dcs.end(), [&](const HandedOut& h) { return h.dc == dc && h.hwnd == hwnd; });
    if (it == dcs.end())
        return false;
    dcs.erase(it);
    DeleteDC(dc);
    return true;
}

} // namespace
} // namespace user

using user::LookUp;
using user::Window;

void InvalidateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    if (Window* window = LookUp(hWnd); window && !window->destroyed)
        window->invalidate(lpRect, bErase != FALSE);
}

void ValidateRect(HWND hWnd, LPRECT lpRect)
{
    if (Window* window = LookUp(hWnd))
        window->validate(lpRect);
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    Window* window = LookUp(hWnd);
    if (!window)
        return FALSE;
    QRect bounds = window->update.boundingRect();
    // The rectangle is filled in before the erase message goes out, so it holds the region as it
    // was at the call.
    if (lpRect)
        *lpRect = user::ToRect(bounds);
    if (bErase && window->erasePending && !bounds.isEmpty() && window->surface) {
        // The background is erased now; the region stays to be painted.
        window->erasePending = false;
        RECT clip = user::ToRect(bounds);
        if (HDC hdc = gdi::CreateSurfaceDC(window->surface, &clip)) {
            // erasePending is already cleared, so a GetUpdateRect inside the handler does not send
            // this message again.
            SendMessage(hWnd, WM_ERASEBKGND, hdc, 0L);
            DeleteDC(hdc);
            // The handler may have destroyed the window, so the earlier pointer is not used after
            // the message.
            if (Window* w = LookUp(hWnd))
                w->showPixels(bounds);
        }
    }
    return bounds.isEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    Window* window = LookUp(hWnd);
    if (!window || !window->surface)
        return 0;
    // The painted area is cut to the client area. With nothing to update the bounds are empty and
    // the clip is all zeros.
    QRect bounds = window->update.boundingRect().intersected(QRect(0, 0, window->clientWidth, window->clientHeight));
    bool erase = window->erasePending;
    // BeginPaint validates: what comes in during the painting asks for
    // another WM_PAINT.
    window->update = QRegion();
    window->erasePending = false;

    RECT clip = user::ToRect(bounds);
    HDC hdc = gdi::CreateSurfaceDC(window->surface, &clip);
    if (hdc == 0)
        return 0;
    user::DCs().push_back({hdc, hWnd});
    BOOL needsErase = FALSE;
    // The handler returns zero when it has not erased the background; fErase then tells the
    // program to do it. With no erase pending, fErase stays FALSE.
    if (erase)
        needsErase = SendMessage(hWnd, WM_ERASEBKGND, hdc, 0L) ? FALSE : TRUE;
    // By now the region is validated and a pending erase message has been sent; without a
    // structure to carry the DC, it is given back at once.
    if (!lpPaint) {
        user::GiveBack(hWnd, hdc);
        return 0;
    }
    std::memset(lpPaint, 0, sizeof *lpPaint);
    lpPaint->hdc = hdc;
    lpPaint->fErase = needsErase;
    lpPaint->rcPaint = clip;
    return hdc;
}

void EndPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    // A DC that is not on the list stops here, so a repeated EndPaint shows nothing. The area
    // shown is rcPaint as the program left it in the structure.
    if (!lpPaint || !user::GiveBack(hWnd, lpPaint->hdc))
        return;
    if (Window* window = LookUp(hWnd))
        window->showPixels(user::ToQRect(lpPaint->rcPaint));
}

HDC GetDC(HWND hWnd)
{
    if (hWnd == 0) {
        // The desktop is not ours to draw on; its DC measures and draws
        // nowhere.
        static auto desktop = std::make_shared<gdi::RasterSurface>(1, 1);
        RECT none{0, 0, 0, 0};
        HDC hdc = gdi::CreateSurfaceDC(desktop, &none);
        // Recorded under window 0, so that ReleaseDC(0, hdc) finds it.
        if (hdc)
            user::DCs().push_back({hdc, 0});
        return hdc;
    }
    Window* window = LookUp(hWnd);
    if (!window || !window->surface)
        return 0;
    RECT client{0, 0, static_cast<int16_t>(window->clientWidth), static_cast<int16_t>(window->clientHeight)};
    HDC hdc = gdi::CreateSurfaceDC(window->surface, &client);
    if (hdc)
        user::DCs().push_back({hdc, hWnd});
    return hdc;
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    if (!user::GiveBack(hWnd, hDC))
        return 0;
    // No record is kept of what was drawn through the DC, so the whole client area is shown.
    if (Window* window = LookUp(hWnd))
        window->showPixels(QRect(0, 0, window->clientWidth, window->clientHeight));
    return 1;
}

int FillRect(HDC hDC, LPRECT lpRect, HBRUSH hBrush)
{
    if (!lpRect || hBrush == 0)
        return 0;
    // The caller's own brush is selected back afterwards, which leaves the DC as it was and hBrush
    // free to be deleted.
    HGDIOBJ previous = SelectObject(hDC, hBrush);
    BOOL done =
        PatBlt(hDC, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, PATCOPY);
    if (previous)
        SelectObject(hDC, previous);
    return done ? 1 : 0;
}
