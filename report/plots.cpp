// SPDX-License-Identifier: MIT
// The drawings of the calculation sheet, one function each. Every text is
// placed through the canvas where it is free: inside its drawing, clear of
// every other text and of every line it could be read against; a label that
// finds no free place goes to the drawing's caption instead.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/laws.h"
#include "analysis/material.h"
#include "analysis/solver.h"
#include "analysis/tulangan.h"
#include "report/drawing_surface.h"
#include "report/plot_penampang.h"
#include "report/sheet.h"
#include "report/text.h"

namespace silinder {
namespace {

const QColor kInk(0, 0, 0);
const QColor kBarRed(255, 0, 0);
const QColor kBarCircleBlue(0, 0, 255);
const QColor kAxisGreen(0, 120, 0);
const QColor kBlockOrange(230, 120, 0);
const QColor kGrid(200, 200, 200);
const QColor kDesignRed(200, 0, 0);
const QColor kNominalBlue(0, 60, 200);
const QColor kFail(200, 0, 0);

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

QSizeF sizeOf(const QString& text, const QFont& font)
{
    return TextBox(font, QRectF(0, 0, 1e6, 1e6), kLeft, text).size();
}

// A dimension line with arrow heads at both ends.
void arrowLine(Canvas& cv, QPointF a, QPointF b, double head)
{
    cv.line(QLineF(a, b));
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0 || !cv.painter())
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    for (const auto& [tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
        QPainterPath path(tip);
        path.lineTo(tip + dir * head + n * head * 0.35);
        path.lineTo(tip + dir * head - n * head * 0.35);
        path.closeSubpath();
        cv.painter()->fillPath(path, cv.painter()->pen().color());
    }
}

// A nice step for an axis of `span` in about `ticks` steps.
double niceStep(double span, int ticks)
{
    const double raw = span / std::max(ticks, 1);
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * mag >= raw)
            return m * mag;
    }
    return 10 * mag;
}

// At most so many ticks on an axis: a span no number holds (a load of
// 1e308 kN grown by a margin) would otherwise tick for ever.
constexpr int kMostTicks = 100;

// A scale's end grown by a margin, or kept where the margin would overflow.
double grown(double v, double factor)
{
    const double g = v * factor;
    return std::isfinite(g) ? g : v;
}

// Labels that could not be placed on a drawing, listed in its caption.
class Caption {
public:
    void add(const QString& text) { items_ << text; }
    // Written from `y` in `area`, wrapped to its width; the bottom of what it
    // wrote, below `area`'s own where it needs more lines than `area` has room for.
    double write(Canvas& cv, const QRectF& area, const QFont& font, double y)
    {
        if (items_.isEmpty())
            return y;
        constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QString text = items_.join(QStringLiteral("; "));
        const QRectF need = TextBox(font, QRectF(area.left(), y, area.width(), 1e6), flags, text);
        const QRectF rect(area.left(), y, area.width(), std::max(area.bottom() - y, need.height()));
        cv.setFrame(area.united(rect));
        const double bottom = cv.text(rect, flags, text, font).bottom();
        cv.setFrame(area);
        return bottom;
    }

private:
    QStringList items_;
};

// Labels in a column beside a drawing, each as near its level as the others
// allow, with a leader from the drawing to it.
struct SideLabel {
    double y;  // the level it labels
    QString text;
    QColor colour;
};

// A plot's frame and its axes' names: the horizontal one under it, the
// vertical one turned a quarter beside it.
void plotFrame(Canvas& cv, const QRectF& area, const QRectF& plot, const QString& across, const QString& up,
               const QFont& font, double unit)
{
    QPainter* painter = cv.painter();
    if (painter)
        painter->setPen(QPen(kInk, 0.8 * unit));
    for (const QLineF& edge :
         {QLineF(plot.topLeft(), plot.topRight()), QLineF(plot.topRight(), plot.bottomRight()),
          QLineF(plot.bottomRight(), plot.bottomLeft()), QLineF(plot.bottomLeft(), plot.topLeft())})
        cv.line(edge);
    cv.text(QRectF(plot.left(), plot.bottom() + 13 * unit, plot.width(), 10 * unit), kCentre, across, font);
    const QSizeF upSize = sizeOf(up, font);
    if (painter) {
        painter->save();
        painter->translate(area.left() + 6 * unit, plot.center().y());
        painter->rotate(-90);
        painter->setFont(font);
        painter->drawText(QRectF(-plot.height() / 2, -6 * unit, plot.height(), 10 * unit), kCentre, up);
        painter->restore();
    }
    // Turned a quarter: its box stands upright beside the axis.
    cv.record().texts.push_back(
        {cv.page(),
         QRectF(area.left() + 1 * unit, plot.center().y() - upSize.width() / 2, upSize.height(), upSize.width()), area,
         up});
}

void sideLabels(Canvas& cv, std::vector<SideLabel> labels, double x, double width, double from, double lineH,
                const QFont& font, double top, double bottom)
{
    std::sort(labels.begin(), labels.end(), [](const SideLabel& a, const SideLabel& b) { return a.y < b.y; });
    std::vector<double> at;
    double next = top;
    for (const SideLabel& l : labels) {
        at.push_back(std::max(l.y - lineH / 2, next));
        next = at.back() + lineH;
    }
    // Pushed up from the bottom where they run past it.
    for (std::size_t i = at.size(); i-- > 0;) {
        const double limit = (i + 1 < at.size() ? at[i + 1] : bottom) - lineH;
        at[i] = std::min(at[i], limit);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double mid = at[i] + lineH / 2;
        if (cv.painter())
            cv.painter()->setPen(QPen(labels[i].colour, 0.5));
        if (std::fabs(mid - labels[i].y) > 0.5)
            cv.line(QLineF(QPointF(from, labels[i].y), QPointF(x - 1, mid)));
        cv.text(QRectF(x, at[i], width, lineH), kLeft, labels[i].text, font, labels[i].colour);
    }
}

}  // namespace

