#include "platform/files/NameLength.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace NameLength {

Limits limitsAt(const QString& folder) {
    // A folder's name too long to look up is no folder either: the climb
    // stops at one that exists, "/" at the latest.
    QString existing = folder;
    while (!QFileInfo(existing).isDir()) {
        const QString above = QFileInfo(existing).path();
        if (above == existing)
            break;
        existing = above;
    }
    const QByteArray encoded = QFile::encodeName(existing);
    const long part = pathconf(encoded.constData(), _PC_NAME_MAX);
    const long whole = pathconf(encoded.constData(), _PC_PATH_MAX);
    Limits limits;
    limits.part = part > 0 ? part : NAME_MAX;
    // PATH_MAX counts the terminating zero byte.
    limits.whole = (whole > 0 ? whole : PATH_MAX) - 1;
    limits.countsBytes = true;
    return limits;
}

} // namespace NameLength
