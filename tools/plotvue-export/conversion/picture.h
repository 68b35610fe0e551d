// The window the picture formats draw: its client size and scroll position,
// as the viewer's window would show the diagram, and the drawing itself.
#pragma once

#include "command_line/options.h"

#include <windows.h>

#include <optional>
#include <utility>

namespace plotvue_export {

struct PictureOptions {
    std::optional<std::pair<int, int>> size;   // --size: the client size
    std::optional<std::pair<int, int>> scroll; // --scroll: the scroll positions
    bool arrows = false;
    Page page;                   // --page: the pdf's page
    std::optional<int> max_size; // --max-size: the larger side shown
    int zoom = 100;              // --zoom: the window's zoom, in percent
    // A png or bmp drawn in bands of this many rows; 0: whole, unless it is
    // too large to be.
    int band_rows = 0;
};

struct View {
    int16_t width = 0;
    int16_t height = 0;
    int16_t scrollX = 0;
    int16_t scrollY = 0;
    int16_t zoom = 100; // size and scroll are in pixels at this zoom
};

// Margin around the whole diagram when the picture is fitted to it.
inline constexpr int kFitMargin = 8;

// Measures the loaded diagram (one drawing on a bounds DC, which fills the
// renderer's text-size caches) and chooses the view: the given size and
// scroll, or one that fits every visible node's frame, every link and
// arrowhead and all text with kFitMargin pixels around, at the zoom (the
// box measured at 100 % and zoomed, the margin in zoomed pixels).
View choose_view(const PictureOptions &options);

// The size the picture is shown at: the view's, or with a max_size the
// view scaled so that its larger side is max_size pixels (the smaller one
// rounded, at least 1).
struct ShownSize {
    int width = 0;
    int height = 0;
};
ShownSize shown_size(const View &view, std::optional<int> max_size);

// Sets the view state the renderer reads, the zoom among it.
void apply_view(const View &view, bool arrows);

} // namespace plotvue_export
