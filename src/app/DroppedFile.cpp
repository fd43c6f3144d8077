#include "app/DroppedFile.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace {

// File managers following the drag-and-drop convention name the machine in
// the address (file://HOST/path); this machine's name, or localhost, is a
// file here. Any other host is somewhere else, and its path read here would
// name another file: file://tmp/bild.png is not /tmp/bild.png.
bool namesThisMachine(const QUrl& url) {
    const QString host = url.host();
    return host.isEmpty() || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1)
        return std::nullopt;
    QUrl url = urls.first();
    // A remote address has no local path, and so is no file here.
    if (!url.isLocalFile() || !namesThisMachine(url))
        return std::nullopt;
    url.setHost(QString());
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QString> takenDrop(QDropEvent& event) {
    std::optional<QString> file = droppedFile(event.mimeData());
    if (!file)
        return std::nullopt;
    if (event.possibleActions() & Qt::CopyAction)
        event.setDropAction(Qt::CopyAction);
    else if (event.possibleActions() & Qt::LinkAction)
        event.setDropAction(Qt::LinkAction);
    else
        return std::nullopt;
    return file;
}
