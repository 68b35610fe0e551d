// A CUPS destination (a printer or class, optionally an instance of it) and
// what a printer DC needs to know of it.
#pragma once

#include <plotvue_platform/paper_size.h>
#include "platform/kernel/cups/cups_connection.h"

#include <optional>
#include <string>

namespace gdi {

class CupsDestination {
public:
    // "name" or "name/instance"; nothing when the scheduler does not know it.
    static std::optional<CupsDestination> find(kernel::CupsConnection& connection, const std::string& device);

    const std::string& name() const { return name_; }
    const std::string& instance() const { return instance_; }
    // The destination's default medium, A4 when it names none that is usable.
    PaperSize defaultPaper() const { return paper_; }

private:
    std::string name_;
    std::string instance_;
    PaperSize paper_ = PaperSize::a4();
};

} // namespace gdi
