// The printer entry that the profile reports when WIN.INI names none: the
// system's default CUPS destination, written as the setup of Windows 3.x
// wrote the installed printer ("Device=name,driver,port").
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kernel {

// The value "destination,CUPS,CUPS:" for the default CUPS destination (with
// "/instance" after the name when the default is an instance), or nothing
// when there is no default or CUPS does not answer within a few seconds.
// The scheduler's answer (or its silence) is remembered for
// kDefaultDeviceLifetime, as long as the same scheduler is asked with the
// same settings for the user's choice (LPDEST, PRINTER, HOME,
// CUPS_SERVERROOT), so that a burst of profile calls costs one request; an
// edited lpoptions file counts once the answer is that old.
std::optional<std::string> DefaultCupsDevice();

constexpr std::chrono::milliseconds kDefaultDeviceLifetime{5000};

// In the test build (PLOTVUE_TEST_SEAMS) only.
namespace testing {
// Replaces kDefaultDeviceLifetime (0: ask every time); a negative value
// restores it. Forgets what was remembered.
void SetDefaultDeviceLifetime(std::chrono::milliseconds lifetime);
} // namespace testing

} // namespace kernel
