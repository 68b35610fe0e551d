/*
 * Reads a TrueType file through its table directory and writes a smaller file holding the glyphs
 * asked for and their components. load and parse differ in where the bytes come from; both run
 * read, which checks table sizes and keeps the metrics, and give nullptr if it fails. The other
 * methods look tables up again by tag and rely on those checks. The byte readers at the top give 0
 * beyond the end, while the setters need a place that exists.
 */
#include "platform/gdi/pdf/true_type_font.h"

#include "platform/gdi/pdf/mapped_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace gdi::pdf {

namespace {

uint16_t U16(std::string_view s, std::size_t at)
{
    if (at + 2 > s.size())
        return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

int16_t S16(std::string_view s, std::size_t at)
{
    return static_cast<int16_t>(U16(s, at));
}

uint32_t U32(std::string_view s, std::size_t at)
{
    return static_cast<uint32_t>(U16(s, at)) << 16 | U16(s, at + 2);
}

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

void Set16(std::string& s, std::size_t at, uint32_t value)
{
    s[at] = static_cast<char>(value >> 8 & 0xFF);
    s[at + 1] = static_cast<char>(value & 0xFF);
}

void Set32(std::string& s, std::size_t at, uint32_t value)
{
    Set16(s, at, value >> 16);
    Set16(s, at + 2, value & 0xFFFF);
}

// The sum of a table's big-endian 32-bit words, the last one padded.
uint32_t CheckSum(std::string_view data)
{
    // The sum wraps at 32 bits, as the format wants. Bytes 01 02 03 04 05 give 01020304 + 05000000
    // = 06020304.
    uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

// Calls visit(offset of the component's glyph index) for each component
// of a composite glyph; false when the glyph runs past its end.
template <typename Visit>
bool ForEachComponent(std::string_view glyph, Visit visit)
{
    std::size_t at = 10;
    for (;;) {
        if (at + 4 > glyph.size())
            return false;
        uint16_t flags = U16(glyph, at);
        visit(at + 2);
        // Flags and glyph index take 4 bytes, the arguments 4 or 2, then comes at most one kind of
        // scale. Flags 0x29 mean words, one scale and more to come: 4 + 4 + 2 = 10 bytes to the
        // next component.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (at > glyph.size())
            return false;
        if (!(flags & kMoreComponents))
            return true;
    }
}

bool IsComposite(std::string_view glyph)
{
    // A negative contour count marks a composite. An empty glyph, such as a space, has no header
    // and is not one.
    return glyph.size() >= 10 && S16(glyph, 0) < 0;
}

} // namespace

TrueTypeFont::TrueTypeFont() = default;
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const char* path)
{
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont);
    font->mapped_ = MappedFile::open(path);
    if (!font->mapped_)
        return nullptr;
    font->bytes_ = font->mapped_->bytes();
    if (!font->read())
        return nullptr;
    return font;
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::parse(std::string bytes)
{
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont);
    font->owned_ = std::move(bytes);
    font->bytes_ = font->owned_;
    if (!font->read())
        return nullptr;
    return font;
}

std::string_view TrueTypeFont::table(const char tag[4]) const
{
    std::string_view file(bytes_);
    int count = U16(file, 4);
    for (int i = 0; i < count; ++i) {
        std::size_t record = 12 + static_cast<std::size_t>(i) * 16;
        if (record + 16 > file.size())
            return {};
        if (std::memcmp(file.data() + record, tag, 4) != 0)
            continue;
        uint32_t offset = U32(file, record + 8), length = U32(file, record + 12);
        // Compared by subtraction, since offset + length could wrap at 32 bits and pass. A damaged
        // entry gives the same empty view as a missing table, so callers test the size.
        if (offset > file.size() || length > file.size() - offset)
            return {};
        return file.substr(offset, length);
    }
    return {};
}

