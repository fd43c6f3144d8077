#include "document/Recovery.h"

#include "canvas/PictureBox.h"
#include "document/Document.h"
#include "platform/BuiltinPictures.h"
#include "platform/Dialogs.h"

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

DocumentState stateOf(const RecoveryCopy::State& copy) {
    DocumentState state;
    state.name = copy.name;
    state.otherFormat = copy.otherFormat;
    state.file = {copy.fileSize, copy.fileModified};
    return state;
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
    const DocumentState state = document_.state();
    // What lies beyond the canvas is written only when it changed (Open, a
    // scene, New, and their undo and redo), so a gesture's end costs what
    // the canvas costs, whatever the picture's size. Written at Open too,
    // so the first stroke after it does not pay for it.
    if (state.beyond.cacheKey() != beyondKey_)
        beyondKey_ = store_.keepBeyond(state.beyond) ? state.beyond.cacheKey() : kBeyondUnwritten;
    // A white picture without a name is what a start or New gives, and a
    // picture just opened or saved is in its file: nothing to lose.
    if ((document_.isUntitled() && allWhite(canvas_.Image())) || document_.matchesItsFile()) {
        store_.discard();
        return;
    }
    store_.keep(canvas_.Image(),
                {state.name, state.otherFormat, state.file.size, state.file.modifiedMs});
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
        const Dialogs::Answer answer = dialogs_.yesOrNo(
            kProduct, state.file.replacedAt(state.name) ? kQuestionFileChanged : kQuestion);
        if (answer == Dialogs::Answer::Yes) {
            const bool whole = store_.readBeyond(orphan);
            // The copy on disk is the picture now shown: it becomes this window's own.
            store_.adopt(orphan);
            if (whole) {
                show(wholePicture(orphan.picture), state);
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
    // The copy on disk already holds what lies beyond the canvas.
    beyondKey_ = document_.beyondCanvas().cacheKey();
    canvas_.takeChangedRect();
    if (canvasShown)
        canvasShown();
}
