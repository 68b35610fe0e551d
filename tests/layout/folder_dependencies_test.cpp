// Every dependency between the program's folders points down: the shell,
// then the dialogs and the output commands, then the renderer, then the
// document. A folder includes headers of its own and of the folders below
// it only, and the library built from it uses no symbol that a library of a
// folder above it defines. The string and menu ids of resources/ are for
// the code that shows those texts.
//
// The converter stands on the platform's public face only: windows.h and
// the headers of plotvue_platform/, none of the platform's implementation;
// of the program it takes the document, the renderer and the printed page.
// The program sees windows.h alone.
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayUse = {
    {"shell", {"dialogs", "output", "render", "document", "resources"}},
    {"dialogs", {"document"}},
    {"output", {"render", "document", "resources"}},
    {"render", {"document"}},
    {"document", {}},
};

struct Library {
    const char* folder;
    const char* file;
};

// A build without the viewer has the libraries the converter takes alone.
// clang-format off
const Library kLibraries[] = {
#if PLOTVUE_VIEWER_BUILT
    {"shell", LIBRARY_plotvue_shell},     {"dialogs", LIBRARY_plotvue_dialogs},
    {"output", LIBRARY_plotvue_output},
#endif
    {"output", LIBRARY_plotvue_print_page},
    {"render", LIBRARY_plotvue_render},
    {"render", LIBRARY_plotvue_view},     {"document", LIBRARY_plotvue_document},
};
// clang-format on

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The global symbols nm lists for a static library: defined ones, or the
// undefined ones it needs from elsewhere.
std::set<std::string> Symbols(const std::string& library, bool defined)
{
    std::string command = std::string("'") + PLOTVUE_NM + "' -g --format=posix " +
                          (defined ? "--defined-only " : "--undefined-only ") + "'" + library + "' 2>/dev/null";
    std::set<std::string> symbols;
    std::istringstream lines(testsupport::ShellOutput(command));
    for (std::string entry; std::getline(lines, entry);) {
        std::size_t blank = entry.find(' ');
        // "member.o:" lines name the objects; symbol lines are "name type ...".
        if (blank != std::string::npos && blank > 0)
            symbols.insert(entry.substr(0, blank));
    }
    return symbols;
}

TEST(FolderDependencies, EveryIncludeOfAnotherFolderPointsDown)
{
    const std::regex include(R"re(#[ \t]*include[ \t]*"([a-z_]+)/[^"]*")re");
    for (const auto& [folder, mayUse] : kMayUse) {
        int files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(PLOTVUE_SOURCE_DIR) / folder)) {
            std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            ++files;
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
                std::string used = (*it)[1];
                EXPECT_TRUE(used == folder || mayUse.count(used) > 0)
                    << folder << "/" << entry.path().filename().string() << ": " << (*it)[0];
            }
        }
        EXPECT_GT(files, 0) << folder;
    }
}

// Every #include of the .cpp and .h files under the folder, with the file
// it is in.
std::vector<std::pair<std::string, std::string>> Includes(const fs::path& folder)
{
    const std::regex include(R"re(#[ \t]*include[ \t]*["<]([^">]*)[">])re");
    std::vector<std::pair<std::string, std::string>> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::string text = ReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
            found.emplace_back(entry.path().lexically_relative(PLOTVUE_SOURCE_DIR).string(), (*it)[1]);
    }
    return found;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

const std::regex kProjectFolder(
    R"re((shell|dialogs|output|render|document|resources|tools|platform|kernel|gdi|user|host|win16)/.*)re");
const std::regex kConverterMayInclude(R"re((document|render)/[a-z_]+\.h|output/print_page\.h)re");

TEST(FolderDependencies, TheConverterIncludesOnlyThePlatformsPublicHeaders)
{
    auto includes = Includes(fs::path(PLOTVUE_SOURCE_DIR) / "tools" / "plotvue-export");
    ASSERT_FALSE(includes.empty());
    int publicOnes = 0;
    for (const auto& [file, header] : includes) {
        EXPECT_FALSE(StartsWith(header, "platform/") || header.find("../") != std::string::npos)
            << file << " includes " << header;
        publicOnes += StartsWith(header, "plotvue_platform/");
        // Of the project's own folders, only the program's document and
        // renderer, and the printed page that plotvue_print_page holds.
        if (std::regex_match(header, kProjectFolder)) {
            EXPECT_TRUE(std::regex_match(header, kConverterMayInclude)) << file << " includes " << header;
        }
    }
    EXPECT_GT(publicOnes, 0);

    for (const auto& entry : kMayUse)
        for (const auto& [file, header] : Includes(fs::path(PLOTVUE_SOURCE_DIR) / entry.first))
            EXPECT_FALSE(StartsWith(header, "plotvue_platform/")) << file << " includes " << header;
}

TEST(FolderDependencies, NoLibraryNeedsASymbolOfAFolderAboveIt)
{
    for (const Library& lower : kLibraries) {
        std::set<std::string> needed = Symbols(lower.file, false);
        ASSERT_FALSE(Symbols(lower.file, true).empty()) << "nm read nothing from " << lower.file;
        const std::set<std::string>& mayUse = kMayUse.at(lower.folder);
        for (const Library& other : kLibraries) {
            if (std::string(other.folder) == lower.folder || mayUse.count(other.folder) > 0)
                continue;
            for (const std::string& symbol : Symbols(other.file, true))
                EXPECT_EQ(needed.count(symbol), 0u)
                    << lower.folder << " uses " << symbol << ", which " << other.folder << " defines";
        }
    }
}

} // namespace