bool TrueTypeFont::read()
{
    std::string_view file(bytes_);
    uint32_t version = U32(file, 0);
    if (file.size() < 12 || (version != 0x00010000 && version != 0x74727565))
        return false;
    std::string_view head = table("head"), hhea = table("hhea"), maxp = table("maxp");
    // These lengths cover the fields read below and those that subset overwrites.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6)
        return false;
    unitsPerEm_ = U16(head, 18);
    xMin_ = S16(head, 36);
    yMin_ = S16(head, 38);
    xMax_ = S16(head, 40);
    yMax_ = S16(head, 42);
    locaFormat_ = S16(head, 50);
    ascender_ = S16(hhea, 4);
    descender_ = S16(hhea, 6);
    metricCount_ = U16(hhea, 34);
    glyphCount_ = U16(maxp, 4);
    if (unitsPerEm_ == 0 || glyphCount_ == 0 || metricCount_ == 0 || metricCount_ > glyphCount_ ||
        (locaFormat_ != 0 && locaFormat_ != 1))
        return false;
    std::size_t locaEntry = locaFormat_ ? 4 : 2;
    // loca holds one entry more than there are glyphs, to end the last one: 100 glyphs take 202
    // bytes in the short format, 404 in the long.
    if (table("loca").size() < (static_cast<std::size_t>(glyphCount_) + 1) * locaEntry || table("glyf").empty())
        return false;
    // The first metricCount_ glyphs have an advance and a side bearing, the rest a bearing only:
    // 100 glyphs with 90 metrics take 360 + 20 bytes.
    if (table("hmtx").size() < static_cast<std::size_t>(metricCount_) * 4 + (glyphCount_ - metricCount_) * 2u)
        return false;

    // The PostScript name (name 6), Windows Unicode or Macintosh Roman.
    std::string_view name = table("name");
    int records = U16(name, 2);
    std::size_t strings = U16(name, 4);
    // The first usable record wins. A font without one is still accepted, under the name set after
    // the loop.
    for (int i = 0; i < records && postScriptName_.empty(); ++i) {
        std::size_t r = 6 + static_cast<std::size_t>(i) * 12;
        if (r + 12 > name.size())
            break;
        uint16_t platform = U16(name, r), nameId = U16(name, r + 6);
        std::size_t length = U16(name, r + 8), offset = strings + U16(name, r + 10);
        if (nameId != 6 || offset + length > name.size())
            continue;
        std::string value;
        if (platform == 3) {
            for (std::size_t k = 0; k + 1 < length; k += 2)
                value += static_cast<char>(U16(name, offset + k) & 0x7F);
        } else if (platform == 1) {
            value.assign(name.substr(offset, length));
        }
        // Only the characters a PDF name may hold without escapes.
        bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        });
        if (plain)
            postScriptName_ = value;
    }
    if (postScriptName_.empty())
        postScriptName_ = "Font";
    return true;
}

int TrueTypeFont::advance(uint32_t glyph) const
{
    if (glyph >= static_cast<uint32_t>(glyphCount_))
        return 0;
    std::string_view hmtx = table("hmtx");
    // Glyphs past the last metric share its advance: with 90 metrics, glyph 95 reads entry 89. The
    // result is in font units.
    uint32_t metric = std::min<uint32_t>(glyph, static_cast<uint32_t>(metricCount_ - 1));
    return U16(hmtx, metric * 4);
}

// A glyph's data runs from its loca entry to the next one; equal entries mean no outline. The
// short format stores half the offset, so 50 means byte 100. The glyph number is not checked here;
// subset does that before it calls.
std::string_view TrueTypeFont::glyphData(uint32_t glyph) const
{
    std::string_view loca = table("loca"), glyf = table("glyf");
    uint32_t begin, end;
    if (locaFormat_) {
        begin = U32(loca, glyph * 4);
        end = U32(loca, glyph * 4 + 4);
    } else {
        begin = U16(loca, glyph * 2) * 2u;
        end = U16(loca, glyph * 2 + 2) * 2u;
    }
    if (begin > end || end > glyf.size())
        return {};
    return glyf.substr(begin, end - begin);
}

