// The module's export table, read at build time from resources/plotvue.def.
// The program's procedures are stood in for here, so that their addresses
// can be compared.
#include <windows.h>

#include "platform/kernel/resources/module_exports.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks that the three exported procedures can be found by name, by ordinal and by address, and
// that the three lookups lead to the same table entry. The procedures return different values, 11,
// 22 and 33, so a call made through a table address shows which one it reached. A second test
// compares the module definition's fields with fixed values.
LONG FAR PASCAL WNDPROC(HWND, WORD, WORD, LONG)
{
    return 11;
}

BOOL FAR PASCAL ABOUTMSGPROC(HWND, WORD, WORD, LONG)
{
    return 22;
}

BOOL FAR PASCAL FILEOPENMSGPROC(HWND, WORD, WORD, LONG)
{
    return 33;
}

using namespace kernel;

TEST(ModuleExports, EveryExportByNameAndOrdinal)
{
    struct Case {
        const char* name;
        uint16_t ordinal;
        ExportAddress address;
    };
    const Case cases[] = {
        {"WNDPROC", 1, reinterpret_cast<ExportAddress>(&WNDPROC)},
        {"ABOUTMSGPROC", 2, reinterpret_cast<ExportAddress>(&ABOUTMSGPROC)},
        {"FILEOPENMSGPROC", 3, reinterpret_cast<ExportAddress>(&FILEOPENMSGPROC)},
    };
    // The lookups below show that the three entries exist; the size shows that there is no fourth.
    ASSERT_EQ(ModuleExports().size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleExport* byName = FindExport(c.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->ordinal, c.ordinal);
        EXPECT_EQ(byName->address, c.address);
        // Compares pointers, not fields: the lookup must return the very entry found by name, so
        // an equal copy would fail.
        EXPECT_EQ(FindExportByOrdinal(c.ordinal), byName);
        EXPECT_EQ(FindExportByAddress(c.address), byName);
    }
    // Called through the table, the window procedure is the program's.
    auto wndProc = reinterpret_cast<WNDPROCPTR>(FindExport("WNDPROC")->address);
    EXPECT_EQ(wndProc(0, 0, 0, 0), 11);

    EXPECT_EQ(FindExport("wndproc"), nullptr) << "export names are exact";
    EXPECT_EQ(FindExport("WinMain"), nullptr);
    // Ordinals run from 1 to 3, so 0 and 4 are the nearest values outside.
    EXPECT_EQ(FindExportByOrdinal(0), nullptr);
    EXPECT_EQ(FindExportByOrdinal(4), nullptr);
}

TEST(ModuleExports, ModuleDefinition)
{
    const ModuleDefinition& def = RegisteredModuleDefinition();
    EXPECT_STREQ(def.name, "GRAFEL");
    EXPECT_STREQ(def.description, "GRAFEL.exe");
    EXPECT_STREQ(def.exeType, "WINDOWS");
    EXPECT_TRUE(def.protectedModeOnly);
    EXPECT_TRUE(def.multipleData);
    EXPECT_EQ(def.heapSize, 4096);
    EXPECT_EQ(def.stackSize, 5120);
}
