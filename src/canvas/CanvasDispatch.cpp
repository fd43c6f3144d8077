#include "canvas/CanvasDispatch.h"

#include "canvas/PictureBox.h"
#include "platform/ControlCodes.h"

CanvasDispatch::CanvasDispatch(PictureBox& canvas, DrawingState& state, Module1& points,
                               ToolList tools)
    : canvas_(canvas), state_(state), points_(points), tools_(std::move(tools)) {}

void CanvasDispatch::mouseDown(qint16 Button, qint16 Shift, float x, float y,
                               const QString& snapshotFolder) {
    canvas_.FillStyle = FillStyle::kTransparent;
    held_ |= Button;
    last_ = {Button, Shift, x, y};
    begin();
    run(&Tool::press, last_, snapshotFolder);
    const Tool* tool = tools_.find(state_.currentTool);
    if (tool && tool->wholeOnPress())
        finish();
}

void CanvasDispatch::mouseMove(qint16 Button, qint16 Shift, float x, float y, quint32 lineColour,
                               quint32 fillColour) {
    // The button held now, not the one pressed, decides the colours.
    if (Button == MouseButton::kLeft) {
        canvas_.ForeColor = lineColour;
        canvas_.FillColor = fillColour;
    } else if (Button == MouseButton::kRight) {
        canvas_.ForeColor = fillColour;
        canvas_.FillColor = lineColour;
    }
    if (held_ != 0)
        last_ = {Button, Shift, x, y};
    run(&Tool::move, {Button, Shift, x, y});
}

void CanvasDispatch::mouseUp(qint16 Button, qint16 Shift, float x, float y) {
    if (held_ == 0)
        return;
    held_ &= ~Button;
    run(&Tool::release, {Button, Shift, x, y});
    // The stroke ends at the first release, but the gesture, one step of the
    // history, lasts while a button pressed on the canvas is still held.
    if (held_ == 0)
        finish();
}

void CanvasDispatch::endGesture() {
    if (held_ == 0)
        return;
    held_ = 0;
    if (!open_)
        return;
    run(&Tool::end, last_);
    finish();
}

void CanvasDispatch::tick() {
    if (open_)
        run(&Tool::tick, last_);
}

void CanvasDispatch::begin() {
    if (open_)
        return;
    open_ = true;
    if (gestureBegins)
        gestureBegins();
    const Tool* tool = tools_.find(state_.currentTool);
    if (tool && tool->tickInterval() > 0 && startTicks)
        startTicks(tool->tickInterval());
}

void CanvasDispatch::finish() {
    if (!open_)
        return;
    open_ = false;
    if (stopTicks)
        stopTicks();
    if (gestureEnds)
        gestureEnds();
}

void CanvasDispatch::run(Step step, const CanvasEvent& event, const QString& snapshotFolder) {
    Tool* tool = tools_.find(state_.currentTool);
    if (!tool)
        return;
    ToolContext context{canvas_, state_, points_, snapshotFolder, stampPicture};
    show((tool->*step)(context, event));
}

void CanvasDispatch::show(Repaint repaint) {
    if (repaint == Repaint::None)
        return;
    const QRect changed = canvas_.takeChangedRect();
    if (repaint == Repaint::Now) {
        if (Refresh)
            Refresh();
    } else if (!changed.isEmpty() && update) {
        update(changed);
    }
}
