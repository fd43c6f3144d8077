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

QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !describer() || !describer()(*widget, -1))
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
