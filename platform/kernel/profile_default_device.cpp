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

// The user's choice counts when the scheduler knows that queue; without
// one, the scheduler's default. (One request either way: CUPS' own lookups
// fall back on connections that wait a minute and more.)
std::optional<std::string> AskScheduler(std::string device)
{
    auto connection = CupsConnection::open();
    if (!connection)
        return std::nullopt;
    const CupsLibrary& cups = connection->cups();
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

// The last answer, and what it answered: the scheduler and the settings
// that the user's choice comes from (the lpoptions files are read only when
// the scheduler is asked, so a change in them shows once the answer is old).
struct Remembered {
    bool valid = false;
    std::string question;
    std::chrono::steady_clock::time_point asked;
    std::optional<std::string> device;
};

Remembered remembered;
#if PLOTVUE_TEST_SEAMS
std::chrono::milliseconds lifetime = kDefaultDeviceLifetime;
#else
constexpr std::chrono::milliseconds lifetime = kDefaultDeviceLifetime;
#endif

std::string Question(const CupsLibrary& cups)
{
    // cupsServer() leaves the port of "host:port" out.
    std::string question =
        std::string(cups.cupsServer() ? cups.cupsServer() : "") + ":" + std::to_string(cups.ippPort());
    for (const char* name : {"LPDEST", "PRINTER", "HOME", "CUPS_SERVERROOT"}) {
        const char* value = std::getenv(name);
        question += '\n';
        question += value ? value : "";
    }
    return question;
}

} // namespace

#if PLOTVUE_TEST_SEAMS
void testing::SetDefaultDeviceLifetime(std::chrono::milliseconds value)
{
    lifetime = value.count() < 0 ? kDefaultDeviceLifetime : value;
    remembered = Remembered();
}
#endif

std::optional<std::string> DefaultCupsDevice()
{
    const CupsLibrary* cups = Cups();
    if (!cups)
        return std::nullopt;
    std::string question = Question(*cups);
    if (remembered.valid && remembered.question == question &&
        std::chrono::steady_clock::now() - remembered.asked < lifetime)
        return remembered.device;

    remembered.device = AskScheduler(UserDefault());
    remembered.valid = true;
    remembered.question = question;
    remembered.asked = std::chrono::steady_clock::now();
    return remembered.device;
}

} // namespace kernel
