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
//
// The platform's layers point down the same way: KERNEL, then GDI, then
// USER, then the host on top; none includes the program. Inside GDI the
// fonts (text/) lie below the DC core, and the drivers (raster, metafile,
// bounds, image, the page base) stand on the core and the fonts and include
// each other only where one is built on another (PDF and SVG on the page
// base, the printer on PDF). The core's folders (dc/, objects/, mapping/,
// drawing_bounds/) and USER's (windows/, widgets/, messages/, ...) include
// each other only as the table below allows; a driver sees the core's DCs,
// objects and mapping, never its drawing bounds. What GDI offers the layers above is its face,
// include/win16_gdi/; USER and the host see GDI through it alone. A header
// of plotvue_platform/ or win16_gdi/ belongs to the layer that implements it
// and may be included from that layer and the ones above. No library of the
// platform uses a symbol that a library of a layer above defines.
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
    R"re((shell|dialogs|output|render|document|resources|tools|platform|kernel|gdi|user|host|win16|win16_gdi)/.*)re");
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
            EXPECT_FALSE(StartsWith(header, "plotvue_platform/") || StartsWith(header, "win16_gdi/"))
                << file << " includes " << header;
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

// The platform's folders: what each may include of the others (its own
// folder always). "gdi/include" is GDI's face; "gdi" the files at GDI's top
// (the warm-up and the dialogs' fonts), which reach into all of GDI.
std::set<std::string> With(std::set<std::string> base, std::initializer_list<std::string> more)
{
    base.insert(more.begin(), more.end());
    return base;
}
// What lies below the DC core, for each of its folders.
const std::set<std::string> kGdiCoreBase = {"gdi/text", "gdi/include", "kernel"};
const std::set<std::string> kGdiDriverBase =
    With(kGdiCoreBase, {"gdi/core/dc", "gdi/core/objects", "gdi/core/mapping"});
std::set<std::string> DriverBase(std::set<std::string> more)
{
    more.insert(kGdiDriverBase.begin(), kGdiDriverBase.end());
    return more;
}
// USER stands on GDI's face and KERNEL.
const std::set<std::string> kUserBase = {"gdi/include", "kernel"};
const std::map<std::string, std::set<std::string>> kPlatformMayUse = {
    {"kernel", {}},
    {"gdi/include", {"kernel"}},
    {"gdi/text", {"gdi/include", "kernel"}},
    {"gdi/core/dc", With(kGdiCoreBase, {"gdi/core/objects", "gdi/core/mapping", "gdi/core/drawing_bounds"})},
    {"gdi/core/objects", With(kGdiCoreBase, {"gdi/core/dc"})},
    {"gdi/core/mapping", With(kGdiCoreBase, {"gdi/core/dc"})},
    {"gdi/core/drawing_bounds", With(kGdiCoreBase, {"gdi/core/dc", "gdi/core/mapping"})},
    {"gdi/raster", kGdiDriverBase},
    {"gdi/metafile", kGdiDriverBase},
    {"gdi/bounds", kGdiDriverBase},
    {"gdi/image", kGdiDriverBase},
    {"gdi/page", kGdiDriverBase},
    {"gdi/testing", kGdiDriverBase},
    {"gdi/pdf", DriverBase({"gdi/page"})},
    {"gdi/svg", DriverBase({"gdi/page"})},
    {"gdi/printer", DriverBase({"gdi/page", "gdi/pdf"})},
    {"gdi", DriverBase({"gdi/raster", "gdi/metafile", "gdi/bounds", "gdi/image", "gdi/page", "gdi/pdf", "gdi/svg",
                        "gdi/printer"})},
    {"user/windows", With(kUserBase, {"user/widgets", "user/messages", "user/painting", "user/menus",
                                      "user/scroll_bars", "user/instances", "user/text"})},
    {"user/widgets", With(kUserBase, {"user/windows", "user/menus", "user/scroll_bars", "user/input"})},
    {"user/messages",
     With(kUserBase, {"user/windows", "user/widgets", "user/input", "user/menus", "user/painting", "user/text"})},
    {"user/painting", With(kUserBase, {"user/windows", "user/widgets"})},
    {"user/menus", With(kUserBase, {"user/windows", "user/widgets", "user/painting", "user/text"})},
    {"user/scroll_bars", With(kUserBase, {"user/windows", "user/widgets", "user/input"})},
    {"user/input", With(kUserBase, {"user/windows", "user/widgets"})},
    {"user/instances", kUserBase},
    {"user/text", kUserBase},
    {"user/dialogs", With(kUserBase, {"user/windows", "user/widgets", "user/messages", "user/text"})},
    {"user/clipboard", kUserBase},
    // The host starts the instance and sets its text code page.
    {"host", With(kUserBase, {"user/instances", "user/text"})},
};

