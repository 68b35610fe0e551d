#include "platform/gdi/vector/cairo_library.h"

#include <dlfcn.h>

#include <string>

namespace gdi {

namespace {

std::string& LibraryName()
{
    static std::string name = "libcairo.so.2";
    return name;
}

const CairoLibrary* Load()
{
    void* handle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static CairoLibrary library;
    bool complete = true;
#define PLOTVUE_CAIRO_RESOLVE(name)                                                                                    \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                                    \
    complete = complete && library.name != nullptr;
    PLOTVUE_CAIRO_FUNCTIONS(PLOTVUE_CAIRO_RESOLVE)
#undef PLOTVUE_CAIRO_RESOLVE
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // Kept loaded for the life of the process: its functions are in the table.
    return &library;
}

} // namespace

const CairoLibrary* LoadCairo()
{
    static const CairoLibrary* library = Load();
    return library;
}

namespace testing {

void SetCairoLibraryName(const char* name)
{
    LibraryName() = name;
}

} // namespace testing

} // namespace gdi
