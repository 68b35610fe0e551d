// A font asked for by family and style, and the face found for it.
#pragma once

#include <string>

namespace gdi::text {

struct FontRequest {
    std::string family; // "DejaVu Sans"
    bool bold = false;  // upright, of normal width, bold or regular

    // "DejaVu Sans Bold", "DejaVu Sans": how messages name it.
    std::string name() const { return bold ? family + " Bold" : family; }
    // What the remembered matches are filed under.
    std::string key() const { return family + (bold ? ":bold" : ":regular"); }
};

struct FontChoice {
    std::string path; // the font file
    int index = 0;    // of the face in it
    std::string family;
    std::string style;       // as fontconfig names them: "DejaVu Serif", "Bold"
    bool substitute = false; // not the family and style asked for

    // "DejaVu Serif Bold": the family and style drawn with.
    std::string name() const
    {
        if (style.empty() || style == "Regular" || style == "Book")
            return family;
        return family + " " + style;
    }
};

} // namespace gdi::text