// The layers, bottom up, and the layer of a platform folder.
int LayerRank(const std::string& folder)
{
    static const std::map<std::string, int> kRanks = {{"kernel", 0}, {"gdi", 1}, {"user", 2}, {"host", 3}};
    auto it = kRanks.find(folder.substr(0, folder.find('/')));
    return it == kRanks.end() ? -1 : it->second;
}

// The folder of a file under platform/ ("gdi/core/dc" for
// platform/gdi/core/dc/dc_table.h, "gdi/raster" for
// platform/gdi/raster/raster_driver.h, "gdi" for platform/gdi/warm_up.cpp,
// "user/windows" for platform/user/windows/window.h, "kernel" for anything
// under platform/kernel), or "" for platform/include.
std::string PlatformFolder(const std::string& path)
{
    std::vector<std::string> parts;
    for (const auto& part : fs::path(path))
        parts.push_back(part.string());
    if (parts.size() < 3 || parts[0] != "platform" || parts[1] == "include")
        return "";
    if (parts[1] == "gdi" && parts[2] == "core" && parts.size() > 4)
        return "gdi/core/" + parts[3];
    if ((parts[1] == "gdi" || parts[1] == "user") && parts.size() > 3)
        return parts[1] + "/" + parts[2];
    return parts[1];
}

// The folder of the platform that a header named by an include belongs to,
// the same way ("gdi/include" for GDI's face), or "" for one that is not
// the platform's own.
std::string IncludedFolder(const std::string& header)
{
    if (StartsWith(header, "win16_gdi/"))
        return "gdi/include";
    return PlatformFolder(header);
}

// The layer that implements each header of plotvue_platform/: the one whose
// source file includes it first, as its own. A header that no source
// implements (declarations alone) belongs to none, and anyone in the
// platform may include it. Every header of win16_gdi/ is GDI's.
std::map<std::string, int> FaceOwners()
{
    std::map<std::string, int> owners;
    const std::regex first(R"re(#[ \t]*include[ \t]*<(plotvue_platform/[^>]*)>)re");
    const fs::path root = fs::path(PLOTVUE_SOURCE_DIR) / "platform";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        std::string text = ReadFile(entry.path());
        std::size_t at = text.find("#include");
        std::smatch match;
        std::string line = text.substr(at == std::string::npos ? text.size() : at);
        line = line.substr(0, line.find('\n'));
        if (std::regex_search(line, match, first)) {
            int rank = LayerRank(PlatformFolder(entry.path().lexically_relative(PLOTVUE_SOURCE_DIR).string()));
            auto [it, added] = owners.emplace(match[1], rank);
            if (!added)
                it->second = std::min(it->second, rank);
        }
    }
    return owners;
}

