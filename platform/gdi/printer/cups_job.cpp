/*
 * Hands a finished PDF to a CUPS queue. One connection carries the whole exchange: the job is
 * created first, because the document is sent under its id, and then the bytes follow.
 */
#include "platform/gdi/printer/cups_job.h"

#include "platform/kernel/cups/cups_connection.h"

#include <algorithm>

namespace gdi {

namespace {

bool SendDocument(const kernel::CupsConnection& connection, const std::string& destination, int jobId,
                  const std::vector<unsigned char>& pdf)
{
    const kernel::CupsLibrary& cups = connection.cups();
    http_t* http = connection.http();
    // The last argument marks this as the job's final document, so the scheduler expects no
    // further one.
    if (cups.cupsStartDocument(http, destination.c_str(), jobId, "Plotvue", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return false;
    constexpr std::size_t kChunk = 64 * 1024;
    bool written = true;
    // A PDF of 150000 bytes goes out as 65536, 65536 and 18928; the first refused chunk ends the
    // loop.
    for (std::size_t offset = 0; written && offset < pdf.size(); offset += kChunk) {
        std::size_t length = std::min(kChunk, pdf.size() - offset);
        written = cups.cupsWriteRequestData(http, reinterpret_cast<const char*>(pdf.data() + offset), length) ==
                  HTTP_STATUS_CONTINUE;
    }
    // The request is finished either way, so that the connection is left clean.
    bool finished = cups.cupsFinishDocument(http, destination.c_str()) == IPP_STATUS_OK;
    // A refused chunk fails the job even when finishing it reports OK.
    return written && finished;
}

} // namespace

int SubmitCupsJob(const std::string& destination, const std::string& title, const std::vector<unsigned char>& pdf)
{
    auto connection = kernel::CupsConnection::open();
    if (!connection)
        return 0;
    int jobId = connection->cups().cupsCreateJob(connection->http(), destination.c_str(), title.c_str(), 0, nullptr);
    if (jobId <= 0)
        return 0;
    if (!SendDocument(*connection, destination, jobId, pdf)) {
        connection->cups().cupsCancelJob2(connection->http(), destination.c_str(), jobId, 0);
        return 0;
    }
    return jobId;
}

} // namespace gdi
