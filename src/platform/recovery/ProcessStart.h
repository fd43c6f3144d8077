#pragma once

#include <QtGlobal>

#include <optional>

// When a process started, in the system's own units: with its process number
// it names one program run, since a number comes back for later programs
// (at once, where every start is the first program of a fresh session or
// process namespace) but a start time does not.
namespace ProcessStart {

// The start of the process numbered `pid`; none when it is not running or
// the system does not tell.
std::optional<quint64> of(qint64 pid);

} // namespace ProcessStart
