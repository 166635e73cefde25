// SPDX-License-Identifier: MIT
#include "ui/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace silinder {

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::TabFocus);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QSize size = contentsRect().size();
    if (image_.size() == size)
        return;
    // Keep what was drawn; the surface never moves, so this happens at most
    // once before the first drawing.
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(backColor());
    QPainter(&resized).drawImage(0, 0, image_);
    image_ = resized;
}

void PictureBox::setScale(double x1, double y1, double x2, double y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

void PictureBox::clear()
{
    if (image_.size() != contentsRect().size())
        image_ = QImage(contentsRect().size(), QImage::Format_RGB32);
    image_.fill(backColor());
    update();
}

QColor PictureBox::backColor() const { return palette().color(QPalette::Button); }
QColor PictureBox::foreColor() const { return palette().color(QPalette::ButtonText); }

void PictureBox::circle(float x, float y, float r, std::optional<QColor> outline)
{
    const double scaleX = image_.width() / (x2_ - x1_);
    const double scaleY = image_.height() / (y2_ - y1_);
    const double radius = r * std::fabs(scaleX);
    // An empty or reversed square, or a circle of no size, draws nothing.
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !(radius > 0) || !std::isfinite(radius))
        return;
    const QPointF centre((x - x1_) * scaleX, (y - y1_) * scaleY);

    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline.value_or(foreColor()), drawWidth_));
    painter.setBrush(fillSolid_ ? QBrush(fillColor_) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, radius, radius);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}

}  // namespace silinder
