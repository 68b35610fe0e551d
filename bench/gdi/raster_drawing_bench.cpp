// The GDI calls of one drawing of a 100-node diagram with arrowheads, into
// a 1024x768 memory DC: 100 links each with a fan of short arrowhead lines,
// every line measured twice, a white shape (box or diamond) per node and
// its two lines of text. Target: well under 0.5 ms per drawing.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Times three jobs on memory DCs: a whole diagram drawing, whitening a bitmap, and measuring one
// text. DrawOnce works in passes over the same nodes: link lines, text widths, shapes sized from
// those widths, then text, so that later shapes cannot cover a label. Setup and teardown stay
// outside the timed loops.
struct Node {
    int x, y;
};

void DrawOnce(HDC dc, const Node* nodes, int count)
{
    static const char* lines[2] = {"Node text", "second line"};
    for (int i = 0; i < count; ++i) {
        const Node& a = nodes[i];
        // Spreads the link ends without a random source: for 100 nodes, node 0 goes to 3, node 1
        // to 10 and node 14 to 1. As 7 shares no factor with 100, each node is the target once,
        // and none links to itself.
        const Node& b = nodes[(i * 7 + 3) % count];
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
        int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // Ten short lines leave the link's midpoint, their ends running from (-10, -6) to (-1, +3)
        // relative to it.
        for (int spoke = 0; spoke < 10; ++spoke) {
            MoveTo(dc, mx, my);
            LineTo(dc, mx - 10 + spoke, my - 6 + spoke);
        }
    }
    // Room for 100 nodes, so count must not be larger.
    int widths[100][2];
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < 2; ++j)
            widths[i][j] = LOWORD(GetTextExtent(dc, lines[j], static_cast<int>(std::strlen(lines[j]))));
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    SelectObject(dc, white);
    for (int i = 0; i < count; ++i) {
        const Node& n = nodes[i];
        // Half the width of the second line sizes both kinds of shape.
        int w = widths[i][1] / 2;
        // Nodes 4, 9, 14 and so on become diamonds, 20 out of 100. This branch selects no pen, so
        // a diamond keeps the one of the box before it: node 4 has node 3's black pen, node 9 has
        // node 8's null pen.
        if (i % 5 == 4) {
            POINT d[4] = {{int16_t(n.x), int16_t(n.y - 26)},
                          {int16_t(n.x + 4 + w * 3 / 2), int16_t(n.y)},
                          {int16_t(n.x), int16_t(n.y + 26)},
                          {int16_t(n.x - 4 - w * 3 / 2), int16_t(n.y)}};
            Polygon(dc, d, 4);
        } else {
            SelectObject(dc, GetStockObject(i % 2 ? BLACK_PEN : NULL_PEN));
            Rectangle(dc, n.x - 4 - w, n.y - 18, n.x + 4 + w, n.y + 18);
        }
    }
    // The white brush has to leave the DC before it is deleted; a stock brush takes its place.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    DeleteObject(white);
    DeleteObject(grey);
    for (int i = 0; i < count; ++i) {
        GetTextExtent(dc, "Test", 4);
        for (int j = 0; j < 2; ++j) {
            int len = static_cast<int>(std::strlen(lines[j]));
            DWORD e = GetTextExtent(dc, lines[j], len);
            // Centres each line on x; the first has its top at y - 16, the second at y.
            TextOut(dc, nodes[i].x - LOWORD(e) / 2, nodes[i].y - 16 + 16 * j, lines[j], len);
        }
    }
}

void BM_HundredNodesIntoMemoryDc(benchmark::State& state)
{
    Node nodes[100];
    // Ten columns by ten rows: x runs from 60 to 960 and y from 40 to 715, so all centres lie
    // inside the bitmap.
    for (int i = 0; i < 100; ++i)
        nodes[i] = {60 + (i % 10) * 100, 40 + (i / 10) * 75};
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1024, 768);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 1024, 768, WHITENESS);
    for (auto _ : state) {
        DrawOnce(dc, nodes, 100);
        benchmark::ClobberMemory();
    }
    // The bitmap must be selected out before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
BENCHMARK(BM_HundredNodesIntoMemoryDc)->Unit(benchmark::kMicrosecond);

// Copy_Bitmap whitens the whole bitmap first.
void BM_WhitenBitmap(benchmark::State& state)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1024, 768);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        PatBlt(dc, 0, 0, 1024, 768, WHITENESS);
        benchmark::ClobberMemory();
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
BENCHMARK(BM_WhitenBitmap)->Unit(benchmark::kMicrosecond);

void BM_TextExtent(benchmark::State& state)
{
    HDC dc = CreateCompatibleDC(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTextExtent(dc, "Node text line", 14));
    DeleteDC(dc);
}
BENCHMARK(BM_TextExtent);

} // namespace
