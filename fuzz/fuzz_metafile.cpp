// libFuzzer target for the metafile reader and player: any bytes, taken as a
// memory block (SetMetaFileBits) or read as a .wmf file (GetMetaFile), must
// play into a raster memory DC and into an SVG DC without a fault, and leave
// every handle table as it was.
#include <windows.h>

#include "fuzz_support.h"

#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>
#include <plotvue_platform/svg_dc.h>
#include "platform/kernel/handle_space.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

fuzz::MemoryFile *memoryFile = nullptr;

using fuzz::Check;

constexpr kernel::HandleKind kCountedKinds[] = {
    kernel::HandleKind::GdiObject,
    kernel::HandleKind::DeviceContext,
    kernel::HandleKind::GlobalMemory,
    kernel::HandleKind::MetaFile,
};
constexpr const char *kKindNames[] = {"GDI object", "DC", "global block", "metafile"};
size_t baseline[4];

void PlayIntoBitmap(HMETAFILE metafile)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 64, 64, WHITENESS);
    PlayMetaFile(dc, metafile);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void PlayIntoSvg(HMETAFILE metafile)
{
    HDC dc = gdi::CreateSvgDC(64, 64);
    PlayMetaFile(dc, metafile);
    std::vector<unsigned char> svg;
    gdi::FinishSvgDC(dc, svg);
    DeleteDC(dc);
}

HMETAFILE FromMemoryBlock(const uint8_t *data, size_t size)
{
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, (DWORD)size);
    if (block == 0)
        return 0;
    if (size > 0) {
        LPSTR p = GlobalLock(block);
        std::memcpy(p, data, size);
        GlobalUnlock(block);
    }
    HMETAFILE metafile = SetMetaFileBits(block);
    if (metafile == 0)
        GlobalFree(block); // refused: the block is still the caller's
    return metafile;
}

HMETAFILE FromFile(const uint8_t *data, size_t size)
{
    memoryFile->fill(data, size);
    return GetMetaFile(memoryFile->path());
}

void OneRun(const uint8_t *data, size_t size)
{
    // Half the inputs come as a block, half as a file, by a bit that any
    // change of a byte may flip.
    unsigned parity = 0;
    for (size_t i = 0; i < size; i++)
        parity ^= data[i];
    HMETAFILE metafile = (parity & 1) ? FromFile(data, size) : FromMemoryBlock(data, size);
    if (metafile != 0) {
        PlayIntoBitmap(metafile);
        PlayIntoSvg(metafile);
        Check(DeleteMetaFile(metafile), "DeleteMetaFile refused its own metafile");
    }
}

void CheckRecords(const uint8_t *data, size_t size)
{
    gdi::MetaRecordList list = gdi::ReadMetaRecords({data, size});
    if (!list.headerValid) {
        Check(list.records.empty() && !list.complete, "records without a header");
        return;
    }
    // Every record read lies whole within the bytes.
    size_t words = gdi::kMetaHeaderWords;
    for (const gdi::MetaRecord &record : list.records)
        words += gdi::kRecordHeaderWords + record.params.size();
    if (list.complete)
        words += gdi::kRecordHeaderWords;
    size_t placeable = 0;
    if (size >= gdi::kPlaceableHeaderBytes &&
        (data[0] | data[1] << 8 | data[2] << 16 | (uint32_t)data[3] << 24) == gdi::kPlaceableKey)
        placeable = gdi::kPlaceableHeaderBytes;
    Check(placeable + words * 2 <= size, "records beyond the bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    memoryFile = new fuzz::MemoryFile("picture.wmf");

    // Stock objects, the system font and the tables are made on first use;
    // a first recorded picture played both ways makes them before the counts
    // are taken.
    HDC recorder = CreateMetaFile(NULL);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(recorder, pen);
    Rectangle(recorder, 2, 2, 40, 30);
    TextOut(recorder, 4, 4, "Warm", 4);
    SelectObject(recorder, oldPen);
    DeleteObject(pen);
    HMETAFILE metafile = CloseMetaFile(recorder);
    PlayIntoBitmap(metafile);
    PlayIntoSvg(metafile);
    DeleteMetaFile(metafile);

    for (size_t i = 0; i < 4; i++)
        baseline[i] = kernel::LiveHandleCount(kCountedKinds[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OneRun(data, size);
    CheckRecords(data, size);
    for (size_t i = 0; i < 4; i++) {
        size_t live = kernel::LiveHandleCount(kCountedKinds[i]);
        if (live != baseline[i]) {
            std::fprintf(stderr, "leak: %zu %s handles live after the run, %zu before\n", live, kKindNames[i],
                         baseline[i]);
            std::abort();
        }
    }
    return 0;
}
