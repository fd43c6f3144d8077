#include "document/UndoCommands.h"

#include "canvas/PackedPixels.h"
#include "canvas/PictureBox.h"
#include "document/Document.h"

namespace {

// The document's state as a step keeps it: the part beyond the canvas packed
// like the canvas's own pixels, and remembered by the image it was packed from,
// so telling whether it is still the document's costs nothing.
class KeptState : public UndoHistory::Attachment {
public:
    explicit KeptState(const DocumentState& state)
        : state_(state), beyond_(state.beyond), beyondKey_(state.beyond.cacheKey()) {
        state_.beyond = QImage();
    }

    qsizetype bytes() const override {
        return qsizetype(sizeof(*this)) + state_.name.capacity() * 2 + beyond_.bytes();
    }

    bool isState(const DocumentState& state) const {
        return state.name == state_.name && state.otherFormat == state_.otherFormat &&
               state.file == state_.file && state.beyond.cacheKey() == beyondKey_;
    }

    DocumentState state() const {
        DocumentState whole = state_;
        if (!beyond_.isNull())
            whole.beyond = beyond_.unpack().value_or(QImage());
        return whole;
    }

private:
    DocumentState state_; // without the part beyond the canvas
    PackedPixels beyond_;
    qint64 beyondKey_;
};

} // namespace

UndoCommands::UndoCommands(Document& document, PictureBox& canvas)
    : canvas_(canvas), history_(canvas) {
    history_.attachmentNow = [&document] {
        return std::make_shared<const KeptState>(document.state());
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
