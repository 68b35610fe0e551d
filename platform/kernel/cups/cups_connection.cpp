/*
 * Connects to the default CUPS server through the library table from Cups(), and closes through
 * that same table on destruction.
 */
#include "platform/kernel/cups/cups_connection.h"

namespace kernel {

namespace {

#if PLOTVUE_TEST_SEAMS
int attempts = 0;
#endif

// CUPS calls this when a reply times out; 0 abandons the wait, nonzero would keep waiting.
int GiveUpWaiting(http_t*, void*)
{
    return 0;
}

} // namespace

#if PLOTVUE_TEST_SEAMS
int testing::CupsConnectionAttempts()
{
    return attempts;
}
#endif

std::unique_ptr<CupsConnection> CupsConnection::open()
{
    const CupsLibrary* cups = Cups();
    if (!cups)
        return nullptr;
#if PLOTVUE_TEST_SEAMS
    // Counted before connecting, so failed connections count but a missing library does not.
    ++attempts;
#endif
    http_t* http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC, cups->cupsEncryption(),
                                      1, kConnectTimeoutMs, nullptr);
    if (!http)
        return nullptr;
    cups->httpSetTimeout(http, kReplyTimeoutSeconds, GiveUpWaiting, nullptr);
    return std::unique_ptr<CupsConnection>(new CupsConnection(*cups, http));
}

CupsConnection::~CupsConnection()
{
    cups_.httpClose(http_);
}

} // namespace kernel
