#include "platform/SnapshotFolder.h"

#include <QCoreApplication>

QString SnapshotFolder::current() {
    return forProgramFolder(QCoreApplication::applicationDirPath());
}
