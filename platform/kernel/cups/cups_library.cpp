#include "platform/kernel/cups/cups_library.h"

#include "platform/kernel/shared_library.h"

namespace kernel {

namespace {

void Fill(SharedLibrary& library, CupsLibrary& table)
{
#define PLOTVUE_CUPS_GET(name) library.get(table.name, #name);
    PLOTVUE_CUPS_FUNCTIONS(PLOTVUE_CUPS_GET)
#undef PLOTVUE_CUPS_GET
}

LibraryTable<CupsLibrary>& Table()
{
    // CUPS 2.x keeps the library's first major version in its file name.
    static LibraryTable<CupsLibrary> table("libcups.so.2", Fill);
    return table;
}

} // namespace

const CupsLibrary* Cups()
{
    return Table().get();
}

#if PLOTVUE_TEST_SEAMS
void testing::SetCupsLibraryName(const char* name)
{
    Table().setFile(name);
}
#endif

} // namespace kernel