// A glyph's place in glyphs is its number in the new font, so the list maps new numbers to old
// ones and grows by the components. It may have grown even when the result is false.
bool TrueTypeFont::subset(std::vector<uint32_t>& glyphs, std::string& out) const
{
    // Every composite's components, each once, after the glyphs asked for.
    std::map<uint32_t, uint32_t> componentIndex; // old glyph -> its new one
    // The size is read anew each round, so components added below are searched for their own
    // components.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] >= static_cast<uint32_t>(glyphCount_))
            return false;
        std::string_view data = glyphData(glyphs[i]);
        if (!IsComposite(data))
            continue;
        bool whole = ForEachComponent(data, [&](std::size_t at) {
            uint32_t component = U16(data, at);
            // Asking for 0 and 50, where 50 is built from 10 and 20, makes the list 0, 50, 10, 20
            // and the map 10 to 2 and 20 to 3. Adding each component once also ends the search if
            // composites refer to each other.
            if (componentIndex.emplace(component, static_cast<uint32_t>(glyphs.size())).second)
                glyphs.push_back(component);
        });
        if (!whole)
            return false;
    }
    for (uint32_t glyph : glyphs)
        if (glyph >= static_cast<uint32_t>(glyphCount_))
            return false;

    std::string glyf, loca, hmtx;
    std::string_view oldHmtx = table("hmtx");
    for (uint32_t glyph : glyphs) {
        Put32(loca, static_cast<uint32_t>(glyf.size()));
        std::string data(glyphData(glyph));
        if (IsComposite(data))
            ForEachComponent(data, [&](std::size_t at) { Set16(data, at, componentIndex[U16(data, at)]); });
        glyf += data;
        glyf.append((4 - glyf.size() % 4) % 4, '\0');
        uint32_t metric = std::min<uint32_t>(glyph, static_cast<uint32_t>(metricCount_ - 1));
        Put16(hmtx, U16(oldHmtx, metric * 4));
        // Past the metrics the bearings stand alone: with 90 metrics, glyph 95 has its own at 360
        // + 10 = 370. The new table gives each glyph both values, hence the full count set in
        // hhea.
        std::size_t lsb = glyph < static_cast<uint32_t>(metricCount_)
                              ? glyph * 4 + 2
                              : static_cast<std::size_t>(metricCount_) * 4 + (glyph - metricCount_) * 2;
        Put16(hmtx, U16(oldHmtx, lsb));
    }
    Put32(loca, static_cast<uint32_t>(glyf.size()));

    std::string head(table("head")), hhea(table("hhea")), maxp(table("maxp"));
    Set32(head, 8, 0);  // checkSumAdjustment, set below
    Set16(head, 50, 1); // long offsets in loca
    Set16(hhea, 34, static_cast<uint32_t>(glyphs.size()));
    Set16(maxp, 4, static_cast<uint32_t>(glyphs.size()));

    struct Table {
        const char* tag;
        std::string data;
    };
    // In the order of their tags, as the directory lists them.
    std::vector<Table> tables;
    // The tables kept this way hold the values and programs that the glyphs' hinting instructions
    // use; a font may lack them.
    auto keep = [&](const char* tag) {
        std::string_view data = table(tag);
        if (!data.empty())
            tables.push_back({tag, std::string(data)});
    };
    keep("cvt ");
    keep("fpgm");
    tables.push_back({"glyf", std::move(glyf)});
    tables.push_back({"head", std::move(head)});
    tables.push_back({"hhea", std::move(hhea)});
    tables.push_back({"hmtx", std::move(hmtx)});
    tables.push_back({"loca", std::move(loca)});
    tables.push_back({"maxp", std::move(maxp)});
    keep("prep");

    uint32_t count = static_cast<uint32_t>(tables.size());
    // For the directory's search fields: nine tables give power 8 and log2 3, so 128, 3 and 144 -
    // 128 = 16 are written.
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    out.clear();
    Put32(out, 0x00010000);
    Put16(out, count);
    Put16(out, power * 16);
    Put16(out, log2);
    Put16(out, count * 16 - power * 16);
    std::size_t offset = 12 + count * 16;
    std::size_t headOffset = 0;
    for (const Table& t : tables) {
        out.append(t.tag, 4);
        Put32(out, CheckSum(t.data));
        Put32(out, static_cast<uint32_t>(offset));
        Put32(out, static_cast<uint32_t>(t.data.size()));
        if (std::memcmp(t.tag, "head", 4) == 0)
            headOffset = offset;
        // Rounded up just as the padding below does, or the offsets would miss their tables: 54
        // bytes take 56. The directory keeps the unpadded length.
        offset += (t.data.size() + 3) / 4 * 4;
    }
    for (const Table& t : tables) {
        out += t.data;
        out.append((4 - out.size() % 4) % 4, '\0');
    }
    // Makes the words of the whole file add up to 0xB1B0AFBA, so it has to come after the last
    // byte is in place.
    Set32(out, headOffset + 8, 0xB1B0AFBAu - CheckSum(out));
    return true;
}

} // namespace gdi::pdf
