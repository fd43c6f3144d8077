#include "platform/files/WriteRights.h"

#include <QFileInfo>

// The permission bits; errno has told of anything else already.
bool WriteRights::refused(const QString& path) {
    return !QFileInfo(path).isWritable();
}