std::vector<BarGroup> BarsByDepth(const SectionResult& r)
{
    if (!r.window)
        return r.groups;
    // A layer is a pair of bars at one depth, or the single top bar of an odd set.
    std::vector<BarGroup> groups;
    const WindowSolve& w = *r.window;
    for (int i = 1; i <= LayerCount(w.n_layer); ++i) {
        BarGroup g;
        g.depth = w.di[i];
        g.area = w.As[i];
        g.bars = static_cast<int>(std::lround(w.As[i] / LuasTul(r.input.dbar)));
        g.strain = Strain(w.di[i], r.state.c);
        g.stress = std::copysign(fSteel(std::fabs(g.strain), r.input.fy), g.strain);
        g.force = w.Fs[i];
        groups.push_back(g);
    }
    return groups;
}

std::vector<std::vector<int>> BarNumbers(const SectionResult& r, const std::vector<BarGroup>& groups)
{
    std::vector<std::vector<int>> numbers(groups.size());
    const std::vector<Bar> bars = PlaceBars(r.input, r.input.rotation);
    const double same = 1e-6 * r.input.h;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        // The groups are in order of depth: the nearest one is the bar's.
        const auto it = std::lower_bound(groups.begin(), groups.end(), bars[k].depth - same,
                                         [](const BarGroup& g, double d) { return g.depth < d; });
        if (it != groups.end() && std::fabs(it->depth - bars[k].depth) <= same)
            numbers[static_cast<std::size_t>(it - groups.begin())].push_back(static_cast<int>(k) + 1);
    }
    return numbers;
}

