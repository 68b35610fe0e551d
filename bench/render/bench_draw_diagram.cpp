// DrawDiagram of the 100-node example with arrowheads on, into a 1024x768
// memory DC (a bitmap drawing, as Copy_Bitmap and the window do) and into a
// memory metafile (as Copy_Metafile does).
#include <benchmark/benchmark.h>

#include "document/diagram.h"
#include "render/render.h"
#include "render/view_state.h"

#include <cstdio>

namespace {

void LoadCapacityExample()
{
    ClearDiagram();
    std::snprintf(fileName, sizeof fileName, "%s", PLOTVUE_SOURCE_DIR "/examples/capacity.gfl");
    LoadDiagram();
    showArrows = 1;
}

void BM_DrawIntoBitmap(benchmark::State& state)
{
    LoadCapacityExample();
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(1024, 768, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        PatBlt(dc, 0, 0, 1024, 768, WHITENESS);
        DrawDiagram(dc);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    if (nodeCount != 100)
        state.SkipWithError("examples/capacity.gfl did not load 100 nodes");
}
BENCHMARK(BM_DrawIntoBitmap)->Unit(benchmark::kMicrosecond);

void BM_RecordMetafile(benchmark::State& state)
{
    LoadCapacityExample();
    for (auto _ : state) {
        HDC dc = CreateMetaFile(nullptr);
        SetBkMode(dc, TRANSPARENT);
        SetWindowExt(dc, 1024, 768);
        DrawDiagram(dc);
        DeleteMetaFile(CloseMetaFile(dc));
    }
}
BENCHMARK(BM_RecordMetafile)->Unit(benchmark::kMicrosecond);

} // namespace
