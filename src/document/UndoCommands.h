#pragma once

#include "canvas/UndoHistory.h"
#include "platform/recovery/RecoveryStore.h"

#include <QRect>

#include <functional>

class Document;
class PictureBox;

// Ctrl+Z and Ctrl+Y: the canvas's history with the document's state kept
// beside the pixels of every step that replaced the picture, so taking back
// an Open brings back the name, the part beyond the canvas and what the file
// was read as, and Save behaves as it did then. A large part beyond the
// canvas waits on the disk, in `folder`, while only a step holds it.
class UndoCommands {
public:
    UndoCommands(Document& document, PictureBox& canvas,
                 QString folder = RecoveryStore::defaultFolder());

    // After an undo or a redo changed the picture: the canvas pixels it changed.
    std::function<void(const QRect& changed)> pictureChanged;

    // Around a gesture on the canvas, and around a command that replaces the picture.
    void gestureBegins() { history_.begin(); }
    void gestureEnds() { history_.end(); }
    void pictureReplacing() { history_.beginWhole(); }
    void pictureReplaced() { history_.end(); }

    void undo();
    void redo();

private:
    void after(bool moved);

    PictureBox& canvas_;
    UndoHistory history_;
};
