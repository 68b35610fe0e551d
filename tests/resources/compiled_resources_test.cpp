// The resource script as the resource compiler built it and the program
// embeds it: menu, dialog templates, strings and icon, read back through the
// kernel's resource reader.
#include <windows.h>

#include "dialogs/about.h"
#include "dialogs/file_open.h"
#include "platform/kernel/resources/dialog_template.h"
#include "platform/kernel/resources/icon_image.h"
#include "platform/kernel/resources/menu_template.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/kernel/resources/string_table.h"
#include "resources/plotvue_ids.h"
#include "support/res_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace kernel;

namespace {

// Returns a reference, and the tests keep pointers to resources found through it, so the table
// must outlive each test body.
const ResourceTable& Table()
{
    return ModuleResources();
}

// Failures are recorded with EXPECT, since ASSERT needs a function returning void. The caller then
// gets an empty template and must check the number of items before it indexes them.
DialogTemplate Dialog(const ResourceId& name)
{
    const Resource* resource = Table().find(ResourceType::Dialog, name);
    EXPECT_NE(resource, nullptr) << name.toString();
    if (!resource)
        return {};
    std::optional<DialogTemplate> dialog = DecodeDialogTemplate(resource->data);
    EXPECT_TRUE(dialog.has_value());
    return dialog.value_or(DialogTemplate{});
}

// The expected values of one dialog item, with position and size in dialog units. The text is a
// borrowed pointer, either to a literal or into a decoded template, which must then outlive this
// entry.
struct Control {
    uint16_t id;
    ControlClass kind;
    const char* text;
    int16_t x, y, cx, cy;
    uint32_t style;
};

// Compares item by item in template order, so the same controls in another order fail. That order
// is also the one in which Tab moves through a dialog.
void ExpectControls(const DialogTemplate& dialog, const std::vector<Control>& expected)
{
    // Guards the indexing below. ASSERT leaves only this function, so the calling test goes on
    // after a mismatch.
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        const Control& want = expected[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(want.id));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.classOrdinal, want.kind);
        // A predefined control class is stored as an ordinal, so a class name next to it would
        // mean that the item was decoded wrongly.
        EXPECT_TRUE(item.className.empty());
        EXPECT_FALSE(item.title.isOrdinal());
        EXPECT_EQ(item.title.name(), want.text);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        EXPECT_EQ(item.style, want.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_TRUE(item.creationData.empty());
    }
}

} // namespace

TEST(CompiledResources, RegisteredBeforeMainAndNamesIgnoreCase)
{
    // No test here registers anything: the table has to be filled by the time a test body runs,
    // and the lookups below mean nothing if it is empty.
    ASSERT_FALSE(Table().empty());
    EXPECT_NE(Table().find(ResourceType::Menu, "GRAFEL"), nullptr);
    EXPECT_NE(Table().find(ResourceType::Menu, "grafel"), nullptr);
    EXPECT_NE(Table().find(ResourceType::Dialog, ResourceId::fromWin16("Open")), nullptr);
    // MAKEINTRESOURCE carries the number 100 in the pointer value itself, while "#100" spells the
    // same ordinal as text. Both must lead to the dialog that the tests below fetch with 100u.
    EXPECT_NE(Table().find(ResourceType::Dialog, ResourceId::fromWin16(MAKEINTRESOURCE(100))), nullptr);
    EXPECT_NE(Table().find(ResourceType::Dialog, ResourceId::fromWin16("#100")), nullptr);
    EXPECT_NE(Table().find(ResourceType::GroupIcon, "Grafel"), nullptr);
    // An ordinal never matches a name that spells it, nor the other way round.
    EXPECT_EQ(Table().find(ResourceType::Dialog, "100"), nullptr);
    EXPECT_EQ(Table().find(ResourceType::Menu, 1u), nullptr);
    // The type is part of the key: GRAFEL exists as a menu and as an icon group, but not as a
    // dialog.
    EXPECT_EQ(Table().find(ResourceType::Dialog, "GRAFEL"), nullptr);
}

