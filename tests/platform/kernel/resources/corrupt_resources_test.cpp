// Damaged resource data: every decoder refuses it (no crash, no read past the
// end, which the sanitizer build checks), and the registered table survives a
// refused registration.
#include "platform/kernel/resources/dialog_template.h"
#include "platform/kernel/resources/icon_image.h"
#include "platform/kernel/resources/menu_template.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/kernel/resources/string_table.h"
#include "support/res_builder.h"

#include <gtest/gtest.h>

#include <set>

using namespace kernel;
using restest::Bytes;

namespace {

// Reads the resource file that the build leaves in its binary directory. The tests use it as known
// good input, which they then cut short or alter.
Bytes CompiledRes()
{
    return restest::ReadFile(std::string(PLOTVUE_BINARY_DIR) + "/resources/plotvue.res");
}

// Reads four bytes, low byte first. Nothing checks the range, so at + 3 must lie inside b. The
// cast on the top byte keeps a value of 0x80 or more from being shifted into the sign bit of an
// int.
uint32_t Read32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Gives a copy of the first n bytes, where n must not exceed the size of data. Being a copy and
// not a view, it lets a decoder that reads past the cut leave the buffer instead of finding the
// original bytes there.
Bytes Prefix(std::span<const uint8_t> data, size_t n)
{
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
}

// Builds a new buffer from copies of its parts, so a result can be extended in place, as in b =
// Concat({b, ...}).
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each value becomes one 16-bit word. A 32-bit field is given as two, the low word first: {0x0040,
// 0x8000} stands for 0x80000040.
Bytes Words(std::initializer_list<unsigned> words)
{
    Bytes out;
    for (unsigned w : words)
        restest::Put16(out, w);
    return out;
}

// The text ends with its terminator, so that the next field can follow directly. The cases that
// need an unterminated text spell out its letters with Words instead.
Bytes Text(std::string_view text)
{
    Bytes out;
    restest::PutText(out, text);
    return out;
}

} // namespace

TEST(CorruptResources, EveryCutOfTheCompiledFileIsParsedOnlyAtAnEntryBoundary)
{
    Bytes res = CompiledRes();
    ASSERT_GT(res.size(), 100u);
    // A cut may fall where an entry starts, or anywhere in the padding after
    // its data (the padding carries nothing); elsewhere the file is truncated.
    std::set<size_t> boundaries;
    // Steps through the entries by their own sizes: the data size is at offset 0, the header size
    // at offset 4, and the next entry starts at a multiple of 4. An entry at 0 with a header of 32
    // bytes and 6 bytes of data ends at 38, and the next starts at 40, so cuts at 0, 38, 39 and 40
    // are allowed.
    for (size_t at = 0; at < res.size();) {
        size_t end = at + Read32(res, at + 4) + Read32(res, at);
        size_t next = (end + 3) & ~size_t(3);
        boundaries.insert(at);
        for (size_t n = end; n <= next; ++n)
            boundaries.insert(n);
        at = next;
    }
    // The cut at 0 is among the boundaries, so an empty file has to parse as well.
    for (size_t n = 0; n < res.size(); ++n) {
        std::string error;
        std::optional<ResourceTable> table = ResourceTable::parse(Prefix(res, n), &error);
        ASSERT_EQ(table.has_value(), boundaries.count(n) == 1) << "cut at " << n << ": " << error;
        if (!table) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(CorruptResources, BadHeadersAreRefused)
{
    const Bytes good = restest::Entry(4u, "GRAFEL", Words({0, 0, 0x80}));
    // Overwrites the first eight bytes of the good entry, data size first and header size second,
    // low byte first. All other bytes stay valid, so a refusal can come only from the sizes.
    auto withSizes = [&](uint32_t dataSize, uint32_t headerSize) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) {
            b[i] = static_cast<uint8_t>(dataSize >> (8 * i));
            b[4 + i] = static_cast<uint8_t>(headerSize >> (8 * i));
        }
        return b;
    };
    // The true header size, for the cases that falsify the data size alone.
    uint32_t headerSize = Read32(good, 4);
    // A name that runs to the end of its header without a terminator.
    Bytes unterminated =
        Concat({Words({6, 0}), Words({32, 0}), Words({0xFFFF, 4}),
                Words({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}), Words({1, 2, 3})});

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The 6 data bytes are padded to 8, so 9 is the first size that the padding cannot cover. The
    // sizes of 4 GB catch sums that wrap: in 32 bits, 0xFFFFFFFF + 32 is 31, which would seem to
    // fit. In the unterminated name, sizes and type take 12 of the 32 header bytes and A to J the
    // other 20, so the header ends before K.
    const Case cases[] = {
        {"header size below the fixed fields", withSizes(6, 16)},
        {"header size past the end", withSizes(6, 4096)},
        {"data size past the end and its padding", withSizes(9, headerSize)},
        {"data size of 4 GB", withSizes(0xFFFFFFFF, headerSize)},
        {"header size of 4 GB", withSizes(6, 0xFFFFFFFF)},
        {"unterminated name", unterminated},
        {"stray bytes after an entry", Concat({good, Bytes(12, 0)})},
        {"a lone size field", Bytes{1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ResourceTable::parse(c.bytes, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The same entry with honest sizes is found, and its data is exact.
    std::optional<ResourceTable> table = ResourceTable::parse(restest::ResFile({good}));
    // The error argument is left out here, as it is optional.
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->entries().size(), 1u);
    EXPECT_EQ(table->entries()[0].data.size(), 6u);
    EXPECT_EQ(table->entries()[0].languageId, 0x0409);
}

TEST(CorruptResources, RefusedRegistrationKeepsTheEmbeddedTable)
{
    // The menu must be there beforehand, or the last check would not show that the refused call
    // left the table alone.
    ASSERT_NE(ModuleResources().find(ResourceType::Menu, "GRAFEL"), nullptr);
    std::string error;
    // These eight bytes read as a data size of 0xFFFFFFFF and a header size of 0x20, with nothing
    // behind them.
    EXPECT_FALSE(RegisterModuleResources(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(ModuleResources().find(ResourceType::Menu, "GRAFEL"), nullptr);
}

TEST(CorruptResources, MenusWithBadNestingOrTruncationAreRefused)
{
    // Version 0 and no extra header bytes, so the first item follows at once.
    const Bytes header = Words({0, 0});
    // END marks the last item of its level. A POPUP item has no id word: its text comes right
    // after the flags, and the items of its own level after that.
    const unsigned POPUP = 0x10, END = 0x80;
    // popup levels nested n deep, each with one final item
    auto nested = [&](int depth) {
        // Wraps one plain item in depth - 1 pop-ups, so nested(1) is a flat menu and nested(17)
        // has its item on the 17th level. Each pop-up is the only item of its level and therefore
        // carries END too.
        Bytes b = header;
        for (int i = 0; i < depth - 1; ++i)
            b = Concat({b, Words({POPUP | END}), Text("P")});
        return Concat({b, Words({END, 7}), Text("x")});
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", {}},
        {"header only", header},
        {"version 1", Concat({Words({1, 0}), Words({END, 1}), Text("a")})},
        {"header size past the end", Concat({Words({0, 40}), Words({END, 1}), Text("a")})},
        {"top level without MF_END", Concat({header, Words({0, 1}), Text("a"), Words({0, 2}), Text("b")})},
        {"pop-up level without MF_END", Concat({header, Words({POPUP | END}), Text("File"), Words({0, 1}), Text("Open")})},
        {"pop-up without items", Concat({header, Words({POPUP | END}), Text("File")})},
        {"unterminated text", Concat({header, Words({END, 1, 'a', 'b'})})},
        {"odd byte at the end", Concat({header, Words({END, 1, 'a'}), Bytes{0}})},
        {"nested 17 deep", nested(17)},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeMenuTemplate(c.bytes).has_value()) << c.what;
    // Built in the same way but one level less deep, this menu is accepted, which shows that
    // nested(17) is refused for its depth and not for its form. The limit is 16 levels.
    EXPECT_TRUE(DecodeMenuTemplate(nested(16)).has_value());

    // Every cut of the compiled menu is refused.
    std::optional<ResourceTable> table = ResourceTable::parse(CompiledRes());
    ASSERT_TRUE(table.has_value());
    const Resource* menu = table->find(ResourceType::Menu, "GRAFEL");
    ASSERT_NE(menu, nullptr);
    // The loop stops before the full size, so even the loss of the very last byte has to be
    // noticed.
    for (size_t n = 0; n < menu->data.size(); ++n)
        ASSERT_FALSE(DecodeMenuTemplate(Prefix(menu->data, n)).has_value()) << "cut at " << n;
}

TEST(CorruptResources, MenuFlagsSeparatorsAndAnsiTexts)
{
    const unsigned POPUP = 0x10, END = 0x80, GRAYED = 0x01, CHECKED = 0x08;
    // GRAYED | END closes the level below "&File", so the item with id 12 belongs to the top level
    // again. The item with flags 0, id 0 and an empty text is the separator.
    Bytes menu =
        Concat({Words({0, 0}), Words({POPUP}), Text("&File"), Words({CHECKED, 10}), Text("A\tB"), Words({0, 0}),
                Text(""), Words({GRAYED | END, 11}), Words({0x20AC, 0x4E2D, 0xE9, 0}), Words({END, 12}), Text("Last")});
    std::optional<MenuTemplate> decoded = DecodeMenuTemplate(menu);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->items.size(), 2u);
    const MenuItem& file = decoded->items[0];
    EXPECT_TRUE(file.isPopup());
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(file.children[0].flags, CHECKED);
    EXPECT_EQ(file.children[0].id, 10);
    EXPECT_EQ(file.children[0].text, "A\tB");
    EXPECT_TRUE(file.children[1].isSeparator());
    EXPECT_EQ(file.children[2].flags, GRAYED) << "MF_END is cleared";
    EXPECT_EQ(file.children[2].text, "\xE2\x82\xAC\xE4\xB8\xAD\xC3\xA9") << "euro sign, a CJK character, e acute";
    EXPECT_EQ(decoded->items[1].id, 12);
    EXPECT_FALSE(decoded->items[1].isPopup());
}

// Texts become UTF-8 whole: the C1 controls, a character beyond the BMP
// (one of four bytes for its two UTF-16 units), and a lone half of a pair
// as U+FFFD.
TEST(CorruptResources, MenuTextsBecomeUtf8CharacterForCharacter)
{
    const unsigned END = 0x80;
    // 0xD83D and 0xDE00 form a pair: 0x10000 + (0x3D << 10) + 0x200 is U+1F600, in UTF-8 F0 9F 98
    // 80. The 0xDC00 after 'b' has no first half before it.
    Bytes menu = Concat({Words({0, 0}), Words({0, 20}), Words({0x81, 0x8D, 0x8F, 0x90, 0x9D, 0}), Words({END, 21}),
                         Words({'a', 0xD83D, 0xDE00, 'b', 0xDC00, 0})});
    std::optional<MenuTemplate> decoded = DecodeMenuTemplate(menu);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->items.size(), 2u);
    EXPECT_EQ(decoded->items[0].text, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x80b"
    // would be read as one escape.
    EXPECT_EQ(decoded->items[1].text, "a\xF0\x9F\x98\x80"
                                      "b\xEF\xBF\xBD");
}

TEST(CorruptResources, DialogsThatEndEarlyOrAreExtendedAreRefused)
{
    std::optional<ResourceTable> table = ResourceTable::parse(CompiledRes());
    ASSERT_TRUE(table.has_value());
    // One dialog is found by name and the other by ordinal.
    for (ResourceId name : {ResourceId("OPEN"), ResourceId(100u)}) {
        const Resource* dialog = table->find(ResourceType::Dialog, name);
        ASSERT_NE(dialog, nullptr);
        // The whole template has to decode first, so that each refusal below is due to the cut.
        ASSERT_TRUE(DecodeDialogTemplate(dialog->data).has_value());
        for (size_t n = 0; n < dialog->data.size(); ++n)
            ASSERT_FALSE(DecodeDialogTemplate(Prefix(dialog->data, n)).has_value())
                << name.toString() << " cut at " << n;
    }
    // DLGTEMPLATEEX: version 1, signature 0xFFFF.
    Bytes extended = Concat({Words({1, 0xFFFF}), Bytes(40, 0)});
    // Read as a plain template, these bytes would be a complete dialog with style 0xFFFF0001 and
    // no items, so only the check of version and signature can refuse them.
    EXPECT_FALSE(DecodeDialogTemplate(extended).has_value());
    // An item count far beyond the data.
    Bytes header = Concat({Words({0, 0, 0, 0, 0xFFFF, 0, 0, 10, 10}), Words({0, 0, 0})});
    // The header itself is complete, with empty menu, class and caption, so decoding gets as far
    // as the first of the 65535 items and finds no data for it.
    EXPECT_FALSE(DecodeDialogTemplate(header).has_value());
}

TEST(CorruptResources, DialogFieldsByOrdinalAndName)
{
    // Menu by ordinal, class by name, an item of a named class with an
    // ordinal title and creation data.
    Bytes dialog = Concat({Words({0x0040, 0x8000}), Words({0, 0}), Words({1}), Words({1, 2, 30, 40}),
                           Words({0xFFFF, 7}), Text("MyClass"), Text("Caption"), Words({9}), Text("Face")});
    // Items start at a multiple of 4. The header takes 18 bytes, the menu 4, class and caption 16
    // each, the point size 2 and the face name 10, which makes 66, so two bytes of padding follow.
    restest::Align4(dialog);
    // The creation data is preceded by its length, which counts the three data bytes and not the
    // length word itself.
    dialog = Concat({dialog, Words({0, 0x5000}), Words({0, 0}), Words({5, 6, 7, 8}), Words({42}), Text("Gauge"),
                     Words({0xFFFF, 300}), Words({3}), Bytes{0xAA, 0xBB, 0xCC}});
    std::optional<DialogTemplate> decoded = DecodeDialogTemplate(dialog);
    ASSERT_TRUE(decoded.has_value());
    // Bit 0x40 of the style is DS_SETFONT: it is what makes the point size and face name part of
    // the header.
    EXPECT_EQ(decoded->style, 0x80000040u);
    ASSERT_TRUE(decoded->menu.has_value());
    EXPECT_EQ(decoded->menu->ordinal(), 7);
    ASSERT_TRUE(decoded->className.has_value());
    EXPECT_EQ(decoded->className->name(), "MyClass");
    EXPECT_EQ(decoded->caption, "Caption");
    EXPECT_EQ(decoded->pointSize, 9);
    EXPECT_EQ(decoded->faceName, "Face");
    ASSERT_EQ(decoded->items.size(), 1u);
    const DialogItemTemplate& item = decoded->items[0];
    EXPECT_EQ(item.style, 0x50000000u);
    EXPECT_EQ(item.id, 42);
    EXPECT_EQ(item.classOrdinal, ControlClass::None);
    EXPECT_EQ(item.className, "Gauge");
    EXPECT_TRUE(item.title.isOrdinal());
    EXPECT_EQ(item.title.ordinal(), 300);
    EXPECT_EQ(item.creationData, (Bytes{0xAA, 0xBB, 0xCC}));
}

TEST(CorruptResources, StringBlocks)
{
    // Strings 0..2 of a block: "", "ab", then a length beyond the data.
    Bytes block = Concat({Words({0}), Words({2, 'a', 'b'}), Words({100, 'x'})});
    // An empty string counts as no string, because a block has a zero length for each id that is
    // not in use.
    EXPECT_FALSE(DecodeStringBlockEntry(block, 0).has_value());
    EXPECT_EQ(DecodeStringBlockEntry(block, 1), "ab");
    EXPECT_FALSE(DecodeStringBlockEntry(block, 2).has_value());
    // To reach position 3 the decoder must step over the string at 2, whose length of 100 runs
    // past the data.
    EXPECT_FALSE(DecodeStringBlockEntry(block, 3).has_value());
    // A block holds 16 strings, so the positions end at 15.
    EXPECT_FALSE(DecodeStringBlockEntry(block, 16).has_value());
    // Id 33 lives in block 3 at position 1.
    std::optional<ResourceTable> table = ResourceTable::parse(restest::ResFile({restest::Entry(6u, 3u, block)}));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(FindString(*table, 33), "ab");
    // 17 / 16 + 1 is block 2, which this table lacks. Id 34 is in block 3, but at position 2,
    // where the length is bad.
    EXPECT_FALSE(FindString(*table, 17).has_value());
    EXPECT_FALSE(FindString(*table, 34).has_value());
}

TEST(CorruptResources, DamagedIconsAreRefused)
{
    std::optional<ResourceTable> table = ResourceTable::parse(CompiledRes());
    ASSERT_TRUE(table.has_value());
    ASSERT_FALSE(table->find(ResourceType::Icon, 1u) == nullptr);
    const Bytes dib(table->find(ResourceType::Icon, 1u)->data.begin(), table->find(ResourceType::Icon, 1u)->data.end());
    ASSERT_TRUE(DecodeIconDib(dib).has_value());

    // Both helpers change one field in a copy of the good icon. The offsets are those of the
    // 40-byte BITMAPINFOHEADER: 0 size, 4 width, 8 height, 12 planes, 14 bits per pixel, 16
    // compression, 32 colours used.
    auto with32 = [&](size_t at, uint32_t value) {
        Bytes b = dib;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    auto with16 = [&](size_t at, unsigned value) {
        Bytes b = dib;
        b[at] = static_cast<uint8_t>(value);
        b[at + 1] = static_cast<uint8_t>(value >> 8);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The height field of an icon counts the colour rows and the mask rows together, so 128 asks
    // for 64 rows of each. Four bits can name 16 colours, which makes 17 the first count that is
    // too large.
    const Case cases[] = {
        {"one byte short", Prefix(dib, dib.size() - 1)},
        {"header only", Prefix(dib, 40)},
        {"header size 12", with32(0, 12)},
        {"header size past the end", with32(0, 100000)},
        {"width 0", with32(4, 0)},
        {"width 300", with32(4, 300)},
        {"negative height", with32(8, static_cast<uint32_t>(-64))},
        {"twice the height, so the bits run out", with32(8, 128)},
        {"3 bits per pixel", with16(14, 3)},
        {"compressed", with32(16, 2)},
        {"17 colours in a 4-bit table", with32(32, 17)},
        {"two planes", with16(12, 2)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeIconDib(c.bytes).has_value()) << c.what;

    // A group that names a missing image, and an .ico whose image lies past
    // its end.
    Bytes group = Concat({Words({0, 1, 1}), Bytes{32, 32, 16, 0}, Words({1, 4}), Words({0, 0}), Words({9})});
    // The file around the group is well formed and parses. Only loading the icon fails, when image
    // 9 is looked up.
    std::optional<ResourceTable> broken = ResourceTable::parse(restest::ResFile({restest::Entry(14u, "G", group)}));
    ASSERT_TRUE(broken.has_value());
    EXPECT_FALSE(LoadIconImage(*broken, "G").has_value());
    Bytes ico =
        Concat({Words({0, 1, 1}), Bytes{32, 32, 16, 0}, Words({1, 4}), Words({0xFFFF, 0}), Words({22, 0}), dib});
    // The image offset of 22 is right, being the 6-byte header plus one 16-byte directory entry.
    // It is the size of 0xFFFF that reaches past the end.
    EXPECT_FALSE(DecodeIcoFile(ico).has_value());
    EXPECT_FALSE(DecodeIcoFile(Prefix(ico, 10)).has_value());
    EXPECT_FALSE(DecodeIcoFile(Concat({Words({0, 2, 1}), Prefix(ico, 22)})).has_value()) << "a cursor";
}

TEST(CorruptResources, OneBitIconBitOrderAndMask)
{
    // 8 x 2, palette {red, blue}: row 0 (top) alternates, row 1 all blue;
    // the mask makes the last pixel of each row transparent.
    Bytes dib;
    restest::Put32(dib, 40);
    restest::Put32(dib, 8);
    // Two colour rows and two mask rows make a height of 4 for an icon 2 pixels high.
    restest::Put32(dib, 4);
    restest::Put16(dib, 1);
    restest::Put16(dib, 1);
    // The last 24 of the 40 header bytes. A zero in the field for colours used means the full
    // palette of the bit depth, here two entries.
    for (int i = 0; i < 6; ++i)
        restest::Put32(dib, 0);
    dib.insert(dib.end(), {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}); // red, blue as B,G,R,0
    // Each row is padded to 4 bytes, and the highest bit is the leftmost pixel. 0xFF makes the
    // bottom row all blue, and 0x55, binary 01010101, makes the top row start with red and
    // alternate.
    dib.insert(dib.end(), {0xFF, 0, 0, 0, 0x55, 0, 0, 0}); // colour rows, bottom first
    dib.insert(dib.end(), {0x01, 0, 0, 0, 0x01, 0, 0, 0}); // mask rows
    std::optional<IconImage> icon = DecodeIconDib(dib);
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->width, 8);
    ASSERT_EQ(icon->height, 2);
    const uint32_t R = 0xFFFF0000, B = 0xFF0000FF;
    // The pixels are 0xAARRGGBB with the top row first. A masked pixel becomes 0 as a whole, so
    // its blue from the palette is dropped along with its alpha.
    EXPECT_EQ(icon->pixels, (std::vector<uint32_t>{R, B, R, B, R, B, R, 0, B, B, B, B, B, B, B, 0}));
}