QString NumberList(const std::vector<int>& numbers)
{
    QStringList parts;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        parts << (j > i + 1    ? QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j])
                  : j == i + 1 ? QStringLiteral("%1, %2").arg(numbers[i]).arg(numbers[j])
                               : QString::number(numbers[i]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

void DrawWindowPicture(QPainter& painter, const QRectF& area, const Penampang& p)
{
    // The window's own colours: the 3D face behind, the button text for outlines.
    PainterSurface surface(painter, area, QColor(239, 239, 239), QColor(0, 0, 0));
    Plot_Penampang(surface, p);
}

QRectF SectionSquare(const QRectF& area)
{
    const double unit = area.height() / 300;
    const double side = std::max(0.0, std::min(area.width() - 92 * unit, area.height() - 30 * unit));
    return QRectF(area.left(), area.top(), side, side);
}

void DrawSection(Canvas& cv, const QRectF& areaIn, const SheetData& data)
{
    const DesignInput& in = data.result.input;
    const double h = in.h;
    const QRectF area = SectionSquare(areaIn);
    const double side = area.width();
    if (!(h > 0) || !(side > 0))
        return;
    const double unit = areaIn.height() / 300;  // a line or letter of the drawing
    cv.setFrame(areaIn);
    // The window's square of user coordinates: the section takes 1/1.2 of it.
    const double s = 0.6 * h;
    const auto at = [&](double x, double y) {
        return QPointF(area.left() + (x + s) / (2 * s) * side, area.top() + (y + s) / (2 * s) * side);
    };
    const double mm = side / (2 * s);  // units per mm
    QPainter* painter = cv.painter();

    // The picture itself: the window's, or the same for bars placed one by one.
    const std::vector<Bar> bars = PlaceBars(in, in.rotation);
    const std::optional<PrestressResult>& pc = data.result.prestress;
    const double pcRadius = pc ? pc->barRadius : 0;
    if (painter) {
        PainterSurface surface(*painter, area, Qt::white, kInk);
        surface.setPixel(0.75 * unit);
        if (data.result.window) {
            Plot_Penampang(surface, WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc}));
        } else {
            surface.setScale(-s, -s, s, s);
            surface.clear();
            surface.setFillColor(Qt::white);
            surface.setFillSolid(true);
            surface.setDrawWidth(2);
            surface.circle(0, 0, static_cast<float>(h / 2));
            surface.setDrawWidth(1);
            if (in.nbar > 0)
                surface.circle(0, 0, static_cast<float>(OuterRingRadius(in) + in.dbar / 2), kBarCircleBlue);
            if (pc)
                surface.circle(0, 0, static_cast<float>(pc->radius + pcRadius), kBarCircleBlue);
            if (in.nbar2 > 0)
                surface.circle(0, 0, static_cast<float>(InnerRingRadius(in) + in.dbar2 / 2), kBarCircleBlue);
            surface.setFillColor(Qt::white);
            surface.setDrawWidth(2);
            surface.circle(0, 0, static_cast<float>(h / 2 - in.t));
            surface.setDrawWidth(1);
            surface.setFillColor(kBarRed);
            for (const Bar& b : bars) {
                const double x = std::sin(b.angle * std::numbers::pi / 180) * b.ringRadius;
                const double y = b.depth - h / 2;  // y grows downward from the centre
                surface.circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(b.radius), kBarRed);
            }
        }
    }
    const QPointF centre = at(0, 0);
    cv.recordCircle(centre, h / 2 * mm, false);
    if (in.nbar > 0)
        cv.recordCircle(centre, (OuterRingRadius(in) + in.dbar / 2) * mm, false);
    if (pc)
        cv.recordCircle(centre, (pc->radius + pcRadius) * mm, false);
    if (in.nbar2 > 0)
        cv.recordCircle(centre, (InnerRingRadius(in) + in.dbar2 / 2) * mm, false);
    if (in.t < h / 2)
        cv.recordCircle(centre, (h / 2 - in.t) * mm, false);
    for (const Bar& b : bars) {
        const double x = std::sin(b.angle * std::numbers::pi / 180) * b.ringRadius;
        cv.recordCircle(at(x, b.depth - h / 2), b.radius * mm, true);
    }

    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
    }
    const QFont font = SheetFont(7 * unit);
    const double lineH = 9 * unit;
    const double top = -h / 2;
    Caption caption;

    // Every line first, then the labels where they are free of them: the
    // compression face, the neutral axis and the stress block across the
    // section and out to their labels beside it; h above the section, the bar
    // circles across the hole, t down through the wall at the bottom.
    const double labelX = area.right() + 4 * unit, labelW = areaIn.right() - labelX;
    std::vector<SideLabel> labels;
    if (painter)
        painter->setPen(QPen(kInk, 0.8 * unit));
    const QPointF face = at(0, top);
    if (painter) {
        QPainterPath tri(face);
        tri.lineTo(face + QPointF(-4 * unit, -6 * unit));
        tri.lineTo(face + QPointF(4 * unit, -6 * unit));
        tri.closeSubpath();
        painter->fillPath(tri, kInk);
    }
    cv.recordLine(QLineF(face + QPointF(-4 * unit, -6 * unit), face + QPointF(4 * unit, -6 * unit)));
    labels.push_back({face.y(), QStringLiteral("compression face"), kInk});
    const SectionState& st = data.result.state;
    const double lineEnd = area.right();
    cv.setSoft(true);
    if (data.result.ok && std::isfinite(st.c) && st.c > 0 && st.c < h) {
        if (painter)
            painter->setPen(QPen(kAxisGreen, 1.2 * unit, Qt::DashLine));
        const QPointF a = at(-0.55 * h, top + st.c);
        cv.line(QLineF(a, QPointF(lineEnd, a.y())));
        labels.push_back({a.y(), QStringLiteral("c = %1 mm").arg(FixedQ(st.c, 1)), kAxisGreen});
    } else if (data.result.ok) {
        caption.add(std::isinf(st.c) ? QStringLiteral("the whole section compressed (c unbounded)")
                                     : QStringLiteral("c = %1 mm, outside the section").arg(FixedQ(st.c, 1)));
    }
    if (data.result.ok && st.a > 0 && st.a < h) {
        if (painter)
            painter->setPen(QPen(kBlockOrange, 1.0 * unit, Qt::DotLine));
        const QPointF a = at(-0.55 * h, top + st.a);
        cv.line(QLineF(a, QPointF(lineEnd, a.y())));
        labels.push_back({a.y(), QStringLiteral("a = %1 mm").arg(FixedQ(st.a, 1)), kBlockOrange});
    }
    cv.setSoft(false);
    if (painter)
        painter->setPen(QPen(kInk, 0.5 * unit));
    const double over = top - 0.045 * h;
    arrowLine(cv, at(-h / 2, over), at(h / 2, over), 3 * unit);
    // The bar circle dimensioned: the outer ring's, or a spun pile's PC bars'.
    const double R = in.nbar > 0 || !pc ? OuterRingRadius(in) : pc->radius;
    arrowLine(cv, at(-R, 0), at(R, 0), 3 * unit);
    const double R2 = InnerRingRadius(in), level = 0.45 * R2;
    if (in.nbar2 > 0)
        arrowLine(cv, at(-std::sqrt(R2 * R2 - level * level), level), at(std::sqrt(R2 * R2 - level * level), level),
                  3 * unit);
    if (in.t < h / 2)
        arrowLine(cv, at(0, h / 2 - in.t), at(0, h / 2), 3 * unit);

    sideLabels(cv, labels, labelX, labelW, lineEnd, lineH, font, area.top(), area.bottom());
    const QString hText = QStringLiteral("h = %1").arg(FixedQ(h, 0));
    const QSizeF hSize = sizeOf(hText, font);
    const QPointF hMid = at(0, over);
    if (!cv.place({QRectF(hMid.x() - 0.3 * h * mm - hSize.width() / 2, hMid.y() - hSize.height() - 1 * unit,
                          hSize.width(), hSize.height()),
                   QRectF(at(-h / 2, 0).x(), hMid.y() - hSize.height() - 1 * unit, hSize.width(), hSize.height())},
                  kLeft, hText, font))
        caption.add(hText);
    const QString ring =
        in.nbar > 0 || !pc ? QStringLiteral("bar circle \u00d8%1, d1 = %2").arg(FixedQ(2 * R, 0)).arg(FixedQ(in.d1, 0))
                           : QStringLiteral("PC bar circle \u00d8%1").arg(FixedQ(2 * R, 0));
    const QSizeF rSize = sizeOf(ring, font);
    if (!cv.place({QRectF(centre.x() - rSize.width() / 2, centre.y() - rSize.height() - 1 * unit, rSize.width(),
                          rSize.height()),
                   QRectF(centre.x() - rSize.width() / 2, centre.y() + 1 * unit, rSize.width(), rSize.height())},
                  kLeft, ring, font))
        caption.add(ring);
    if (in.nbar2 > 0) {
        const QString inner = QStringLiteral("inner \u00d8%1, d2 = %2").arg(FixedQ(2 * R2, 0)).arg(FixedQ(in.d2, 0));
        const QSizeF iSize = sizeOf(inner, font);
        const QPointF mid = at(0, level);
        if (!cv.place({QRectF(mid.x() - iSize.width() / 2, mid.y() + 1 * unit, iSize.width(), iSize.height()),
                       QRectF(mid.x() - iSize.width() / 2, mid.y() - iSize.height() - 1 * unit, iSize.width(),
                              iSize.height())},
                      kLeft, inner, font))
            caption.add(inner);
    }
    if (in.t < h / 2) {
        const QString tText = QStringLiteral("t = %1").arg(FixedQ(in.t, 0));
        const QSizeF tSize = sizeOf(tText, font);
        const QPointF mid = at(0, h / 2 - in.t / 2);
        // Beside the wall's middle, or off the outer face with a leader.
        if (!cv.place(AroundPoint(mid, tSize, 2 * unit), kLeft, tText, font) &&
            !cv.placeNear(at(0, h / 2), tText, font, kInk, unit))
            caption.add(tText);
    }

    // Bar numbers, clockwise from the top, beside each bar where every one
    // is free (on a white ground over the axes); otherwise bar 1 alone and
    // the legend.
    std::vector<QRectF> boxes;
    bool fits = bars.size() <= 80;
    for (std::size_t i = 0; fits && i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const QString n = QString::number(i + 1);
        const QSizeF size = sizeOf(n, font);
        const double a = b.angle * std::numbers::pi / 180;
        bool placed = false;
        // Half the box's extent along the bar's radius, mm.
        const double extent = (std::fabs(std::cos(a)) * size.height() + std::fabs(std::sin(a)) * size.width()) / 2 / mm;
        for (const double sign : {b.ring == 1 ? -1.0 : 1.0, b.ring == 1 ? 1.0 : -1.0}) {
            const double r = b.ringRadius + sign * (b.radius + 1.2 * unit / mm + extent);
            const QPointF c = at(std::sin(a) * r, -std::cos(a) * r);
            const QRectF box(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
            if (cv.free(box, true) && std::none_of(boxes.begin(), boxes.end(), [&](const QRectF& o) {
                    return o.intersects(box.adjusted(0.3, 0.3, -0.3, -0.3));
                })) {
                boxes.push_back(box);
                placed = true;
                break;
            }
        }
        fits = placed;
    }
    if (fits) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            cv.text(boxes[i], kCentre, QString::number(i + 1), font, kInk, true);
    } else if (!bars.empty()) {
        const Bar& b = bars.front();
        const double a = b.angle * std::numbers::pi / 180;
        const QString one = QStringLiteral("1");
        const QSizeF size = sizeOf(one, font);
        for (const double r : {b.ringRadius - b.radius - 1 * unit / mm - size.width() / mm,
                               b.ringRadius + b.radius + 1 * unit / mm + size.width() / mm}) {
            const QRectF box(at(std::sin(a) * r, -std::cos(a) * r) - QPointF(size.width(), size.height()) / 2, size);
            if (cv.free(box, true)) {
                cv.text(box, kCentre, one, font, kInk, true);
                break;
            }
        }
        QStringList rings;
        if (in.nbar > 0)
            rings << QStringLiteral("%1 bars \u00d8%2").arg(in.nbar).arg(FixedQ(in.dbar, 0));
        if (in.nbar2 > 0)
            rings << QStringLiteral("%1 bars \u00d8%2").arg(in.nbar2).arg(FixedQ(in.dbar2, 0));
        if (pc)
            rings << QStringLiteral("%1 PC bars of %2 mm\u00b2").arg(in.pcN).arg(FixedQ(pc->area, 1));
        const QString legend = rings.join(QStringLiteral(" and ")) +
                               QStringLiteral(", numbered clockwise from bar 1 as in the table of bars");
        caption.add(legend);
    }
    caption.write(cv, areaIn, font, area.bottom() + 2 * unit);
    if (painter)
        painter->restore();
}

