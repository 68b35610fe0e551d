// CW_USEDEFAULT on a small screen: at QT_SCALE_FACTOR=2 (this test's
// environment) the offscreen screen is half as wide in logical pixels,
// narrower than the default client area of 640 x 480. Every window
// placed or sized by default stays inside the available area, cascaded or
// not, with or without a sizing border; a window given its place keeps it.
#include "user_test_support.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using usertest::App;

LONG FAR PASCAL PlainProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

QRect Outer(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

TEST(DefaultPlace, WindowsStayInsideTheAvailableAreaAtScaleFactorTwo)
{
    App();
    ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 640) << "the screen must be smaller than the default size";

    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = 1;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = const_cast<LPSTR>("DefaultPlace");
    ASSERT_TRUE(RegisterClass(&wc));

    struct Case {
        const char* what;
        DWORD style;
    } cases[] = {{"sizing border", WS_OVERLAPPEDWINDOW}, {"fixed frame", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}};
    std::vector<HWND> windows;
    for (const Case& c : cases) {
        // More than one round of the cascade.
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(std::string(c.what) + ", window " + std::to_string(i));
            HWND hwnd =
                CreateWindow("DefaultPlace", "Test", c.style, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
            ASSERT_NE(hwnd, 0);
            windows.push_back(hwnd);
            ShowWindow(hwnd, SW_SHOWNORMAL);
            EXPECT_TRUE(area.contains(Outer(hwnd)))
                << "outer rectangle inside the available area: " << Outer(hwnd).x() << "," << Outer(hwnd).y() << " "
                << Outer(hwnd).width() << "x" << Outer(hwnd).height();
            RECT client;
            GetClientRect(hwnd, &client);
            EXPECT_GT(client.right, 0);
            EXPECT_GT(client.bottom, 0);
        }
    }
    // A place of the program's own is kept, outside the screen or not.
    HWND placed = CreateWindow("DefaultPlace", "Test", WS_OVERLAPPEDWINDOW, 300, 250, 200, 150, 0, 0, 1, nullptr);
    ASSERT_NE(placed, 0);
    EXPECT_EQ(Outer(placed).topLeft(), QPoint(300, 250));
    windows.push_back(placed);
    for (HWND hwnd : windows)
        DestroyWindow(hwnd);
    usertest::Drain();
    UnregisterClass("DefaultPlace", 1);
}

} // namespace
