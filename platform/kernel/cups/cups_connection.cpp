#include "platform/gdi/printer/cups_connection.h"

namespace gdi {

namespace {

int GiveUpWaiting(http_t*, void*)
{
    return 0;
}

} // namespace

std::unique_ptr<CupsConnection> CupsConnection::open()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (!http)
        return nullptr;
    httpSetTimeout(http, kReplyTimeoutSeconds, GiveUpWaiting, nullptr);
    return std::unique_ptr<CupsConnection>(new CupsConnection(http));
}

CupsConnection::~CupsConnection()
{
    httpClose(http_);
}

} // namespace gdi
