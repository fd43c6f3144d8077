#include "platform/widgets/Accessibility.h"

#include "platform/ControlCodes.h"
#include "platform/widgets/ControlAccessible.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TabStripAccessible.h"

namespace {

Accessibility::Describer& describer() {
    static Accessibility::Describer describe;
    return describe;
}

// Qt asks for every control as it is first shown, whether or not a screen
// reader runs, so this decides by the class alone: the names and states are
// looked up only when asked for. Our controls declare no class of their own to
// Qt's meta-object system, so they come here as "QWidget"; a widget the
// describer does not know is served as Qt's own would be.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !describer() || className != QLatin1String("QWidget"))
        return nullptr;
    if (auto* strip = dynamic_cast<TabStrip*>(widget))
        return new TabStripAccessible(strip);
    return new ControlAccessible(widget);
}

} // namespace

namespace Accessibility {

void install(Describer describe) {
    if (!describer())
        QAccessible::installFactory(&interfaceFor);
    describer() = std::move(describe);
}

std::optional<AccessibleTraits> describe(const QWidget& control, int child) {
    return describer() ? describer()(control, child) : std::nullopt;
}

bool press(QWidget& control, bool rightButton) {
    const MouseArgs args = mouseArgsAt(rightButton ? MouseButton::kRight : MouseButton::kLeft, 0,
                                       QRectF(control.rect()).center());
    MouseHandler handler;
    if (auto* image = dynamic_cast<ImageControl*>(&control))
        handler = image->onMouseDown;
    else if (auto* box = dynamic_cast<PictureBoxControl*>(&control))
        handler = box->onMouseDown;
    if (!handler)
        return false;
    handler(args);
    return true;
}

void stateChanged(QWidget* control, int child) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(control, changed);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void nameChanged(QWidget* control) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void focusMoved(QWidget* control, int child) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace Accessibility
