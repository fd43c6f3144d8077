#pragma once

#include <QString>

#include <optional>

class QDropEvent;
class QMimeData;

// The picture a drag brings: its one local file, when that is all it carries.
// Several files, a folder, a remote address (a file on another host
// included) or plain text are nothing to open; file://localhost/... and
// file://<this machine>/... are local files.
std::optional<QString> droppedFile(const QMimeData* data);

// The file the window takes from a drag or drop: one local file, copied,
// never moved (a move would have the file manager delete it). Sets the drop
// action. The file is looked up once, so what is opened is what was checked.
std::optional<QString> takenDrop(QDropEvent& event);
