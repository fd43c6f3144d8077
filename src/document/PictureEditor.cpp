#include "document/PictureEditor.h"

#include "platform/BuiltinPictures.h"
#include "platform/files/SnapshotFolder.h"

PictureEditor::PictureEditor(Caption& title, Dialogs& dialogs, View view,
                             const QString& stateFolder)
    : snapshotFolder(&SnapshotFolder::current), view_(std::move(view)),
      canvas_(BuiltinPictures::canvasStartPicture()), Cmdialog_(dialogs),
      document_(title, canvas_, Cmdialog_, dialogs), undo_(document_, canvas_, stateFolder),
      recovery_(document_, canvas_, dialogs, stateFolder), wallpaper_(document_, dialogs),
      printing_(document_, dialogs) {
    drawing_.currentTool = ToolId::kFirstPen;

    // A gesture: it opens a step of the history before its press draws, its
    // steps show what they drew, and its end closes the step and keeps the
    // picture in the recovery copy.
    dispatch_.stampPicture = [](qint16 tool) -> const Icon& {
        return BuiltinPictures::stamp(tool);
    };
    dispatch_.gestureBegins = [this] { undo_.gestureBegins(); };
    dispatch_.update = [this](const QRect& changed) { show(changed); };
    dispatch_.Refresh = [this] { showAllNow(); };
    dispatch_.gestureEnds = [this] {
        undo_.gestureEnds();
        recovery_.pictureChanged();
    };
    // A tool that acts while the pointer rests is ticked while its gesture lasts.
    dispatch_.startTicks = [this](int interval) { ticks_.start(interval); };
    dispatch_.stopTicks = [this] { ticks_.stop(); };
    QObject::connect(&ticks_, &QTimer::timeout, [this] { dispatch_.tick(); });

    // A command that replaces the picture (New, Open, a scene) is one step of
    // the history with the document's state beside it; an undo or redo puts
    // one back. Either way the window shows it and the copy keeps it.
    document_.canvasReplacing = [this] { undo_.pictureReplacing(); };
    document_.canvasReplaced = [this] {
        undo_.pictureReplaced();
        pictureChanged(canvas_.takeChangedRect());
    };
    undo_.pictureChanged = [this](const QRect& changed) { pictureChanged(changed); };
    // Once the picture is in its file, or let go, no copy is needed.
    document_.pictureSafe = [this] { recovery_.pictureSafe(); };
    recovery_.canvasShown = [this] { showAllNow(); };
    document_.stopProgram = [this] {
        if (view_.stopProgram)
            view_.stopProgram();
    };
}

bool PictureEditor::chooseTool(qint16 tool) {
    if (!ToolList::exists(tool))
        return false;
    drawing_.currentTool = tool;
    return true;
}

void PictureEditor::press(qint16 Button, qint16 Shift, float x, float y) {
    dispatch_.mouseDown(Button, Shift, x, y, snapshotFolder());
}

void PictureEditor::move(qint16 Button, qint16 Shift, float x, float y, quint32 lineColour,
                         quint32 fillColour) {
    dispatch_.mouseMove(Button, Shift, x, y, lineColour, fillColour);
}

void PictureEditor::release(qint16 Button, qint16 Shift, float x, float y) {
    dispatch_.mouseUp(Button, Shift, x, y);
}

void PictureEditor::run(Command command) {
    switch (command) {
    case Command::Undo:
    case Command::Redo:
    case Command::Print:
        // Mid-stroke these do nothing: the gesture is not a step yet, and a
        // dialog would take the release away from the stroke.
        if (dispatch_.gestureInProgress())
            return;
        break;
    default:
        // The menu opening, or its key, takes the pointer away from a
        // stroke: the command runs once the stroke is a step of its own.
        dispatch_.endGesture();
        break;
    }
    switch (command) {
    case Command::New:
        document_.Nytt();
        break;
    case Command::Open:
        document_.öppna();
        break;
    case Command::Save:
        document_.spara();
        break;
    case Command::SaveAs:
        document_.SparaSom();
        break;
    case Command::WallpaperTiled:
        wallpaper_.SidaVidSida();
        break;
    case Command::WallpaperCentred:
        wallpaper_.centrerat();
        break;
    case Command::Exit:
        document_.avsluta();
        break;
    case Command::Undo:
        undo_.undo();
        break;
    case Command::Redo:
        undo_.redo();
        break;
    case Command::Print:
        printing_.print();
        break;
    }
}

bool PictureEditor::offers(Command command) const {
    if (command == Command::WallpaperTiled || command == Command::WallpaperCentred)
        return !document_.isUntitled();
    return true;
}

void PictureEditor::chooseScene(int scene) {
    document_.sceneChosen(scene);
}

void PictureEditor::openFile(const QString& path) {
    dispatch_.endGesture();
    document_.openFile(path);
}

void PictureEditor::queryUnload(qint16& Cancel) {
    dispatch_.endGesture();
    document_.queryUnload(Cancel);
}

void PictureEditor::start(const QString& file) {
    if (!recovery_.offerLeftCopies(file) && !file.isEmpty())
        openFile(file);
}

void PictureEditor::pictureChanged(const QRect& changed) {
    show(changed);
    recovery_.pictureChanged();
}

void PictureEditor::show(const QRect& changed) {
    if (view_.update && !changed.isEmpty())
        view_.update(changed);
}

void PictureEditor::showAllNow() {
    if (view_.refresh)
        view_.refresh();
}
