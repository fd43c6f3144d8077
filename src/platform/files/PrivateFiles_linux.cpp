#include "platform/files/PrivateFiles.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

namespace PrivateFiles {

bool makeFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // From the root down, so each folder made on the way is private too.
    qsizetype at = 0;
    while (at >= 0) {
        at = clean.indexOf(QLatin1Char('/'), at + 1);
        const QByteArray path = native(at < 0 ? clean : clean.left(at));
        if (::mkdir(path.constData(), 0700) == 0) {
            // The umask may have taken rights the owner needs.
            if (::chmod(path.constData(), 0700) != 0)
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat info {};
    return ::stat(native(clean).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularOrAbsent(const QString& path) {
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

std::unique_ptr<QFile> openRegular(const QString& path, qint64 maxBytes, Links links) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC |
                                                        (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Named, so that a reader can take a hint from the name's extension.
    auto file = std::make_unique<QFile>(path);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = 0;
        return nullptr;
    }
    return file;
}

std::unique_ptr<QFile> create(const QString& path) {
    const QByteArray name = native(path);
    ::unlink(name.constData());
    // Exclusive: a link planted under the name since is not followed.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    // Unbuffered, so a full disk shows in write() itself.
    if (::fchmod(fd, 0600) != 0 || !file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                               QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        return nullptr;
    }
    return file;
}

bool restrictToOwner(const QString& path) {
    return ::chmod(native(path).constData(), 0600) == 0;
}

} // namespace PrivateFiles
