#pragma once

#include "canvas/DrawingState.h"

#include <QString>

#include <functional>

class Icon;
class PictureBox;

// One press, move or release on the canvas: the button mask (on a move the
// buttons held), the Shift mask and the pointer in twips.
struct CanvasEvent {
    qint16 Button = 0;
    qint16 Shift = 0;
    float x = 0;
    float y = 0;
};

// What a tool's step works on: the canvas, the window's drawing state and
// the services a tool needs.
struct ToolContext {
    PictureBox& canvas;
    DrawingState& state;
    Module1& points;
    // Ends in a separator; a shape press keeps temp.bmp there.
    const QString& snapshotFolder;
    // The stamp picture for a ToolId below 183.
    const std::function<const Icon&(qint16 tool)>& stampPicture;
};

// How the window should show what a step drew.
enum class Repaint {
    None,
    Changed, // the changed rectangle, at the next idle moment
    Now,     // the canvas at once, so a shape's preview follows the pointer
};

// The steps every kind of tool answers: a gesture begins with its press and
// ends with its release, or early, with `end` at the last position, when
// something takes the pointer or the contact away (a dialog, the menu, a
// touch the system cancels). What was drawn up to then stays, as one step.
// A tool is an object of its own for as long as the canvas lives, so it may
// keep whatever state its gestures need.
class Tool {
public:
    virtual ~Tool() = default;

    virtual Repaint press(ToolContext& context, const CanvasEvent& event) = 0;
    virtual Repaint move(ToolContext&, const CanvasEvent&) { return Repaint::None; }
    virtual Repaint release(ToolContext& context, const CanvasEvent& event) = 0;
    // An early end keeps what the gesture drew up to its last position, as
    // the release there would.
    virtual Repaint end(ToolContext& context, const CanvasEvent& last) {
        return release(context, last);
    }
    // A stamp is whole on its press; the other kinds end on the release.
    virtual bool wholeOnPress() const { return false; }

    // A tool that acts while the pointer rests (a spray can) asks for a tick
    // this many milliseconds apart while its gesture lasts; 0 asks for none.
    virtual int tickInterval() const { return 0; }
    virtual Repaint tick(ToolContext&, const CanvasEvent& /*last*/) { return Repaint::None; }
};
