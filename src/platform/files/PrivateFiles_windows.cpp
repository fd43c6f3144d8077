#include "platform/files/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

// The folders under a Windows profile are the user's alone already, and
// there are no pipes among plain files.
namespace PrivateFiles {

bool makeFolder(const QString& folder) {
    return QDir().mkpath(folder);
}

bool isRegularOrAbsent(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && (info.isFile() || !info.exists());
}

std::unique_ptr<QFile> openRegular(const QString& path, qint64 maxBytes, Links links) {
    const QFileInfo info(path);
    auto file = std::make_unique<QFile>(path);
    if ((links == Links::Refused && info.isSymLink()) || !info.isFile() || info.size() > maxBytes) {
        errno = 0;
        return nullptr;
    }
    // The system's reason is not an errno here; an I/O error says "other".
    if (!file->open(QIODevice::ReadOnly)) {
        errno = EIO;
        return nullptr;
    }
    return file;
}

std::unique_ptr<QFile> create(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!isRegularOrAbsent(path) ||
        !file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return nullptr;
    return file;
}

bool restrictToOwner(const QString&) {
    return true;
}

} // namespace PrivateFiles
