#include <plotvue_platform/gdi_reset.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/objects/object_table.h"
#include "platform/gdi/core/objects/stock_objects.h"
#include <win16_gdi/metafile_store.h>

namespace gdi {

void ReleaseAllGdi()
{
    // DCs first: they hold selections of the objects, which go next.
    DestroyAllDCs();
    RemoveAllMetaFiles();
    DestroyAllObjects();
    ForgetStockObjects();
}

} // namespace gdi
