// SPDX-License-Identifier: MIT
#include "report/canvas.h"
#include "report/text.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace silinder {
namespace {

// A box's edges may touch another's by this much (points); a line keeps
// this far from a text placed where it is free, so that none seems to touch.
constexpr double kTouch = 0.3;
constexpr double kClear = 0.8;

double distanceToBox(QPointF p, const QRectF& box)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

double farthestCorner(QPointF p, const QRectF& box)
{
    double far = 0;
    for (const QPointF& c : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        far = std::max(far, std::hypot(c.x() - p.x(), c.y() - p.y()));
    return far;
}

// Whether the segment meets the box (Liang–Barsky clipping).
bool segmentMeets(const QLineF& l, const QRectF& box)
{
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1() - box.left(), box.right() - l.x1(), l.y1() - box.top(), box.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

Canvas::Canvas(QPainter* painter, QSizeF page)
    : painter_(painter)
    , frame_(QPointF(0, 0), page)
{
    record_.page = page;
}

QRectF Canvas::boxOf(const QRectF& rect, int flags, const QString& text, const QFont& font) const
{
    return TextBox(font, rect, flags, text);
}

bool Canvas::crosses(const SheetRecord::Shape& s, const QRectF& box) const
{
    switch (s.kind) {
    case SheetRecord::Shape::segment:
        return segmentMeets(s.line, box);
    case SheetRecord::Shape::outline:
        return distanceToBox(s.centre, box) <= s.radius && s.radius <= farthestCorner(s.centre, box);
    case SheetRecord::Shape::disc:
        return distanceToBox(s.centre, box) <= s.radius;
    case SheetRecord::Shape::area:
        return s.rect.intersects(box);
    }
    return false;
}

namespace {

// QRectF::intersects for the record's boxes (normalised, their sizes not
// negative), written here where the loops over every text can inline it.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

}  // namespace

void Canvas::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    const bool after = page > lastPage_;
    textsFrom_ = after ? record_.texts.size() : 0;
    shapesFrom_ = after ? record_.shapes.size() : 0;
    lastPage_ = std::max(lastPage_, page);
}

bool Canvas::free(const QRectF& box, bool halo) const
{
    const QRectF inner = box.adjusted(kTouch, kTouch, -kTouch, -kTouch).normalized();
    const QRectF page(QPointF(0, 0), record_.page);
    if (!frame_.adjusted(-kTouch, -kTouch, kTouch, kTouch).contains(box) ||
        !page.adjusted(-kTouch, -kTouch, kTouch, kTouch).contains(box))
        return false;
    for (std::size_t i = textsFrom_; i < record_.texts.size(); ++i) {
        const SheetRecord::Text& t = record_.texts[i];
        if (t.page == page_ && overlaps(t.box, inner))
            return false;
    }
    const QRectF clear = box.adjusted(-kClear, -kClear, kClear, kClear);
    for (std::size_t i = shapesFrom_; i < record_.shapes.size(); ++i) {
        const SheetRecord::Shape& s = record_.shapes[i];
        if (s.page == page_ && !(halo && s.soft) && crosses(s, clear))
            return false;
    }
    return true;
}

QRectF Canvas::text(const QRectF& rect, int flags, const QString& given, const QFont& font, const QColor& colour,
                    bool halo)
{
    const QString text = Shown(given);
    const QRectF box = boxOf(rect, flags, text, font);
    flags = WrapFlags(font, rect.width(), flags, text);
    if (painter_) {
        // Set outside the saved state, and only when it changes: a font set
        // anew is looked up again in Qt's font database, under the lock every
        // thread shares, while the one the painter keeps is known. An SVG
        // writes the painter's font into every group it opens, a shape's
        // too: there the font stays the text's alone.
        const QPaintEngine* engine = painter_->paintEngine();
        const bool svg = engine && engine->type() == QPaintEngine::SVG;
        if (!svg && painter_->font() != font)
            painter_->setFont(font);
        painter_->save();
        if (halo)
            painter_->fillRect(box, Qt::white);
        if (svg)
            painter_->setFont(font);
        painter_->setPen(colour);
        painter_->drawText(rect, flags, text);
        painter_->restore();
    }
    record_.texts.push_back({page_, box, frame_, text, halo, record_.shapes.size()});
    return box;
}

std::optional<QRectF> Canvas::place(const std::vector<QRectF>& rects, int flags, const QString& text, const QFont& font,
                                    const QColor& colour)
{
    for (const QRectF& r : rects) {
        if (free(boxOf(r, flags, text, font)))
            return this->text(r, flags, text, font, colour);
    }
    return std::nullopt;
}

std::optional<QRectF> Canvas::placeNear(QPointF anchor, const QString& text, const QFont& font, const QColor& colour,
                                        double unit, double reach)
{
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const QSizeF size = TextBox(font, QRectF(0, 0, 1e6, 1e6), flags, text).size();
    // Its box in a rectangle of its size, moved to each place tried: one
    // question to the font metrics, not one a place.
    const QRectF shape = boxOf(QRectF(QPointF(0, 0), size), flags, text, font);
    const double gaps[] = {2.5, 7, 14, 22, 32, 48, 70};
    for (const double gap : gaps) {
        if (gap > reach)
            break;
        for (const QRectF& r : AroundPoint(anchor, size, gap * unit)) {
            const QRectF box = shape.translated(r.topLeft());
            if (!free(box))
                continue;
            const bool leader = gap > gaps[0];
            const QPointF end(std::clamp(anchor.x(), box.left(), box.right()),
                              std::clamp(anchor.y(), box.top(), box.bottom()));
            const QLineF line(anchor, end);
            const auto from = record_.texts.begin() + static_cast<std::ptrdiff_t>(textsFrom_);
            if (leader && std::any_of(from, record_.texts.end(), [&](const SheetRecord::Text& t) {
                    return t.page == page_ && segmentMeets(line, t.box.adjusted(kTouch, kTouch, -kTouch, -kTouch));
                }))
                continue;
            const QRectF placed = this->text(r, flags, text, font, colour);
            if (leader) {
                if (painter_) {
                    painter_->save();
                    painter_->setPen(QPen(colour, 0.4 * unit));
                    painter_->drawLine(line);
                    painter_->restore();
                }
                recordLine(line);
            }
            return placed;
        }
    }
    return std::nullopt;
}

void Canvas::line(const QLineF& line)
{
    if (painter_)
        painter_->drawLine(line);
    recordLine(line);
}

void Canvas::path(const QPainterPath& path)
{
    if (painter_)
        painter_->drawPath(path);
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (int i = 1; i < poly.size(); ++i)
            recordLine(QLineF(poly[i - 1], poly[i]));
    }
}

void Canvas::circle(QPointF centre, double radius, bool filled)
{
    if (painter_)
        painter_->drawEllipse(centre, radius, radius);
    recordCircle(centre, radius, filled);
}

void Canvas::fillRect(const QRectF& rect, const QColor& colour)
{
    if (painter_)
        painter_->fillRect(rect, colour);
    SheetRecord::Shape s;
    s.kind = SheetRecord::Shape::area;
    s.page = page_;
    s.rect = rect;
    record_.shapes.push_back(s);
}

void Canvas::recordCircle(QPointF centre, double radius, bool filled)
{
    SheetRecord::Shape s;
    s.kind = filled ? SheetRecord::Shape::disc : SheetRecord::Shape::outline;
    s.page = page_;
    s.centre = centre;
    s.radius = radius;
    record_.shapes.push_back(s);
}

void Canvas::recordLine(const QLineF& line)
{
    SheetRecord::Shape s;
    s.kind = SheetRecord::Shape::segment;
    s.page = page_;
    s.soft = soft_;
    s.line = line;
    record_.shapes.push_back(s);
}

std::vector<QRectF> AroundPoint(QPointF a, QSizeF size, double gap)
{
    const double w = size.width(), h = size.height();
    return {
        QRectF(a.x() + gap, a.y() - h / 2, w, h),        // right
        QRectF(a.x() - gap - w, a.y() - h / 2, w, h),    // left
        QRectF(a.x() - w / 2, a.y() - gap - h, w, h),    // above
        QRectF(a.x() - w / 2, a.y() + gap, w, h),        // below
        QRectF(a.x() + gap, a.y() - gap - h, w, h),      // above right
        QRectF(a.x() - gap - w, a.y() - gap - h, w, h),  // above left
        QRectF(a.x() + gap, a.y() + gap, w, h),          // below right
        QRectF(a.x() - gap - w, a.y() + gap, w, h),      // below left
    };
}

}  // namespace silinder
