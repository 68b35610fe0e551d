// libcups, loaded the first time something talks to the scheduler rather
// than linked: linking it maps its forty-odd libraries (TLS, Kerberos,
// Avahi, D-Bus) into every process at start, which costs each picture the
// converter makes, and each start of the viewer, several milliseconds.
//
// The functions keep CUPS' own names and types; call them through the table:
//     if (const kernel::CupsLibrary* cups = kernel::Cups())
//         cups->ippPort();
#pragma once

#include <cups/cups.h>

namespace kernel {

#define PLOTVUE_CUPS_FUNCTIONS(X) \
    X(cupsCancelJob2) \
    X(cupsCreateJob) \
    X(cupsDoRequest) \
    X(cupsEncryption) \
    X(cupsFinishDocument) \
    X(cupsFreeDests) \
    X(cupsGetDest) \
    X(cupsGetDests2) \
    X(cupsGetOption) \
    X(cupsServer) \
    X(cupsStartDocument) \
    X(cupsWriteRequestData) \
    X(httpAssembleURIf) \
    X(httpClose) \
    X(httpConnect2) \
    X(httpSetTimeout) \
    X(ippAddString) \
    X(ippAddStrings) \
    X(ippDelete) \
    X(ippFindAttribute) \
    X(ippGetStatusCode) \
    X(ippGetString) \
    X(ippNewRequest) \
    X(ippPort) \
    X(pwgMediaForLegacy) \
    X(pwgMediaForPPD) \
    X(pwgMediaForPWG)

struct CupsLibrary {
#define PLOTVUE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    PLOTVUE_CUPS_FUNCTIONS(PLOTVUE_CUPS_POINTER)
#undef PLOTVUE_CUPS_POINTER
};

// The functions, or nullptr when libcups is not installed or lacks one of
// them; then there is no scheduler to print to. Loaded once per process.
const CupsLibrary* Cups();

// In the test build (PLOTVUE_TEST_SEAMS) only.
namespace testing {
// The file name the first Cups() loads, in place of libcups' own; for tests
// of a system without CUPS.
void SetCupsLibraryName(const char* name);
} // namespace testing

} // namespace kernel
