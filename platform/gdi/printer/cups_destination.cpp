#include "platform/gdi/printer/cups_destination.h"

#include <optional>
#include <string>

namespace gdi {

namespace {

// A medium's size from its name: a PWG self-describing name
// ("iso_a4_210x297mm"), or a legacy or PPD name ("A4", "Letter"). A list
// ("Letter,Plain") counts by its first item.
std::optional<PaperSize> PaperNamed(const kernel::CupsLibrary& cups, std::string name)
{
    if (auto comma = name.find(','); comma != std::string::npos)
        name.resize(comma);
    if (name.empty())
        return std::nullopt;
    pwg_media_t* media = cups.pwgMediaForPWG(name.c_str());
    if (!media)
        media = cups.pwgMediaForLegacy(name.c_str());
    if (!media)
        media = cups.pwgMediaForPPD(name.c_str());
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    return PaperSize{media->width / 100.0, media->length / 100.0};
}

// One Get-Printer-Attributes request on the bounded connection (the lookups
// of cupsGetNamedDest fall back on connections of their own that wait a
// minute and more). Nothing when the scheduler does not know the queue.
std::optional<std::string> QueueMediaDefault(kernel::CupsConnection& connection, const std::string& name, bool& exists)
{
    const kernel::CupsLibrary& cups = connection.cups();
    exists = false;
    char uri[HTTP_MAX_URI];
    if (cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                              "/printers/%s", name.c_str()) != HTTP_URI_STATUS_OK)
        return std::nullopt;
    ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAttributes[] = {"printer-name", "media-default"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
    ipp_t* response = cups.cupsDoRequest(connection.http(), request, "/");
    std::optional<std::string> media;
    if (response && cups.ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING &&
        cups.ippFindAttribute(response, "printer-name", IPP_TAG_NAME)) {
        exists = true;
        if (ipp_attribute_t* attribute = cups.ippFindAttribute(response, "media-default", IPP_TAG_ZERO)) {
            if (const char* value = cups.ippGetString(attribute, 0, nullptr))
                media = value;
        }
    }
    cups.ippDelete(response);
    return media;
}

} // namespace

std::optional<CupsDestination> CupsDestination::find(kernel::CupsConnection& connection, const std::string& device)
{
    const kernel::CupsLibrary& cups = connection.cups();
    if (device.empty())
        return std::nullopt;
    std::string name = device;
    std::string instance;
    if (auto slash = device.find('/'); slash != std::string::npos) {
        name = device.substr(0, slash);
        instance = device.substr(slash + 1);
    }
    if (name.empty())
        return std::nullopt;

    bool exists = false;
    std::optional<std::string> media = QueueMediaDefault(connection, name, exists);
    if (!exists)
        return std::nullopt;

    // An instance exists only in the user's lpoptions, with options of its
    // own (a medium among them).
    if (!instance.empty()) {
        cups_dest_t* dests = nullptr;
        int count = cups.cupsGetDests2(connection.http(), &dests);
        cups_dest_t* dest = cups.cupsGetDest(name.c_str(), instance.c_str(), count, dests);
        bool known = dest != nullptr;
        if (dest) {
            if (const char* value = cups.cupsGetOption("media", dest->num_options, dest->options))
                media = value;
        }
        cups.cupsFreeDests(count, dests);
        if (!known)
            return std::nullopt;
    }

    CupsDestination found;
    found.name_ = name;
    found.instance_ = instance;
    if (media) {
        if (auto paper = PaperNamed(cups, *media))
            found.paper_ = *paper;
    }
    return found;
}

} // namespace gdi
