#include "document/Recovery.h"

#include "canvas/PictureBox.h"
#include "document/Document.h"
#include "platform/BuiltinPictures.h"
#include "platform/Dialogs.h"
#include "platform/files/PictureFile.h"

#include <QPainter>

#include <algorithm>

namespace {

const QString kProduct = QStringLiteral("Pensilo");
const QString kQuestion =
    QStringLiteral("Pensilo stängdes innan bilden sparades. Vill du fortsätta med bilden?");
// The file was saved again, or replaced, after the copy was made: the copy
// is older work, and Spara will ask where it goes.
const QString kQuestionFileChanged = QStringLiteral(
    "Pensilo stängdes innan bilden sparades. Bildens fil har ändrats sedan dess, så du får "
    "välja var bilden ska sparas. Vill du fortsätta med bilden?");
// The file held what lay beyond the canvas, and something else rewrote it
// before the copy had its own: the canvas is all that comes back.
const QString kQuestionOnlyCanvas = QStringLiteral(
    "Pensilo stängdes innan bilden sparades. Bildens fil har ändrats sedan dess, så bara det "
    "som syns på ritytan kan tas tillbaka, inte resten av bilden. Vill du fortsätta med det?");

DocumentState stateOf(const RecoveryCopy::State& copy) {
    DocumentState state;
    state.name = copy.name;
    state.otherFormat = copy.otherFormat;
    state.file = {copy.fileSize, copy.fileModified};
    state.beyondInFile = copy.beyondInFile;
    return state;
}

// The picture's own file is still the one the copy names, which holds the
// part beyond the canvas.
bool fileHoldsBeyond(const DocumentState& state) {
    return state.beyondInFile && state.file.known() && FileIdentity::of(state.name) == state.file;
}

// That part read from the file; null when it is not there whole.
QImage beyondFromFile(const DocumentState& state, QSize size) {
    if (!fileHoldsBeyond(state))
        return {};
    const PictureFile::LoadResult loaded =
        PictureFile::load(state.name, QSize(PictureBox::kWidth, PictureBox::kHeight));
    return loaded.ok() && loaded.whole.size() == size ? loaded.whole : QImage();
}

DocumentState untitled() {
    DocumentState state;
    state.name = Document::kUntitled;
    return state;
}

bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb pixel) { return pixel == 0xFFFFFFFF; }))
            return false;
    }
    return true;
}

// The picture a copy holds: its canvas over what lies beyond it.
QImage wholePicture(RecoveryCopy::Picture& copy) {
    if (copy.beyond.isNull())
        return copy.canvas;
    // Moved, not shared, so painting on it makes no second large picture.
    QImage whole = std::move(copy.beyond);
    if (!whole.rect().contains(copy.canvas.rect())) {
        QImage larger(whole.size().expandedTo(copy.canvas.size()), QImage::Format_RGB32);
        larger.fill(Qt::white);
        QPainter(&larger).drawImage(0, 0, whole);
        whole = larger;
    }
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, copy.canvas);
    return whole;
}

} // namespace

Recovery::Recovery(Document& document, PictureBox& canvas, Dialogs& dialogs, QString folder)
    : document_(document), canvas_(canvas), dialogs_(dialogs), store_(std::move(folder)) {}

void Recovery::pictureChanged() {
    // A white picture without a name is what a start or New gives, and a
    // picture just opened or saved is in its file: nothing to lose, nothing
    // written.
    if ((document_.isUntitled() && allWhite(canvas_.Image())) || document_.matchesItsFile()) {
        store_.discard();
        return;
    }
    const DocumentState state = document_.state();
    // What lies beyond the canvas is written once, from the first change on,
    // by the writer's thread, so no event waits on the picture's size; until
    // it is on disk, the copy names the file that holds it. A picture that
    // comes back (undo of a scene) finds its part still written.
    if (state.beyond.isNull())
        store_.keepBeyond(QImage());
    else if (state.beyondId == beyondId_)
        store_.keepLastBeyond();
    else if (store_.keepBeyond(state.beyond))
        beyondId_ = state.beyondId;
    store_.keep(canvas_.Image(), {state.name, state.otherFormat, state.file.size,
                                  state.file.modifiedMs, state.beyondInFile});
}

void Recovery::pictureSafe() {
    store_.discard();
}

bool Recovery::offerLeftCopies(const QString& file) {
    const QString wanted = file.isEmpty() ? QString() : Document::nameOfFile(file);
    // Read one at a time, newest first, each locked by this program while it
    // is looked at; those neither adopted nor removed are let go and wait
    // for the next start, the rest not even read.
    bool shown = false;
    bool kept = false;
    for (const RecoveryStore::Left& left : store_.leftCopies()) {
        std::optional<RecoveryStore::Orphan> claimed = store_.claim(left);
        if (!claimed || (!wanted.isEmpty() && claimed->picture.state.name != wanted))
            continue;
        RecoveryStore::Orphan& orphan = *claimed;
        const DocumentState state = stateOf(orphan.picture.state);
        // The canvas is all the question needs.
        show(orphan.picture.canvas, state);
        shown = true;
        const bool replaced = state.file.replacedAt(state.name);
        const bool canvasOnly =
            orphan.beyondTag != 0 && !orphan.beyondThere && !fileHoldsBeyond(state);
        const Dialogs::Answer answer = dialogs_.yesOrNo(kProduct, canvasOnly ? kQuestionOnlyCanvas
                                                                  : replaced ? kQuestionFileChanged
                                                                             : kQuestion);
        if (answer == Dialogs::Answer::Yes) {
            bool whole = store_.readBeyond(orphan);
            if (!whole && orphan.beyondTag != 0) {
                orphan.picture.beyond = beyondFromFile(state, orphan.beyondSize);
                whole = !orphan.picture.beyond.isNull();
            }
            // The copy on disk is the picture now shown: it becomes this window's own.
            store_.adopt(orphan);
            if (whole) {
                show(wholePicture(orphan.picture), state);
                // Its part beyond the canvas is written from the first change on.
                beyondId_ = orphan.beyondThere ? document_.state().beyondId : 0;
            } else {
                // Damaged since it was offered: the canvas the child saw, under
                // no name, so that no save puts a part of the picture over its
                // whole file; the next copy names no beyond part.
                show(orphan.picture.canvas, untitled());
                store_.keepBeyond(QImage());
            }
            kept = true;
            break;
        }
        // Closing the question puts it off: this copy and the rest stay.
        if (answer == Dialogs::Answer::Cancel)
            break;
        store_.remove(orphan);
    }
    if (shown && !kept)
        show(BuiltinPictures::canvasStartPicture(), untitled());
    return kept;
}

void Recovery::takeLock() {
    store_.claimOwnLock();
}

void Recovery::show(const QImage& image, const DocumentState& state) {
    document_.adoptPicture(image, state);
    canvas_.takeChangedRect();
    if (canvasShown)
        canvasShown();
}
