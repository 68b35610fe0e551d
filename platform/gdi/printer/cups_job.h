// Sends one finished PDF document to a CUPS destination as one job.
#pragma once

#include <string>
#include <vector>

namespace gdi {

// The job takes the destination's defaults. Returns the new job's id, or 0
// when the scheduler refused or did not answer; a job that was created but
// not completed is cancelled.
int SubmitCupsJob(const std::string& destination, const std::string& title, const std::vector<unsigned char>& pdf);

} // namespace gdi
