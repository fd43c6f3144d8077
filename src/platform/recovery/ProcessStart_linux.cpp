#include "platform/recovery/ProcessStart.h"

#include <QByteArray>
#include <QFile>
#include <QList>

std::optional<quint64> ProcessStart::of(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    // The 22nd field of /proc/PID/stat: clock ticks from boot to the start.
    // The name in brackets may hold blanks and brackets, so fields are
    // counted from its last bracket, after which the third field stands.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.read(4096);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kStartAfterName = 22 - 3;
    if (fields.size() <= kStartAfterName)
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields[kStartAfterName].toULongLong(&ok);
    return ok ? std::optional<quint64>(start) : std::nullopt;
}
