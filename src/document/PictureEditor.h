#pragma once

#include "canvas/CanvasDispatch.h"
#include "canvas/DrawingState.h"
#include "canvas/PictureBox.h"
#include "document/Command.h"
#include "document/Document.h"
#include "document/PrintCommand.h"
#include "document/Recovery.h"
#include "document/UndoCommands.h"
#include "document/WallpaperCommands.h"
#include "platform/CommonDialog.h"

#include <QRect>
#include <QTimer>

#include <functional>

class Caption;
class Dialogs;

// Everything behind the window, without a widget: the canvas and its drawing
// state, the gesture in progress, the document, its history, its recovery
// copy, printing and the wallpaper, connected here and nowhere else. The
// window forwards its events and commands; the editor tells it what to show.
class PictureEditor {
public:
    // What the window does for the editor.
    struct View {
        // Show these pixels of the canvas soon, or the whole window now.
        std::function<void(const QRect& changed)> update;
        std::function<void()> refresh;
        // End the whole program at once.
        std::function<void()> stopProgram;
    };

    // The name is kept in `title`; files are chosen through `Cmdialog` and
    // questions asked through `dialogs`. Recovery copies go to `stateFolder`.
    PictureEditor(Caption& title, Dialogs& dialogs, View view,
                  const QString& stateFolder = RecoveryStore::defaultFolder());

    // Where a shape press keeps temp.bmp, asked on every press; ends in a separator.
    std::function<QString()> snapshotFolder;

    // The tool the buttons choose; an id that names no tool is refused and
    // the tool in use stays.
    bool chooseTool(qint16 tool);
    qint16 currentTool() const { return drawing_.currentTool; }

    // The canvas's press, move and release, in twips. A move takes the
    // swatches' colours, 0x00BBGGRR.
    void press(qint16 Button, qint16 Shift, float x, float y);
    void move(qint16 Button, qint16 Shift, float x, float y, quint32 lineColour,
              quint32 fillColour);
    void release(qint16 Button, qint16 Shift, float x, float y);
    // Something took the pointer away: the gesture ends where it was.
    void pointerTaken() { dispatch_.endGesture(); }
    bool gestureInProgress() const { return dispatch_.gestureInProgress(); }

    // A command from the menu, a key or the window's close box. The menu's
    // commands end a gesture first, as the menu opening takes the pointer;
    // the history's and the printer's keys wait until the gesture is a step.
    void run(Command command);
    // Whether the menu offers `command` now: the wallpaper needs a file.
    bool offers(Command command) const;

    // A background scene replaces the picture.
    void chooseScene(int scene);
    // A picture from the command line or a drop opens as Open would, without the dialog.
    void openFile(const QString& path);
    // The close query: `Cancel` set to true keeps the window open.
    void queryUnload(qint16& Cancel);

    // At start, before any other input: a copy left by a program that ended
    // unasked is offered back; otherwise `file`, when given, opens.
    void start(const QString& file);
    // This window's recovery lock, taken once the window is on the screen:
    // taking it waits for the disk, which neither the first frame nor the
    // first gesture should.
    void takeLock() { recovery_.takeLock(); }

    const PictureBox& canvas() const { return canvas_; }
    Document& document() { return document_; }
    const Document& document() const { return document_; }
    WallpaperCommands& wallpaper() { return wallpaper_; }

private:
    // Every change to the picture: shown, and kept in the recovery copy.
    void pictureChanged(const QRect& changed);
    void show(const QRect& changed);
    void showAllNow();

    View view_;
    DrawingState drawing_;
    Module1 points_;
    PictureBox canvas_;
    CanvasDispatch dispatch_{canvas_, drawing_, points_};
    QTimer ticks_;
    CommonDialog Cmdialog_;
    Document document_;
    UndoCommands undo_;
    Recovery recovery_;
    WallpaperCommands wallpaper_;
    PrintCommand printing_;
};
