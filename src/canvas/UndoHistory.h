#pragma once

#include "canvas/PackedPixels.h"

#include <QRect>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class PictureBox;

// The changes to the canvas that can be taken back, as a child sees them:
// one step a stroke, a figure, a stamp or a whole new picture. A step keeps
// only the rectangle it changed, packed, and one copy of it serves both ways:
// undoing a step swaps the kept pixels with those on the canvas, so the same
// step can then be redone.
class UndoHistory {
public:
    // What a whole-picture step (a scene, New, Open) keeps from outside the
    // canvas: the history only keeps it, counts it and hands it back.
    class Attachment {
    public:
        virtual ~Attachment() = default;
        // What it holds in memory, for the budget; it may shrink as its
        // pixels move to the disk.
        virtual qsizetype bytes() const = 0;
    };
    using AttachmentPtr = std::shared_ptr<const Attachment>;

    static constexpr int kMaxSteps = 500;
    static constexpr qsizetype kMaxBytes = qsizetype(16) * 1024 * 1024;
    // The last steps a child can always take back, whatever they hold: a
    // canvas step is at most the canvas, and a whole picture beyond it
    // moves to the disk, so ten stay within the bytes' bound but for a moment.
    static constexpr int kMinSteps = 10;

    explicit UndoHistory(PictureBox& canvas);

    // The state outside the canvas now, whether an attachment is that state,
    // and putting one back; used by whole-picture steps.
    std::function<AttachmentPtr()> attachmentNow;
    std::function<bool(const Attachment&)> isCurrent;
    std::function<void(const Attachment&)> restoreAttachment;

    // Before a change to the canvas; a step already open stays the one step,
    // closed by the end() that matches the first begin().
    void begin();
    // Before a change that replaces the whole picture and what lies outside it.
    void beginWhole();
    // After the change: a step is kept when a pixel or the attachment changed.
    void end();

    // False when there is nothing to take back or put back, or a step is open.
    bool undo();
    bool redo();

    int undoCount() const { return static_cast<int>(undo_.size()); }
    // The bytes the kept steps hold, both ways.
    qsizetype bytes() const;

    void setLimits(int maxSteps, qsizetype maxBytes);

private:
    struct Step {
        QPoint at;           // in canvas pixels
        PackedPixels pixels; // the rectangle's pixels not on the canvas now
        AttachmentPtr attachment;
        qsizetype cost() const;
    };
    struct Open {
        QImage before; // shares the canvas's pixels until it draws
        AttachmentPtr attachment;
    };

    // Puts the step's pixels (and attachment) on the canvas and keeps those
    // that were there instead.
    void swap(Step& step);
    bool move(std::deque<Step>& from, std::deque<Step>& to);
    void keep(Step step);
    void trim();

    PictureBox& canvas_;
    std::optional<Open> open_;
    // The begin() calls inside the open step not yet ended.
    int nested_ = 0;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    int maxSteps_ = kMaxSteps;
    qsizetype maxBytes_ = kMaxBytes;
};
