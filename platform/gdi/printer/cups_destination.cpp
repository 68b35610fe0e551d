#include "platform/gdi/printer/cups_destination.h"

#include <optional>
#include <string>

namespace gdi {

namespace {

// A medium's size from its name: a PWG self-describing name
// ("iso_a4_210x297mm"), or a legacy or PPD name ("A4", "Letter"). A list
// ("Letter,Plain") counts by its first item.
std::optional<PaperSize> PaperNamed(std::string name)
{
    if (auto comma = name.find(','); comma != std::string::npos)
        name.resize(comma);
    if (name.empty())
        return std::nullopt;
    pwg_media_t* media = pwgMediaForPWG(name.c_str());
    if (!media)
        media = pwgMediaForLegacy(name.c_str());
    if (!media)
        media = pwgMediaForPPD(name.c_str());
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    return PaperSize{media->width / 100.0, media->length / 100.0};
}

// One Get-Printer-Attributes request on the bounded connection (the lookups
// of cupsGetNamedDest fall back on connections of their own that wait a
// minute and more). Nothing when the scheduler does not know the queue.
std::optional<std::string> QueueMediaDefault(CupsConnection& connection, const std::string& name, bool& exists)
{
    exists = false;
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         name.c_str()) != HTTP_URI_STATUS_OK)
        return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAttributes[] = {"printer-name", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    std::optional<std::string> media;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING &&
        ippFindAttribute(response, "printer-name", IPP_TAG_NAME)) {
        exists = true;
        if (ipp_attribute_t* attribute = ippFindAttribute(response, "media-default", IPP_TAG_ZERO)) {
            if (const char* value = ippGetString(attribute, 0, nullptr))
                media = value;
        }
    }
    ippDelete(response);
    return media;
}

} // namespace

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
        int count = cupsGetDests2(connection.http(), &dests);
        cups_dest_t* dest = cupsGetDest(name.c_str(), instance.c_str(), count, dests);
        bool known = dest != nullptr;
        if (dest) {
            if (const char* value = cupsGetOption("media", dest->num_options, dest->options))
                media = value;
        }
        cupsFreeDests(count, dests);
        if (!known)
            return std::nullopt;
    }

    CupsDestination found;
    found.name_ = name;
    found.instance_ = instance;
    if (media) {
        if (auto paper = PaperNamed(*media))
            found.paper_ = *paper;
    }
    return found;
}

} // namespace gdi
