#include "platform/files/DiskImage.h"

#include "platform/files/OrderedWriter.h"
#include "platform/files/PrivateFiles.h"
#include "platform/recovery/ProcessStart.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr qint64 kWriteChunk = qint64(8) * 1024 * 1024;

// Never destroyed: the writer's thread may still use them while the
// program's statics go at exit.
std::mutex& mappedMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::set<const uchar*>& mappedPixels() {
    static auto* pixels = new std::set<const uchar*>;
    return *pixels;
}

struct Mapping {
    std::unique_ptr<QFile> file;
    QString path;
    const uchar* pixels = nullptr;
};

// The image's last copy went: the mapping and the file go with it, on the
// writer's thread, since the system takes time in proportion to the
// picture to let a mapped file go.
void release(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    {
        const std::lock_guard<std::mutex> lock(mappedMutex());
        mappedPixels().erase(mapping->pixels);
    }
    OrderedWriter::shared().post([mapping] {
        mapping->file.reset();
        // Removed at once where the system lets an open file go; here otherwise.
        QFile::remove(mapping->path);
        delete mapping;
    });
}

// The process that named a file `undo-PID-N.pixels`; 0 for another name.
// Read by hand: the writer's jobs use no regular expressions.
qint64 processOf(const QString& name) {
    const QString prefix = QStringLiteral("undo-");
    const QString suffix = QStringLiteral(".pixels");
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return 0;
    const QStringList parts = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size())
                                  .split(QLatin1Char('-'));
    bool pidRead = false;
    bool countRead = false;
    const qint64 pid = parts.value(0).toLongLong(&pidRead);
    parts.value(1).toLongLong(&countRead);
    return parts.size() == 2 && pidRead && countRead ? pid : 0;
}

bool writeAll(QFile& file, const uchar* bytes, qint64 size) {
    for (qint64 at = 0; at < size; at += kWriteChunk) {
        const qint64 chunk = std::min(kWriteChunk, size - at);
        if (file.write(reinterpret_cast<const char*>(bytes) + at, chunk) != chunk)
            return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace

namespace DiskImage {

QImage moved(const QImage& image, const QString& folder) {
    if (image.isNull() || !PrivateFiles::makeFolder(folder))
        return {};
    static std::atomic<int> made{0};
    const QString path =
        folder +
        QStringLiteral("/undo-%1-%2.pixels").arg(QCoreApplication::applicationPid()).arg(++made);
    const qint64 size = image.sizeInBytes();
    {
        const std::unique_ptr<QFile> file = PrivateFiles::create(path);
        if (!file || !writeAll(*file, image.constBits(), size)) {
            QFile::remove(path);
            return {};
        }
    }
    auto mapping = std::make_unique<Mapping>();
    mapping->path = path;
    mapping->file = PrivateFiles::openRegular(path, size);
    uchar* pixels = mapping->file ? mapping->file->map(0, size) : nullptr;
    // The mapping keeps the pixels; the name is no longer needed.
    QFile::remove(path);
    if (!pixels)
        return {};
    mapping->pixels = pixels;
    QImage onDisk(static_cast<const uchar*>(pixels), image.width(), image.height(),
                  image.bytesPerLine(), image.format(), &release, mapping.get());
    if (onDisk.isNull())
        return {};
    // From here the image's cleanup owns the mapping.
    static_cast<void>(mapping.release());
    if (!image.colorTable().isEmpty())
        onDisk.setColorTable(image.colorTable());
    const std::lock_guard<std::mutex> lock(mappedMutex());
    mappedPixels().insert(pixels);
    return onDisk;
}

bool isOnDisk(const QImage& image) {
    const std::lock_guard<std::mutex> lock(mappedMutex());
    return !image.isNull() && mappedPixels().count(image.constBits()) > 0;
}

void removeLeft(const QString& folder) {
    // No name filter: QDir makes regular expressions of them.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const qint64 pid = processOf(name);
        if (pid > 0 && pid != QCoreApplication::applicationPid() && !ProcessStart::of(pid))
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

} // namespace DiskImage
