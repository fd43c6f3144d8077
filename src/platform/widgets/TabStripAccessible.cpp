#include "platform/widgets/TabStripAccessible.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/TabStrip.h"

namespace {

// One tab: it has no widget of its own, so it answers from the strip.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TabStripAccessible* parent, int index) : parent_(parent), index_(index) {}

    bool isValid() const override { return parent_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override {
        const auto traits = Accessibility::describe(*parent_->strip(), index_);
        if (!traits)
            return {};
        return t == QAccessible::Name          ? traits->name
               : t == QAccessible::Description ? traits->description
                                               : QString();
    }

    QRect rect() const override {
        const TabStrip* strip = parent_->strip();
        const QRect tab = strip->tabRect(index_);
        return QRect(strip->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override {
        const TabStrip* strip = parent_->strip();
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.selected = strip->selectedIndex() == index_;
        state.focused = strip->hasFocus() && strip->keyboardTab() == index_;
        state.invisible = !strip->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            parent_->strip()->clickTab(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TabStripAccessible* parent_;
    int index_;
};

} // namespace

TabStripAccessible::TabStripAccessible(TabStrip* strip) : QAccessibleWidget(strip) {}

TabStripAccessible::~TabStripAccessible() {
    for (QAccessible::Id id : tabs_)
        QAccessible::deleteAccessibleInterface(id);
}

TabStrip* TabStripAccessible::strip() const {
    return static_cast<TabStrip*>(widget());
}

QString TabStripAccessible::text(QAccessible::Text t) const {
    const auto traits = Accessibility::describe(*widget());
    if (traits && t == QAccessible::Name)
        return traits->name;
    return QAccessibleWidget::text(t);
}

int TabStripAccessible::childCount() const {
    return strip()->count();
}

QAccessibleInterface* TabStripAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (tabs_.empty())
        for (int tab = 0; tab < childCount(); ++tab)
            tabs_.push_back(QAccessible::registerAccessibleInterface(
                new TabAccessible(const_cast<TabStripAccessible*>(this), tab)));
    return QAccessible::accessibleInterface(tabs_.at(static_cast<size_t>(index)));
}

int TabStripAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int index = 0; index < static_cast<int>(tabs_.size()); ++index)
        if (QAccessible::accessibleInterface(tabs_[static_cast<size_t>(index)]) == child)
            return index;
    return -1;
}

QAccessibleInterface* TabStripAccessible::focusChild() const {
    return strip()->hasFocus() ? child(strip()->keyboardTab()) : nullptr;
}

QAccessibleInterface* TabStripAccessible::childAt(int x, int y) const {
    const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
    for (int index = 0; index < childCount(); ++index)
        if (strip()->tabRect(index).contains(local))
            return child(index);
    return nullptr;
}