TEST(CompiledResources, MenuHasTheThreePopupsAndTheView)
{
    const Resource* resource = Table().find(ResourceType::Menu, "GRAFEL");
    ASSERT_NE(resource, nullptr);
    std::optional<MenuTemplate> menu = DecodeMenuTemplate(resource->data);
    ASSERT_TRUE(menu.has_value());

    struct Popup {
        const char* text;
        std::vector<std::pair<const char*, uint16_t>> items;
    };
    // Compared by index, so the order of the pop-ups and of their items counts as well as their
    // texts.
    const std::vector<Popup> expected = {
        {"File", {{"Open", IDM_OPEN}, {"Print", IDM_PRINT}, {"Exit", IDM_EXIT}}},
        {"Edit", {{"Copy_Metafile", IDM_COPYMETAFILE}, {"Copy_Bitmap", IDM_COPYBITMAP}, {"About", IDM_ABOUT}}},
        {"Options", {{"Toggle_Arrows", IDM_TOGGLEARROWS}}},
        {"View",
         {{"Zoom_In", IDM_ZOOMIN},
          {"Zoom_Out", IDM_ZOOMOUT},
          {"Actual_Size", IDM_ACTUALSIZE},
          {"Fit_Window", IDM_FITWINDOW}}},
    };
    ASSERT_EQ(menu->items.size(), expected.size());
    for (size_t p = 0; p < expected.size(); ++p) {
        const MenuItem& popup = menu->items[p];
        EXPECT_EQ(popup.text, expected[p].text);
        // The template format marks the last entry of each level with an end flag. Exact equality
        // here, and with 0 for the items, requires the decoder to have removed it.
        EXPECT_EQ(popup.flags, 0x0010) << "a pop-up and nothing else"; // MF_POPUP
        ASSERT_EQ(popup.children.size(), expected[p].items.size());
        for (size_t i = 0; i < popup.children.size(); ++i) {
            const MenuItem& item = popup.children[i];
            EXPECT_EQ(item.text, expected[p].items[i].first);
            EXPECT_EQ(item.id, expected[p].items[i].second);
            EXPECT_EQ(item.flags, 0) << "no check mark, grayed state or break";
            EXPECT_TRUE(item.children.empty());
        }
    }
    // The table above uses the constants on the expected side, so it would follow a changed header
    // and script together. These lines pin the numbers themselves.
    EXPECT_EQ(IDM_OPEN, 1050);
    EXPECT_EQ(IDM_PRINT, 1100);
    EXPECT_EQ(IDM_EXIT, 1150);
    EXPECT_EQ(IDM_COPYMETAFILE, 2050);
    EXPECT_EQ(IDM_COPYBITMAP, 2100);
    EXPECT_EQ(IDM_ABOUT, 2150);
    EXPECT_EQ(IDM_TOGGLEARROWS, 3050);
}

