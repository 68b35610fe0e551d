// What the tests of the viewer's Copy and Print commands share: the Qt
// application, the program's main window with its window procedure,
// diagrams written as .gfl text and loaded with LoadDiagram, and the handle
// counts that tell a leak.
#pragma once

#include <windows.h>

#include "document/diagram.h"
#include "platform/kernel/handle_space.h"
#include "render/render.h"
#include "shell/plotvue.h"
#include "render/view_state.h"

#include "support/main_window.h"
#include "support/qt_test_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace viewer {

using testsupport::App;
using testsupport::Drain;

// The program's main window: its class GRAFEL (menu, icon, WNDPROC), made
// as WinMain makes it, without WinMain's message loop; then placed at 0,0
// in the size asked for and shown there, and painted.
inline HWND CreateViewer(int width = 640, int height = 480)
{
    HWND hwnd = testsupport::MakeMainWindow(SW_HIDE);
    if (hwnd) {
        MoveWindow(hwnd, 0, 0, width, height, FALSE);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        Drain();
    }
    return hwnd;
}

// Drags both scroll boxes to these positions.
inline void ScrollTo(HWND hwnd, int x, int y)
{
    SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(x, 0));
    SendMessage(hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(y, 0));
    Drain();
}

// A menu command, as choosing it in the menu sends it.
inline void Command(HWND hwnd, WORD id)
{
    SendMessage(hwnd, WM_COMMAND, id, 0L);
}

inline RECT ClientRect(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// Paints the whole client area now, as a repaint of the window would.
inline void Repaint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Drain();
}

struct Node {
    std::string text; // display lines separated by backslashes
    int shape;
    int x;
    int y;
};
struct Link {
    int first;
    int second;
};

inline std::string DiagramText(const std::vector<Node>& nodes, const std::vector<Link>& links = {})
{
    std::string text = std::to_string(nodes.size()) + "\n";
    for (const Node& n : nodes)
        text +=
            n.text + "\n" + std::to_string(n.shape) + "\n" + std::to_string(n.x) + "\n" + std::to_string(n.y) + "\n";
    text += std::to_string(links.size()) + "\n";
    for (const Link& l : links)
        text += std::to_string(l.first) + "\n" + std::to_string(l.second) + "\n";
    return text;
}

// Starts from the empty tables, with the view at 0,0 and no arrowheads,
// then loads the diagram (nothing loaded for an empty list of nodes).
inline void LoadNodes(const std::vector<Node>& nodes, const std::vector<Link>& links = {})
{
    ClearDiagram();
    lineHeight = 0;
    scrollX = 0;
    scrollY = 0;
    showArrows = 0;
    zoomPercent = ZOOM_ACTUAL;
    if (nodes.empty())
        return;
    // One file per process: tests run side by side.
    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("viewer-fixture-" + std::to_string(getpid()) + ".gfl");
    {
        std::ofstream out(path, std::ios::binary);
        out << DiagramText(nodes, links);
    }
    std::snprintf(fileName, sizeof fileName, "%s", path.c_str());
    LoadDiagram();
    std::filesystem::remove(path);
}

// The live handles of every kind the commands create.
struct HandleCounts {
    std::size_t gdiObjects = 0;
    std::size_t dcs = 0;
    std::size_t blocks = 0;
    std::size_t metafiles = 0;
    bool operator==(const HandleCounts&) const = default;
};

inline HandleCounts LiveHandles()
{
    using kernel::HandleKind;
    return {kernel::LiveHandleCount(HandleKind::GdiObject), kernel::LiveHandleCount(HandleKind::DeviceContext),
            kernel::LiveHandleCount(HandleKind::GlobalMemory), kernel::LiveHandleCount(HandleKind::MetaFile)};
}

inline std::ostream& operator<<(std::ostream& out, const HandleCounts& c)
{
    return out << "{gdi " << c.gdiObjects << ", dc " << c.dcs << ", blocks " << c.blocks << ", metafiles "
               << c.metafiles << "}";
}

} // namespace viewer
