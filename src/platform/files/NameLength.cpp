#include "platform/files/NameLength.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace NameLength {

qsizetype measured(const QString& text, const Limits& limits) {
    return limits.countsBytes ? QFile::encodeName(text).size() : text.size();
}

std::optional<Excess> excess(const QString& path) {
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString folder = QFileInfo(path).absolutePath();
    const Limits limits = limitsAt(folder);
    const QStringList parts =
        QDir::fromNativeSeparators(absolute).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype length = measured(parts.at(i), limits);
        if (length > limits.part)
            return Excess{parts.at(i), false,       i + 1 < parts.size(),
                          length,      limits.part, limits.countsBytes};
    }
    const qsizetype length = measured(absolute, limits);
    if (length > limits.whole)
        return Excess{absolute, true, false, length, limits.whole, limits.countsBytes};
    return std::nullopt;
}

} // namespace NameLength
