/*
 * Wraps dlopen, dlsym and dlclose; with a null handle_, after a failed open or keep(), lookup
 * gives null and the destructor closes nothing.
 */
#include "platform/kernel/shared_library.h"

#include <dlfcn.h>

namespace kernel {

SharedLibrary::SharedLibrary(const std::string& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)), complete_(handle_ != nullptr)
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::lookup(const char* symbol) const
{
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

} // namespace kernel
