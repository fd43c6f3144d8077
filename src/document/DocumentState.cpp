#include "document/DocumentState.h"

#include <QFileInfo>

FileIdentity FileIdentity::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool FileIdentity::replacedAt(const QString& path) const {
    const FileIdentity now = of(path);
    return known() && now.known() && now != *this;
}
