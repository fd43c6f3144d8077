#include "platform/files/SnapshotFolder.h"

#include <QDir>
#include <QStandardPaths>

QString SnapshotFolder::current() {
    // GenericDataLocation is %LOCALAPPDATA%: kept on this computer, never
    // carried along with a roaming profile.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Pensilo");
    if (!QDir().mkpath(folder))
        folder = QDir::tempPath();
    return withTrailingSeparator(QDir::toNativeSeparators(folder), QDir::separator());
}
