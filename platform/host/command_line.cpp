/*
 * Sorts argv in one pass into Qt's options, file names and an action for the caller to take. Each
 * word is tried as a file name, then the program's own options, then Qt's tables, and the first
 * word that fits none ends the pass. The Qt words stay pointers into argv, so argv must outlive
 * the result; file names are copied.
 */
#include "platform/host/command_line.h"

#include <cstring>
#include <string_view>

namespace host {
namespace {

// Qt's documented options (QGuiApplication, QApplication and the X11
// ones), with whether the next word is their value.
struct QtOption {
    const char* name;
    bool takesValue;
};

constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},       {"nograb", false},       {"dograb", false},
};

// Options Qt also takes as one word, "-name=value".
constexpr const char* kQtJoinedOptions[] = {"style", "stylesheet", "qmljsdebugger"};

const QtOption* QtOptionNamed(std::string_view name)
{
    for (const QtOption& option : kQtOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// Needs the '=': "style=x" matches on "style", while "platform=xcb" is refused and ends as a usage
// error.
bool IsQtJoinedOption(std::string_view name)
{
    std::size_t eq = name.find('=');
    if (eq == std::string_view::npos)
        return false;
    for (const char* joined : kQtJoinedOptions)
        if (name.substr(0, eq) == joined)
            return true;
    return false;
}

} // namespace

CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine line;
    if (argc > 0)
        line.qtArguments.push_back(argv[0]);
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        // The size test takes "" and "-" as names and makes word[1] below valid.
        if (!options || word.size() < 2 || word[0] != '-') {
            line.files.emplace_back(word);
            continue;
        }
        if (word == "--") {
            options = false;
            continue;
        }
        if (word == "--help" || word == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (word == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        std::string_view name = word.substr(word[1] == '-' ? 2 : 1);
        if (const QtOption* qt = QtOptionNamed(name)) {
            line.qtArguments.push_back(argv[i]);
            // The next word is taken unseen, so "-style --help" gives Qt "--help" as the style; a
            // last word without a value passes alone.
            if (qt->takesValue && i + 1 < argc) {
                if (name == "platform")
                    line.platform = argv[i + 1];
                line.qtArguments.push_back(argv[++i]);
            }
            continue;
        }
        if (IsQtJoinedOption(name)) {
            line.qtArguments.push_back(argv[i]);
            continue;
        }
        line.action = CommandLine::Action::UsageError;
        line.badOption = word;
        return line;
    }
    // The closing null is not an argument: main passes size() - 1 as the count. The early returns
    // skip it, so only Run's list is complete.
    line.qtArguments.push_back(nullptr);
    return line;
}

} // namespace host
