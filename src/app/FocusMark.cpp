#include "app/FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
constexpr int kMargin = 3;
}

FocusMark::FocusMark(QWidget* form) : QWidget(form) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    qApp->installEventFilter(this);
}

FocusMark::~FocusMark() {
    qApp->removeEventFilter(this);
}

void FocusMark::frame(QWidget* target, QRect area) {
    target_ = target;
    if (!target) {
        hide();
        return;
    }
    if (area.isNull())
        area = target->rect();
    // Only what shows of the target: a stamp partly off its page is framed
    // where the page clips it.
    QRect shown(target->mapTo(parentWidget(), area.topLeft()), area.size());
    if (QWidget* holder = target->parentWidget(); holder && holder != parentWidget())
        shown &= QRect(holder->mapTo(parentWidget(), QPoint(0, 0)), holder->size());
    setGeometry(shown.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    // Only the frame: what it surrounds shows through and takes its clicks.
    setMask(
        QRegion(rect()).subtracted(QRegion(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin))));
    raise();
    show();
    update();
}

// Black outside white, so the frame shows on any colour beneath.
void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), Qt::white);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible() && event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window())
        hide();
    return false;
}
