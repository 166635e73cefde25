// SPDX-License-Identifier: MIT
// The drawings of the calculation sheet, one function each, for any painter.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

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

void arrowLine(QPainter& p, QPointF a, QPointF b, double head)
{
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    for (const auto& [tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
        QPainterPath path(tip);
        path.lineTo(tip + dir * head + n * head * 0.35);
        path.lineTo(tip + dir * head - n * head * 0.35);
        path.closeSubpath();
        p.fillPath(path, p.pen().color());
    }
}

// A value and its nice steps for an axis.
double niceStep(double span, int ticks)
{
    const double raw = span / std::max(ticks, 1);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * mag >= raw)
            return m * mag;
    }
    return 10 * mag;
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

void DrawWindowPicture(QPainter& painter, const QRectF& area, const Penampang& p)
{
    // The window's own colours: the 3D face behind, the button text for outlines.
    PainterSurface surface(painter, area, QColor(239, 239, 239), QColor(0, 0, 0));
    Plot_Penampang(surface, p);
}

void DrawSection(QPainter& painter, const QRectF& areaIn, const SheetData& data)
{
    const DesignInput& in = data.result.input;
    const double side = std::min(areaIn.width(), areaIn.height());
    const QRectF area(areaIn.center().x() - side / 2, areaIn.top(), side, side);
    const double unit = side / 300;  // a line or letter of the sheet
    const double h = in.h;
    if (!(h > 0))
        return;
    // The window's square of user coordinates: the section takes 1/1.2 of it.
    const double s = 0.6 * h;
    const auto at = [&](double x, double y) {
        return QPointF(area.left() + (x + s) / (2 * s) * side, area.top() + (y + s) / (2 * s) * side);
    };
    const double mm = side / (2 * s);  // points per mm

    PainterSurface surface(painter, area, Qt::white, kInk);
    surface.setPixel(0.75 * unit);
    if (data.result.window) {
        Plot_Penampang(surface, WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc}));
    } else {
        // The same picture for bars placed one by one.
        surface.setScale(-s, -s, s, s);
        surface.clear();
        surface.setFillColor(Qt::white);
        surface.setFillSolid(true);
        surface.setDrawWidth(2);
        surface.circle(0, 0, static_cast<float>(h / 2));
        surface.setDrawWidth(1);
        surface.circle(0, 0, static_cast<float>(OuterRingRadius(in) + in.dbar / 2), kBarCircleBlue);
        if (in.nbar2 > 0)
            surface.circle(0, 0, static_cast<float>(InnerRingRadius(in) + in.dbar2 / 2), kBarCircleBlue);
        surface.setFillColor(Qt::white);
        surface.setDrawWidth(2);
        surface.circle(0, 0, static_cast<float>(h / 2 - in.t));
        surface.setDrawWidth(1);
        surface.setFillColor(kBarRed);
        for (const Bar& b : PlaceBars(in, in.rotation)) {
            const double x = std::sin(b.angle * std::numbers::pi / 180) * b.ringRadius;
            const double y = b.depth - h / 2;  // y grows downward from the centre
            surface.circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(b.radius), kBarRed);
        }
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(SheetFont(7 * unit));
    const QFontMetricsF fm(painter.font());

    // Bar numbers, clockwise from the top, where they fit; a legend otherwise.
    const std::vector<Bar> bars = PlaceBars(in, in.rotation);
    double pitch = std::numeric_limits<double>::infinity();
    if (in.nbar >= 2)
        pitch = 2 * OuterRingRadius(in) * std::sin(std::numbers::pi / in.nbar) * mm;
    if (in.nbar2 >= 2)
        pitch = std::min(pitch, 2 * InnerRingRadius(in) * std::sin(std::numbers::pi / in.nbar2) * mm);
    painter.setPen(kInk);
    if (pitch > fm.horizontalAdvance(QStringLiteral("000")) && bars.size() <= 60) {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const Bar& b = bars[i];
            const double R = b.ringRadius;
            const double out = b.ring == 1 ? R - b.radius - 5 * unit / mm : R + b.radius + 5 * unit / mm;
            const double a = b.angle * std::numbers::pi / 180;
            const QPointF c = at(std::sin(a) * out, -std::cos(a) * out);
            const QString n = QString::number(i + 1);
            painter.drawText(QRectF(c.x() - 10 * unit, c.y() - 5 * unit, 20 * unit, 10 * unit), Qt::AlignCenter, n);
        }
    } else {
        QString legend = QStringLiteral("%1 bars \u00d8%2").arg(in.nbar).arg(FixedQ(in.dbar, 0));
        if (in.nbar2 > 0)
            legend += QStringLiteral(" and %1 bars \u00d8%2").arg(in.nbar2).arg(FixedQ(in.dbar2, 0));
        legend += QStringLiteral(", numbered clockwise from the top (table)");
        painter.drawText(QRectF(area.left(), area.bottom() + 1 * unit, side, 10 * unit), Qt::AlignCenter, legend);
    }

    // The compression face, the neutral axis and the stress block.
    const double top = -h / 2;
    painter.setPen(QPen(kInk, 0.8 * unit));
    const QPointF face = at(0, top);
    QPainterPath tri(face);
    tri.lineTo(face + QPointF(-4 * unit, -6 * unit));
    tri.lineTo(face + QPointF(4 * unit, -6 * unit));
    tri.closeSubpath();
    painter.fillPath(tri, kInk);
    painter.drawText(QRectF(face.x() + 6 * unit, face.y() - 12 * unit, 120 * unit, 10 * unit),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("compression face"));
    const SectionState& st = data.result.state;
    if (data.result.ok && std::isfinite(st.c) && st.c > 0 && st.c < h) {
        painter.setPen(QPen(kAxisGreen, 1.2 * unit, Qt::DashLine));
        painter.drawLine(at(-0.55 * h, top + st.c), at(0.55 * h, top + st.c));
        painter.drawText(QRectF(at(0.3 * h, top + st.c).x(), at(0, top + st.c).y() - 10 * unit, 80 * unit, 9 * unit),
                         Qt::AlignLeft, QStringLiteral("c = %1").arg(FixedQ(st.c, 1)));
    }
    if (data.result.ok && st.a > 0 && st.a <= h) {
        painter.setPen(QPen(kBlockOrange, 1.0 * unit, Qt::DotLine));
        painter.drawLine(at(-0.55 * h, top + st.a), at(0.55 * h, top + st.a));
        painter.drawText(QRectF(at(-0.58 * h, 0).x(), at(0, top + st.a).y() - 10 * unit, 80 * unit, 9 * unit),
                         Qt::AlignLeft, QStringLiteral("a = %1").arg(FixedQ(st.a, 1)));
    }

    // Dimensions, mm.
    painter.setPen(QPen(kInk, 0.5 * unit));
    const double below = h / 2 + 0.05 * h;
    arrowLine(painter, at(-h / 2, below), at(h / 2, below), 3 * unit);
    painter.drawText(QRectF(at(-h / 2, below).x(), at(0, below).y() + 1 * unit, h * mm, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("h = %1").arg(FixedQ(h, 0)));
    if (in.t < h / 2) {
        arrowLine(painter, at(h / 2 - in.t, 0), at(h / 2, 0), 3 * unit);
        painter.drawText(QRectF(at(h / 2 - in.t, 0).x(), at(0, 0).y() - 10 * unit, in.t * mm, 9 * unit),
                         Qt::AlignCenter, QStringLiteral("t = %1").arg(FixedQ(in.t, 0)));
    }
    const double R = OuterRingRadius(in);
    arrowLine(painter, at(-R, 0), at(R, 0), 3 * unit);
    painter.drawText(QRectF(at(-R, 0).x(), at(0, 0).y() + 1 * unit, 2 * R * mm, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("bar circle \u00d8%1, d1 = %2").arg(FixedQ(2 * R, 0)).arg(FixedQ(in.d1, 0)));
    if (in.nbar2 > 0) {
        const double R2 = InnerRingRadius(in);
        painter.drawText(QRectF(at(-R2, 0).x(), at(0, R2 * 0.5).y(), 2 * R2 * mm, 9 * unit), Qt::AlignCenter,
                         QStringLiteral("inner \u00d8%1, d2 = %2").arg(FixedQ(2 * R2, 0)).arg(FixedQ(in.d2, 0)));
    }
    painter.restore();
}

void DrawStrain(QPainter& painter, const QRectF& area, const SheetData& data)
{
    const DesignInput& in = data.result.input;
    const SectionResult& r = data.result;
    if (!r.ok || !(in.h > 0))
        return;
    const double unit = area.height() / 300;
    // The same vertical scale as the section beside it.
    const double s = 0.6 * in.h;
    const auto y = [&](double depth) { return area.top() + (depth - in.h / 2 + s) / (2 * s) * area.height(); };
    const double epsTy = in.fy / kEs;
    const SectionState& st = r.state;
    const auto strainAt = [&](double depth) {
        if (std::isinf(st.c))
            return -kEpsCu;
        return kEpsCu * (depth - st.c) / st.c;  // tension positive
    };
    double span = std::max({kEpsCu, epsTy, std::fabs(strainAt(in.h))}) * 1.15;
    if (!std::isfinite(span))
        span = 0.01;
    const double w = area.width() * 0.62;  // the strain diagram; the block takes the rest
    const double zero = area.left() + w / 2;
    const auto x = [&](double eps) { return zero + eps / span * (w / 2); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(SheetFont(7 * unit));
    painter.setPen(QPen(kInk, 0.6 * unit));
    painter.drawLine(QPointF(zero, y(0)), QPointF(zero, y(in.h)));
    painter.drawText(QRectF(area.left(), y(0) - 22 * unit, w, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("strain (tension +)"));
    // Yield strains.
    painter.setPen(QPen(kGrid.darker(140), 0.6 * unit, Qt::DashLine));
    for (const double e : {-epsTy, epsTy})
        painter.drawLine(QPointF(x(e), y(0)), QPointF(x(e), y(in.h)));
    painter.setPen(kInk);
    painter.drawText(QRectF(x(epsTy) - 20 * unit, y(in.h) + 2 * unit, 40 * unit, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("\u03b5y %1").arg(FixedQ(epsTy, 5)));
    // The strain line and every bar on it.
    painter.setPen(QPen(kAxisGreen, 1.2 * unit));
    painter.drawLine(QPointF(x(strainAt(0)), y(0)), QPointF(x(strainAt(in.h)), y(in.h)));
    painter.drawLine(QPointF(x(strainAt(0)), y(0)), QPointF(zero, y(0)));
    painter.drawLine(QPointF(x(strainAt(in.h)), y(in.h)), QPointF(zero, y(in.h)));
    painter.setPen(kInk);
    painter.drawText(QRectF(x(strainAt(0)) - 30 * unit, y(0) - 11 * unit, 60 * unit, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("0.003"));
    painter.setBrush(kBarRed);
    painter.setPen(Qt::NoPen);
    for (const BarGroup& g : BarsByDepth(r))
        painter.drawEllipse(QPointF(x(g.strain), y(g.depth)), 1.6 * unit, 1.6 * unit);
    painter.setPen(kInk);
    painter.drawText(QRectF(area.left(), y(in.h) + 12 * unit, w, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("\u03b5t = %1").arg(FixedQ(st.epsT, 5)));

    // The stress block: 0.85·fc over the depth a.
    const double bx = area.left() + w + 6 * unit, bw = area.width() - w - 8 * unit;
    painter.setPen(QPen(kBlockOrange, 0.8 * unit));
    painter.setBrush(QColor(250, 210, 160));
    painter.drawRect(QRectF(QPointF(bx, y(0)), QPointF(bx + bw * 0.7, y(std::min(st.a, in.h)))));
    painter.setPen(kInk);
    painter.drawLine(QPointF(bx, y(0)), QPointF(bx, y(in.h)));
    painter.drawText(QRectF(bx - 4 * unit, y(0) - 22 * unit, bw + 4 * unit, 9 * unit), Qt::AlignCenter,
                     QStringLiteral("0.85 fc = %1 MPa").arg(FixedQ(kBlockIntensity * in.fc, 1)));
    painter.drawText(QRectF(bx, y(std::min(st.a, in.h)) + 1 * unit, bw, 9 * unit), Qt::AlignLeft,
                     QStringLiteral("a = %1").arg(FixedQ(st.a, 1)));
    painter.restore();
}

std::optional<double> Utilisation(const SheetData& data)
{
    if (!data.demand || data.diagram.curve.empty() || !data.result.input.convention->hasPhi)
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

void DrawInteraction(QPainter& painter, const QRectF& area, const SheetData& data)
{
    const Diagram& d = data.diagram;
    if (d.curve.empty())
        return;
    const double unit = area.height() / 300;
    const bool code = data.result.input.convention->hasPhi;
    double mMax = 0, pMin = 0, pMax = 0;
    for (const DiagramPoint& p : d.curve) {
        mMax = std::max(mMax, p.Mn);
        pMin = std::min(pMin, p.Pn);
        pMax = std::max(pMax, p.Pn);
    }
    // The demand drawn is the governing case's, or the section's own N.
    const double demandP = data.demand ? data.demand->Pu : data.result.input.N;
    if (data.demand)
        mMax = std::max(mMax, data.demand->M);
    pMax = std::max(pMax, demandP);
    pMin = std::min(pMin, demandP);
    mMax = std::max(mMax * 1.1, 1e-9);
    const double pLo = pMin * 1.1, pHi = pMax * 1.08;
    const QRectF plot(area.left() + 48 * unit, area.top() + 14 * unit, area.width() - 60 * unit,
                      area.height() - 44 * unit);
    const auto at = [&](double m, double p) {
        return QPointF(plot.left() + m / mMax * plot.width(), plot.bottom() - (p - pLo) / (pHi - pLo) * plot.height());
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(SheetFont(7 * unit));
    // Grid with nice steps, kN and kN-m.
    const double mStep = niceStep(mMax, 6), pStep = niceStep(pHi - pLo, 8);
    for (double m = 0; m <= mMax; m += mStep) {
        painter.setPen(QPen(kGrid, 0.4 * unit));
        painter.drawLine(at(m, pLo), at(m, pHi));
        painter.setPen(kInk);
        painter.drawText(QRectF(at(m, pLo).x() - 25 * unit, plot.bottom() + 2 * unit, 50 * unit, 9 * unit),
                         Qt::AlignCenter, FixedQ(m, 0));
    }
    for (double p = std::ceil(pLo / pStep) * pStep; p <= pHi; p += pStep) {
        painter.setPen(QPen(std::fabs(p) < pStep / 2 ? kInk : kGrid, 0.4 * unit));
        painter.drawLine(at(0, p), at(mMax, p));
        painter.setPen(kInk);
        painter.drawText(QRectF(area.left(), at(0, p).y() - 5 * unit, 45 * unit, 10 * unit),
                         Qt::AlignRight | Qt::AlignVCenter, FixedQ(p, 0));
    }
    painter.setPen(QPen(kInk, 0.8 * unit));
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 13 * unit, plot.width(), 10 * unit), Qt::AlignCenter,
                     QStringLiteral("moment about the centre, kN-m"));
    painter.save();
    painter.translate(area.left() + 6 * unit, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -6 * unit, plot.height(), 10 * unit), Qt::AlignCenter,
                     QStringLiteral("axial force, kN (compression +)"));
    painter.restore();

    QPainterPath nominal, design;
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        const DiagramPoint& p = d.curve[i];
        i == 0 ? nominal.moveTo(at(p.Mn, p.Pn)) : nominal.lineTo(at(p.Mn, p.Pn));
        if (code)
            i == 0 ? design.moveTo(at(p.phiMn, p.phiPn)) : design.lineTo(at(p.phiMn, p.phiPn));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kNominalBlue, 1.4 * unit));
    painter.drawPath(nominal);
    if (code) {
        painter.setPen(QPen(kDesignRed, 1.4 * unit, Qt::DashLine));
        painter.drawPath(design);
    }
    // The named points.
    painter.setPen(QPen(kNominalBlue, 0.8 * unit));
    for (const DiagramPoint& p : d.named) {
        if (p.name == "P0" || p.name == "pure tension")
            continue;
        const QPointF q = at(p.Mn, p.Pn);
        painter.setBrush(Qt::white);
        painter.drawEllipse(q, 2 * unit, 2 * unit);
        painter.drawText(QRectF(q.x() + 3 * unit, q.y() - 9 * unit, 90 * unit, 9 * unit), Qt::AlignLeft,
                         QString::fromStdString(p.name));
    }
    // The demand.
    painter.setPen(QPen(kInk, 1.2 * unit));
    const QPointF dem = at(data.demand ? data.demand->M : 0, demandP);
    painter.drawLine(dem + QPointF(-4 * unit, -4 * unit), dem + QPointF(4 * unit, 4 * unit));
    painter.drawLine(dem + QPointF(-4 * unit, 4 * unit), dem + QPointF(4 * unit, -4 * unit));
    QString label;
    if (data.demand)
        label =
            QStringLiteral("%1: Pu = %2, Mc = %3")
                .arg(QString::fromStdString(data.demand->name), FixedQ(data.demand->Pu, 1), FixedQ(data.demand->M, 1));
    else
        label = QStringLiteral("%1 = %2").arg(code ? "Pu" : "N", FixedQ(data.result.input.N, 1));
    if (const auto u = Utilisation(data))
        label += QStringLiteral(", utilisation %1").arg(FixedQ(*u, 3));
    // The label on the side of the demand that has room for it.
    if (dem.x() > plot.center().x())
        painter.drawText(QRectF(dem.x() - 206 * unit, dem.y() + 1 * unit, 200 * unit, 9 * unit), Qt::AlignRight, label);
    else
        painter.drawText(QRectF(dem.x() + 6 * unit, dem.y() + 1 * unit, 200 * unit, 9 * unit), Qt::AlignLeft, label);
    // Legend.
    painter.setPen(QPen(kNominalBlue, 1.4 * unit));
    painter.drawLine(QPointF(plot.right() - 110 * unit, plot.top() + 8 * unit),
                     QPointF(plot.right() - 95 * unit, plot.top() + 8 * unit));
    painter.setPen(kInk);
    painter.drawText(QRectF(plot.right() - 92 * unit, plot.top() + 3 * unit, 90 * unit, 10 * unit), Qt::AlignLeft,
                     QStringLiteral("nominal Pn, Mn"));
    if (code) {
        painter.setPen(QPen(kDesignRed, 1.4 * unit, Qt::DashLine));
        painter.drawLine(QPointF(plot.right() - 110 * unit, plot.top() + 18 * unit),
                         QPointF(plot.right() - 95 * unit, plot.top() + 18 * unit));
        painter.setPen(kInk);
        painter.drawText(QRectF(plot.right() - 92 * unit, plot.top() + 13 * unit, 90 * unit, 10 * unit), Qt::AlignLeft,
                         QStringLiteral("design \u03c6Pn, \u03c6Mn"));
    }
    painter.restore();
}

}  // namespace silinder
