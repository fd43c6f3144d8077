#pragma once

#include "canvas/Tool.h"
#include "canvas/ToolList.h"

#include <QRect>
#include <QString>

#include <functional>

class Icon;
class PictureBox;

// What the canvas's press, move and release do: the steps every event takes
// whatever the tool, then the step of the tool in use.
class CanvasDispatch {
public:
    CanvasDispatch(PictureBox& canvas, DrawingState& state, Module1& points,
                   ToolList tools = ToolList());

    // The stamp picture for a ToolId below 183.
    std::function<const Icon&(qint16 tool)> stampPicture;
    // Repaint this pixel rectangle of the canvas soon.
    std::function<void(const QRect&)> update;
    // Repaint the window now, so a shape's preview shows at once.
    std::function<void()> Refresh;
    // A gesture, what a child sees as one action, begins before its press
    // changes the canvas and ends after its release (a stamp's with its press).
    std::function<void()> gestureBegins;
    std::function<void()> gestureEnds;
    // While a gesture lasts whose tool asks for ticks: call `tick` every
    // `interval` milliseconds from now on, and no more.
    std::function<void(int interval)> startTicks;
    std::function<void()> stopTicks;

    // `snapshotFolder` ends in a separator; the shape tools keep temp.bmp there.
    void mouseDown(qint16 Button, qint16 Shift, float x, float y, const QString& snapshotFolder);
    // `lineColour` and `fillColour` are the swatches' colours, 0x00BBGGRR.
    void mouseMove(qint16 Button, qint16 Shift, float x, float y, quint32 lineColour,
                   quint32 fillColour);
    // A release of a button not held since a press here (the gesture was
    // ended early) does nothing.
    void mouseUp(qint16 Button, qint16 Shift, float x, float y);

    // From a press on the canvas until its buttons are all released, or until
    // the gesture is ended early; no other control takes a press meanwhile.
    bool gestureInProgress() const { return held_ != 0; }
    // Ends the gesture in progress as its release would, at the last position,
    // when anything takes the pointer or the contact away. Moves that follow
    // draw nothing, and a release that comes after all is not a second end.
    void endGesture();
    // The tool in use acts where the pointer last was, as time passes.
    void tick();

private:
    using Step = Repaint (Tool::*)(ToolContext&, const CanvasEvent&);
    // The step of the tool in use, chosen once from currentTool; an id that
    // names no tool does nothing.
    void run(Step step, const CanvasEvent& event, const QString& snapshotFolder = {});
    void show(Repaint repaint);

    // After gestureBegins and before its gestureEnds.
    void begin();
    void finish();

    PictureBox& canvas_;
    DrawingState& state_;
    Module1& points_;
    ToolList tools_;
    // The buttons held since their press on the canvas.
    qint16 held_ = 0;
    bool open_ = false;
    // The last press or move, where an early end ends the gesture.
    CanvasEvent last_;
};
