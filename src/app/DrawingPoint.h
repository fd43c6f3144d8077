#pragma once

#include "platform/widgets/MouseArgs.h"

#include <QWidget>

#include <functional>

class QKeyEvent;

// Drawing from the keyboard: a point on the canvas that the arrow keys move
// and Space presses and lifts as the mouse's button would, so every tool
// draws through the canvas's own handlers and each gesture is one step.
class DrawingPoint : public QWidget {
public:
    explicit DrawingPoint(QWidget* canvas);

    // The canvas's handlers, in twips as the mouse reports them.
    MouseHandler onMouseDown;
    MouseHandler onMouseMove;
    MouseHandler onMouseUp;
    std::function<bool()> gestureInProgress;
    // Ends the gesture early, as anything that takes the pointer away does.
    std::function<void()> endGesture;

    // Arrows move it (Shift: ten pixels; faster while held), Space puts the
    // pen down or lifts it, Shift+Space holds the right button, Escape ends
    // the gesture early. True for a key it took.
    bool keyPress(const QKeyEvent& event);
    // The keyboard leaves the canvas: a gesture still open ends early.
    void leave();
    QPoint position() const { return at_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void moveBy(int dx, int dy);
    void place();
    MouseArgs args(qint16 button) const;

    QPoint at_;
    qint16 button_ = 0;
    int repeats_ = 0;
};
