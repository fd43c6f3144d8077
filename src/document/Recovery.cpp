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
    // A white picture without a name is what a start or New gives: there is
    // nothing in it to lose.
    if (document_.isUntitled() && allWhite(canvas_.Image())) {
        store_.discard();
        return;
    }
    // What lies beyond the canvas is written only when it changed (Open, a
    // scene, New, and their undo and redo), so a gesture's end costs what
    // the canvas costs, whatever the picture's size.
    const QImage beyond = document_.undoState().beyond;
    if (beyond.cacheKey() != beyondKey_)
        beyondKey_ = store_.keepBeyond(beyond) ? beyond.cacheKey() : kBeyondUnwritten;
    RecoveryCopy::State state;
    state.name = document_.name();
    store_.keep(canvas_.Image(), state);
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
        // The canvas is all the question needs.
        show(orphan.picture.canvas, orphan.picture.state.name);
        shown = true;
        const Dialogs::Answer answer = dialogs_.yesOrNo(kProduct, kQuestion);
        if (answer == Dialogs::Answer::Yes) {
            const bool whole = store_.readBeyond(orphan);
            // The copy on disk is the picture now shown: it becomes this window's own.
            store_.adopt(orphan);
            if (whole) {
                show(wholePicture(orphan.picture), orphan.picture.state.name);
            } else {
                // Damaged since it was offered: the canvas the child saw, under
                // no name, so that no save puts a part of the picture over its
                // whole file; the next copy names no beyond part.
                show(orphan.picture.canvas, Document::kUntitled);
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
        show(BuiltinPictures::canvasStartPicture(), Document::kUntitled);
    return kept;
}

void Recovery::takeLock() {
    store_.claimOwnLock();
}

void Recovery::show(const QImage& image, const QString& name) {
    document_.adoptPicture(image, name);
    // The copy on disk already holds what lies beyond the canvas.
    beyondKey_ = document_.undoState().beyond.cacheKey();
    canvas_.takeChangedRect();
    if (canvasShown)
        canvasShown();
}