TEST(CompiledResources, OpenDialogTemplate)
{
    DialogTemplate dialog = Dialog("OPEN");
    EXPECT_EQ(dialog.style, 0x00C80080u);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.x, 125);
    EXPECT_EQ(dialog.y, 41);
    EXPECT_EQ(dialog.cx, 148);
    EXPECT_EQ(dialog.cy, 112);
    EXPECT_EQ(dialog.caption, "Open Grafel File");
    EXPECT_FALSE(dialog.menu.has_value());
    EXPECT_FALSE(dialog.className.has_value());
    // This template names no font, unlike the About dialog, so the decoder must go straight from
    // the caption to the items.
    EXPECT_FALSE(dialog.hasFont);
    ExpectControls(dialog, {
                               {400, ControlClass::Static, "Open File &Name:", 4, 4, 60, 10, 0x50020000},
                               {IDC_FILENAME, ControlClass::Edit, "", 4, 16, 100, 12, 0x50810080},
                               {402, ControlClass::Static, "&Files in", 4, 40, 32, 10, 0x50020000},
                               {IDC_FILES, ControlClass::ListBox, "", 4, 52, 70, 56, 0x50A10003},
                               {IDC_PATH, ControlClass::Static, "", 40, 40, 100, 10, 0x50020000},
                               {IDOK, ControlClass::Button, "&Open", 87, 60, 50, 14, 0x50010001},
                               {IDCANCEL, ControlClass::Button, "Cancel", 87, 80, 50, 14, 0x50010000},
                           });
    // Pins the numbers behind the names used in the table; with the literal 400 and 402 they fill
    // the range 400 to 404.
    EXPECT_EQ(IDC_FILENAME, 401);
    EXPECT_EQ(IDC_PATH, 403);
    EXPECT_EQ(IDC_FILES, 404);
}

TEST(CompiledResources, AboutDialogTemplate)
{
    DialogTemplate dialog = Dialog(100u);
    EXPECT_EQ(dialog.style, 0x90C000C0u);
    EXPECT_EQ(dialog.x, 114);
    EXPECT_EQ(dialog.y, 58);
    EXPECT_EQ(dialog.cx, 167);
    EXPECT_EQ(dialog.cy, 120);
    EXPECT_EQ(dialog.caption, "About Plotvue");
    EXPECT_TRUE(dialog.hasFont);
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.faceName, "Helv");
    EXPECT_FALSE(dialog.menu.has_value());
    EXPECT_FALSE(dialog.className.has_value());
    // Guards the access to items 3 to 6 below. Eight is three fixed lines, four maker's lines and
    // the OK button.
    ASSERT_EQ(dialog.items.size(), 8u);

    // The maker's lines are checked by rule below; here their rows.
    std::vector<Control> expected = {
        {101, ControlClass::Static, "Plotvue provides a simple Windows interface", 6, 14, 152, 8, 0x50020000},
        {102, ControlClass::Static, "for diagrams produced on the Psion 3a family", 9, 22, 147, 8, 0x50020000},
        {103, ControlClass::Static, "of computers using the Grafel application.", 15, 30, 135, 8, 0x50020000},
    };
    // The rows are 8 units apart and each line is 8 high, so they follow each other without a gap:
    // 56 + 8 = 64.
    const int16_t makerRows[] = {56, 64, 72, 80};
    for (int i = 0; i < 4; ++i) {
        const DialogItemTemplate& item = dialog.items[3 + i];
        // Text, x and width are copied from the template, so ExpectControls compares them with
        // themselves; for these lines only the id, class, row, height and styles are really
        // tested, along with the empty creation data. The c_str() pointer stays in expected, so
        // the title in dialog must remain alive and unchanged until that call returns.
        expected.push_back({static_cast<uint16_t>(104 + i), ControlClass::Static, item.title.name().c_str(), item.x,
                            makerRows[i], item.cx, 8, 0x50020000});
    }
    expected.push_back({IDOK, ControlClass::Button, "OK", 62, 101, 40, 14, 0x50010000});
    ExpectControls(dialog, expected);
    // The first and last id of the loop above, which builds them as 104 + i.
    EXPECT_EQ(IDC_ABOUT_MAKER, 104);
    EXPECT_EQ(IDC_ABOUT_MAKER4, 107);
}

