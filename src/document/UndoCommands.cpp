#include "document/UndoCommands.h"

#include "canvas/PictureBox.h"
#include "document/Document.h"
#include "platform/files/DiskImage.h"
#include "platform/files/OrderedWriter.h"

#include <mutex>

namespace {

// Smaller parts beyond the canvas stay in memory: the file would cost more
// than it saves.
constexpr qsizetype kMoveToDiskBytes = qsizetype(1) * 1024 * 1024;

// The document's state as a step keeps it, remembered by the image of the
// part beyond the canvas it was taken with, so telling whether it is still
// the document's costs nothing. That part is shared with the document while
// both hold it, and a large one moves to the disk on the writer's thread:
// taking the step costs nothing on the window's thread, and the step holds
// no memory once the document has let the part go.
class KeptState : public UndoHistory::Attachment {
public:
    KeptState(const DocumentState& state, const QString& folder)
        : state_(state), beyond_(std::make_shared<Beyond>()), beyondKey_(state.beyond.cacheKey()) {
        beyond_->image = state.beyond;
        state_.beyond = QImage();
        if (state.beyond.sizeInBytes() < kMoveToDiskBytes || DiskImage::isOnDisk(state.beyond))
            return;
        // A step dropped before its turn is not written at all.
        OrderedWriter::shared().post([weak = std::weak_ptr<Beyond>(beyond_), folder] {
            const std::shared_ptr<Beyond> beyond = weak.lock();
            if (!beyond)
                return;
            const QImage image = beyond->get();
            const QImage onDisk = DiskImage::moved(image, folder);
            if (!onDisk.isNull()) {
                const std::lock_guard<std::mutex> lock(beyond->mutex);
                beyond->image = onDisk;
            }
        });
    }

    qsizetype bytes() const override {
        const QImage beyond = beyond_->get();
        const qsizetype held = DiskImage::isOnDisk(beyond) ? 0 : beyond.sizeInBytes();
        return qsizetype(sizeof(*this)) + state_.name.capacity() * 2 + held;
    }

    bool isState(const DocumentState& state) const {
        return state.name == state_.name && state.otherFormat == state_.otherFormat &&
               state.file == state_.file && state.beyond.cacheKey() == beyondKey_;
    }

    DocumentState state() const {
        DocumentState whole = state_;
        whole.beyond = beyond_->get();
        return whole;
    }

private:
    // Swapped for the same picture on disk by the writer's thread.
    struct Beyond {
        std::mutex mutex;
        QImage image;
        QImage get() {
            const std::lock_guard<std::mutex> lock(mutex);
            return image;
        }
    };

    DocumentState state_; // without the part beyond the canvas
    std::shared_ptr<Beyond> beyond_;
    qint64 beyondKey_;
};

} // namespace

UndoCommands::UndoCommands(Document& document, PictureBox& canvas, QString folder)
    : canvas_(canvas), history_(canvas) {
    // Off the window's thread: the folder may hold anything.
    OrderedWriter::shared().post([folder] { DiskImage::removeLeft(folder); });
    history_.attachmentNow = [&document, folder = std::move(folder)] {
        return std::make_shared<const KeptState>(document.state(), folder);
    };
    history_.isCurrent = [&document](const UndoHistory::Attachment& kept) {
        return static_cast<const KeptState&>(kept).isState(document.state());
    };
    history_.restoreAttachment = [&document](const UndoHistory::Attachment& kept) {
        document.restore(static_cast<const KeptState&>(kept).state());
    };
}

void UndoCommands::undo() {
    after(history_.undo());
}

void UndoCommands::redo() {
    after(history_.redo());
}

void UndoCommands::after(bool moved) {
    const QRect changed = canvas_.takeChangedRect();
    if (moved && pictureChanged)
        pictureChanged(changed);
}
