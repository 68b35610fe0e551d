/*
 * Loads a fontconfig configuration, notes the paths it was built from, and walks the sorted fonts
 * until the caller's callback accepts one. The watched paths are gathered before the search, so
 * they are returned even when no font is accepted. The configuration, pattern and font set belong
 * to MatchThroughFontconfig, which frees them before returning; the result holds its own strings.
 */
#include "platform/gdi/text/font_match.h"

#include "platform/gdi/text/fontconfig_library.h"

#include <algorithm>
#include <cstdlib>

namespace gdi::text {

namespace {

using Fc = FontconfigLibrary;

const char* Text(const FcChar8* text)
{
    return reinterpret_cast<const char*>(text);
}

const FcChar8* Fc8(const char* text)
{
    return reinterpret_cast<const FcChar8*>(text);
}

// Copies the absolute paths of a fontconfig list into out and frees the list, which the caller
// must not use again. With withParents, /etc/fonts/fonts.conf also adds /etc/fonts, and a file
// directly under the root adds the root itself.
void AddAll(const Fc& fc, FcStrList* list, std::vector<std::string>& out, bool withParents)
{
    if (!list)
        return;
    while (FcChar8* entry = fc.FcStrListNext(list)) {
        std::string path = Text(entry);
        // The cache accepts only absolute paths; a relative one would depend on the working
        // directory.
        if (path.empty() || path[0] != '/')
            continue;
        out.push_back(path);
        if (std::size_t slash = path.find_last_of('/'); withParents && slash != std::string::npos)
            out.push_back(slash == 0 ? "/" : path.substr(0, slash));
    }
    fc.FcStrListDone(list);
}

// Where a user's own configuration goes, looked at even while it is
// missing: its appearance changes the match.
void AddUserConfiguration(std::vector<std::string>& out)
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configHome;
    // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME. With neither
    // absolute, no path is added here.
    if (config && config[0] == '/')
        configHome = config;
    else if (home && home[0] == '/')
        configHome = std::string(home) + "/.config";
    if (!configHome.empty()) {
        out.push_back(configHome + "/fontconfig");
        out.push_back(configHome + "/fontconfig/fonts.conf");
        out.push_back(configHome + "/fontconfig/conf.d");
    }
    if (home && home[0] == '/') {
        out.push_back(std::string(home) + "/.fonts.conf");
        out.push_back(std::string(home) + "/.fonts.conf.d");
        out.push_back(std::string(home) + "/.fonts");
    }
}

// A font can carry several family names, so each is compared, ignoring case, until the index runs
// out.
bool HasFamily(const Fc& fc, FcPattern* font, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int n = 0; fc.FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (fc.FcStrCmpIgnoreCase(name, Fc8(family.c_str())) == 0)
            return true;
    return false;
}

std::string FirstString(const Fc& fc, FcPattern* font, const char* object)
{
    FcChar8* value = nullptr;
    return fc.FcPatternGetString(font, object, 0, &value) == FcResultMatch && value ? Text(value) : "";
}

// Callers pass -1 where a missing value must not equal a wanted one.
int IntegerOr(const Fc& fc, FcPattern* font, const char* object, int otherwise)
{
    int value = 0;
    return fc.FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : otherwise;
}

} // namespace

FontconfigMatch MatchThroughFontconfig(const FontRequest& request, const std::function<bool(const FontChoice&)>& usable)
{
    FontconfigMatch out;
    const Fc* fc = LoadFontconfig();
    if (!fc)
        return out;
    FcConfig* config = fc->FcInitLoadConfigAndFonts();
    if (!config)
        return out;
    AddAll(*fc, fc->FcConfigGetConfigFiles(config), out.watched, true);
    AddAll(*fc, fc->FcConfigGetConfigDirs(config), out.watched, false);
    AddAll(*fc, fc->FcConfigGetFontDirs(config), out.watched, false);
    AddUserConfiguration(out.watched);
    // Sorted first, because unique removes only neighbouring duplicates, and a folder can come
    // from several of these lists.
    std::sort(out.watched.begin(), out.watched.end());
    out.watched.erase(std::unique(out.watched.begin(), out.watched.end()), out.watched.end());

    const int weight = request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    if (FcPattern* pattern = fc->FcPatternCreate()) {
        fc->FcPatternAddString(pattern, FC_FAMILY, Fc8(request.family.c_str()));
        fc->FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        fc->FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        fc->FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        fc->FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // The diagrams' text is in Western European code pages: the same
        // answer whatever language the user's locale names.
        fc->FcPatternAddString(pattern, FC_LANG, Fc8("en"));
        // Both substitutions must come before the sort: the first applies the configuration's
        // rules, such as aliases, and the second fills in what the pattern still leaves open.
        fc->FcConfigSubstitute(config, pattern, FcMatchPattern);
        fc->FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list and can
        // still be tried.
        if (FcFontSet* fonts = fc->FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < fonts->nfont && !out.choice; ++i) {
                FcPattern* font = fonts->fonts[i];
                FontChoice choice;
                choice.path = FirstString(*fc, font, FC_FILE);
                choice.index = IntegerOr(*fc, font, FC_INDEX, 0);
                choice.family = FirstString(*fc, font, FC_FAMILY);
                choice.style = FirstString(*fc, font, FC_STYLE);
                // A font counts as a substitute if its family, weight or slant differs from the
                // request. A missing weight or slant reads as -1 and so counts as different.
                choice.substitute = !HasFamily(*fc, font, request.family) ||
                                    IntegerOr(*fc, font, FC_WEIGHT, -1) != weight ||
                                    IntegerOr(*fc, font, FC_SLANT, -1) != FC_SLANT_ROMAN;
                // The callback comes last because it may open the file and keep it. The other
                // tests match what the cache demands of an entry: an absolute path and a family
                // name.
                if (!choice.path.empty() && choice.path[0] == '/' && !choice.family.empty() && usable(choice))
                    out.choice = std::move(choice);
            }
            fc->FcFontSetDestroy(fonts);
        }
        fc->FcPatternDestroy(pattern);
    }
    // This configuration was loaded for this call alone and never made the current one, so it is
    // freed here.
    fc->FcConfigDestroy(config);
    return out;
}

} // namespace gdi::text
