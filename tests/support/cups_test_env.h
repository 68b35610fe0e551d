// What the printing tests need of CUPS: the private scheduler that
// scripts/services.d/cups.sh starts (CUPS_SERVER names its socket), with
// its PDF destination. The tests never print through any other scheduler:
// without that one they skip, except under CI=true, where they fail.
#pragma once

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace cups_test {

inline std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

inline std::string Destination()
{
    return EnvOr("PLOTVUE_CUPS_DEST", "PlotvuePDF");
}
// Where the destination writes each job, and the scheduler's log; empty
// when the test command's scheduler is not there.
inline std::string OutputDir()
{
    return EnvOr("PLOTVUE_CUPS_PDF_DIR", "");
}
inline std::string ErrorLog()
{
    return EnvOr("PLOTVUE_CUPS_LOG", "the scheduler's error_log");
}

inline bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// True when the test command's scheduler answers and knows the test
// destination.
inline bool DestinationReady()
{
    if (OutputDir().empty())
        return false;
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 2000, nullptr);
    if (!http)
        return false;
    cups_dest_t* dest = cupsGetNamedDest(http, Destination().c_str(), nullptr);
    bool ready = dest != nullptr;
    cupsFreeDests(dest ? 1 : 0, dest);
    httpClose(http);
    return ready;
}

// A "scheduler" on the loopback that accepts connections and never answers:
// while it lives, CUPS requests go to it (cupsSetServer).
class StalledScheduler {
public:
    StalledScheduler()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        server_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        cupsSetServer(server_.c_str());
    }
    ~StalledScheduler()
    {
        cupsSetServer(nullptr);
        if (fd_ >= 0)
            close(fd_);
    }
    bool ready() const { return !server_.empty(); }

private:
    int fd_ = -1;
    std::string server_;
};

} // namespace cups_test

// Skips the test when CUPS with the test destination is not there; under CI
// that is a failure.
#define REQUIRE_CUPS_DESTINATION() \
    do { \
        if (!cups_test::DestinationReady()) { \
            if (cups_test::InCi()) \
                FAIL() << "CUPS with destination " << cups_test::Destination() \
                       << " is needed (scripts/services.d/cups.sh starts it)"; \
            GTEST_SKIP() << "no CUPS destination " << cups_test::Destination(); \
        } \
    } while (0)
