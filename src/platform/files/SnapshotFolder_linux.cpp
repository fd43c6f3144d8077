#include "platform/files/SnapshotFolder.h"

#include <QCoreApplication>

QString SnapshotFolder::current() {
    return forProgramFolder(QCoreApplication::applicationDirPath());
}
