#include "document/DocumentState.h"

#include <QFileInfo>

FileIdentity FileIdentity::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}
