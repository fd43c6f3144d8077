#include "platform/recovery/ProcessStart.h"

#include <windows.h>

std::optional<quint64> ProcessStart::of(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool known = GetProcessTimes(process, &created, &exited, &kernel, &user);
    // A handle may still be had to a process that has ended.
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    if (!known || !running)
        return std::nullopt;
    // Hundreds of nanoseconds since 1601.
    return (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}