TEST(CompiledResources, AboutLinesAreCentredAndAsWideAsTheirText)
{
    DialogTemplate dialog = Dialog(100u);
    ASSERT_EQ(dialog.items.size(), 8u);
    for (const DialogItemTemplate& item : dialog.items) {
        SCOPED_TRACE("control " + std::to_string(item.id));
        // Middle x + cx / 2 within half a unit of 82: 2x + cx in 163..165.
        int twiceMiddle = 2 * item.x + item.cx;
        // Doubling keeps the sum in whole numbers. The first line gives 2 * 6 + 152 = 164, the
        // second 2 * 9 + 147 = 165, and the OK button, which the loop includes, 2 * 62 + 40 = 164.
        EXPECT_GE(twiceMiddle, 163);
        EXPECT_LE(twiceMiddle, 165);
    }
    // Items 3 to 6 are the maker's lines, between the three fixed lines and the button.
    for (int i = 3; i < 7; ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        const std::string& text = item.title.name();
        SCOPED_TRACE(text);
        // Must stop the test here, because the length is the divisor below.
        ASSERT_FALSE(text.empty());
        // 8-point Helv averages about 3.2 to 3.7 dialog units a character, as
        // the three lines above show; the rectangle fits its text.
        double perCharacter = static_cast<double>(item.cx) / static_cast<double>(text.size());
        // The limits are a little wider than the measured average. The first fixed line, 43
        // characters in 152 units, gives about 3.5.
        EXPECT_GE(perCharacter, 3.0);
        EXPECT_LE(perCharacter, 4.0);
        EXPECT_EQ(text.find('&'), std::string::npos) << "a static text's '&' would be a mnemonic";
    }
    EXPECT_NE(dialog.items[3].title.name().find("Plotvue"), std::string::npos);
}

