// A PDF file written object by object into memory: numbered objects (a
// number can be taken before its object is written, for references ahead),
// streams deflated, and the cross-reference table and trailer at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gdi::pdf {

class PdfFileWriter {
public:
    PdfFileWriter();

    // A new object number, for an object written later.
    int reserve();
    // Writes object `number` (from reserve) with that body ("<< ... >>").
    void object(int number, std::string_view body);
    // Writes object `number` as a stream of the data, deflated; `entries`
    // are further entries of its dictionary ("/Subtype /Image ..."). false
    // when zlib fails.
    bool stream(int number, std::string_view entries, std::string_view data);

    // The whole file, with the catalog `root` and the document information
    // `info`; false when an object reserved was never written.
    bool finish(int root, int info, std::string& out);

private:
    std::string bytes_;
    std::vector<std::size_t> offsets_; // of object n at n - 1; 0 not written
};

} // namespace gdi::pdf