void DrawStrain(Canvas& cv, const QRectF& area, const QRectF& square, const SheetData& data)
{
    const DesignInput& in = data.result.input;
    const SectionResult& r = data.result;
    if (!r.ok || !(in.h > 0) || !(square.height() > 0))
        return;
    cv.setFrame(area);
    QPainter* painter = cv.painter();
    const double unit = area.height() / 300;
    const QFont font = SheetFont(7 * unit);
    // Depths on the section's own scale beside it.
    const double s = 0.6 * in.h;
    const auto y = [&](double depth) { return square.top() + (depth - in.h / 2 + s) / (2 * s) * square.height(); };
    const double epsTy = r.properties.epsTy > 0 ? r.properties.epsTy : in.fy / kEs;
    const SectionState& st = r.state;
    const StrainPlane plane = StrainPlane::ofDepth(st.c);
    const auto strainAt = [&](double depth) { return plane.tensionAt(depth); };
    // The scale holds every bar, the PC bars with their pre-strain among them.
    const std::vector<BarGroup> groups = BarsByDepth(r);
    double barsHi = 0;
    for (const BarGroup& g : groups) {
        if (std::isfinite(g.strain))
            barsHi = std::max(barsHi, g.strain);
    }
    double lo = -kEpsCu * 1.1, hi = std::max({epsTy, strainAt(in.h), barsHi, 0.0}) * 1.1;
    lo = std::min({lo, -epsTy * 1.1, strainAt(in.h) * 1.1});
    if (!std::isfinite(hi) || hi > 0.1)
        hi = 0.1;
    const double w = area.width() * 0.64;  // the strain diagram; the block takes the rest
    const QRectF plot(area.left() + 6 * unit, y(0), w - 12 * unit, y(in.h) - y(0));
    const auto x = [&](double eps) { return plot.left() + (eps - lo) / (hi - lo) * plot.width(); };
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
    }
    Caption caption;
    cv.text(QRectF(area.left(), area.top(), w, 10 * unit), kCentre, QStringLiteral("strain, tension +"), font);

    // The scale along the bottom.
    if (painter)
        painter->setPen(QPen(kInk, 0.5 * unit));
    const double axisY = y(in.h) + 4 * unit;
    cv.line(QLineF(QPointF(plot.left(), axisY), QPointF(plot.right(), axisY)));
    const double step = niceStep(hi - lo, 4);
    for (double e = std::ceil(lo / step) * step, n = 0; e <= hi + step * 1e-9 && n < kMostTicks; e += step, ++n) {
        const double v = std::fabs(e) < step * 1e-6 ? 0 : e;
        cv.line(QLineF(QPointF(x(v), axisY), QPointF(x(v), axisY + 2 * unit)));
        const QString t = FixedQ(v * 1000, step * 1000 >= 1 ? 0 : 1);
        const QSizeF size = sizeOf(t, font);
        cv.place({QRectF(x(v) - size.width() / 2, axisY + 3.5 * unit, size.width(), size.height())}, kLeft, t, font);
    }
    const QString per = QStringLiteral("\u2030 (strain \u00d7 1000)");
    const QSizeF perSize = sizeOf(per, font);
    cv.place({QRectF(plot.center().x() - perSize.width() / 2, axisY + 4 * unit + perSize.height(), perSize.width(),
                     perSize.height())},
             kLeft, per, font);

    // Zero, the yield strains, the profile and every bar on it.
    if (painter)
        painter->setPen(QPen(kInk, 0.6 * unit));
    cv.line(QLineF(QPointF(x(0), y(0)), QPointF(x(0), y(in.h))));
    if (painter)
        painter->setPen(QPen(kGrid.darker(140), 0.6 * unit, Qt::DashLine));
    for (const double e : {-epsTy, epsTy}) {
        if (e >= lo && e <= hi)
            cv.line(QLineF(QPointF(x(e), y(0)), QPointF(x(e), y(in.h))));
    }
    if (painter)
        painter->setPen(QPen(kAxisGreen, 1.2 * unit));
    const QPointF p0(x(strainAt(0)), y(0)), p1(x(std::min(strainAt(in.h), hi)), y(in.h));
    cv.line(QLineF(p0, p1));
    cv.line(QLineF(p0, QPointF(x(0), y(0))));
    cv.line(QLineF(p1, QPointF(x(0), y(in.h))));
    if (painter) {
        painter->setBrush(kBarRed);
        painter->setPen(Qt::NoPen);
    }
    QPointF farthest;
    double deepest = -1;
    bool tendons = false;
    for (const BarGroup& g : groups) {
        const QPointF q(x(std::min(g.strain, hi)), y(g.depth));
        // A PC bar a ring, off the plane by its pre-strain.
        if (g.prestressing && painter) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(kBarRed, 0.8 * unit));
        }
        cv.circle(q, 1.6 * unit, !g.prestressing);
        if (g.prestressing && painter) {
            painter->setBrush(kBarRed);
            painter->setPen(Qt::NoPen);
        }
        tendons = tendons || g.prestressing;
        // εt is the plane's strain there, not a PC bar's with its pre-strain.
        if (g.depth > deepest)
            deepest = g.depth, farthest = g.prestressing ? QPointF(x(std::min(strainAt(g.depth), hi)), y(g.depth)) : q;
    }
    if (painter)
        painter->setBrush(Qt::NoBrush);
    if (tendons && data.result.prestress)
        caption.add(QStringLiteral("rings: the PC bars, at the plane's strain plus their pre-strain "
                                   "\u03b5pe + \u03b5ce = %1")
                        .arg(FixedQ(data.result.prestress->epsPe + data.result.prestress->epsCe, 6)));
    // The stress block: 0.85·fc over the depth a.
    const double bx = area.left() + w + 6 * unit, bw = area.width() - w - 8 * unit;
    if (painter) {
        painter->setPen(QPen(kBlockOrange, 0.8 * unit));
        painter->setBrush(QColor(250, 210, 160));
        painter->drawRect(QRectF(QPointF(bx, y(0)), QPointF(bx + bw * 0.6, y(std::min(st.a, in.h)))));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(kInk, 0.6 * unit));
    }
    cv.recordLine(QLineF(QPointF(bx, y(0)), QPointF(bx + bw * 0.6, y(0))));
    cv.recordLine(QLineF(QPointF(bx + bw * 0.6, y(0)), QPointF(bx + bw * 0.6, y(std::min(st.a, in.h)))));
    cv.recordLine(QLineF(QPointF(bx, y(std::min(st.a, in.h))), QPointF(bx + bw * 0.6, y(std::min(st.a, in.h)))));
    cv.line(QLineF(QPointF(bx, y(0)), QPointF(bx, y(in.h))));
    // The neutral axis, where the strain is nil.
    if (std::isfinite(st.c) && st.c > 0 && st.c < in.h) {
        if (painter)
            painter->setPen(QPen(kAxisGreen, 0.8 * unit));
        const QPointF n(x(0), y(st.c));
        cv.line(QLineF(n + QPointF(-3 * unit, 0), n + QPointF(3 * unit, 0)));
    }
    const QString cu = QStringLiteral("\u03b5cu = 0.003");
    if (!cv.placeNear(p0, cu, font, kInk, unit))
        caption.add(cu);
    const QString ty = QStringLiteral("\u03b5y = %1").arg(FixedQ(epsTy, 5));
    const QSizeF tySize = sizeOf(ty, font);
    if (!cv.place({QRectF(x(epsTy) + 1.5 * unit, y(0) + 1 * unit, tySize.width(), tySize.height()),
                   QRectF(x(epsTy) - 1.5 * unit - tySize.width(), y(0) + 1 * unit, tySize.width(), tySize.height()),
                   QRectF(x(epsTy) + 1.5 * unit, y(in.h / 2), tySize.width(), tySize.height())},
                  kLeft, ty, font))
        caption.add(ty);
    if (deepest >= 0) {
        const QString et = QStringLiteral("\u03b5t = %1").arg(FixedQ(st.epsT, 5));
        if (!cv.placeNear(farthest, et, font, kInk, unit))
            caption.add(et);
    }
    if (std::isfinite(st.c) && st.c > 0 && st.c < in.h) {
        const QPointF n(x(0), y(st.c));
        const QString c = QStringLiteral("c = %1").arg(FixedQ(st.c, 1));
        if (!cv.placeNear(n, c, font, kAxisGreen, unit))
            caption.add(c);
    }

    const QString block = QStringLiteral("0.85 fc = %1 MPa").arg(FixedQ(kBlockIntensity * in.fc, 1));
    const QSizeF blockSize = sizeOf(block, font);
    if (!cv.place({QRectF(area.right() - blockSize.width(), area.top(), blockSize.width(), blockSize.height()),
                   QRectF(area.right() - blockSize.width(), area.top() + blockSize.height(), blockSize.width(),
                          blockSize.height())},
                  kLeft, block, font))
        caption.add(block);
    const QString a = QStringLiteral("a = %1").arg(FixedQ(st.a, 1));
    const QSizeF aSize = sizeOf(a, font);
    if (!cv.place(
            {QRectF(bx + 1 * unit, y(std::min(st.a, in.h)) + 1 * unit, aSize.width(), aSize.height()),
             QRectF(bx + 1 * unit, y(std::min(st.a, in.h)) - aSize.height() - 1 * unit, aSize.width(), aSize.height())},
            kLeft, a, font))
        caption.add(a);
    caption.write(cv, area, font, axisY + 5 * unit + 2 * perSize.height());
    if (painter)
        painter->restore();
}

