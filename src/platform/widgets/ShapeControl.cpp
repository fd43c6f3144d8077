#include "platform/widgets/ShapeControl.h"

#include <QPainter>

ShapeControl::ShapeControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::setBorderColor(QRgb colour) {
    borderColor_ = colour;
    update();
}

void ShapeControl::setFillColor(QRgb colour) {
    fillColor_ = colour;
    update();
}

void ShapeControl::setFillStyle(int style) {
    fillStyle_ = style;
    update();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor border = QColor::fromRgb(borderColor_);
    if (kind_ == Kind::Rectangle) {
        // The outline as four bands a pixel wide, inside the control: a line
        // drawn along its edge lies half outside it, and on a screen scaled
        // by 150% the top one was cut away.
        const QRect r = rect();
        if (fillStyle_ == FillStyle::kSolid)
            painter.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgb(fillColor_));
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), border);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), border);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), border);
        return;
    }
    painter.setPen(border);
    if (fillStyle_ == FillStyle::kSolid)
        painter.setBrush(QColor::fromRgb(fillColor_));
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}
