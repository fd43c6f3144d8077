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

// Whether the window takes the drag or drop: one local file, copied, never
// moved (a move would have the file manager delete it). Sets the drop action.
bool takesDrop(QDropEvent& event);
