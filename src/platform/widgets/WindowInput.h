#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// What the original's window toolkit gave a form and Qt lacks: the form sees
// every key before its controls do; a control holding the pointer from its
// press to its release keeps every other control from taking a press, for a
// second finger and a pen as for the mouse; and a form that is shut takes no
// input at all.
class WindowInput : public QObject {
public:
    explicit WindowInput(QWidget* window);
    ~WindowInput() override;

    // Each key pressed or released anywhere in the window, once, before the
    // control with the focus; true when the window took it.
    std::function<bool(QKeyEvent&)> keyPreview;
    // The control that holds the pointer now, or none.
    std::function<const QWidget*()> holder;
    // Something took the pointer or the contact away from the holder: a modal
    // dialog over the window, the window losing the pointer, a pen leaving.
    std::function<void()> taken;

    // From now on no handler of the window runs again.
    void shut() { shut_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool shut_ = false;
};
