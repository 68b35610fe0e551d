// The font matches of earlier runs, remembered in a small file so that a
// run whose fonts and fontconfig configuration have not changed finds its
// face without starting fontconfig (which costs more than a whole
// conversion). The file, $XDG_CACHE_HOME/plotvue/font-match (or
// ~/.cache/plotvue/font-match), holds the matches with the environment
// that steers fontconfig and the time and size of every file and folder
// each match depends on; a match is taken only while all of them are as
// written. It is replaced whole (written beside it, then renamed), and any
// content it cannot read through is a miss, never an error.
#pragma once

#include "platform/gdi/text/font_request.h"

#include <optional>
#include <string>
#include <vector>

namespace gdi::text {

class FontMatchCache {
public:
    // The file of this environment; none without XDG_CACHE_HOME or HOME.
    FontMatchCache();
    explicit FontMatchCache(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The remembered choice for the request while it still holds.
    std::optional<FontChoice> find(const FontRequest& request);
    // Remembers a fresh match with what it depends on (the font file
    // itself is added), keeping the other matches that still hold.
    void store(const FontRequest& request, const FontChoice& choice, const std::vector<std::string>& watched);

private:
    struct Entry {
        std::string key;
        FontChoice choice;
    };
    // The file's matches, or none when it is missing, unreadable or stale.
    bool read(std::vector<Entry>& entries, std::vector<std::string>& watched);

    std::string path_;
};

} // namespace gdi::text
