// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace silinder {

// What a sheet placed, page by page: every text with the box its letters
// take and the frame it belongs in, and every line, outline and filled
// shape a text must keep clear of. Units are the painter's (points on the
// sheet). A test reads it to show that nothing overlaps or is cut.
struct SheetRecord {
    struct Text {
        int page = 0;
        QRectF box;    // where its letters are
        QRectF frame;  // the drawing or block it belongs in
        QString text;
        bool halo = false;             // set on a white ground that covers the soft lines drawn before it
        std::size_t shapesBefore = 0;  // the shapes recorded before it
    };
    struct Shape {
        enum Kind { segment, outline, disc, area } kind = segment;
        int page = 0;
        bool soft = false;  // a line a text may cover with its white ground (an axis across a drawing)
        QLineF line;        // a segment
        QPointF centre;
        double radius = 0;  // an outline (a circle's line) or a disc (filled)
        QRectF rect;        // a filled area
    };
    std::vector<Text> texts;
    std::vector<Shape> shapes;
    QSizeF page;
    int pages = 0;
};

// A painter that keeps the record of what it drew, and places texts where
// they are free: inside the current frame, clear of every text and every
// recorded shape. Without a painter it only lays out, for counting pages.
class Canvas {
public:
    Canvas(QPainter* painter, QSizeF page);

    QPainter* painter() const { return painter_; }
    void setPage(int page);
    int page() const { return page_; }
    void setFrame(const QRectF& frame) { frame_ = frame; }
    const QRectF& frame() const { return frame_; }

    // The box the letters of `text` take when set in `rect` with `flags`.
    QRectF boxOf(const QRectF& rect, int flags, const QString& text, const QFont& font) const;
    // Whether a box lies in the frame, clear of every text and shape so far;
    // with `halo`, soft lines do not count: the text's ground covers them.
    bool free(const QRectF& box, bool halo = false) const;

    // A text drawn and recorded, wherever it falls; its box.
    QRectF text(const QRectF& rect, int flags, const QString& text, const QFont& font, const QColor& colour = Qt::black,
                bool halo = false);
    // A text in the first of `rects` where it is free; nothing, and nothing
    // drawn, where it is free in none.
    std::optional<QRectF> place(const std::vector<QRectF>& rects, int flags, const QString& text, const QFont& font,
                                const QColor& colour = Qt::black);

    // A label near `anchor`: beside it where it is free, else farther off
    // with a thin leader to it that crosses no text; nothing where nowhere
    // within some 70 units (or `reach`) is free.
    std::optional<QRectF> placeNear(QPointF anchor, const QString& text, const QFont& font, const QColor& colour,
                                    double unit, double reach = 70);

    // Shapes drawn with the painter's current pen and brush, and recorded.
    void line(const QLineF& line);
    void path(const QPainterPath& path);
    void circle(QPointF centre, double radius, bool filled);
    void fillRect(const QRectF& rect, const QColor& colour);
    // Shapes another drawer made (the window's own section picture): recorded only.
    void recordCircle(QPointF centre, double radius, bool filled);
    void recordLine(const QLineF& line);
    // Whether the lines drawn from now on are soft.
    void setSoft(bool soft) { soft_ = soft; }

    SheetRecord& record() { return record_; }

private:
    bool crosses(const SheetRecord::Shape& s, const QRectF& box) const;

    QPainter* painter_;
    bool soft_ = false;
    int page_ = 1;
    // Where the current page's texts and shapes begin in the record: a page
    // after every one drawn starts at the record's end, an earlier one at 0.
    std::size_t textsFrom_ = 0, shapesFrom_ = 0;
    int lastPage_ = 1;
    QRectF frame_;
    SheetRecord record_;
};

// Every candidate box of a label of size `size` around `anchor`, `gap` away:
// right, left, above, below, then the four corners.
std::vector<QRectF> AroundPoint(QPointF anchor, QSizeF size, double gap);

}  // namespace silinder
