#pragma once

#include <QAccessibleWidget>

#include <vector>

class TabStrip;

// The tab strip as a list of page tabs, each a child of its own with its
// name and whether its page is the one shown.
class TabStripAccessible : public QAccessibleWidget {
public:
    explicit TabStripAccessible(TabStrip* strip);
    ~TabStripAccessible() override;

    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    TabStrip* strip() const;

private:
    mutable std::vector<QAccessible::Id> tabs_;
};
