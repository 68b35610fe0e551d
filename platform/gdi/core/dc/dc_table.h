// The table of device contexts (handles of kind DeviceContext), and the way
// every driver's DC creation function makes its DC.
#pragma once

#include "platform/gdi/core/dc/driver.h"

#include <functional>
#include <memory>

namespace gdi {

class DeviceContext;

// A new DC with the default state that forwards to the driver; 0 when no
// handle is left (the driver is then destroyed).
HDC CreateDriverDC(std::unique_ptr<Driver> driver);

// The DC behind a handle, or nullptr for anything else.
DeviceContext* FindDC(HDC hdc);

// Removes the DC (its selections are dropped) and hands its driver back,
// or nullptr for an invalid handle. DeleteDC is DestroyDC.
std::unique_ptr<Driver> ReleaseDriverDC(HDC hdc);
bool DestroyDC(HDC hdc);

void ForEachDC(const std::function<void(DeviceContext&)>& f);

// Destroys every DC with its driver, as DeleteDC would one by one.
void DestroyAllDCs();

} // namespace gdi
