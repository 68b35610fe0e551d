// The one pattern of every DC forward in the api_*.cpp files: find the DC
// or answer the call's error result.
#pragma once

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"

namespace gdi {

template <typename R, typename F>
R OnDC(HDC hdc, R failure, F&& call)
{
    DeviceContext* dc = FindDC(hdc);
    return dc ? static_cast<R>(call(*dc)) : failure;
}

// Win16 ints are 16 bits: what the program passes is cut to that width.
inline int16_t I16(int value)
{
    return static_cast<int16_t>(value);
}

} // namespace gdi
