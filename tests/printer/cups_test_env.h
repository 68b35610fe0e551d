// What the printing tests need of the machine's CUPS: the scheduler that
// scripts/services.d/cups.sh starts, with its cups-pdf destination. Without
// it the tests skip, except under CI=true, where they fail.
#pragma once

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <string>

namespace cups_test {

inline std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

inline std::string Destination() { return EnvOr("PLOTVUE_CUPS_DEST", "PlotvuePDF"); }
inline std::string OutputDir() { return EnvOr("PLOTVUE_CUPS_PDF_DIR", "/var/spool/cups-pdf/plotvue"); }

inline bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// True when the scheduler answers and knows the test destination.
inline bool DestinationReady()
{
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                2000, nullptr);
    if (!http)
        return false;
    cups_dest_t* dest = cupsGetNamedDest(http, Destination().c_str(), nullptr);
    bool ready = dest != nullptr;
    cupsFreeDests(dest ? 1 : 0, dest);
    httpClose(http);
    return ready;
}

} // namespace cups_test

// Skips the test when CUPS with the test destination is not there; under CI
// that is a failure.
#define REQUIRE_CUPS_DESTINATION()                                                              \
    do {                                                                                        \
        if (!cups_test::DestinationReady()) {                                                   \
            if (cups_test::InCi())                                                              \
                FAIL() << "CUPS with destination " << cups_test::Destination()                  \
                       << " is needed (scripts/services.d/cups.sh starts it)";                 \
            GTEST_SKIP() << "no CUPS destination " << cups_test::Destination();                \
        }                                                                                       \
    } while (0)