std::optional<double> Utilisation(const SheetData& data)
{
    if (!data.demand || data.diagram.curve.empty() || !data.result.input.convention->factored())
        return std::nullopt;
    const double dm = data.demand->M, dp = data.demand->Pu;
    const double demand = std::hypot(dm, dp);
    if (demand == 0)
        return 0.0;
    // Where the ray from the origin through the demand leaves the design curve.
    const auto& c = data.diagram.curve;
    for (std::size_t i = 1; i < c.size(); ++i) {
        const double x1 = c[i - 1].phiMn, y1 = c[i - 1].phiPn, x2 = c[i].phiMn, y2 = c[i].phiPn;
        const double den = dm * (y2 - y1) - dp * (x2 - x1);
        if (den == 0)
            continue;
        const double u = (x1 * (y2 - y1) - y1 * (x2 - x1)) / den;  // along the ray
        const double v = (x1 * dp - y1 * dm) / den;                // along the segment
        if (u > 0 && v >= 0 && v <= 1)
            return 1 / u;
    }
    return std::nullopt;
}

InteractionScale InteractionScaleOf(const QRectF& area, const SheetData& data, double unit)
{
    if (unit <= 0)
        unit = area.height() / 300;
    double mMax = 0, pMin = 0, pMax = 0;
    for (const DiagramPoint& p : data.diagram.curve) {
        mMax = std::max(mMax, p.Mn);
        pMin = std::min(pMin, p.Pn);
        pMax = std::max(pMax, p.Pn);
    }
    for (const CaseResult& c : data.result.cases) {
        if (c.ok() && std::isfinite(c.Mc) && std::isfinite(c.Pu)) {
            mMax = std::max(mMax, c.Mc);
            pMax = std::max(pMax, c.Pu);
            pMin = std::min(pMin, c.Pu);
        }
    }
    if (data.demand) {
        mMax = std::max(mMax, data.demand->M);
        pMax = std::max(pMax, data.demand->Pu);
        pMin = std::min(pMin, data.demand->Pu);
    }
    InteractionScale scale;
    scale.mMax = std::max(grown(mMax, 1.1), 1e-9);
    scale.pLo = grown(pMin, 1.1);
    scale.pHi = grown(pMax, 1.08);
    scale.plot =
        QRectF(area.left() + 48 * unit, area.top() + 4 * unit, area.width() - 56 * unit, area.height() - 37 * unit);
    return scale;
}

