#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class DrawingPoint;
class FocusMark;
class QKeyEvent;
class TabStrip;

// The window from the keyboard alone. Tab and Shift+Tab go round the groups
// (the page shown, the tabs, the scenes, the palette, the canvas), the arrows
// move inside a group in the order it shows, Space or Enter clicks with the
// left button and Shift+Space with the right. On the canvas the keys go to the
// drawing point. A frame marks the keyboard's place once a key has moved it.
class KeyboardAccess {
public:
    struct Groups {
        QWidget* form = nullptr; // where the frame lies
        std::function<QWidget*()> shownPage;
        TabStrip* tabs = nullptr;
        QWidget* scenes = nullptr;
        QWidget* palette = nullptr;
        QWidget* canvas = nullptr;
    };
    KeyboardAccess(Groups groups, DrawingPoint& point);
    ~KeyboardAccess();

    // A key pressed in the window that no command took: true when it moved or chose.
    bool keyPress(const QKeyEvent& event);

private:
    enum Group { kPage, kTabs, kScenes, kPalette, kCanvas, kGroupCount };

    QWidget* focused() const;
    int focusedGroup() const;
    QWidget* container(int group) const;
    QList<QWidget*> items(int group) const;
    void enter(int group);
    void focusItem(int group, QWidget* item);
    bool moveInside(int group, int key);
    bool choose(int group, bool rightButton);
    void showMark();

    Groups groups_;
    DrawingPoint& point_;
    FocusMark* mark_ = nullptr;
    // Where the keyboard was last in each group.
    std::array<QPointer<QWidget>, kGroupCount> last_{};
};
