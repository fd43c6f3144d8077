#include "platform/widgets/ControlAccessible.h"

#include "platform/widgets/Accessibility.h"

#include <QWidget>

ControlAccessible::ControlAccessible(QWidget* control) : QAccessibleWidget(control) {}

QAccessible::Role ControlAccessible::role() const {
    const auto traits = Accessibility::describe(*widget());
    return traits ? traits->role : QAccessibleWidget::role();
}

QString ControlAccessible::text(QAccessible::Text t) const {
    const auto traits = Accessibility::describe(*widget());
    if (traits && t == QAccessible::Name)
        return traits->name;
    if (traits && t == QAccessible::Description)
        return traits->description;
    return QAccessibleWidget::text(t);
}

QAccessible::State ControlAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const auto traits = Accessibility::describe(*widget());
    if (!traits)
        return state;
    // The controls take the focus from the keyboard only, whatever Qt's policy says.
    state.focusable = traits->interactive;
    state.focused = widget()->hasFocus();
    state.checkable = traits->checkable;
    state.checked = traits->checked;
    state.selectable = traits->selectable;
    state.selected = traits->selected;
    return state;
}

QStringList ControlAccessible::actionNames() const {
    const auto traits = Accessibility::describe(*widget());
    if (traits && traits->interactive)
        return {QAccessibleActionInterface::pressAction(),
                QAccessibleActionInterface::setFocusAction()};
    return QAccessibleWidget::actionNames();
}

void ControlAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::pressAction())
        Accessibility::press(*widget());
    else
        QAccessibleWidget::doAction(actionName);
}
