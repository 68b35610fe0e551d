/*
 * Works out which part of the diagram a picture shows, and how large. choose_view draws the
 * diagram into a metafile at scroll 0, takes the bounds from the records and derives the scroll
 * and size that the options leave open. apply_view copies a view into the renderer's globals;
 * choose_view changes them for its own measuring, so the view it returns must still be applied
 * before drawing. shown_size only scales the output.
 */
#include "picture.h"

#include "document/diagram.h"
#include "render/render.h"
#include "render/view_state.h"

#include "platform/gdi/metafile/record_function.h"
#include "platform/gdi/metafile/record_reader.h"

#include <algorithm>
#include <climits>

namespace plotvue_export {

namespace {

// The sides start inverted, so the first point sets all four, and a box that got none reads as
// empty.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    bool empty() const { return left > right; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// Record words are unsigned; 0xFFFF has to come back as the coordinate -1.
int16_t Word(uint16_t w) { return static_cast<int16_t>(w); }

// Everything the renderer draws, unscrolled: the records of one drawing
// into a metafile, with the text of TextOut measured on a memory DC.
Bounds DrawingBounds(HDC measuring)
{
    using gdi::RecordFunction;
    using gdi::ToWord;

    HDC meta = CreateMetaFile(nullptr);
    SetBkMode(meta, TRANSPARENT);
    DrawDiagram(meta);
    HMETAFILE hmf = CloseMetaFile(meta);
    gdi::MetaRecordList list = gdi::MetaFileRecords(hmf);
    DeleteMetaFile(hmf);

    Bounds b;
    int x0 = 0, y0 = 0;  // the current position
    for (const gdi::MetaRecord &r : list.records) {
        const std::vector<uint16_t> &p = r.params;
        if (r.function == ToWord(RecordFunction::MoveTo) && p.size() >= 2) {
            // Parameters are stored last argument first, so y precedes x.
            x0 = Word(p[1]);
            y0 = Word(p[0]);
        } else if (r.function == ToWord(RecordFunction::LineTo) && p.size() >= 2) {
            // A line leaves out its end point; the bounds keep it anyway.
            b.add(x0, y0);
            x0 = Word(p[1]);
            y0 = Word(p[0]);
            b.add(x0, y0);
        } else if (r.function == ToWord(RecordFunction::Rectangle) && p.size() >= 4) {
            b.add(Word(p[3]), Word(p[2]));
            // Right and bottom lie just outside the rectangle, so its last pixel is one less.
            b.add(Word(p[1]) - 1, Word(p[0]) - 1);
        } else if (r.function == ToWord(RecordFunction::Polygon) && !p.empty()) {
            // p[0] is the point count, then come x, y pairs: k = 1, 3, 5 reads points 0, 1, 2. The
            // size check keeps a short record from being read past its end.
            for (size_t k = 1; k + 1 < p.size() && k / 2 < p[0]; k += 2)
                b.add(Word(p[k]), Word(p[k + 1]));
        } else if (r.function == ToWord(RecordFunction::TextOut)) {
            std::optional<gdi::TextOutParams> call = gdi::DecodeTextOut(p);
            if (!call || call->text.empty())
                continue;
            DWORD extent = GetTextExtent(measuring, call->text.data(), static_cast<int>(call->text.size()));
            b.add(call->x, call->y);
            b.add(call->x + LOWORD(extent) - 1, call->y + HIWORD(extent) - 1);
        }
    }
    return b;
}

int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, 1, 32767)); }

} // namespace

ShownSize shown_size(const View &view, std::optional<int> max_size)
{
    ShownSize shown{view.width, view.height};
    if (!max_size || shown.width <= 0 || shown.height <= 0)
        return shown;
    const int64_t larger = std::max(shown.width, shown.height), n = *max_size;
    // Rounds to nearest in integers: 300x200 with a maximum of 100 gives (40000 + 300) / 600 = 67
    // for the shorter side. A thin side stays at least 1.
    auto scaled = [&](int side) { return (int)std::max<int64_t>(1, (2 * side * n + larger) / (2 * larger)); };
    return {scaled(shown.width), scaled(shown.height)};
}

void apply_view(const View &view, bool arrows)
{
    scrollX = view.scrollX;
    scrollY = view.scrollY;
    showArrows = arrows ? 1 : 0;
}

View choose_view(const PictureOptions &options)
{
    // Measure at scroll 0 with the arrows as asked, so that the bounds are
    // those of the diagram itself.
    apply_view(View{}, options.arrows);
    HDC measuring = CreateCompatibleDC(0);
    DrawDiagram(measuring);
    Bounds b = DrawingBounds(measuring);
    DeleteDC(measuring);

    View view;
    if (options.scroll) {
        view.scrollX = static_cast<int16_t>(options.scroll->first);
        view.scrollY = static_cast<int16_t>(options.scroll->second);
    } else if (!options.size && !b.empty()) {
        view.scrollX = static_cast<int16_t>(b.left - kFitMargin);
        view.scrollY = static_cast<int16_t>(b.top - kFitMargin);
    }
    if (options.size) {
        view.width = Clamp16(options.size->first);
        view.height = Clamp16(options.size->second);
    } else if (b.empty()) {
        view.width = view.height = 2 * kFitMargin;
    } else {
        // The bounds are inclusive, hence the + 1: left 10 and right 109 make 100 pixels, plus a
        // margin on both sides when the scroll was fitted.
        view.width = Clamp16(b.right - view.scrollX + 1 + kFitMargin);
        view.height = Clamp16(b.bottom - view.scrollY + 1 + kFitMargin);
    }
    return view;
}

} // namespace plotvue_export
