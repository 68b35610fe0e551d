// Small builders of .res bytes for the tests: entries with ordinal or string
// names, UTF-16 texts, little-endian fields.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace restest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutText(Bytes& out, std::string_view text)
{
    for (char c : text)
        Put16(out, static_cast<uint8_t>(c));
    Put16(out, 0);
}

inline void Align4(Bytes& out)
{
    while (out.size() % 4)
        out.push_back(0);
}

// A TYPE or NAME: a number is an ordinal, anything else a string.
struct Name {
    Name(unsigned ordinal) : ordinal(ordinal) {}
    Name(const char* text) : text(text) {}
    unsigned ordinal = 0;
    std::string text;
};

inline void PutName(Bytes& out, const Name& name)
{
    if (name.text.empty()) {
        Put16(out, 0xFFFF);
        Put16(out, name.ordinal);
    } else {
        PutText(out, name.text);
    }
}

// One RESOURCEHEADER with its data, padded to a DWORD.
inline Bytes Entry(const Name& type, const Name& name, const Bytes& data)
{
    Bytes header;
    PutName(header, type);
    PutName(header, name);
    Align4(header);
    Put32(header, 0);      // DataVersion
    Put16(header, 0x1030); // MemoryFlags
    Put16(header, 0x0409); // LanguageId
    Put32(header, 0);      // Version
    Put32(header, 0);      // Characteristics
    Bytes out;
    Put32(out, static_cast<uint32_t>(data.size()));
    Put32(out, static_cast<uint32_t>(header.size() + 8));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    Align4(out);
    return out;
}

// A whole .res: the empty opening entry, then the given entries.
inline Bytes ResFile(const std::vector<Bytes>& entries)
{
    Bytes out = Entry(0u, 0u, {});
    for (const Bytes& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace restest
