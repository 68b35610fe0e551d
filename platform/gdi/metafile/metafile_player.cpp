#include "platform/gdi/metafile/metafile_player.h"

#include "platform/gdi/core/dc/dc_table.h"
#include <win16_gdi/metafile_store.h>
#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>

#include <algorithm>

namespace gdi {
namespace {

// Keeps the bits and reads them as signed: 0xFFFF becomes -1.
int16_t S(uint16_t w)
{
    return static_cast<int16_t>(w);
}
// The low word comes first in a record: 0x1234 then 0x0056 gives 0x00561234.
DWORD D(uint16_t low, uint16_t high)
{
    return low | (static_cast<DWORD>(high) << 16);
}

} // namespace

// The table keeps the size the header gives, so an index at or beyond objectCount is refused.
MetaFilePlayer::MetaFilePlayer(HDC dc, const MetaHeader& header) : dc_(dc), table_(header.objectCount) {}

MetaFilePlayer::~MetaFilePlayer()
{
    // States the metafile saved and never restored would keep its objects
    // selected, and those could not be deleted: go back to the state of its
    // first SaveDC that is still kept. The caller's own states stay.
    if (savedFloor_ >= 0 && savedDepth_ > savedFloor_)
        RestoreDC(dc_, static_cast<int16_t>(savedFloor_ + 1));
    // Must come before the deletions below, since an object still selected in the DC cannot be
    // deleted.
    for (HGDIOBJ original : original_)
        if (original != 0)
            SelectObject(dc_, original);
    for (const Entry& entry : table_)
        if (entry.used && entry.object != 0)
            DeleteObject(entry.object);
    for (HGDIOBJ object : stillSelected_)
        DeleteObject(object);
}

// Returns whether the record could be carried out as far as its length and object index tell; the
// results of the plain drawing and attribute calls are dropped by the comma operator.
bool MetaFilePlayer::play(const MetaRecord& record)
{
    const std::vector<uint16_t>& p = record.params;
    auto need = [&p](std::size_t n) { return p.size() >= n; };

    // need() stands before each read of p, so a short record fails instead of reading past its
    // end. Parameters lie in reverse order of the call's arguments: MoveTo has y in p[0] and x in
    // p[1], Rectangle has bottom in p[0] and left in p[3].
    switch (static_cast<RecordFunction>(record.function)) {
    case RecordFunction::SetBkMode: return need(1) && (SetBkMode(dc_, S(p[0])), true);
    case RecordFunction::SetMapMode: return need(1) && (SetMapMode(dc_, S(p[0])), true);
    case RecordFunction::SetPolyFillMode: return need(1) && (SetPolyFillMode(dc_, S(p[0])), true);
    case RecordFunction::SetBkColor: return need(2) && (SetBkColor(dc_, D(p[0], p[1])), true);
    case RecordFunction::SetTextColor: return need(2) && (SetTextColor(dc_, D(p[0], p[1])), true);
    case RecordFunction::SetWindowOrg: return need(2) && (SetWindowOrg(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::SetWindowExt: return need(2) && (SetWindowExt(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::SetViewportOrg: return need(2) && (SetViewportOrg(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::SetViewportExt: return need(2) && (SetViewportExt(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::SaveDC: return saveDC(), true;
    case RecordFunction::RestoreDC: return need(1) && (restoreDC(S(p[0])), true);
    case RecordFunction::MoveTo: return need(2) && (MoveTo(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::LineTo: return need(2) && (LineTo(dc_, S(p[1]), S(p[0])), true);
    case RecordFunction::Rectangle: return need(4) && (Rectangle(dc_, S(p[3]), S(p[2]), S(p[1]), S(p[0])), true);
    case RecordFunction::SetPixel: return need(4) && (SetPixel(dc_, S(p[3]), S(p[2]), D(p[0], p[1])), true);
    case RecordFunction::PatBlt:
        return need(6) && (PatBlt(dc_, S(p[5]), S(p[4]), S(p[3]), S(p[2]), D(p[0], p[1])), true);
    case RecordFunction::Polygon: return polygon(p);
    case RecordFunction::TextOut: return textOut(p);
    case RecordFunction::SelectObject: return need(1) && select(p[0]);
    case RecordFunction::DeleteObject: return need(1) && remove(p[0]);
    case RecordFunction::CreatePenIndirect: {
        if (!need(5))
            return false;
        LOGPEN pen = {p[0], {S(p[1]), S(p[2])}, D(p[3], p[4])};
        return create(CreatePenIndirect(&pen), ObjectKind::Pen);
    }
    case RecordFunction::CreateBrushIndirect: {
        if (!need(4))
            return false;
        LOGBRUSH brush = {p[0], D(p[1], p[2]), S(p[3])};
        return create(CreateBrushIndirect(&brush), ObjectKind::Brush);
    }
    case RecordFunction::CreateFontIndirect: return createFont(p);
    // An unknown function is skipped and does not count as a failure.
    default: return true;
    }
}

bool MetaFilePlayer::create(HGDIOBJ object, ObjectKind kind)
{
    // Like the recorder, the lowest free index, even when the object could
    // not be made, so that later records still name the right entries.
    auto free = std::find_if(table_.begin(), table_.end(), [](const Entry& e) { return !e.used; });
    // With indices 0 and 1 in use and 0 then deleted, the next object takes 0. When no entry is
    // free, the new object is deleted here because nothing else would hold it.
    if (free == table_.end()) {
        if (object != 0)
            DeleteObject(object);
        return false;
    }
    *free = {true, object, kind};
    return object != 0;
}

void MetaFilePlayer::saveDC()
{
    int level = SaveDC(dc_);
    if (level <= 0)
        return;
    // The floor is the number of states saved before the metafile's own: a first level of 3 gives
    // 2.
    if (savedFloor_ < 0)
        savedFloor_ = level - 1;
    savedDepth_ = level;
}

void MetaFilePlayer::restoreDC(int16_t level)
{
    // A failed restore leaves the DC's states as they were, so the counts must not move either.
    if (!RestoreDC(dc_, level))
        return;
    // The depth follows from the level once any SaveDC has told it.
    if (level > 0)
        savedDepth_ = level - 1;
    else if (savedDepth_ >= 0)
        savedDepth_ += level;
    // The metafile may restore past its own states into the caller's. Lowering the floor lets a
    // later SaveDC count as the metafile's again: at floor 0, a new level 1 is above it and gets
    // unwound.
    if (savedFloor_ >= 0 && savedDepth_ < savedFloor_)
        savedFloor_ = savedDepth_;
}

bool MetaFilePlayer::select(uint16_t index)
{
    // An entry can be in use with no object, when its creation failed; selecting it fails too.
    if (index >= table_.size() || !table_[index].used || table_[index].object == 0)
        return false;
    const Entry& entry = table_[index];
    HGDIOBJ previous = SelectObject(dc_, entry.object);
    if (previous == 0)
        return false;
    HGDIOBJ& original = original_[static_cast<std::size_t>(entry.kind)];
    // Only the first object displaced of each kind is the caller's; later ones may be the
    // metafile's own.
    if (original == 0)
        original = previous;
    return true;
}

bool MetaFilePlayer::remove(uint16_t index)
{
    if (index >= table_.size() || !table_[index].used)
        return false;
    Entry entry = table_[index];
    // The index is freed even if the object cannot be deleted yet, so that the next creation takes
    // the index the recorder gave it. An object still selected waits in stillSelected_ for the
    // destructor.
    table_[index] = {};
    if (entry.object != 0 && !DeleteObject(entry.object))
        stillSelected_.push_back(entry.object);
    return true;
}

bool MetaFilePlayer::textOut(const std::vector<uint16_t>& p)
{
    std::optional<TextOutParams> call = DecodeTextOut(p);
    if (!call)
        return false;
    TextOut(dc_, call->x, call->y, call->text.data(), static_cast<int>(call->text.size()));
    return true;
}

bool MetaFilePlayer::polygon(const std::vector<uint16_t>& p)
{
    // The count is refused when negative as a signed word, before it is widened to a size.
    if (p.empty() || S(p[0]) < 0)
        return false;
    std::size_t count = p[0];
    // Three points need 7 words: the count, then x and y for each, the last pair in p[5] and p[6].
    if (p.size() < 1 + count * 2)
        return false;
    std::vector<POINT> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = {S(p[1 + i * 2]), S(p[2 + i * 2])};
    Polygon(dc_, points.data(), static_cast<int>(count));
    return true;
}

bool MetaFilePlayer::createFont(const std::vector<uint16_t>& p)
{
    // Five words of sizes and weight, four of byte pairs, then the face
    // name: up to 32 bytes, which other writers may cut short.
    if (p.size() < 9)
        return false;
    char face[LF_FACESIZE] = {};
    // Each word holds two characters, low byte first. A record of 11 words fills 4 bytes of the
    // name and the rest stay zero.
    for (std::size_t i = 0; i < LF_FACESIZE / 2 && 9 + i < p.size(); ++i) {
        face[i * 2] = static_cast<char>(p[9 + i] & 0xFF);
        face[i * 2 + 1] = static_cast<char>(p[9 + i] >> 8);
    }
    // A name that fills all its bytes may lack a terminator, so the last byte is set to zero.
    face[LF_FACESIZE - 1] = '\0';
    auto lo = [&p](std::size_t i) { return static_cast<BYTE>(p[i] & 0xFF); };
    auto hi = [&p](std::size_t i) { return static_cast<BYTE>(p[i] >> 8); };
    HFONT font = CreateFont(S(p[0]), S(p[1]), S(p[2]), S(p[3]), S(p[4]), lo(5), hi(5), lo(6), hi(6), lo(7), hi(7),
                            lo(8), hi(8), face);
    return create(font, ObjectKind::Font);
}

} // namespace gdi

BOOL PlayMetaFile(HDC hDC, HMETAFILE hMF)
{
    const std::vector<uint8_t>* bytes = gdi::MetaFileBytes(hMF);
    if (bytes == nullptr || gdi::FindDC(hDC) == nullptr)
        return FALSE;
    gdi::MetaRecordList list = gdi::ReadMetaRecords(*bytes);
    if (!list.headerValid)
        return FALSE;
    // Records read from an incomplete metafile are still played, but the result is FALSE.
    bool ok = list.complete;
    {
        // The inner block ends the player's life, and so restores the DC, before the function
        // returns.
        gdi::MetaFilePlayer player(hDC, list.header);
        for (const gdi::MetaRecord& record : list.records)
            ok = player.play(record) && ok;
    }
    return ok ? TRUE : FALSE;
}