TEST(CompiledResources, StringTableAndLoadString)
{
    EXPECT_EQ(FindString(Table(), 1), "Error registering window class");
    EXPECT_EQ(FindString(Table(), 2), "Window creation failed!");
    // String resources are stored in blocks of 16 ids. Ids 0 and 3 are empty entries in the block
    // that holds 1 and 2, while 17 falls in the next block, at the same place as 1, so a lookup
    // that ignored the block would return the first text.
    EXPECT_FALSE(FindString(Table(), 0).has_value());
    EXPECT_FALSE(FindString(Table(), 3).has_value());
    EXPECT_FALSE(FindString(Table(), 17).has_value());

    // The result counts the characters copied without the NUL, and bufferSize includes it: a
    // 23-character text needs 24 bytes, and with 23 it loses its last character and returns 22.
    struct Case {
        WORD id;
        int bufferSize;
        int result;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {1, 128, 30, "Error registering window class"},
        {2, 128, 23, "Window creation failed!"},
        {2, 24, 23, "Window creation failed!"}, // exactly fits with its NUL
        {2, 23, 22, "Window creation failed"},   // cut to the buffer
        {1, 6, 5, "Error"},
        {1, 1, 0, ""},
        {3, 128, 0, ""}, // missing
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + ", buffer " + std::to_string(c.bufferSize));
        char buffer[130];
        // The filler makes every write visible. The buffer is longer than the largest bufferSize,
        // 128, so the byte just past the stated size can be read, and the empty results prove that
        // a NUL was really stored.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(0, c.id, buffer, c.bufferSize), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.bufferSize], 'x') << "nothing written past the buffer";
    }
    char untouched[4] = "abc";
    // With size 0 there is no room even for the NUL, so the buffer must stay as it was.
    EXPECT_EQ(LoadString(0, 1, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(LoadString(0, 1, nullptr, 10), 0);
}

namespace {

// The icon's text source read the simple way, for comparison: the palette
// index of every pixel, or -1 where it is transparent.
std::vector<std::vector<int>> IconSource()
{
    // If the file cannot be opened, the loop never runs and the result is empty, which the
    // caller's check for 32 rows catches.
    std::ifstream in(std::string(PLOTVUE_SOURCE_DIR) + "/resources/grafel_icon.txt");
    std::map<char, int> legend;
    std::vector<std::vector<int>> rows;
    std::string line;
    bool pixels = false;
    while (std::getline(in, line)) {
        // Tested first, so that after the "pixels" line each line is taken as a row, whatever it
        // begins with. The legend must therefore be complete before that line.
        if (pixels) {
            std::vector<int> row;
            // A character without a legend entry makes at() throw, which fails the test instead of
            // inventing a colour.
            for (char c : line)
                row.push_back(legend.at(c));
            rows.push_back(row);
        } else if (line.rfind("legend ", 0) == 0) {
            // Skips the 7 characters of "legend ". From "legend K 0" the stream then reads 'K' and
            // "0", and K maps to index 0.
            std::istringstream words(line.substr(7));
            char c;
            std::string value;
            words >> c >> value;
            // -1 cannot be a palette index, so it can stand for transparent in the same int.
            legend[c] = value == "transparent" ? -1 : std::stoi(value);
        } else if (line == "pixels") {
            pixels = true;
        }
    }
    return rows;
}

// Indexed by the palette numbers that IconSource returns, once the negative ones are set apart.
// The values have the layout of the low 24 bits of IconImage::pixel; the test adds the opaque top
// byte.
const uint32_t kVga[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

TEST(CompiledResources, IconIs32By32In16ColoursWithMask)
{
    const Resource* group = Table().find(ResourceType::GroupIcon, "GRAFEL");
    ASSERT_NE(group, nullptr);
    // One image: 32 x 32, 16 colours, 4 bits per pixel.
    ASSERT_GE(group->data.size(), 20u);
    // The group starts with a 6-byte header, with the count at offset 4, and a 14-byte entry
    // follows for each image, which makes 20 bytes for one. Width, height and colours are single
    // bytes at the start of the entry. Count and bit depth are little-endian words, of which the
    // low byte is compared.
    EXPECT_EQ(group->data[4], 1);  // count
    EXPECT_EQ(group->data[6], 32); // width
    EXPECT_EQ(group->data[7], 32); // height
    EXPECT_EQ(group->data[8], 16); // colours
    EXPECT_EQ(group->data[12], 4); // bits per pixel

    std::optional<IconImage> icon = LoadIconImage(Table(), "GRAFEL");
    ASSERT_TRUE(icon.has_value());
    // The loops below read 32 x 32 pixels, so both sizes have to be right before they start.
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);

    std::vector<std::vector<int>> source = IconSource();
    ASSERT_EQ(source.size(), 32u);
    int transparent = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < 32; ++y) {
        // Checked for each row before it is indexed, as a short line in the text file gives a
        // short row.
        ASSERT_EQ(source[y].size(), 32u);
        for (int x = 0; x < 32; ++x) {
            uint32_t pixel = icon->pixel(x, y);
            int index = source[y][x];
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            if (index < 0) {
                // A transparent pixel is 0 in all 32 bits, top byte included, so it stays distinct
                // from opaque black, which is 0xFF000000.
                EXPECT_EQ(pixel, 0u);
                ++transparent;
            } else {
                EXPECT_EQ(pixel, 0xFF000000u | kVga[index]);
                colours.insert(pixel);
            }
        }
    }
    // Makes sure the transparent branch above was really exercised: with a fully opaque drawing
    // the loop would pass without testing the mask.
    EXPECT_GT(transparent, 100);
    EXPECT_EQ(icon->pixel(0, 0), 0u) << "the corner is outside the drawing";
    // Black lines, white boxes and grey shading at least.
    EXPECT_TRUE(colours.count(0xFF000000u) && colours.count(0xFFFFFFFFu) && colours.count(0xFFC0C0C0u));

    // The .ico the script includes decodes to the same pixels.
    restest::Bytes ico = restest::ReadFile(std::string(PLOTVUE_BINARY_DIR) + "/resources/grafel.ico");
    std::optional<IconImage> fromFile = DecodeIcoFile(ico);
    ASSERT_TRUE(fromFile.has_value());
    // The same image reached through the other container, the .ico file instead of the group and
    // icon resources. Comparing the whole vector covers each pixel, transparent ones included.
    EXPECT_EQ(fromFile->pixels, icon->pixels);
}
