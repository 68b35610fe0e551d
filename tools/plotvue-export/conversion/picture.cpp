#include "conversion/picture.h"

#include "document/diagram.h"
#include "render/render.h"
#include "render/view_state.h"

#include <plotvue_platform/bounds_dc.h>

#include <algorithm>

namespace plotvue_export {

namespace {

int16_t Clamp16(int v)
{
    return static_cast<int16_t>(std::clamp(v, 1, 32767));
}

// v * zoom / 100, rounded as the DC's mapping rounds (halves away from 0).
int Zoomed(int v, int zoom)
{
    const int64_t n = int64_t(v) * zoom;
    return static_cast<int>(n >= 0 ? (n + 50) / 100 : -((-n + 50) / 100));
}

} // namespace

ShownSize shown_size(const View &view, std::optional<int> max_size)
{
    ShownSize shown{view.width, view.height};
    if (!max_size || shown.width <= 0 || shown.height <= 0)
        return shown;
    const int64_t larger = std::max(shown.width, shown.height), n = *max_size;
    auto scaled = [&](int side) { return (int)std::max<int64_t>(1, (2 * side * n + larger) / (2 * larger)); };
    return {scaled(shown.width), scaled(shown.height)};
}

void apply_view(const View &view, bool arrows)
{
    scrollX = view.scrollX;
    scrollY = view.scrollY;
    showArrows = arrows ? 1 : 0;
    zoomPercent = view.zoom;
}

View choose_view(const PictureOptions &options)
{
    // Draw at scroll 0 with the arrows as asked, so that the bounds are
    // those of the diagram itself. The bounds DC measures text as a memory
    // DC does, so this one drawing also leaves the text sizes the picture
    // and a metafile of it are laid out with.
    apply_view(View{}, options.arrows);
    HDC bounds = gdi::CreateBoundsDC();
    DrawDiagram(bounds);
    gdi::DrawnBox b;
    gdi::DrawnBounds(bounds, b);
    DeleteDC(bounds);

    View view;
    view.zoom = static_cast<int16_t>(options.zoom);
    const int z = options.zoom;
    if (options.scroll) {
        view.scrollX = static_cast<int16_t>(options.scroll->first);
        view.scrollY = static_cast<int16_t>(options.scroll->second);
    } else if (!options.size && !b.empty()) {
        view.scrollX = static_cast<int16_t>(Zoomed(b.left, z) - kFitMargin);
        view.scrollY = static_cast<int16_t>(Zoomed(b.top, z) - kFitMargin);
    }
    if (options.size) {
        view.width = Clamp16(options.size->first);
        view.height = Clamp16(options.size->second);
    } else if (b.empty()) {
        view.width = view.height = 2 * kFitMargin;
    } else {
        view.width = Clamp16(Zoomed(b.right + 1, z) - view.scrollX + kFitMargin);
        view.height = Clamp16(Zoomed(b.bottom + 1, z) - view.scrollY + kFitMargin);
    }
    return view;
}

} // namespace plotvue_export
