/*
 * Remembers font matches between runs in a small text file. The file holds a format line, the
 * environment, stamps of the watched paths, the matches and an end line. Reading accepts it only
 * if each part still agrees with the present state, so one changed stamp discards all matches.
 * Storing reads the file first to keep matches that still hold, then writes a whole new file and
 * renames it into place.
 */
#include "platform/gdi/text/font_match_cache.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi::text {

namespace {

// Compared exactly on reading, so a change to the layout needs a new line here to make older files
// count as absent.
constexpr std::string_view kFirstLine = "plotvue-font-match 1";
// Far more than any real configuration needs; a larger file is not read.
constexpr std::size_t kMaxFileSize = 1 << 20;

// The variables that tell fontconfig where to look.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// Newline and tab separate the file's lines and fields, so a value containing them could not be
// read back.
bool Printable(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t' || c == '\0'; });
}

// "NAME" when unset, "NAME=value" when set; empty when a value cannot be
// written on one line.
std::string EnvironmentLine(const char* name, bool& writable)
{
    std::string line = std::string("env ") + name;
    if (const char* value = std::getenv(name)) {
        // The flag is only ever cleared, so one call after another can share it and a single bad
        // value is remembered.
        writable = writable && Printable(value);
        line += '=';
        line += value;
    }
    return line;
}

// What a file or folder is now: "- PATH" when missing, else its time and
// size before the path.
std::string Stamp(const std::string& path)
{
    // For a folder, the time changes when an entry is added or removed, which is how a newly
    // installed font is noticed.
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "- " + path;
    return std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
           std::to_string(st.st_size) + " " + path;
}

// Takes a number and the single space after it off the front: "12 34 /a" gives 12 and leaves "34
// /a". A number that ends the text fails, and that is tested before the next character is read.
template <class Number>
bool ParseNumber(std::string_view& text, Number& out)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

// Whether a stamp as Stamp() writes it is what the file or folder is now;
// the path it names goes into `path`. Read without making the stamp anew:
// this runs for every file and folder on every run.
bool StampHolds(std::string_view stamp, std::string& path)
{
    bool missing = stamp.substr(0, 2) == "- ";
    long long seconds = 0, nanoseconds = 0, size = 0;
    if (missing)
        stamp.remove_prefix(2);
    else if (!ParseNumber(stamp, seconds) || !ParseNumber(stamp, nanoseconds) || !ParseNumber(stamp, size))
        return false;
    if (stamp.empty() || stamp[0] != '/')
        return false;
    path.assign(stamp);
    struct stat st;
    // A path recorded as missing holds only while it is still missing, and one recorded as present
    // only while it exists unchanged.
    if (stat(path.c_str(), &st) != 0)
        return missing;
    return !missing && st.st_mtim.tv_sec == seconds && st.st_mtim.tv_nsec == nanoseconds && st.st_size == size;
}

// Keeps empty parts, so an empty style still counts as a field, and returns at least one part even
// for empty text.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool ReadWhole(const std::string& path, std::string& out)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // An empty file is refused too, so after success the text has a last character to look at.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<std::size_t>(st.st_size) <= kMaxFileSize;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < out.size()) {
            ssize_t got = ::read(fd, out.data() + done, out.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero bytes here means the file ended before the size seen above, and the read fails
            // rather than return a partly filled string.
            ok = got > 0;
            if (ok)
                done += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    return ok;
}

bool WriteWhole(int fd, const std::string& text)
{
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from where it stopped.
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

FontMatchCache::FontMatchCache()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (cache && cache[0] == '/')
        folder = cache;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.cache";
    // Without an absolute folder the path stays empty, which turns both find and store into
    // no-ops.
    if (!folder.empty())
        path_ = folder + "/plotvue/font-match";
}

// Fills both vectors as it goes, so after false they may hold part of the file and the caller must
// discard them.
bool FontMatchCache::read(std::vector<Entry>& entries, std::vector<std::string>& watched)
{
    std::string text;
    if (path_.empty() || !ReadWhole(path_, text) || text.back() != '\n')
        return false;
    // The final newline is removed so that splitting does not yield an empty line after the end
    // line.
    text.pop_back();
    std::vector<std::string_view> lines = Split(text, '\n');
    std::size_t at = 0;
    if (lines[at++] != kFirstLine)
        return false;
    bool writable = true;
    // The lines must come in the order of kEnvironment, as store writes them. A variable that was
    // unset and is now set, even to nothing, differs by its equals sign.
    for (const char* name : kEnvironment)
        if (at >= lines.size() || lines[at++] != EnvironmentLine(name, writable))
            return false;
    for (; at < lines.size() && lines[at].substr(0, 6) == "watch "; ++at) {
        std::string path;
        if (!StampHolds(lines[at].substr(6), path))
            return false;
        watched.push_back(std::move(path));
    }
    for (; at < lines.size() && lines[at].substr(0, 5) == "font "; ++at) {
        std::vector<std::string_view> fields = Split(lines[at].substr(5), '\t');
        // The fields are key, index, substitute flag, family, style and path; only the style may
        // be empty.
        if (fields.size() != 6 || fields[0].empty() || fields[3].empty() || fields[5].empty() || fields[5][0] != '/')
            return false;
        Entry entry;
        entry.key = fields[0];
        auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), entry.choice.index);
        if (error != std::errc() || end != fields[1].data() + fields[1].size() || entry.choice.index < 0)
            return false;
        if (fields[2] != "0" && fields[2] != "1")
            return false;
        entry.choice.substitute = fields[2] == "1";
        entry.choice.family = fields[3];
        entry.choice.style = fields[4];
        entry.choice.path = fields[5];
        // Its file must be among what was checked above.
        if (std::find(watched.begin(), watched.end(), entry.choice.path) == watched.end())
            return false;
        entries.push_back(std::move(entry));
    }
    // The end line must be the very last one. This catches a truncated file as well as an unknown
    // line, which stops the loops above early.
    return at + 1 == lines.size() && lines[at] == "end";
}

