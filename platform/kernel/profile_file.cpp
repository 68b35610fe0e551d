/*
 * Reads an INI file into sections of key and value entries, kept in file order, and answers
 * lookups from them. load() takes in a bounded amount of a regular file and hands the text to
 * parse(), which skips lines it cannot use instead of failing. Lookups scan from the front and
 * ignore ASCII case, so the first match wins. A file that cannot be opened gives an empty profile.
 */
#include "platform/kernel/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

bool IsBlank(char c)
{
    // Treating '\r' as blank lets Trim() drop the end of a CRLF line; '\n' is absent because
    // parse() has already split on it.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c)
{
    // Only A to Z fold, whatever the locale; bytes from 0x80 up must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile profile;
    Section* current = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        // Callers get C strings back: a NUL ends what the line says.
        line = line.substr(0, line.find('\0'));
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A header without ']' leaves the current section in force, so the entries after it
            // still go there.
            if (close == std::string_view::npos)
                continue;
            // A repeated header makes a second section of the same name, which findSection() never
            // reaches. Growing the vector may move its elements, so the pointer is taken anew
            // after each push.
            profile.sections_.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            current = &profile.sections_.back();
            continue;
        }
        // The first '=' divides the line: "a = b=c" gives key "a" and value "b=c". Entries before
        // any section header are dropped.
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr)
            continue;
        std::string_view key = Trim(line.substr(0, equals));
        if (key.empty())
            continue;
        current->entries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1)))});
    }
    return profile;
}

ProfileFile ProfileFile::load(const std::string& path)
{
    // Opened without blocking, so that a FIFO without a writer cannot hold
    // the caller; only a regular file is read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat status {};
    std::string text;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        char chunk[4096];
        while (text.size() < kMaxFileSize) {
            ssize_t n = read(fd, chunk, std::min(sizeof chunk, kMaxFileSize - text.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(chunk, static_cast<std::size_t>(n));
        }
        // A line that the limit cuts in two is not read: its value could
        // have been cut short (a FILE: port naming another file).
        char next = '\n';
        // With the limit reached in mid-line, one more byte is read to tell whether the line goes
        // on. If it does, the text is cut back to just after its last newline, or to nothing when
        // it has none.
        if (text.size() == kMaxFileSize && text.back() != '\n' && read(fd, &next, 1) == 1 && next != '\n') {
            std::size_t lineEnd = text.rfind('\n');
            text.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
        }
    }
    close(fd);
    return parse(text);
}

const ProfileFile::Section* ProfileFile::findSection(std::string_view name) const
{
    for (const Section& section : sections_) {
        if (ProfileNamesEqual(section.name, name))
            return &section;
    }
    return nullptr;
}

ProfileFile::Section* ProfileFile::findSectionForWrite(std::string_view name)
{
    // The cast is sound because this non-const method can only be called on a profile that may be
    // modified.
    return const_cast<Section*>(findSection(name));
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    const Section* found = findSection(section);
    if (!found)
        return std::nullopt;
    for (const Entry& entry : found->entries) {
        if (ProfileNamesEqual(entry.key, key))
            return entry.value;
    }
    return std::nullopt;
}

void ProfileFile::append(std::string_view section, std::string key, std::string value)
{
    Section* found = findSectionForWrite(section);
    if (!found) {
        sections_.push_back({std::string(section), {}});
        found = &sections_.back();
    }
    // An existing key is not replaced: value() would go on returning the earlier entry, so a
    // caller checks for one first.
    found->entries.push_back({std::move(key), std::move(value)});
}

} // namespace kernel
