// Plays the records of a metafile through the Windows API on any DC, with
// the metafile's own object table. Objects it creates are deleted when it
// finishes, after the DC's own pen, brush and font are selected back; the
// states it saved with SaveDC and left behind are restored first.
#pragma once

#include <windows.h>

#include <win16_gdi/metafile_record_reader.h>

#include <cstdint>
#include <vector>

namespace gdi {

class MetaFilePlayer {
public:
    MetaFilePlayer(HDC dc, const MetaHeader& header);
    ~MetaFilePlayer();
    MetaFilePlayer(const MetaFilePlayer&) = delete;
    MetaFilePlayer& operator=(const MetaFilePlayer&) = delete;

    // Plays one record; false when it is malformed or names an object the
    // table does not hold (the record then does nothing). Unknown records are
    // skipped and count as played.
    bool play(const MetaRecord& record);

private:
    enum class ObjectKind : uint8_t { None, Pen, Brush, Font };

    bool create(HGDIOBJ object, ObjectKind kind);
    void saveDC();
    void restoreDC(int16_t level);
    bool select(uint16_t index);
    bool remove(uint16_t index);
    bool textOut(const std::vector<uint16_t>& p);
    bool polygon(const std::vector<uint16_t>& p);
    bool createFont(const std::vector<uint16_t>& p);

    struct Entry {
        bool used = false;
        HGDIOBJ object = 0;
        ObjectKind kind = ObjectKind::None;
    };

    HDC dc_;
    std::vector<Entry> table_;           // sized by the header's object count
    HGDIOBJ original_[4] = {};           // the DC's own object of each kind, once replaced
    std::vector<HGDIOBJ> stillSelected_; // deleted by the metafile while selected
    // The DC's count of saved states, once a SaveDC of the metafile has told
    // it (-1 before), and the lowest count since: every state above that
    // floor was saved by the metafile.
    int savedDepth_ = -1;
    int savedFloor_ = -1;
};

} // namespace gdi
