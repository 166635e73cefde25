// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

#include <optional>

namespace silinder {

// A retained drawing surface in user coordinates. What is drawn goes into an
// image that paint events only copy, so a drawing made before the window is
// shown, or while it is covered, is what the user sees.
class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // User coordinates of the drawing area's top-left and bottom-right corners.
    void setScale(double x1, double y1, double x2, double y2);
    void clear();
    void setDrawWidth(int pixels) { drawWidth_ = pixels; }
    void setFillColor(QColor color) { fillColor_ = color; }
    void setFillSolid(bool solid) { fillSolid_ = solid; }
    QColor backColor() const;
    QColor foreColor() const;

    // A circle centred at (x, y) with radius r, in user units; the radius is
    // scaled as the x axis is. Outlined in `outline`, or the foreground colour,
    // and filled with the fill colour while the fill style is solid.
    void circle(float x, float y, float r, std::optional<QColor> outline = std::nullopt);

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
    double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
    int drawWidth_ = 1;  // outline width, pixels
    QColor fillColor_ = Qt::black;
    bool fillSolid_ = false;
};

}  // namespace silinder
