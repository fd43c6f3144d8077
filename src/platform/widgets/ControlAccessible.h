#pragma once

#include <QAccessibleWidget>

// One of the window's controls as a screen reader sees it: role, name and
// state as the installed describer tells them, and "press" as a click.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};
