/*
 * Looks up each function in PLOTVUE_CAIRO_FUNCTIONS by its own name and stores it in the member of
 * that name; LoadCairo and the test hook share one table, built on first use.
 */
#include "platform/gdi/vector/cairo_library.h"

#include "platform/kernel/shared_library.h"

namespace gdi {

namespace {

void Fill(kernel::SharedLibrary& library, CairoLibrary& table)
{
#define PLOTVUE_CAIRO_GET(name) library.get(table.name, #name);
    PLOTVUE_CAIRO_FUNCTIONS(PLOTVUE_CAIRO_GET)
#undef PLOTVUE_CAIRO_GET
}

kernel::LibraryTable<CairoLibrary>& Table()
{
    static kernel::LibraryTable<CairoLibrary> table("libcairo.so.2", Fill);
    return table;
}

} // namespace

const CairoLibrary* LoadCairo()
{
    return Table().get();
}

void testing::SetCairoLibraryName(const char* name)
{
    Table().setFile(name);
}

} // namespace gdi
