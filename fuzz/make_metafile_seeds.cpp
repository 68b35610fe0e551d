// Writes the seeds of fuzz_metafile into a folder: small pictures recorded by
// our own metafile driver, as standard and as placeable files, covering every
// record the player knows. make_metafile_seeds DIR
#include <windows.h>

#include "platform/gdi/metafile/metafile_file.h"
#include <win16_gdi/metafile_store.h>
#include <plotvue_platform/placeable_metafile.h>

#include <cstdio>
#include <string>

namespace {

void Lines(HDC dc)
{
    // The old pen is kept so that it can go back before DeleteObject: a pen must not be deleted
    // while a DC still has it selected.
    HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 1, 1);
    LineTo(dc, 60, 20);
    LineTo(dc, 10, 50);
    SetPixel(dc, 5, 5, RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Shapes(HDC dc)
{
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    LOGBRUSH hatched = {BS_HATCHED, RGB(0, 128, 0), 4};
    HBRUSH hatch = CreateBrushIndirect(&hatched);
    HGDIOBJ oldBrush = SelectObject(dc, grey);
    Rectangle(dc, 4, 4, 30, 20);
    SelectObject(dc, hatch);
    SetPolyFillMode(dc, WINDING);
    // The outline crosses itself, so the fill mode shows: WINDING fills the middle of the star,
    // which ALTERNATE would leave empty.
    POINT star[5] = {{40, 10}, {50, 50}, {20, 25}, {60, 25}, {30, 50}};
    Polygon(dc, star, 5);
    PatBlt(dc, 0, 55, 64, 9, PATCOPY);
    // With no pen the diamond is only its hatch fill. The stock pen stays selected to the end of
    // the recording and needs no deletion.
    SelectObject(dc, GetStockObject(NULL_PEN));
    POINT diamond[4] = {{32, 0}, {64, 32}, {32, 64}, {0, 32}};
    Polygon(dc, diamond, 4);
    DeleteObject(grey); // deleted while it is not selected; hatch is still selected
    SelectObject(dc, oldBrush);
    DeleteObject(hatch);
}

void Text(HDC dc)
{
    HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    // Drawn before SetBkMode, so the default opaque mode puts yellow behind the blue letters; the
    // two later texts have no background.
    TextOut(dc, 2, 2, "Opaque", 6);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, font);
    TextOut(dc, 2, 20, "Odd", 3);
    TextOut(dc, 2, 40, "\xe9t\xe9", 3);
    SelectObject(dc, old);
    DeleteObject(font);
}

void Mapping(HDC dc)
{
    SaveDC(dc);
    // The mode comes before the extents, which MM_TEXT would ignore. With these values x = 10
    // lands at (10 + 10) * 60 / 200 + 2 = 8, and the negative extent turns y upwards.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, -10, -10);
    SetWindowExt(dc, 200, 100);
    SetViewportOrg(dc, 2, 2);
    SetViewportExt(dc, 60, -60);
    Rectangle(dc, 0, 0, 100, 50);
    // -1 undoes the latest SaveDC, so the last rectangle is drawn in the mapping that was there
    // before.
    RestoreDC(dc, -1);
    Rectangle(dc, 10, 10, 20, 20);
}

bool Write(const std::string& dir, const char* name, void (*draw)(HDC), bool placeable)
{
    HDC dc = CreateMetaFile(NULL);
    draw(dc);
    HMETAFILE metafile = CloseMetaFile(dc);
    // The suffix keeps both forms of one picture apart: shapes.wmf and shapes-placeable.wmf.
    std::string path = dir + "/" + name + (placeable ? "-placeable.wmf" : ".wmf");
    bool ok;
    if (placeable) {
        RECT box = {0, 0, 64, 64};
        ok = gdi::WritePlaceableMetaFile(metafile, box, 96, path.c_str());
    } else {
        ok = gdi::WriteMetaFileContents(path.c_str(), *gdi::MetaFileBytes(metafile));
    }
    DeleteMetaFile(metafile);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_metafile_seeds DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // The chain stops at the first seed that cannot be written; later ones are not tried, and the
    // exit code is 1.
    bool ok = Write(dir, "lines", Lines, false) && Write(dir, "shapes", Shapes, false) &&
              Write(dir, "text", Text, false) && Write(dir, "mapping", Mapping, false) &&
              Write(dir, "shapes", Shapes, true) && Write(dir, "text", Text, true);
    return ok ? 0 : 1;
}
