#include "platform/gdi/printer/cups_destination.h"

namespace gdi {

std::optional<CupsDestination> CupsDestination::find(CupsConnection& connection, const std::string& device)
{
    if (device.empty())
        return std::nullopt;
    std::string name = device;
    std::string instance;
    if (auto slash = device.find('/'); slash != std::string::npos) {
        name = device.substr(0, slash);
        instance = device.substr(slash + 1);
    }
    cups_dest_t* dest = cupsGetNamedDest(connection.http(), name.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (!dest)
        return std::nullopt;

    CupsDestination found;
    found.name_ = name;
    found.instance_ = instance;
    if (cups_dinfo_t* info = cupsCopyDestInfo(connection.http(), dest)) {
        cups_size_t size;
        if (cupsGetDestMediaDefault(connection.http(), dest, info, 0, &size) && size.width > 0 &&
            size.length > 0)
            found.paper_ = {size.width / 100.0, size.length / 100.0};
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return found;
}

} // namespace gdi
