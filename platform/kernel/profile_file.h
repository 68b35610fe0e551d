// The contents of one initialisation file (WIN.INI) as sections of keys.
// Names are matched without regard to case; the first of several sections or
// keys of the same name is the one found, as Windows does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

class ProfileFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Parses the text of an initialisation file. Lines are "[section]",
    // "key=value" (key and value with their surrounding blanks dropped), or
    // comments starting with ';'; anything else is ignored. Lines may end in
    // CR LF; a NUL byte ends its line. Entries before the first section
    // belong to no section.
    static ProfileFile parse(std::string_view text);

    // As much of a file as Windows 3.x reads of an initialisation file;
    // the rest is ignored.
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    // Reads and parses the first kMaxFileSize bytes of a file, without a
    // last line that runs on past them. A file that
    // cannot be read, or that is not a regular file (a FIFO, a device, a
    // directory), is an empty profile, as a missing one is.
    static ProfileFile load(const std::string& path);

    const Section* findSection(std::string_view name) const;
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    const std::vector<Section>& sections() const { return sections_; }

    // Adds an entry at the end of the section, creating the section when it
    // is missing.
    void append(std::string_view section, std::string key, std::string value);

private:
    Section* findSectionForWrite(std::string_view name);

    std::vector<Section> sections_;
};

bool ProfileNamesEqual(std::string_view a, std::string_view b);

} // namespace kernel
