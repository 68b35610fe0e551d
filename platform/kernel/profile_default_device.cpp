#include "platform/kernel/profile_default_device.h"

#include "platform/kernel/cups/cups_connection.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <string>

namespace kernel {

namespace {

// The "Default" of an lpoptions file ("Default name[/instance] options..."),
// or "".
std::string LpoptionsDefault(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        if ((words >> keyword >> name) && strcasecmp(keyword.c_str(), "Default") == 0)
            found = name;
    }
    return found;
}

// The user's choice the way CUPS' commands make it: LPDEST, then PRINTER
// (but not the traditional "lp"), then the user's lpoptions, then the
// system's. "" when the user chose none.
std::string UserDefault()
{
    const char* lpdest = std::getenv("LPDEST");
    if (lpdest && *lpdest)
        return lpdest;
    const char* printer = std::getenv("PRINTER");
    if (printer && *printer && std::string(printer) != "lp")
        return printer;
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string user = LpoptionsDefault(std::string(home) + "/.cups/lpoptions");
        if (!user.empty())
            return user;
    }
    const char* serverRoot = std::getenv("CUPS_SERVERROOT");
    return LpoptionsDefault(std::string(serverRoot && *serverRoot ? serverRoot : "/etc/cups") + "/lpoptions");
}

// One request on the bounded connection: the printer-name the response
// names, or "".
std::string AskForPrinterName(CupsConnection& connection, ipp_t* request)
{
    const CupsLibrary& cups = connection.cups();
    static const char* const kAttributes[] = {"printer-name"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, kAttributes);
    ipp_t* response = cups.cupsDoRequest(connection.http(), request, "/");
    std::string name;
    if (response && cups.ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t* attribute = cups.ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            name = cups.ippGetString(attribute, 0, nullptr);
    }
    cups.ippDelete(response);
    return name;
}

} // namespace

std::optional<std::string> DefaultCupsDevice()
{
    auto connection = CupsConnection::open();
    if (!connection)
        return std::nullopt;
    const CupsLibrary& cups = connection->cups();

    // The user's choice counts when the scheduler knows that queue; without
    // one, the scheduler's default. (One request either way: CUPS' own
    // lookups fall back on connections that wait a minute and more.)
    std::string device = UserDefault();
    if (!device.empty()) {
        std::string queue = device.substr(0, device.find('/'));
        char uri[HTTP_MAX_URI];
        if (queue.empty() ||
            cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                                  "/printers/%s", queue.c_str()) != HTTP_URI_STATUS_OK) {
            device.clear();
        } else {
            ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
            cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
            if (AskForPrinterName(*connection, request).empty())
                device.clear();
        }
    } else {
        device = AskForPrinterName(*connection, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    }
    if (device.empty())
        return std::nullopt;
    return device + ",CUPS,CUPS:";
}

} // namespace kernel
