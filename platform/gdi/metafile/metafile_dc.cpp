// CreateMetaFile and CloseMetaFile: a DC that records, and the metafile it
// leaves behind.
#include <windows.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/metafile/metafile_driver.h"
#include "platform/gdi/metafile/metafile_file.h"
#include <win16_gdi/metafile_store.h>

#include <memory>

HDC CreateMetaFile(LPCSTR lpFilename)
{
    return gdi::CreateDriverDC(std::make_unique<gdi::MetafileDriver>(lpFilename ? lpFilename : ""));
}

HMETAFILE CloseMetaFile(HDC hDC)
{
    gdi::DeviceContext* dc = gdi::FindDC(hDC);
    if (dc == nullptr || dynamic_cast<gdi::MetafileDriver*>(&dc->driver()) == nullptr)
        return 0;
    std::unique_ptr<gdi::Driver> driver = gdi::ReleaseDriverDC(hDC);
    auto& recorder = static_cast<gdi::MetafileDriver&>(*driver);
    std::vector<uint8_t> bytes = recorder.bytes();
    // A metafile recorded for a file is written now; if that fails, the
    // recording is lost and the caller learns of it from the 0.
    if (!recorder.path().empty() && !gdi::WriteMetaFileContents(recorder.path().c_str(), bytes))
        return 0;
    return gdi::AddMetaFile(std::move(bytes));
}
