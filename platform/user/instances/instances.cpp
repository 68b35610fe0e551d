// Instances and procedure instances. A thunk on this platform is the
// procedure's own address; MakeProcInstance counts the thunks it made so
// that FreeProcInstance of something it never made is harmless.
#include "platform/user/instances/instances.h"

#include "platform/kernel/handle_space.h"
#include "platform/user/instances/instance_registry.h"

#include <map>

namespace user {
namespace {

HANDLE& Current()
{
    static HANDLE instance = 0;
    return instance;
}

std::map<FARPROC, int>& Thunks()
{
    static std::map<FARPROC, int> thunks;
    return thunks;
}

} // namespace

HANDLE CurrentInstance()
{
    if (Current() == 0)
        Current() = kernel::AllocateHandle(kernel::HandleKind::Instance);
    return Current();
}

InstanceStart StartInstance()
{
    InstanceStart start;
    start.instance = CurrentInstance();
    if (InstanceRegistry::session().join()) {
        // The earlier instance's own handle means nothing in this process;
        // a handle of the same kind stands for it.
        static HANDLE previous = kernel::AllocateHandle(kernel::HandleKind::Instance);
        start.previous = previous;
    }
    return start;
}

void EndInstance()
{
    InstanceRegistry::session().leave();
}

} // namespace user

FARPROC MakeProcInstance(FARPROC lpProc, HANDLE hInstance)
{
    (void)hInstance;
    if (!lpProc)
        return nullptr;
    ++user::Thunks()[lpProc];
    return lpProc;
}

void FreeProcInstance(FARPROC lpProc)
{
    auto& thunks = user::Thunks();
    auto it = thunks.find(lpProc);
    if (it == thunks.end())
        return;
    if (--it->second <= 0)
        thunks.erase(it);
}
