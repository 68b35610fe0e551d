/*
 * Gives character ids to the glyphs a page uses and later writes them as an embedded subset font.
 * cid appends to glyphs_, unicode_ and widths_ together, so one id indexes all three, and ids_
 * finds a pair seen before. write relies on that order for the subset, the W array and the
 * ToUnicode map, and ids given after it are not in what it wrote. The TrueTypeFont is held by
 * reference and must outlive this object.
 */
#include "platform/gdi/pdf/embedded_font.h"

#include "platform/gdi/pdf/pdf_file_writer.h"
#include "platform/gdi/pdf/true_type_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace gdi::pdf {

namespace {

// Four digits match the two-byte codes of the codespace range in write; 10 becomes 000A.
void AppendHex4(std::string& out, uint32_t value)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value & 0xFFFF));
    out += digits;
}

// A unit of the font in thousandths of an em, rounded.
int Thousandths(int units, int unitsPerEm)
{
    return static_cast<int>(std::floor(units * 1000.0 / unitsPerEm));
}

} // namespace

EmbeddedFont::EmbeddedFont(const TrueTypeFont& font) : font_(font)
{
    // Id 0 is entered here without a place in ids_, so the first id that cid adds is 1 and used()
    // stays false until then.
    glyphs_.push_back(0);
    unicode_.push_back(0);
    widths_.push_back(Thousandths(font.advance(0), font.unitsPerEm()));
}

uint16_t EmbeddedFont::cid(uint32_t glyph, uint32_t unicode)
{
    // A glyph number the font does not have is shown as glyph 0, but the pair still gets an id of
    // its own, which keeps its character in the ToUnicode map.
    if (glyph >= static_cast<uint32_t>(font_.glyphCount()))
        glyph = 0;
    auto [at, added] = ids_.emplace(std::make_pair(glyph, unicode), static_cast<uint16_t>(glyphs_.size()));
    if (added) {
        // Ids are 16-bit: with 65536 entries the cast above has wrapped to 0, so the new pair is
        // dropped again and id 0 answers for it.
        if (glyphs_.size() > 0xFFFF) {
            ids_.erase(at);
            return 0;
        }
        glyphs_.push_back(glyph);
        unicode_.push_back(unicode);
        widths_.push_back(Thousandths(font_.advance(glyph), font_.unitsPerEm()));
    }
    return at->second;
}

int EmbeddedFont::width(uint16_t cid) const
{
    return cid < widths_.size() ? widths_[cid] : 0;
}

double EmbeddedFont::designWidth(uint16_t cid) const
{
    // An advance of 1229 units at 2048 to the em gives about 600.1 here, where width answers 600.
    return cid < glyphs_.size() ? font_.advance(glyphs_[cid]) * 1000.0 / font_.unitsPerEm() : 0;
}

bool EmbeddedFont::write(PdfFileWriter& file, int number) const
{
    // The subset is made from a copy, so the ids stay as they were given out, and before the file
    // is touched, so a failure here leaves no objects behind.
    std::vector<uint32_t> glyphs = glyphs_;
    std::string program;
    if (!font_.subset(glyphs, program))
        return false;

    // A subset's name: six capitals of its own, from the glyphs it holds.
    uint32_t hash = 2166136261u;
    for (uint32_t glyph : glyphs_)
        hash = (hash ^ glyph) * 16777619u;
    std::string name;
    // The letters are base-26 digits, lowest first: a hash of 27 gives BBAAAA. The same glyphs in
    // the same order get the same letters.
    for (int i = 0; i < 6; ++i, hash /= 26)
        name += static_cast<char>('A' + hash % 26);
    name += '+' + font_.postScriptName();

    // The objects refer to one another by number, so the numbers are reserved before the first
    // object is written.
    int cidFont = file.reserve(), descriptor = file.reserve(), fontFile = file.reserve(), toUnicode = file.reserve();
    int upem = font_.unitsPerEm();
    file.object(number, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
                            " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
    // The W array starts at id 0 and lists the widths without gaps, so widths_ must hold one entry
    // for each id.
    std::string widths;
    for (int w : widths_)
        widths += ' ' + std::to_string(w);
    file.object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                             " /FontDescriptor " +
                             std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W [0 [" + widths + " ]] >>");
    file.object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
                                std::to_string(Thousandths(font_.xMin(), upem)) + ' ' +
                                std::to_string(Thousandths(font_.yMin(), upem)) + ' ' +
                                std::to_string(Thousandths(font_.xMax(), upem)) + ' ' +
                                std::to_string(Thousandths(font_.yMax(), upem)) + "] /ItalicAngle 0 /Ascent " +
                                std::to_string(Thousandths(font_.ascender(), upem)) + " /Descent " +
                                std::to_string(Thousandths(font_.descender(), upem)) + " /CapHeight " +
                                std::to_string(Thousandths(font_.ascender(), upem)) + " /StemV 80 /FontFile2 " +
                                std::to_string(fontFile) + " 0 R >>");
    if (!file.stream(fontFile, "/Length1 " + std::to_string(program.size()), program))
        return false;

    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Blocks of at most 100 entries; id 0 (.notdef) stands for no character.
    std::size_t ids = unicode_.size() - 1;
    // With 250 ids the blocks hold 100, 100 and 50 entries; with none besides id 0, no block is
    // written.
    for (std::size_t first = 1; first <= ids; first += 100) {
        std::size_t last = std::min(ids, first + 99);
        cmap += std::to_string(last - first + 1) + " beginbfchar\n";
        for (std::size_t id = first; id <= last; ++id) {
            cmap += '<';
            AppendHex4(cmap, static_cast<uint32_t>(id));
            cmap += "> <";
            AppendHex4(cmap, unicode_[id]);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return file.stream(toUnicode, "", cmap);
}

} // namespace gdi::pdf
