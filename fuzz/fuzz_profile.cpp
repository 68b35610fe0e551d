// libFuzzer target for the profile functions: any bytes as WIN.INI must give
// results that fit the caller's buffer, NUL-terminated within it, for the
// value form and for the listing forms, at every buffer size.
#include <windows.h>

#include "fuzz_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

fuzz::MemoryFile *memoryFile = nullptr;

using fuzz::Check;

// A file without a [windows] Device entry makes the profile ask CUPS for the
// default printer (one question every few seconds: the answer is
// remembered). The fuzzer points CUPS at a local port that is bound but
// never listens, so it needs no scheduler and the question is refused at
// once.
void RefuseCups()
{
    static int socketThatNeverListens = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socketThatNeverListens < 0 || bind(socketThatNeverListens, (sockaddr *)&address, sizeof address) != 0 ||
        getsockname(socketThatNeverListens, (sockaddr *)&address, &length) != 0) {
        std::perror("socket");
        std::abort();
    }
    char server[32];
    std::snprintf(server, sizeof server, "127.0.0.1:%u", ntohs(address.sin_port));
    setenv("CUPS_SERVER", server, 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

constexpr int kSizes[] = {1, 2, 80, 256};

// One value: the count is the length of the NUL-terminated text, below size.
void CheckValue(LPCSTR section, LPCSTR key)
{
    for (int size : kSizes) {
        std::vector<char> buffer(size, 'x'); // exactly size bytes: ASan sees any overrun
        int count = GetProfileString(section, key, "fallback", buffer.data(), size);
        Check(count >= 0 && count < size, "value count not below the buffer size");
        Check(std::memchr(buffer.data(), '\0', size) == buffer.data() + count, "value not NUL-terminated at its count");
    }
}

// A list of names, each with its NUL, the last followed by another: the
// count stops before that final NUL, within the buffer. A list cut short
// ends in its cut name and two NULs, and the count is size - 2.
std::vector<std::string> CheckList(LPCSTR section)
{
    std::vector<std::string> names;
    for (int size : kSizes) {
        std::vector<char> buffer(size, 'x');
        int count = GetProfileString(section, NULL, "fallback", buffer.data(), size);
        Check(count >= 0 && count < size, "list count not below the buffer size");
        Check(buffer[count] == '\0', "list without its final NUL");
        bool cut = size >= 2 && count == size - 2 && buffer[size - 1] == '\0';
        Check(cut || count == 0 || buffer[count - 1] == '\0', "list's last name without its NUL");
        if (size == 256) {
            for (int at = 0; at < count; at += (int)std::strlen(buffer.data() + at) + 1)
                names.emplace_back(buffer.data() + at);
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    memoryFile = new fuzz::MemoryFile("win.ini");
    setenv("PLOTVUE_WININI", memoryFile->path(), 1);
    RefuseCups();

    // The refused question must cost next to nothing, or every input
    // without a printer entry would slow the fuzzer down.
    auto start = std::chrono::steady_clock::now();
    char device[80];
    GetProfileString("windows", "Device", "", device, sizeof device);
    auto spent = std::chrono::steady_clock::now() - start;
    if (spent > std::chrono::milliseconds(100)) {
        std::fprintf(stderr, "asking the refusing CUPS took %lld ms\n",
                     (long long)std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    memoryFile->fill(data, size);

    CheckValue("windows", "Device");
    CheckValue("windows", "load");
    CheckValue("", "");
    CheckValue("ports", "LPT1:");
    GetProfileInt("windows", "Device", -1);
    GetProfileInt("Numbers", "plain", 7);

    // Every section and key the file names, looked up by the names listed.
    std::vector<std::string> sections = CheckList(NULL);
    for (size_t s = 0; s < sections.size() && s < 8; s++) {
        std::vector<std::string> keys = CheckList(sections[s].c_str());
        for (size_t k = 0; k < keys.size() && k < 8; k++) {
            CheckValue(sections[s].c_str(), keys[k].c_str());
            GetProfileInt(sections[s].c_str(), keys[k].c_str(), 3);
        }
    }
    CheckList("windows");
    return 0;
}