std::optional<FontChoice> FontMatchCache::find(const FontRequest& request)
{
    std::vector<Entry> entries;
    std::vector<std::string> watched;
    if (!read(entries, watched))
        return std::nullopt;
    for (Entry& entry : entries)
        if (entry.key == request.key())
            return std::move(entry.choice);
    return std::nullopt;
}

void FontMatchCache::store(const FontRequest& request, const FontChoice& choice,
                           const std::vector<std::string>& watched)
{
    if (path_.empty())
        return;
    // The other matches that still hold stay (made by the same
    // configuration, which their stamps show).
    std::vector<Entry> entries;
    std::vector<std::string> before;
    // A file that no longer holds contributes nothing, and the new one starts with this match
    // alone.
    if (!read(entries, before))
        entries.clear();
    std::vector<std::string> all = watched;
    // Removing the old entry keeps one match per key, so find cannot meet an outdated one first.
    std::erase_if(entries, [&](const Entry& entry) { return entry.key == request.key(); });
    entries.push_back({request.key(), choice});

    bool writable = true;
    std::string text(kFirstLine);
    text += '\n';
    for (const char* name : kEnvironment)
        text += EnvironmentLine(name, writable) + "\n";
    // Each font file is watched along with the configuration, because read refuses an entry whose
    // path has no stamp.
    for (const Entry& entry : entries)
        all.push_back(entry.choice.path);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (const std::string& path : all) {
        writable = writable && !path.empty() && path[0] == '/' && Printable(path);
        text += "watch " + Stamp(path) + "\n";
    }
    for (const Entry& entry : entries) {
        const FontChoice& c = entry.choice;
        writable = writable && Printable(entry.key) && Printable(c.family) && Printable(c.style) && !c.family.empty();
        text += "font " + entry.key + "\t" + std::to_string(c.index) + "\t" + (c.substitute ? "1" : "0") + "\t" +
                c.family + "\t" + c.style + "\t" + c.path + "\n";
    }
    text += "end\n";
    // Tested before the disk is touched, so a value that cannot be represented leaves the existing
    // file as it was.
    if (!writable)
        return;

    std::string folder = path_.substr(0, path_.find_last_of('/'));
    std::string parent = folder.substr(0, folder.find_last_of('/'));
    // Creates at most the cache folder and the program's folder in it. The results are ignored
    // because the folders usually exist; if one is really lacking, creating the temporary file
    // fails.
    mkdir(parent.c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    std::string temporary = path_ + ".XXXXXX";
    // Replaces the X characters in the string itself, so temporary then names the file that was
    // created.
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    bool ok = WriteWhole(fd, text);
    // The close stands first so that it runs even after a failed write; its own failure counts as
    // well.
    ok = close(fd) == 0 && ok;
    // The temporary file is in the same folder, so the rename replaces the old file in one step
    // and a reader sees either the old text or the complete new one.
    if (!ok || rename(temporary.c_str(), path_.c_str()) != 0)
        unlink(temporary.c_str());
}

} // namespace gdi::text
