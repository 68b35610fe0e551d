// The printer entry that the profile reports when WIN.INI names none: the
// system's default CUPS destination, written as the setup of Windows 3.x
// wrote the installed printer ("Device=name,driver,port").
#pragma once

#include <optional>
#include <string>

namespace kernel {

// The value "destination,CUPS,CUPS:" for the default CUPS destination (with
// "/instance" after the name when the default is an instance), or nothing
// when there is no default or CUPS does not answer within a few seconds.
std::optional<std::string> DefaultCupsDevice();

} // namespace kernel
