// GetWindowWord: the instance, the parent (a popup's owner) and the control
// id each window was created with, and 0 for what it cannot read.
#include <windows.h>

#include "user_test_support.h"

#include <gtest/gtest.h>

namespace {

// Creates three windows of one class and compares GetWindowWord with what each was created with.
// The main window has no parent, the child carries the id 42, and the popup has main as its owner
// and an instance of its own. A table of cases covers them together with indexes that cannot be
// read and the null handle, and a last check reads the child after main is destroyed.
constexpr HANDLE kInstance = 7;
constexpr HANDLE kOtherInstance = 9;

LONG FAR PASCAL WordsProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(WindowWords, InstanceParentAndIdAsCreated)
{
    usertest::App();
    WNDCLASS wc{};
    wc.lpfnWndProc = WordsProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = const_cast<LPSTR>("WordsTest");
    ASSERT_TRUE(RegisterClass(&wc));
    HWND main = CreateWindow("WordsTest", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    HWND child =
        CreateWindow("WordsTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main, (HMENU)42, kInstance, nullptr);
    // kOtherInstance differs from the class's kInstance, so the popup's case can tell the window's
    // own instance from that of its class.
    HWND popup = CreateWindow("WordsTest", "Popup", WS_POPUP, 0, 0, 50, 50, main, 0, kOtherInstance, nullptr);
    ASSERT_NE(main, 0);
    ASSERT_NE(child, 0);
    ASSERT_NE(popup, 0);

    struct Case {
        const char* what;
        HWND hwnd;
        int index;
        WORD expected;
    };
    const Case cases[] = {
        {"main: instance", main, GWW_HINSTANCE, kInstance},
        {"main: no parent", main, GWW_HWNDPARENT, 0},
        {"child: instance", child, GWW_HINSTANCE, kInstance},
        {"child: parent", child, GWW_HWNDPARENT, main},
        {"child: id", child, GWW_ID, 42},
        {"popup: the instance it was created with", popup, GWW_HINSTANCE, kOtherInstance},
        {"popup: its owner", popup, GWW_HWNDPARENT, main},
        {"no extra bytes to read", main, 0, 0},
        {"an index Windows has no word for", main, -4, 0},
        {"no window", 0, GWW_HINSTANCE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWindowWord(c.hwnd, c.index), c.expected) << c.what;

    DestroyWindow(popup);
    // Destroying main takes its child along, which is why the child has no DestroyWindow of its
    // own and its handle must read 0 afterwards.
    DestroyWindow(main);
    usertest::Drain();
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), 0) << "destroyed with its parent";
    UnregisterClass("WordsTest", kInstance);
}

} // namespace
