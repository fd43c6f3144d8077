#include "platform/files/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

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

std::unique_ptr<QFile> openRegular(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    auto file = std::make_unique<QFile>(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maxBytes ||
        !file->open(QIODevice::ReadOnly))
        return nullptr;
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
