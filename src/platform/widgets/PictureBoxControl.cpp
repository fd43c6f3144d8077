#include "platform/widgets/PictureBoxControl.h"

#include "platform/widgets/Accessibility.h"

#include <QPainter>

PictureBoxControl::PictureBoxControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxControl::setBackColor(QRgb colour) {
    if (colour == backColor_)
        return;
    backColor_ = colour;
    update();
    // A swatch is named after the colour it holds.
    Accessibility::nameChanged(this);
}

void PictureBoxControl::setFlatBorder(bool on) {
    flatBorder_ = on;
    update();
}

void PictureBoxControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(backColor_));
    if (flatBorder_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBoxControl::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(mouseArgs(*event));
    event->accept();
}
