// KERNEL's profile functions: WIN.INI read with Windows' rules. The file is
// $PLOTVUE_WININI, else ${XDG_CONFIG_HOME:-$HOME/.config}/plotvue/win.ini; it
// is read afresh on every call, so changes show at once. When the file names
// no printer ([windows] Device), the system's default CUPS destination stands
// in for it.
#include <windows.h>

#include "platform/kernel/profile_default_device.h"
#include "platform/kernel/profile_file.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ProfilePath()
{
    const char* explicitPath = std::getenv("PLOTVUE_WININI");
    if (explicitPath && *explicitPath)
        return explicitPath;
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return {};
        base = std::string(home) + "/.config";
    }
    return base + "/plotvue/win.ini";
}

// The profile as the program sees it: the file, plus the default printer
// when the file has none and the request can reach the [windows] section.
kernel::ProfileFile LoadProfile(LPCSTR section)
{
    std::string path = ProfilePath();
    kernel::ProfileFile profile = path.empty() ? kernel::ProfileFile() : kernel::ProfileFile::load(path);
    bool reachesWindows = !section || kernel::ProfileNamesEqual(section, "windows");
    if (reachesWindows && !profile.value("windows", "Device")) {
        if (auto device = kernel::DefaultCupsDevice())
            profile.append("windows", "Device", *device);
    }
    return profile;
}

// Copies one string, cut to the buffer with its terminating NUL; returns the
// bytes copied without the NUL.
int CopyString(const std::string& text, LPSTR buffer, int size)
{
    int count = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

// Copies a list of names, each with its NUL, and a NUL after the last. When
// they do not fit, the last one that starts is cut and followed by two NULs
// and the result is size - 2.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    int used = 0;
    for (const std::string& name : names) {
        int needed = static_cast<int>(name.size()) + 1;
        if (used + needed > size - 1) {
            int room = size - 2 - used;
            if (room > 0)
                std::memcpy(buffer + used, name.data(), static_cast<std::size_t>(room));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, name.data(), name.size());
        buffer[used + static_cast<int>(name.size())] = '\0';
        used += needed;
    }
    buffer[used] = '\0';
    return used;
}

} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    kernel::ProfileFile profile = LoadProfile(section);

    if (!section) {
        std::vector<std::string> names;
        for (const auto& s : profile.sections())
            names.push_back(s.name);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> names;
        if (const auto* s = profile.findSection(section)) {
            for (const auto& entry : s->entries)
                names.push_back(entry.key);
        }
        return CopyList(names, buffer, size);
    }
    auto value = profile.value(section, key);
    return CopyString(value ? *value : std::string(defaultValue ? defaultValue : ""), buffer, size);
}

WORD GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    if (!section || !key)
        return static_cast<WORD>(defaultValue);
    auto value = LoadProfile(section).value(section, key);
    if (!value)
        return static_cast<WORD>(defaultValue);
    // The leading decimal digits count; anything else (a sign included)
    // ends the number.
    uint16_t result = 0;
    for (char c : *value) {
        if (c < '0' || c > '9')
            break;
        result = static_cast<uint16_t>(result * 10 + (c - '0'));
    }
    return result;
}

int GetProfileFileName(LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return CopyString(ProfilePath(), buffer, size);
}