double DrawInteraction(Canvas& cv, const QRectF& area, const SheetData& data, double unit)
{
    const Diagram& d = data.diagram;
    if (d.curve.empty())
        return area.bottom();
    cv.setFrame(area);
    QPainter* painter = cv.painter();
    if (unit <= 0)
        unit = area.height() / 300;
    const QFont font = SheetFont(7 * unit);
    const bool code = data.result.input.convention->factored();
    const std::vector<CaseResult>& cases = data.result.cases;
    // Every case checked is drawn at (Mc, Pu); without a case, no demand.
    std::vector<const CaseResult*> shown;
    for (const CaseResult& c : cases) {
        if (c.ok() && std::isfinite(c.Mc) && std::isfinite(c.Pu))
            shown.push_back(&c);
    }
    const InteractionScale scale = InteractionScaleOf(area, data, unit);
    const QRectF plot = scale.plot;
    const double mMax = scale.mMax, pLo = scale.pLo, pHi = scale.pHi;
    const auto at = [&](double m, double p) { return scale.at(m, p); };
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
    }
    // The grid with nice steps, kN and kN-m, its labels outside the frame.
    const double mStep = niceStep(mMax, 6), pStep = niceStep(pHi - pLo, 8);
    for (double m = 0, n = 0; m <= mMax && n < kMostTicks; m += mStep, ++n) {
        if (painter) {
            painter->setPen(QPen(kGrid, 0.4 * unit));
            painter->drawLine(at(m, pLo), at(m, pHi));
        }
        const QString t = FixedQ(m, 0);
        const QSizeF size = sizeOf(t, font);
        cv.place({QRectF(at(m, pLo).x() - size.width() / 2, plot.bottom() + 2 * unit, size.width(), size.height())},
                 kLeft, t, font);
    }
    for (double p = std::ceil(pLo / pStep) * pStep, n = 0; p <= pHi && n < kMostTicks; p += pStep, ++n) {
        if (painter) {
            painter->setPen(QPen(std::fabs(p) < pStep / 2 ? kInk : kGrid, 0.4 * unit));
            painter->drawLine(at(0, p), at(mMax, p));
        }
        const QString t = FixedQ(std::fabs(p) < pStep / 2 ? 0 : p, 0);
        const QSizeF size = sizeOf(t, font);
        cv.place({QRectF(plot.left() - 3 * unit - size.width(), at(0, p).y() - size.height() / 2, size.width(),
                         size.height())},
                 kLeft, t, font);
    }
    plotFrame(cv, area, plot, QStringLiteral("moment about the centre, kN-m"),
              QStringLiteral("axial force, kN (compression +)"), font, unit);

    QPainterPath nominal, design;
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        const DiagramPoint& p = d.curve[i];
        i == 0 ? nominal.moveTo(at(p.Mn, p.Pn)) : nominal.lineTo(at(p.Mn, p.Pn));
        if (code)
            i == 0 ? design.moveTo(at(p.phiMn, p.phiPn)) : design.lineTo(at(p.phiMn, p.phiPn));
    }
    if (painter) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(kNominalBlue, 1.4 * unit));
    }
    cv.path(nominal);
    if (code) {
        if (painter)
            painter->setPen(QPen(kDesignRed, 1.4 * unit, Qt::DashLine));
        cv.path(design);
    }
    // The cases: a ring for one that passes, a cross for one that fails.
    const CaseResult* governing =
        data.result.governing >= 0 ? &cases[static_cast<std::size_t>(data.result.governing)] : nullptr;
    for (const CaseResult* c : shown) {
        const QPointF q = at(c->Mc, c->Pu);
        if (c->passes()) {
            if (painter)
                painter->setPen(QPen(kInk, 0.8 * unit));
            cv.circle(q, 2.2 * unit, false);
        } else {
            if (painter)
                painter->setPen(QPen(kFail, 1.2 * unit));
            cv.line(QLineF(q + QPointF(-3 * unit, -3 * unit), q + QPointF(3 * unit, 3 * unit)));
            cv.line(QLineF(q + QPointF(-3 * unit, 3 * unit), q + QPointF(3 * unit, -3 * unit)));
        }
    }
    // The named points, each a small ring; their names where they are free,
    // their numbers in the table otherwise.
    if (painter) {
        painter->setPen(QPen(kNominalBlue, 0.8 * unit));
        painter->setBrush(Qt::white);
    }
    std::vector<std::pair<QPointF, int>> points;
    for (std::size_t i = 0; i < d.named.size(); ++i) {
        const DiagramPoint& p = d.named[i];
        if (!std::isfinite(p.Mn) || !std::isfinite(p.Pn))
            continue;
        const QPointF q = at(p.Mn, p.Pn);
        cv.circle(q, 1.8 * unit, true);
        points.push_back({q, static_cast<int>(i)});
    }
    if (painter)
        painter->setBrush(Qt::NoBrush);
    Caption caption;
    // The governing case first: it matters most.
    if (governing && governing->ok() && std::isfinite(governing->Mc)) {
        const QString name = QString::fromStdString(governing->name);
        const QString label = QStringLiteral("%1, ratio %2").arg(name, FixedQ(governing->ratio, 3));
        const QColor colour = governing->passes() ? kInk : kFail;
        cv.setFrame(plot);
        cv.placeNear(at(governing->Mc, governing->Pu), label, font, colour, unit);
        // The ratio as the case took it: Mc/φMn, or beyond the design curve the failed check's own.
        QString ratioName = QStringLiteral("Mc/\u03c6Mn");
        if (std::isnan(governing->phiMn)) {
            double worst = -1;
            for (const Check& c : governing->checks) {
                if (c.ok() || !(c.capacity > 0) || c.demand / c.capacity <= worst)
                    continue;
                worst = c.demand / c.capacity;
                const std::string_view what = c.what;
                const std::size_t op = what.find("<=");
                ratioName = QString::fromUtf8(what.substr(0, op).data(), static_cast<int>(what.substr(0, op).size()))
                                .trimmed() +
                            QLatin1Char('/') +
                            QString::fromUtf8(what.substr(op + 2).data(), static_cast<int>(what.substr(op + 2).size()))
                                .trimmed();
                ratioName.replace(QStringLiteral("phi"), QStringLiteral("\u03c6"));
            }
        }
        caption.add(
            QStringLiteral("governing case %1: Pu = %2 kN, Mc = %3 kN-m, ratio %4 %5")
                .arg(name, FixedQ(governing->Pu, 1), FixedQ(governing->Mc, 1), ratioName, FixedQ(governing->ratio, 3)));
    }
    // Every other case by its name where it fits, else by its number in the
    // table of cases; one with no room for either is counted in the caption.
    cv.setFrame(plot);
    int unlabelled = 0;
    for (const CaseResult* c : shown) {
        if (c == governing)
            continue;
        const QPointF q = at(c->Mc, c->Pu);
        const QColor colour = c->passes() ? kInk : kFail;
        // Near its mark: a label far off, on a leader, among many marks is read against the wrong one.
        constexpr double kReach = 22;
        if (cv.placeNear(q, QString::fromStdString(c->name), font, colour, unit, kReach))
            continue;
        if (!cv.placeNear(q, QStringLiteral("case %1").arg(c - cases.data() + 1), font, colour, unit, kReach))
            ++unlabelled;
    }
    if (unlabelled > 0)
        caption.add(QStringLiteral("%1 %2 unlabelled").arg(unlabelled).arg(unlabelled == 1 ? "case" : "cases"));
    // Inside the plot, or by number where no name fits (the table has them all).
    for (const auto& [q, i] : points) {
        const DiagramPoint& p = d.named[static_cast<std::size_t>(i)];
        if (cv.placeNear(q, QString::fromStdString(p.name), font, kNominalBlue, unit))
            continue;
        cv.placeNear(q, QString::number(i + 1), font, kNominalBlue, unit);
    }
    cv.setFrame(area);
    // The legend, in a corner of the plot where it is free, else below it.
    QStringList lines{QStringLiteral("nominal Pn, Mn")};
    if (code)
        lines << QStringLiteral("design \u03c6Pn, \u03c6Mn");
    if (!shown.empty())
        lines << QStringLiteral("load cases at (Mc, Pu): o passes, x fails");
    double legendW = 0;
    for (const QString& l : lines)
        legendW = std::max(legendW, sizeOf(l, font).width());
    const double legendH = lines.size() * 10 * unit, key = 18 * unit;
    const QSizeF box(legendW + key + 2 * unit, legendH);
    const std::vector<QRectF> corners = {
        QRectF(plot.right() - box.width() - 3 * unit, plot.top() + 3 * unit, box.width(), box.height()),
        QRectF(plot.right() - box.width() - 3 * unit, plot.bottom() - box.height() - 3 * unit, box.width(),
               box.height()),
        QRectF(plot.left() + 3 * unit, plot.bottom() - box.height() - 3 * unit, box.width(), box.height()),
        QRectF(plot.left() + plot.width() * 0.35, plot.top() + 3 * unit, box.width(), box.height()),
    };
    QRectF legend;
    for (const QRectF& c : corners) {
        if (cv.free(c)) {
            legend = c;
            break;
        }
    }
    if (legend.isNull()) {
        for (const QString& l : lines)
            caption.add(l);
    } else {
        for (int i = 0; i < lines.size(); ++i) {
            const double ly = legend.top() + i * 10 * unit + 5 * unit;
            if (painter) {
                painter->setPen(i == 0           ? QPen(kNominalBlue, 1.4 * unit)
                                : i == 1 && code ? QPen(kDesignRed, 1.4 * unit, Qt::DashLine)
                                                 : QPen(kInk, 0.8 * unit));
                painter->drawLine(QPointF(legend.left(), ly), QPointF(legend.left() + key - 3 * unit, ly));
            }
            cv.text(QRectF(legend.left() + key, ly - 5 * unit, legendW + 2 * unit, 10 * unit), kLeft, lines[i], font);
        }
    }
    const double bottom = std::max(area.bottom(), caption.write(cv, area, font, plot.bottom() + 23 * unit));
    if (painter)
        painter->restore();
    return bottom;
}

