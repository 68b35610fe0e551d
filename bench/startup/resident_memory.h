// The process's resident memory now (VmRSS of /proc/self/status), in
// kilobytes; 0 when it cannot be read.
#pragma once

#include <fstream>
#include <string>

inline long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}
