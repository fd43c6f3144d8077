#include "app/KeyboardAccess.h"

#include "app/DrawingPoint.h"
#include "app/FocusMark.h"
#include "platform/ControlCodes.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/TabStrip.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// A control that takes a click: a button or a cell with a press handler.
bool clickable(const QWidget* widget) {
    if (const auto* image = dynamic_cast<const ImageControl*>(widget))
        return bool(image->onMouseDown);
    if (const auto* box = dynamic_cast<const PictureBoxControl*>(widget))
        return bool(box->onMouseDown);
    return false;
}

bool readsBefore(const QWidget* a, const QWidget* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
}

// The nearest item in the row above or below `from`, as the eye goes.
QWidget* nextRow(const QList<QWidget*>& items, const QWidget* from, bool down) {
    QWidget* best = nullptr;
    auto distance = [&](const QWidget* w) {
        return std::pair(std::abs(w->y() - from->y()), std::abs(w->x() - from->x()));
    };
    for (QWidget* item : items) {
        if (down ? item->y() <= from->y() : item->y() >= from->y())
            continue;
        if (!best || distance(item) < distance(best))
            best = item;
    }
    return best;
}

} // namespace

KeyboardAccess::KeyboardAccess(Groups groups, DrawingPoint& point)
    : groups_(std::move(groups)), point_(point) {}

KeyboardAccess::~KeyboardAccess() = default;

// The window's own focus, kept while another window is active too: a key
// sent to the window then still finds its place.
QWidget* KeyboardAccess::focused() const {
    return groups_.form->window()->focusWidget();
}

QWidget* KeyboardAccess::container(int group) const {
    switch (group) {
    case kPage:
        return groups_.shownPage();
    case kTabs:
        return groups_.tabs;
    case kScenes:
        return groups_.scenes;
    case kPalette:
        return groups_.palette;
    default:
        return groups_.canvas;
    }
}

int KeyboardAccess::focusedGroup() const {
    const QWidget* focus = focused();
    if (!focus)
        return -1;
    for (int group = 0; group < kGroupCount; ++group) {
        const QWidget* holder = container(group);
        if (focus == holder || holder->isAncestorOf(focus))
            return group;
    }
    return -1;
}

QList<QWidget*> KeyboardAccess::items(int group) const {
    QList<QWidget*> found;
    if (group == kTabs || group == kCanvas)
        return found;
    for (QWidget* child : container(group)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (clickable(child) && !child->isHidden())
            found << child;
    std::stable_sort(found.begin(), found.end(), readsBefore);
    return found;
}

void KeyboardAccess::showMark() {
    if (!mark_)
        mark_ = new FocusMark(groups_.form);
    QWidget* focus = focused();
    if (focus == groups_.tabs)
        mark_->frame(focus, groups_.tabs->tabRect(groups_.tabs->keyboardTab()));
    else
        mark_->frame(focus);
}

void KeyboardAccess::focusItem(int group, QWidget* item) {
    last_.at(static_cast<size_t>(group)) = item;
    item->setFocus(Qt::TabFocusReason);
}

// The group's own place: where the keyboard last was, else its chosen item
// (the tool in use, the page shown), else its first.
void KeyboardAccess::enter(int group) {
    if (group != kCanvas)
        point_.hide();
    if (group == kTabs) {
        groups_.tabs->setFocus(Qt::TabFocusReason);
        groups_.tabs->setKeyboardTab(groups_.tabs->selectedIndex());
        return;
    }
    if (group == kCanvas) {
        groups_.canvas->setFocus(Qt::TabFocusReason);
        point_.show();
        return;
    }
    const QList<QWidget*> list = items(group);
    if (list.isEmpty())
        return;
    QWidget* item = last_.at(static_cast<size_t>(group));
    if (!list.contains(item)) {
        auto chosen = std::find_if(list.begin(), list.end(), [](QWidget* w) {
            const auto* image = dynamic_cast<ImageControl*>(w);
            return image && image->borderStyle() == BorderStyle::kFixedSingle;
        });
        item = chosen != list.end() ? *chosen : list.first();
    }
    focusItem(group, item);
}

bool KeyboardAccess::moveInside(int group, int key) {
    if (group == kTabs) {
        const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int count = groups_.tabs->count();
        groups_.tabs->setKeyboardTab((groups_.tabs->keyboardTab() + step + count) % count);
        return true;
    }
    const QList<QWidget*> list = items(group);
    QWidget* focus = focused();
    const qsizetype at = list.indexOf(focus);
    if (at < 0) {
        enter(group);
        return true;
    }
    QWidget* next = focus;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const qsizetype step = key == Qt::Key_Left ? -1 : 1;
        next = list.at((at + step + list.size()) % list.size());
    } else if (QWidget* row = nextRow(list, focus, key == Qt::Key_Down)) {
        next = row;
    }
    focusItem(group, next);
    return true;
}

bool KeyboardAccess::choose(int group, bool rightButton) {
    if (group == kTabs) {
        groups_.tabs->clickTab(groups_.tabs->keyboardTab());
        return true;
    }
    QWidget* focus = focused();
    return focus && Accessibility::press(*focus, rightButton);
}

bool KeyboardAccess::keyPress(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held)
        return false;
    const int group = focusedGroup();
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Nothing holds the keyboard: a gesture still open on the canvas ends early.
        if (group == kCanvas)
            point_.leave();
        const bool back = key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
        const int from = group < 0 ? (back ? 0 : kGroupCount - 1) : group;
        enter((from + (back ? kGroupCount - 1 : 1)) % kGroupCount);
        showMark();
        return true;
    }
    if (group < 0)
        return false;
    if (group == kCanvas) {
        if (!point_.keyPress(event))
            return false;
        showMark();
        return true;
    }
    bool taken = false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        taken = moveInside(group, key);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        taken = choose(group, key == Qt::Key_Space && (event.modifiers() & Qt::ShiftModifier));
        break;
    default:
        break;
    }
    // A choice may have changed the page shown, and with it what is framed.
    if (taken && focused() && focused()->isVisible())
        showMark();
    return taken;
}
