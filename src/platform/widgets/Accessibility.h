#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What a screen reader learns of one of the window's own controls: its role,
// its name and description, and its state.
struct AccessibleTraits {
    QAccessible::Role role = QAccessible::Client;
    QString name;
    QString description;
    // A control a child chooses with a click, and so with the keyboard.
    bool interactive = false;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
};

namespace Accessibility {

// Tells what `control` is, or of a tab strip its tab `child` (from 0); none for
// a control Qt's own description serves. Asked afresh at every question, so the
// names follow every change.
using Describer = std::function<std::optional<AccessibleTraits>(const QWidget& control, int child)>;

// Serves the window's controls through `describe`. Qt asks only once an
// assistive technology is running, so until then this costs nothing.
void install(Describer describe);
std::optional<AccessibleTraits> describe(const QWidget& control, int child = -1);

// Clicks `control` with the left button in its middle, as the mouse does: a
// screen reader's "press", and the keyboard's Space.
bool press(QWidget& control, bool rightButton = false);

// Tell a running screen reader that a control's state or name changed, or
// that the keyboard moved to `child`; nothing when none runs.
void stateChanged(QWidget* control, int child = -1);
void nameChanged(QWidget* control);
void focusMoved(QWidget* control, int child = -1);

} // namespace Accessibility
