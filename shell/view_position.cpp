/* The view's one position setter and the keys that scroll. */
#include "shell/view_position.h"
#include "render/view_state.h"

void SetViewPosition(HWND hWnd, int bar, int16_t position)
{
    if (bar == SB_HORZ)
        scrollX = position;
    else
        scrollY = position;
    SetScrollPos(hWnd, bar, position, TRUE);
    InvalidateRect(hWnd, NULL, TRUE);
}

/* Moves bar by delta, but not past an end of its range that the view
   has not already passed. */
static void MoveWithinRange(HWND hWnd, int bar, int delta)
{
    int16_t low, high;
    int position = bar == SB_HORZ ? scrollX : scrollY;
    int target = position + delta;

    GetScrollRange(hWnd, bar, &low, &high);
    if (delta > 0 && target > high)
        target = position > high ? position : high;
    if (delta < 0 && target < low)
        target = position < low ? position : low;
    if (target != position)
        SetViewPosition(hWnd, bar, (int16_t)target);
}

/* Home and End: to one end of the vertical range. */
static void MoveToEnd(HWND hWnd, BOOL bottom)
{
    int16_t low, high;

    GetScrollRange(hWnd, SB_VERT, &low, &high);
    if ((bottom ? high : low) != scrollY)
        SetViewPosition(hWnd, SB_VERT, bottom ? high : low);
}

BOOL ScrollByKey(HWND hWnd, WORD key)
{
    RECT rect;
    int page;

    switch (key) {
    case VK_UP:
        MoveWithinRange(hWnd, SB_VERT, -KEY_LINE);
        return TRUE;
    case VK_DOWN:
        MoveWithinRange(hWnd, SB_VERT, KEY_LINE);
        return TRUE;
    case VK_LEFT:
        MoveWithinRange(hWnd, SB_HORZ, -KEY_LINE);
        return TRUE;
    case VK_RIGHT:
        MoveWithinRange(hWnd, SB_HORZ, KEY_LINE);
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
        GetClientRect(hWnd, &rect);
        page = rect.bottom - KEY_LINE;
        if (page < KEY_LINE)
            page = KEY_LINE;
        MoveWithinRange(hWnd, SB_VERT, key == VK_PRIOR ? -page : page);
        return TRUE;
    case VK_HOME:
    case VK_END:
        MoveToEnd(hWnd, key == VK_END);
        return TRUE;
    }
    return FALSE;
}
