#include "platform/widgets/WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// What takes the pointer or the contact away from the control holding it.
bool takesThePointer(const QObject* watched, const QObject* window, QEvent::Type type) {
    if (type == QEvent::TabletLeaveProximity)
        return true;
    return watched == window && (type == QEvent::WindowBlocked || type == QEvent::WindowDeactivate);
}

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::TouchBegin || type == QEvent::TabletPress;
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// The whole application's events pass here, so the window sees a key before
// the control with the focus does.
WindowInput::WindowInput(QWidget* window) : window_(window) {
    qApp->installEventFilter(this);
}

WindowInput::~WindowInput() {
    qApp->removeEventFilter(this);
}

bool WindowInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (takesThePointer(watched, window_, type) && taken)
        taken();
    if (!isInput(type))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    if (shut_)
        return true;
    if (isPress(type) && holder) {
        const QWidget* holding = holder();
        if (holding && widget != holding)
            return true;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !keyPreview)
        return false;
    // A key that a child ignores travels up to its parents; it is seen once,
    // where it first arrives.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != widget && widget->isAncestorOf(focus))
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (!keyPreview(key))
        return false;
    key.accept();
    return true;
}