TEST(FolderDependencies, EveryIncludeOfThePlatformPointsDown)
{
    const std::map<std::string, int> owners = FaceOwners();
    ASSERT_EQ(owners.count("plotvue_platform/svg_dc.h"), 1u);
    EXPECT_EQ(owners.at("plotvue_platform/svg_dc.h"), LayerRank("gdi"));
    ASSERT_EQ(owners.count("plotvue_platform/file_writing.h"), 1u);
    EXPECT_EQ(owners.at("plotvue_platform/file_writing.h"), LayerRank("kernel"));
    auto includes = Includes(fs::path(PLOTVUE_SOURCE_DIR) / "platform");
    ASSERT_FALSE(includes.empty());
    std::set<std::string> foldersSeen;
    for (const auto& [file, header] : includes) {
        std::string folder = PlatformFolder(file);
        EXPECT_EQ(header.find("../"), std::string::npos) << file << " includes " << header;
        // The platform never includes the program.
        EXPECT_FALSE(std::regex_match(header, kProjectFolder) && !StartsWith(header, "platform/") &&
                     !StartsWith(header, "win16/") && !StartsWith(header, "win16_gdi/"))
            << file << " includes " << header;
        EXPECT_FALSE(StartsWith(header, "platform/include/")) << file << " includes the face by its path: " << header;
        std::string used = IncludedFolder(header); // "" for what is not the platform's own
        if (folder.empty()) {
            // platform/include: the converter's face declares, and includes
            // no implementation.
            EXPECT_TRUE(used.empty()) << file << " includes " << header;
            continue;
        }
        int owner = StartsWith(header, "win16_gdi/") ? LayerRank("gdi") : owners.count(header) ? owners.at(header) : -1;
        EXPECT_LE(owner, LayerRank(folder)) << file << " includes " << header << ", a header of a layer above";
        foldersSeen.insert(folder);
        auto rule = kPlatformMayUse.find(folder);
        ASSERT_NE(rule, kPlatformMayUse.end()) << file << ": no rule for the folder " << folder;
        if (!used.empty()) {
            EXPECT_TRUE(used == folder || rule->second.count(used) > 0) << file << " includes " << header;
        }
    }
    for (const auto& [folder, mayUse] : kPlatformMayUse)
        EXPECT_EQ(foldersSeen.count(folder), 1u) << "no file of platform/" << folder;
}

struct PlatformLibrary {
    const char* layer;
    const char* file;
};

// clang-format off
const PlatformLibrary kPlatformLibraries[] = {
    {"kernel", LIBRARY_win16_kernel}, {"gdi", LIBRARY_win16_gdi},
#if PLOTVUE_VIEWER_BUILT
    {"user", LIBRARY_win16_user},     {"host", LIBRARY_win16_host},
    {"host", LIBRARY_win16_command_line},
#endif
};
// clang-format on

TEST(FolderDependencies, NoPlatformLibraryNeedsASymbolOfALayerAboveIt)
{
    for (const PlatformLibrary& lower : kPlatformLibraries) {
        std::set<std::string> needed = Symbols(lower.file, false);
        ASSERT_FALSE(Symbols(lower.file, true).empty()) << "nm read nothing from " << lower.file;
        for (const PlatformLibrary& upper : kPlatformLibraries) {
            if (LayerRank(upper.layer) <= LayerRank(lower.layer))
                continue;
            for (const std::string& symbol : Symbols(upper.file, true))
                EXPECT_EQ(needed.count(symbol), 0u)
                    << lower.layer << " uses " << symbol << ", which " << upper.layer << " defines";
        }
    }
}

// Every folder of code of the program, the platform and the tools opens
// with a README.md (what it is, what it may use, what uses it) and holds at
// most 24 code files, so that a reader sees its one concern.
TEST(FolderDependencies, EveryFolderOfCodeHasAReadmeAndFewFiles)
{
    const fs::path root = PLOTVUE_SOURCE_DIR;
    std::map<fs::path, int> files;
    for (const char* top : {"shell", "document", "render", "output", "dialogs", "resources", "platform", "tools"}) {
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top, ec)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".c" || extension == ".cpp" || extension == ".h"))
                ++files[entry.path().parent_path()];
        }
    }
    ASSERT_FALSE(files.empty());
    for (const auto& [folder, count] : files) {
        const std::string name = folder.lexically_relative(root).string();
        EXPECT_TRUE(fs::is_regular_file(folder / "README.md")) << name << " has no README.md";
        EXPECT_LE(count, 24) << name << " holds " << count << " code files";
    }
}

} // namespace
