#include "platform/gdi/printer/cups_job.h"

#include <algorithm>

namespace gdi {

namespace {

bool SendDocument(http_t* http, const std::string& destination, int jobId, const std::vector<unsigned char>& pdf)
{
    if (cupsStartDocument(http, destination.c_str(), jobId, "Plotvue", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return false;
    constexpr std::size_t kChunk = 64 * 1024;
    bool written = true;
    for (std::size_t offset = 0; written && offset < pdf.size(); offset += kChunk) {
        std::size_t length = std::min(kChunk, pdf.size() - offset);
        written = cupsWriteRequestData(http, reinterpret_cast<const char*>(pdf.data() + offset), length) ==
                  HTTP_STATUS_CONTINUE;
    }
    // The request is finished either way, so that the connection is left clean.
    bool finished = cupsFinishDocument(http, destination.c_str()) == IPP_STATUS_OK;
    return written && finished;
}

} // namespace

int SubmitCupsJob(const std::string& destination, const std::string& title, const std::vector<unsigned char>& pdf)
{
    auto connection = CupsConnection::open();
    if (!connection)
        return 0;
    int jobId = cupsCreateJob(connection->http(), destination.c_str(), title.c_str(), 0, nullptr);
    if (jobId <= 0)
        return 0;
    if (!SendDocument(connection->http(), destination, jobId, pdf)) {
        cupsCancelJob2(connection->http(), destination.c_str(), jobId, 0);
        return 0;
    }
    return jobId;
}

} // namespace gdi
