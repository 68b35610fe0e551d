#include "platform/kernel/profile_default_device.h"

#include <cups/cups.h>

namespace kernel {

namespace {

constexpr int kConnectTimeoutMs = 2500;
constexpr double kReplyTimeoutSeconds = 2.5;

int GiveUpWaiting(http_t*, void*)
{
    return 0;
}

} // namespace

std::optional<std::string> DefaultCupsDevice()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (!http)
        return std::nullopt;
    httpSetTimeout(http, kReplyTimeoutSeconds, GiveUpWaiting, nullptr);

    std::optional<std::string> device;
    if (cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr)) {
        std::string name = dest->name;
        if (dest->instance)
            name += std::string("/") + dest->instance;
        device = name + ",CUPS,CUPS:";
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return device;
}

} // namespace kernel
