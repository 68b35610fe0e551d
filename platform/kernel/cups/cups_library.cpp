#include "platform/kernel/cups/cups_library.h"

#include <dlfcn.h>

#include <string>

namespace kernel {

namespace {

// CUPS 2.x keeps the library's first major version in its file name.
std::string& LibraryName()
{
    static std::string name = "libcups.so.2";
    return name;
}

const CupsLibrary* Load()
{
    void* handle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static CupsLibrary library;
    bool complete = true;
#define PLOTVUE_CUPS_RESOLVE(name)                                                                                     \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                                    \
    complete = complete && library.name != nullptr;
    PLOTVUE_CUPS_FUNCTIONS(PLOTVUE_CUPS_RESOLVE)
#undef PLOTVUE_CUPS_RESOLVE
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // Kept loaded for the life of the process: its functions are in the table.
    return &library;
}

} // namespace

const CupsLibrary* Cups()
{
    static const CupsLibrary* library = Load();
    return library;
}

namespace testing {

void SetCupsLibraryName(const char* name)
{
    LibraryName() = name;
}

} // namespace testing

} // namespace kernel
