/*
 * Reads the metafile's records in order and lets the first SetWindowExt decide. If that one is too
 * short or has a zero side, the answer is nothing, even when a good one follows.
 */
#include "platform/user/clipboard/metafile_extent.h"

#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>

#include <algorithm>
#include <cstdlib>

namespace user {

std::optional<PictureSize> MetaFileWindowExtent(std::span<const uint8_t> metafile)
{
    gdi::MetaRecordList list = gdi::ReadMetaRecords(metafile);
    if (!list.headerValid)
        return std::nullopt;
    for (const gdi::MetaRecord& record : list.records) {
        if (record.function != gdi::ToWord(gdi::RecordFunction::SetWindowExt))
            continue;
        if (record.params.size() < 2)
            return std::nullopt;
        // The record holds y before x; -32768 is taken as the longest
        // length a 16-bit coordinate can hold.
        int height = std::min(std::abs(static_cast<int16_t>(record.params[0])), 32767);
        // A negative extent counts by its length: 0xFF38 reads as -200 and gives 200. The value is
        // an int before abs, so -32768 does not overflow.
        int width = std::min(std::abs(static_cast<int16_t>(record.params[1])), 32767);
        if (width == 0 || height == 0)
            return std::nullopt;
        return PictureSize{width, height};
    }
    return std::nullopt;
}

} // namespace user
