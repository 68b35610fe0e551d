/*
 * Builds the file as one growing string, each object noting the byte at which it starts. A caller
 * reserves numbers first, writes each of them through object or stream in whatever order suits it,
 * and calls finish last, which turns the noted offsets into the cross-reference table.
 */
#include "platform/gdi/pdf/pdf_file_writer.h"

#include <zlib.h>

#include <cstdio>

namespace gdi::pdf {

PdfFileWriter::PdfFileWriter()
{
    // The second line's bytes above 127 tell file transfers it is binary.
    bytes_ = "%PDF-1.5\n%\xB5\xED\xAE\xFB\n";
}

int PdfFileWriter::reserve()
{
    // Numbers start at 1, since object 0 heads the free list. The 0 kept here can mean "not
    // written" because the header already fills the first bytes.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfFileWriter::object(int number, std::string_view body)
{
    offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
    bytes_ += std::to_string(number);
    bytes_ += " 0 obj\n";
    bytes_ += body;
    bytes_ += "\nendobj\n";
}

bool PdfFileWriter::stream(int number, std::string_view entries, std::string_view data)
{
    // Level 3: a picture's file about as small as at the default level, in
    // less than half its time (most of what writing the file costs).
    constexpr int kLevel = 3;
    // compress2 takes the room from size and puts the deflated length back into it; /Length must
    // be the latter.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), kLevel) != Z_OK)
        return false;
    deflated.resize(size);
    std::string body = "<< /Length " + std::to_string(size) + " /Filter /FlateDecode";
    if (!entries.empty()) {
        body += ' ';
        body += entries;
    }
    body += " >>\nstream\n";
    body += deflated;
    body += "\nendstream";
    object(number, body);
    return true;
}

bool PdfFileWriter::finish(int root, int info, std::string& out)
{
    for (std::size_t offset : offsets_)
        if (offset == 0)
            return false;
    std::size_t xref = bytes_.size();
    bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t offset : offsets_) {
        // Every entry must be exactly 20 bytes, the space before the newline included, as readers
        // find entry n by multiplication.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        bytes_ += entry;
    }
    bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
              " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    out = std::move(bytes_);
    bytes_.clear();
    return true;
}

} // namespace gdi::pdf
