#pragma once

#include <QPointer>
#include <QWidget>

// The frame that shows where the keyboard is. It appears only once a key has
// moved the focus and goes as soon as the mouse is used, so a child with a
// mouse sees the window as designed.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* form);
    ~FocusMark() override;

    // Frames `area` of `target`, or the whole of it.
    void frame(QWidget* target, QRect area = QRect());

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> target_;
};
