// exports_from_def: reads a module definition (.def) and writes a C++ source
// that defines the module's export table, {name, ordinal, address} for every
// entry of EXPORTS, and the rest of the definition, and registers both with
// the kernel before main runs.
//
// Usage: exports_from_def INPUT.def OUTPUT.cpp [--include HEADER]...
//                         [--signature 'NAME=RESULT (PARAMETERS)']...
// Every exported name needs a signature, e.g.
//   --signature 'WNDPROC=LONG FAR PASCAL (HWND, WORD, WORD, LONG)'
// so that the table can declare the procedure; the headers given with
// --include are included as well, so that a signature that disagrees with the
// program's own declaration does not compile.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Export {
    std::string name;
    unsigned ordinal = 0;
};

struct Definition {
    std::string name;
    std::string description;
    std::string exeType;
    bool protectedModeOnly = false;
    bool multipleData = false;
    unsigned heapSize = 0;
    unsigned stackSize = 0;
    std::vector<Export> exports;
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Fail(const std::string& file, int line, const std::string& message)
{
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    return false;
}

// The line without its comment (from a ';' outside quotes).
std::string StripComment(const std::string& line)
{
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

bool ParseNumber(const std::string& word, unsigned maximum, unsigned& value)
{
    if (word.empty() || word.size() > 6)
        return false;
    unsigned v = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > maximum)
        return false;
    value = v;
    return true;
}

// clang-format off
const std::set<std::string> kKeywords = {
    "NAME", "LIBRARY", "DESCRIPTION", "EXETYPE", "PROTMODE", "REALMODE", "STUB", "CODE",
    "DATA", "SEGMENTS", "HEAPSIZE", "STACKSIZE", "EXPORTS", "IMPORTS", "VERSION",
};
// clang-format on

bool ReadDefinition(const std::string& path, Definition& def)
{
    std::ifstream in(path);
    if (!in)
        return Fail(path, 0, "cannot be read");
    std::string section;
    std::string raw;
    int number = 0;
    std::set<std::string> names;
    std::set<unsigned> ordinals;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = StripComment(raw);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        std::string keyword = Upper(first);
        if (kKeywords.count(keyword)) {
            section = keyword;
            std::string rest;
            std::getline(words, rest);
            size_t start = rest.find_first_not_of(" \t");
            rest = start == std::string::npos ? "" : rest.substr(start);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.pop_back();
            std::istringstream restWords(rest);
            std::string word;
            if (keyword == "NAME" || keyword == "LIBRARY") {
                if (!(restWords >> def.name))
                    return Fail(path, number, keyword + " needs a module name");
            } else if (keyword == "DESCRIPTION") {
                if (rest.size() < 2 || (rest[0] != '\'' && rest[0] != '"') || rest.back() != rest[0])
                    return Fail(path, number, "DESCRIPTION needs a quoted text");
                def.description = rest.substr(1, rest.size() - 2);
            } else if (keyword == "EXETYPE") {
                restWords >> def.exeType;
            } else if (keyword == "PROTMODE") {
                def.protectedModeOnly = true;
            } else if (keyword == "DATA") {
                while (restWords >> word) {
                    std::string w = Upper(word);
                    if (w == "MULTIPLE")
                        def.multipleData = true;
                    else if (w == "SINGLE" || w == "NONE")
                        def.multipleData = false;
                }
            } else if (keyword == "HEAPSIZE" || keyword == "STACKSIZE") {
                unsigned value = 0;
                if (!(restWords >> word) || !ParseNumber(word, 0xFFFF, value))
                    return Fail(path, number, keyword + " needs a number from 0 to 65535");
                (keyword == "HEAPSIZE" ? def.heapSize : def.stackSize) = value;
            } else if (keyword == "EXPORTS" && !rest.empty()) {
                return Fail(path, number, "put the exports on the lines after EXPORTS");
            }
            continue;
        }
        if (section != "EXPORTS") {
            if (section == "SEGMENTS" || section == "IMPORTS")
                continue;
            return Fail(path, number, "unknown statement '" + first + "'");
        }
        // entryname[=internalname] [@ordinal] [RESIDENTNAME] [NODATA] [parameter words]
        Export entry;
        entry.name = first.substr(0, first.find('='));
        std::string word;
        while (words >> word) {
            if (word[0] == '@') {
                std::string digits = word.substr(1);
                if (digits.empty())
                    words >> digits;
                if (!ParseNumber(digits, 0xFFFF, entry.ordinal) || entry.ordinal == 0)
                    return Fail(path, number, "bad ordinal for " + entry.name);
            }
        }
        if (!names.insert(entry.name).second)
            return Fail(path, number, entry.name + " is exported twice");
        if (entry.ordinal && !ordinals.insert(entry.ordinal).second)
            return Fail(path, number, "ordinal " + std::to_string(entry.ordinal) + " is used twice");
        def.exports.push_back(entry);
    }
    if (def.name.empty())
        return Fail(path, number, "no NAME statement");
    // Entries without an ordinal get the next free ones, in order.
    unsigned next = 1;
    for (Export& entry : def.exports) {
        if (entry.ordinal)
            continue;
        while (ordinals.count(next))
            ++next;
        entry.ordinal = next;
        ordinals.insert(next);
    }
    return true;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: exports_from_def INPUT.def OUTPUT.cpp [--include HEADER]... "
                             "[--signature 'NAME=RESULT (PARAMETERS)']...\n");
        return 2;
    }
    std::vector<std::string> includes;
    std::map<std::string, std::pair<std::string, std::string>> signatures; // name -> result, parameters
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", option.c_str());
            return 2;
        }
        std::string value = argv[++i];
        if (option == "--include") {
            includes.push_back(value);
        } else if (option == "--signature") {
            size_t equals = value.find('=');
            size_t open = value.find('(', equals == std::string::npos ? 0 : equals);
            if (equals == std::string::npos || open == std::string::npos || value.back() != ')') {
                std::fprintf(stderr, "bad signature '%s'\n", value.c_str());
                return 2;
            }
            std::string result = value.substr(equals + 1, open - equals - 1);
            while (!result.empty() && result.back() == ' ')
                result.pop_back();
            signatures[value.substr(0, equals)] = {result, value.substr(open)};
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }

    Definition def;
    if (!ReadDefinition(argv[1], def))
        return 1;
    for (const Export& entry : def.exports) {
        if (!signatures.count(entry.name)) {
            std::fprintf(stderr, "%s: no --signature given for the export %s\n", argv[1], entry.name.c_str());
            return 1;
        }
    }

    std::string text;
    text += "// Generated by exports_from_def from the module definition. Do not edit.\n";
    text += "#include <windows.h>\n\n";
    text += "#include \"platform/kernel/resources/module_exports.h\"\n";
    for (const std::string& header : includes)
        text += "#include \"" + header + "\"\n";
    text += "\n";
    for (const Export& entry : def.exports) {
        const auto& [result, parameters] = signatures[entry.name];
        text += "extern " + result + " " + entry.name + parameters + ";\n";
    }
    text += "\nnamespace {\n\n";
    text += "const kernel::ModuleExport kModuleExports[] = {\n";
    for (const Export& entry : def.exports)
        text += "    {" + Quoted(entry.name) + ", " + std::to_string(entry.ordinal) +
                ", reinterpret_cast<kernel::ExportAddress>(&" + entry.name + ")},\n";
    if (def.exports.empty())
        text += "    {nullptr, 0, nullptr},\n";
    text += "};\n\n";
    text += "struct ModuleExportRegistration {\n";
    text += "    ModuleExportRegistration()\n    {\n";
    text += "        kernel::ModuleDefinition definition;\n";
    text += "        definition.name = " + Quoted(def.name) + ";\n";
    text += "        definition.description = " + Quoted(def.description) + ";\n";
    text += "        definition.exeType = " + Quoted(def.exeType) + ";\n";
    text += std::string("        definition.protectedModeOnly = ") + (def.protectedModeOnly ? "true" : "false") + ";\n";
    text += std::string("        definition.multipleData = ") + (def.multipleData ? "true" : "false") + ";\n";
    text += "        definition.heapSize = " + std::to_string(def.heapSize) + ";\n";
    text += "        definition.stackSize = " + std::to_string(def.stackSize) + ";\n";
    text += "        kernel::RegisterModuleExports(std::span<const kernel::ModuleExport>(kModuleExports, " +
            std::to_string(def.exports.size()) + "), definition);\n";
    text += "    }\n};\n\n";
    text += "const ModuleExportRegistration registration;\n\n";
    text += "} // namespace\n";

    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
