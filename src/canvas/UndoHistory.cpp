#include "canvas/UndoHistory.h"

#include "canvas/PictureBox.h"

#include <cstring>

namespace {

// The rows, then the columns, where two canvas images differ: a compare of
// rows costs about one copy of the canvas.
QRect changedRect(const QImage& before, const QImage& after) {
    if (before.size() != after.size())
        return after.rect();
    const int width = after.width();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    int top = 0;
    int bottom = after.height() - 1;
    while (top <= bottom &&
           std::memcmp(before.constScanLine(top), after.constScanLine(top), rowBytes) == 0)
        ++top;
    if (top > bottom)
        return {};
    while (std::memcmp(before.constScanLine(bottom), after.constScanLine(bottom), rowBytes) == 0)
        --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (a[x] != b[x]) {
                right = x;
                break;
            }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

qsizetype UndoHistory::Step::cost() const {
    return qsizetype(sizeof(Step)) + pixels.bytes() + (attachment ? attachment->bytes() : 0);
}

UndoHistory::UndoHistory(PictureBox& canvas) : canvas_(canvas) {}

void UndoHistory::begin() {
    if (open_)
        ++nested_;
    else
        open_ = Open{canvas_.Image(), nullptr};
}

void UndoHistory::beginWhole() {
    begin();
    if (!open_->attachment && attachmentNow)
        open_->attachment = attachmentNow();
}

void UndoHistory::end() {
    if (!open_)
        return;
    if (nested_ > 0) {
        --nested_;
        return;
    }
    Open open = std::move(*open_);
    open_.reset();
    const QRect rect = changedRect(open.before, canvas_.Image());
    const bool attachmentChanged = open.attachment && isCurrent && !isCurrent(*open.attachment);
    if (rect.isEmpty() && !attachmentChanged)
        return;
    Step step{rect.topLeft(), PackedPixels(open.before, rect),
              attachmentChanged ? std::move(open.attachment) : nullptr};
    redo_.clear();
    keep(std::move(step));
}

void UndoHistory::keep(Step step) {
    undo_.push_back(std::move(step));
    trim();
}

// Counted afresh each time: a step's attachment shrinks as its pixels move
// to the disk.
qsizetype UndoHistory::bytes() const {
    qsizetype total = 0;
    for (const Step& step : undo_)
        total += step.cost();
    for (const Step& step : redo_)
        total += step.cost();
    return total;
}

// The oldest go first, but the last kMinSteps stay whatever they hold, and
// the newest step always stays, however large: the last thing a child did
// can always be taken back.
void UndoHistory::trim() {
    qsizetype total = bytes();
    while (undo_.size() > 1 &&
           (undoCount() > maxSteps_ || (total > maxBytes_ && undoCount() > kMinSteps))) {
        total -= undo_.front().cost();
        undo_.pop_front();
    }
    if (maxSteps_ <= 0 && !undo_.empty())
        undo_.pop_front();
}

void UndoHistory::setLimits(int maxSteps, qsizetype maxBytes) {
    maxSteps_ = maxSteps;
    maxBytes_ = maxBytes;
    trim();
}

bool UndoHistory::undo() {
    return move(undo_, redo_);
}

bool UndoHistory::redo() {
    return move(redo_, undo_);
}

// Undo and redo alike: the last step of one list is swapped onto the canvas
// and becomes the last of the other.
bool UndoHistory::move(std::deque<Step>& from, std::deque<Step>& to) {
    if (open_ || from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    swap(step);
    to.push_back(std::move(step));
    return true;
}

void UndoHistory::swap(Step& step) {
    if (!step.pixels.isNull()) {
        const QRect rect(step.at, step.pixels.size());
        PackedPixels shown(canvas_.Image(), rect);
        // Pixels that do not unpack whole are not painted: the canvas keeps
        // what it shows rather than garbage.
        if (const std::optional<QImage> kept = step.pixels.unpack()) {
            canvas_.restore(*kept, step.at);
            step.pixels = std::move(shown);
        }
    }
    if (step.attachment && attachmentNow && restoreAttachment) {
        AttachmentPtr shown = attachmentNow();
        restoreAttachment(*step.attachment);
        step.attachment = std::move(shown);
    }
}
