// A connection to the CUPS scheduler that never keeps the caller waiting
// long: connecting and every reply are bounded by a few seconds, after which
// the request fails, so a scheduler that is gone or stuck cannot hang the
// program.
#pragma once

#include <cups/cups.h>

#include <memory>

namespace gdi {

class CupsConnection {
public:
    static constexpr int kConnectTimeoutMs = 2500;
    static constexpr double kReplyTimeoutSeconds = 2.0;

    // The scheduler named by CUPS' own settings (CUPS_SERVER, client.conf),
    // or nullptr when it does not answer in time.
    static std::unique_ptr<CupsConnection> open();

    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return http_; }

private:
    explicit CupsConnection(http_t* http) : http_(http) {}
    http_t* http_;
};

} // namespace gdi
