// What the USER tests share: the Qt application under the offscreen
// platform, a private session registry, a recording window procedure, and a
// pump that runs the program's queue until it is empty.
#pragma once

#include <windows.h>

#include "support/qt_test_app.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace usertest {

struct Call {
    HWND hwnd;
    WORD message;
    WORD wParam;
    LONG lParam;
};

inline std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

// The messages of one kind that the procedure saw, in order.
inline std::vector<Call> CallsOf(WORD message)
{
    std::vector<Call> out;
    for (const Call& c : Calls())
        if (c.message == message)
            out.push_back(c);
    return out;
}

using testsupport::App;
using testsupport::Drain;

} // namespace usertest
