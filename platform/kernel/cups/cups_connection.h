// A connection to the CUPS scheduler that never keeps the caller waiting
// long: connecting and every reply are bounded by a few seconds, after which
// the request fails, so a scheduler that is gone or stuck cannot hang the
// program.
#pragma once

#include "platform/kernel/cups/cups_library.h"

#include <memory>

namespace kernel {

class CupsConnection {
public:
    static constexpr int kConnectTimeoutMs = 2500;
    static constexpr double kReplyTimeoutSeconds = 2.0;

    // The scheduler named by CUPS' own settings (CUPS_SERVER, client.conf),
    // or nullptr when libcups is missing or the scheduler does not answer
    // in time.
    static std::unique_ptr<CupsConnection> open();

    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return http_; }
    // The library the connection was made with, for the requests on it.
    const CupsLibrary& cups() const { return cups_; }

private:
    CupsConnection(const CupsLibrary& cups, http_t* http) : cups_(cups), http_(http) {}
    const CupsLibrary& cups_;
    http_t* http_;
};

// In the test build (PLOTVUE_TEST_SEAMS) only.
namespace testing {
// How many times open() has tried to reach a scheduler in this process.
int CupsConnectionAttempts();
} // namespace testing

} // namespace kernel
