#include "app/DrawingPoint.h"

#include "platform/ControlCodes.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kRadius = 5;
} // namespace

DrawingPoint::DrawingPoint(QWidget* canvas)
    : QWidget(canvas), at_(canvas->width() / 2, canvas->height() / 2) {
    setObjectName(QStringLiteral("DrawingPoint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(2 * kRadius + 1, 2 * kRadius + 1);
    place();
}

MouseArgs DrawingPoint::args(qint16 button) const {
    return mouseArgsAt(button, 0, QPointF(at_));
}

bool DrawingPoint::keyPress(const QKeyEvent& event) {
    // A gesture that ended some other way leaves the pen up.
    if (button_ != 0 && gestureInProgress && !gestureInProgress())
        button_ = 0;
    repeats_ = event.isAutoRepeat() ? repeats_ + 1 : 0;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Held down, the point speeds up to four times its step.
    const int step = (shift ? 10 : 1) * std::min(1 + repeats_ / 8, 4);
    show();
    switch (event.key()) {
    case Qt::Key_Left:
        moveBy(-step, 0);
        return true;
    case Qt::Key_Right:
        moveBy(step, 0);
        return true;
    case Qt::Key_Up:
        moveBy(0, -step);
        return true;
    case Qt::Key_Down:
        moveBy(0, step);
        return true;
    case Qt::Key_Space:
        if (event.isAutoRepeat())
            return true;
        if (button_ == 0) {
            button_ = shift ? MouseButton::kRight : MouseButton::kLeft;
            if (onMouseDown)
                onMouseDown(args(button_));
        } else {
            const qint16 released = button_;
            button_ = 0;
            if (onMouseUp)
                onMouseUp(args(released));
        }
        update();
        return true;
    case Qt::Key_Escape:
        if (button_ == 0)
            return false;
        leave();
        return true;
    default:
        return false;
    }
}

void DrawingPoint::leave() {
    if (button_ != 0 && endGesture)
        endGesture();
    button_ = 0;
    update();
}

void DrawingPoint::moveBy(int dx, int dy) {
    const QWidget* canvas = parentWidget();
    at_ = QPoint(std::clamp(at_.x() + dx, 0, canvas->width() - 1),
                 std::clamp(at_.y() + dy, 0, canvas->height() - 1));
    place();
    if (onMouseMove)
        onMouseMove(args(button_));
}

void DrawingPoint::place() {
    move(at_ - QPoint(kRadius, kRadius));
}

// A cross in black and white, with a ring while the pen is down.
void DrawingPoint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint c(kRadius, kRadius);
    for (const auto& [colour, offset] : {std::pair{Qt::white, 1}, std::pair{Qt::black, 0}}) {
        painter.setPen(colour);
        painter.drawLine(c + QPoint(-kRadius, offset), c + QPoint(-2, offset));
        painter.drawLine(c + QPoint(2, offset), c + QPoint(kRadius, offset));
        painter.drawLine(c + QPoint(offset, -kRadius), c + QPoint(offset, -2));
        painter.drawLine(c + QPoint(offset, 2), c + QPoint(offset, kRadius));
    }
    if (button_ != 0) {
        painter.setPen(Qt::black);
        painter.drawEllipse(c, kRadius - 1, kRadius - 1);
    }
}