void DrawMomentCurvature(Canvas& cv, const QRectF& area, const SheetData& data)
{
    if (!data.result.hinge || data.result.hinge->curve.empty())
        return;
    const MomentCurvatureResult& h = *data.result.hinge;
    cv.setFrame(area);
    QPainter* painter = cv.painter();
    const double unit = area.height() / 300;
    const QFont font = SheetFont(7 * unit);
    // Curvature in 1/m, moment in kN·m.
    const double phiMax = std::max(h.ultimate.step.phi * 1000 * 1.05, 1e-12);
    double mMax = h.Mp / 1e6;
    for (const CurvatureStep& s : h.curve)
        mMax = std::max(mMax, s.M / 1e6);
    mMax = std::max(grown(mMax, 1.12), 1e-9);
    const QRectF plot(area.left() + 48 * unit, area.top() + 4 * unit, area.width() - 56 * unit,
                      area.height() - 45 * unit);
    const auto at = [&](double phi, double M) {
        return QPointF(plot.left() + phi / phiMax * plot.width(), plot.bottom() - M / mMax * plot.height());
    };
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
    }
    const double xStep = niceStep(phiMax, 6), yStep = niceStep(mMax, 6);
    for (double x = 0, n = 0; x <= phiMax && n < kMostTicks; x += xStep, ++n) {
        if (painter) {
            painter->setPen(QPen(kGrid, 0.4 * unit));
            painter->drawLine(at(x, 0), at(x, mMax));
        }
        const QString t = QString::number(x, 'g', 4);
        const QSizeF size = sizeOf(t, font);
        cv.place({QRectF(at(x, 0).x() - size.width() / 2, plot.bottom() + 2 * unit, size.width(), size.height())},
                 kLeft, t, font);
    }
    for (double y = 0, n = 0; y <= mMax && n < kMostTicks; y += yStep, ++n) {
        if (painter) {
            painter->setPen(QPen(kGrid, 0.4 * unit));
            painter->drawLine(at(0, y), at(phiMax, y));
        }
        const QString t = FixedQ(y, 0);
        const QSizeF size = sizeOf(t, font);
        cv.place({QRectF(plot.left() - 3 * unit - size.width(), at(0, y).y() - size.height() / 2, size.width(),
                         size.height())},
                 kLeft, t, font);
    }
    plotFrame(cv, area, plot, QStringLiteral("curvature \u03c6, 1/m"), QStringLiteral("moment, kN-m"), font, unit);

    QPainterPath curve;
    for (std::size_t i = 0; i < h.curve.size(); ++i) {
        const QPointF q = at(h.curve[i].phi * 1000, h.curve[i].M / 1e6);
        i == 0 ? curve.moveTo(q) : curve.lineTo(q);
    }
    if (painter) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(kNominalBlue, 1.4 * unit));
    }
    cv.path(curve);
    // The idealised curve: elastic through (φy, Mn) to Mp, then plastic to φu.
    const double phiY = h.phiY * 1000, Mn = h.nominal.step.M / 1e6, Mp = h.Mp / 1e6;
    const double phiU = h.ultimate.step.phi * 1000;
    if (std::isfinite(phiY) && phiY > 0 && Mn > 0) {
        const double corner = phiY * Mp / Mn;
        QPainterPath ideal(at(0, 0));
        ideal.lineTo(at(corner, Mp));
        ideal.lineTo(at(phiU, Mp));
        if (painter)
            painter->setPen(QPen(kDesignRed, 1.2 * unit, Qt::DashLine));
        cv.path(ideal);
    }
    // The key points, each a ring with its name and the limit reached there.
    if (painter) {
        painter->setPen(QPen(kInk, 0.8 * unit));
        painter->setBrush(Qt::white);
    }
    Caption caption;
    cv.setFrame(plot);
    const std::pair<const char*, const CurvaturePoint*> points[] = {
        {"first yield", &h.firstYield}, {"nominal", &h.nominal}, {"ultimate", &h.ultimate}};
    for (const auto& [name, p] : points) {
        const QPointF q = at(p->step.phi * 1000, p->step.M / 1e6);
        cv.circle(q, 1.8 * unit, true);
    }
    if (painter)
        painter->setBrush(Qt::NoBrush);
    for (const auto& [name, p] : points) {
        const QPointF q = at(p->step.phi * 1000, p->step.M / 1e6);
        const QString label = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(name), QString::fromStdString(p->limit));
        if (!cv.placeNear(q, label, font, kInk, unit))
            caption.add(label);
    }
    cv.setFrame(area);
    caption.add(QStringLiteral("N = %1 kN, ended by %2, \u03bc\u03c6 %3; dashed: idealised, \u03c6y %4 1/m, Mp "
                               "%5 kN-m")
                    .arg(FixedQ(h.N, 1), QString::fromStdString(h.ultimate.limit), FixedQ(h.muPhi, 2),
                         QString::number(phiY, 'f', 5), FixedQ(Mp, 1)));
    caption.write(cv, area, font, plot.bottom() + 23 * unit);
    if (painter)
        painter->restore();
}

}  // namespace silinder
