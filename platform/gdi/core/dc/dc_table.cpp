/*
 * Owns the device contexts and maps handles to them, remembering the last one found. Creation
 * wraps a driver in a DC and tells the DC its handle; removal hands the driver back. A DC must
 * leave the table through ReleaseDriverDC, which also clears the remembered entry, or FindDC could
 * answer a dead pointer.
 */
#include "platform/gdi/core/dc/dc_table.h"

#include "platform/gdi/core/dc/device_context.h"
#include "platform/kernel/handle_table.h"

#include <vector>

namespace gdi {

namespace {

kernel::HandleTable<DeviceContext>& DCs()
{
    // Allocated once and not freed, so the table outlives the static objects destroyed at exit.
    static auto* table = new kernel::HandleTable<DeviceContext>(kernel::HandleKind::DeviceContext);
    return *table;
}

HDC lastHandle = 0;
DeviceContext* lastDC = nullptr;

} // namespace

HDC CreateDriverDC(std::unique_ptr<Driver> driver)
{
    if (!driver)
        return 0;
    auto dc = std::make_unique<DeviceContext>(std::move(driver));
    DeviceContext* raw = dc.get();
    HDC handle = DCs().add(std::move(dc));
    if (handle != 0)
        raw->setHandle(handle);
    return handle;
}

DeviceContext* FindDC(HDC hdc)
{
    if (hdc == 0)
        return nullptr;
    if (hdc == lastHandle)
        return lastDC;
    DeviceContext* dc = DCs().find(hdc);
    if (dc) {
        lastHandle = hdc;
        lastDC = dc;
    }
    return dc;
}

std::unique_ptr<Driver> ReleaseDriverDC(HDC hdc)
{
    if (hdc == 0)
        return nullptr;
    if (hdc == lastHandle) {
        lastHandle = 0;
        lastDC = nullptr;
    }
    std::unique_ptr<DeviceContext> dc = DCs().take(hdc);
    if (!dc)
        return nullptr;
    // The driver is moved out first, since the DC's destructor would otherwise destroy it too.
    std::unique_ptr<Driver> driver = dc->takeDriver();
    dc.reset();
    return driver;
}

bool DestroyDC(HDC hdc)
{
    std::unique_ptr<Driver> driver = ReleaseDriverDC(hdc);
    return driver != nullptr;
}

void DestroyAllDCs()
{
    // The handles are collected first because DestroyDC removes entries from the table that
    // forEach is walking.
    std::vector<HDC> handles;
    DCs().forEach([&handles](uint16_t handle, const DeviceContext&) { handles.push_back(handle); });
    for (HDC hdc : handles)
        DestroyDC(hdc);
}

void ForEachDC(const std::function<void(DeviceContext&)>& f)
{
    DCs().forEach([&f](uint16_t, const DeviceContext& dc) { f(const_cast<DeviceContext&>(dc)); });
}

} // namespace gdi
