// Subsets of the system font file, read back by FreeType as a PDF reader
// would: the glyphs asked for, in their order, with their outlines and
// advances, composite glyphs whole; damaged files are refused.
#include "platform/gdi/pdf/true_type_font.h"
#include "platform/gdi/text/font_file.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <random>
#include <iterator>
#include <string>
#include <vector>

namespace {

using gdi::pdf::TrueTypeFont;

// FreeType's view of a font held in memory. FreeType reads the caller's bytes in place, so the
// string must outlive this object. Both handles are released by the destructor, so a Face must not
// be copied.
struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit Face(const std::string& bytes)
    {
        FT_Init_FreeType(&library);
        // A file FreeType rejects leaves face null, and the tests assert on that before they call
        // shape().
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
            face = nullptr;
    }
    ~Face()
    {
        // The face goes before its library, because FT_Done_FreeType also destroys the faces still
        // open in it.
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // Points and contours of a glyph's unscaled outline, and its advance.
    std::vector<long> shape(FT_UInt glyph) const
    {
        // Unscaled and unhinted values are whole font units and need no size set, so two files can
        // be compared for exact equality. An empty result means the glyph did not load; a blank
        // glyph still gives two values, its advance and 0 contours.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return {};
        const FT_Outline& outline = face->glyph->outline;
        std::vector<long> values{face->glyph->advance.x, outline.n_contours};
        for (int i = 0; i < outline.n_points; ++i) {
            values.push_back(outline.points[i].x);
            values.push_back(outline.points[i].y);
        }
        return values;
    }
};

// Gives an empty string both when there is no system font and when its file cannot be opened;
// SetUp() turns either into a failure.
std::string SystemFontBytes()
{
    gdi::text::FontFile* file = gdi::text::FontFile::System();
    if (!file)
        return {};
    std::ifstream in(file->path(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Parses the system font afresh for each test. A failed assertion in SetUp() keeps the test body
// from running, so the bodies use font_ without checking it.
class TrueTypeSubset : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes_ = SystemFontBytes();
        ASSERT_FALSE(bytes_.empty()) << "the system font (fonts-dejavu-core) is missing";
        font_ = TrueTypeFont::parse(bytes_);
        ASSERT_NE(font_, nullptr);
    }
    std::string bytes_;
    std::unique_ptr<TrueTypeFont> font_;
};

TEST_F(TrueTypeSubset, TheFontsOwnMetricsAndName)
{
    Face original(bytes_);
    ASSERT_NE(original.face, nullptr);
    EXPECT_EQ(font_->unitsPerEm(), original.face->units_per_EM);
    EXPECT_EQ(font_->glyphCount(), original.face->num_glyphs);
    EXPECT_EQ(font_->ascender(), original.face->ascender);
    EXPECT_EQ(font_->descender(), original.face->descender);
    EXPECT_EQ(font_->xMin(), original.face->bbox.xMin);
    EXPECT_EQ(font_->yMax(), original.face->bbox.yMax);
    EXPECT_EQ(font_->postScriptName(), "DejaVuSans-Bold");
    FT_UInt a = FT_Get_Char_Index(original.face, 'A');
    EXPECT_EQ(font_->advance(a), original.shape(a)[0]);
    // Glyph indices run from 0 to glyphCount() - 1, so the count itself is the first one out of
    // range.
    EXPECT_EQ(font_->advance(static_cast<uint32_t>(font_->glyphCount())), 0) << "out of range";
}

TEST_F(TrueTypeSubset, HoldsTheGlyphsAskedForInTheirOrderWithTheirComponents)
{
    Face original(bytes_);
    ASSERT_NE(original.face, nullptr);
    // Simple glyphs, one twice, and accented letters, which the font builds
    // of other glyphs; the last glyph of the font (beyond hmtx's long
    // metrics in many fonts).
    std::vector<uint32_t> glyphs{0};
    for (FT_ULong c : {FT_ULong('A'), FT_ULong('g'), FT_ULong('A'), FT_ULong(0xE9), FT_ULong(0xC5), FT_ULong(0x1EA0)})
        glyphs.push_back(FT_Get_Char_Index(original.face, c));
    glyphs.push_back(static_cast<uint32_t>(font_->glyphCount() - 1));
    // subset() extends the list it is given with the components it needs, so the eight glyphs
    // asked for are kept here to compare with.
    std::vector<uint32_t> asked = glyphs;

    std::string subset;
    ASSERT_TRUE(font_->subset(glyphs, subset));
    ASSERT_GE(glyphs.size(), asked.size());
    EXPECT_TRUE(std::equal(asked.begin(), asked.end(), glyphs.begin())) << "the glyphs asked for come first";
    EXPECT_LT(subset.size(), bytes_.size() / 4);

    Face part(subset);
    ASSERT_NE(part.face, nullptr) << "FreeType reads the subset";
    // The letter A asked for twice must fill two places, since the count follows the list and not
    // the distinct glyphs.
    EXPECT_EQ(part.face->num_glyphs, static_cast<FT_Long>(glyphs.size()));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        // Position i in the list is the glyph's index in the subset, and glyphs[i] is its index in
        // the whole font. The check for an empty shape keeps two failed loads from passing as
        // equal.
        std::vector<long> shape = original.shape(glyphs[i]);
        ASSERT_FALSE(shape.empty());
        EXPECT_EQ(part.shape(static_cast<FT_UInt>(i)), shape);
    }
    bool anyComposite = glyphs.size() > asked.size();
    EXPECT_TRUE(anyComposite) << "the accented letters brought their parts";
}

TEST_F(TrueTypeSubset, DamagedFilesAndGlyphsOutOfRangeAreRefused)
{
    // Glyph 0 is valid, so a refusal can only come from the second index, one past the last.
    std::vector<uint32_t> beyond{0, static_cast<uint32_t>(font_->glyphCount())};
    std::string out;
    EXPECT_FALSE(font_->subset(beyond, out));

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a font", std::string(1000, 'x')},
        {"cut after the table directory", bytes_.substr(0, 12 + 16 * 8)},
        {"cut in half", bytes_.substr(0, bytes_.size() / 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrueTypeFont::parse(c.bytes), nullptr) << c.what;
    EXPECT_EQ(TrueTypeFont::load("/nonexistent/font.ttf"), nullptr);
}

// A file damaged anywhere is refused or read within its bounds, whatever
// its tables claim (the sanitizers check the reads): bytes of the table
// directory, of the tables of metrics and offsets, and of the outlines of
// the glyphs taken.
TEST_F(TrueTypeSubset, DamagedTablesAreReadWithinTheFile)
{
    Face original(bytes_);
    ASSERT_NE(original.face, nullptr);
    // Reads a big-endian number, the byte order of TrueType files. The casts to uint8_t keep a
    // byte of 0x80 or more from being sign-extended over the others. It reads the undamaged
    // bytes_, so the ranges below are the real ones.
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at]) << 24 |
                                     static_cast<uint8_t>(bytes_[at + 1]) << 16 |
                                     static_cast<uint8_t>(bytes_[at + 2]) << 8 | static_cast<uint8_t>(bytes_[at + 3]));
    };
    // A stretch of the file that may be damaged. Its size must not be 0, because it is used as a
    // divisor below.
    struct Range {
        std::size_t begin, size;
    };
    std::vector<Range> ranges;
    int tables = static_cast<uint8_t>(bytes_[4]) << 8 | static_cast<uint8_t>(bytes_[5]);
    // The directory is a 12-byte header and 16 bytes for each table: with 10 tables, bytes 0 to
    // 171.
    ranges.push_back({0, 12 + 16u * tables});
    for (int i = 0; i < tables; ++i) {
        // A record holds the tag at 0, the table's offset at 8 and its length at 12. Record 2
        // starts at byte 44, so its offset is read at 52 and its length at 56.
        std::size_t record = 12 + 16u * i;
        std::string tag = bytes_.substr(record, 4);
        if (tag == "head" || tag == "hhea" || tag == "maxp" || tag == "hmtx" || tag == "name")
            ranges.push_back({u32(record + 8), u32(record + 12)});
        if (tag == "loca" || tag == "glyf") // the start: the first glyphs' entries and outlines
            ranges.push_back({u32(record + 8), std::min<std::size_t>(u32(record + 12), 4096)});
    }
    std::vector<uint32_t> wanted{0, 1, 2, 3, FT_Get_Char_Index(original.face, 0xE9)};
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(14);
    int read = 0;
    for (int round = 0; round < 1000; ++round) {
        std::string damaged = bytes_;
        for (int i = 0; i < 3; ++i) {
            // The range is drawn first and the byte within it second, so a small table is hit as
            // often as a large one.
            const Range& range = ranges[random() % ranges.size()];
            // The new byte may equal the old one, and two draws may meet, so a round changes at
            // most three bytes.
            damaged[range.begin + random() % range.size] = static_cast<char>(random());
        }
        auto font = TrueTypeFont::parse(damaged);
        if (!font)
            continue;
        ++read;
        std::vector<uint32_t> glyphs = wanted;
        std::string out;
        // Refusing is as good an outcome as succeeding here; only a success must still hold all
        // the glyphs asked for.
        if (font->subset(glyphs, out)) {
            EXPECT_GE(glyphs.size(), wanted.size());
        }
        // The value is not checked, as damaged metrics may give any; the call is made for the
        // reads it does.
        font->advance(glyphs.back());
    }
    // Without this the test would also pass if parse() refused every file and nothing was read.
    EXPECT_GT(read, 500) << "most damage leaves a font to read";
}

} // namespace
