// SPDX-License-Identifier: MIT
#include "report/sheet.h"
#include "report/text.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

#include "analysis/number_text.h"

namespace silinder {
namespace {

// The sheet is laid out in points on A4, 595 × 842.
constexpr double kPageW = 595, kPageH = 842, kMargin = 42;
constexpr int kPdfResolution = 300;
constexpr int kBarRowsPerPage = 48;

// Writes rows of text columns downward from `y`; returns the y below them.
double table(QPainter& p, double y, const std::vector<double>& widths, const std::vector<QStringList>& rows,
             bool lastIsText = true, bool header = true)
{
    const double lineH = 11;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        p.setFont(SheetFont(8, header && r == 0));
        double x = kMargin;
        for (int c = 0; c < rows[r].size() && c < static_cast<int>(widths.size()); ++c) {
            // Names and explanations to the left, numbers to the right.
            const bool text = c == 0 || (lastIsText && c + 1 == static_cast<int>(widths.size()));
            const Qt::Alignment align = text ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(QRectF(x + (text ? 6 : 0), y, widths[static_cast<std::size_t>(c)] - 6, lineH),
                       align | Qt::AlignVCenter, rows[r][c]);
            x += widths[static_cast<std::size_t>(c)];
        }
        y += lineH;
    }
    return y + 4;
}

double heading(QPainter& p, double y, const QString& text)
{
    p.setFont(SheetFont(10, true));
    p.drawText(QRectF(kMargin, y, kPageW - 2 * kMargin, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    return y + 16;
}

void pageHeader(QPainter& p, const SheetData& d, int page, int pages)
{
    p.setFont(SheetFont(13, true));
    p.drawText(QRectF(kMargin, 24, kPageW - 2 * kMargin, 18), Qt::AlignLeft,
               QStringLiteral("Hollow circular RC section: ") + QString::fromStdString(d.title));
    p.setFont(SheetFont(8));
    p.drawText(QRectF(kMargin, 24, kPageW - 2 * kMargin, 18), Qt::AlignRight,
               QStringLiteral("page %1 of %2").arg(page).arg(pages));
    p.drawText(QRectF(kMargin, 42, kPageW - 2 * kMargin, 11), Qt::AlignLeft,
               QStringLiteral("silinder %1, %2, input %3")
                   .arg(QStringLiteral(SILINDER_VERSION), QDate::currentDate().toString(Qt::ISODate),
                        QString::fromStdString(d.source)));
    p.setPen(QPen(Qt::black, 0.5));
    p.drawLine(QPointF(kMargin, 56), QPointF(kPageW - kMargin, 56));
}

std::vector<QStringList> inputRows(const SheetData& d)
{
    const DesignInput& in = d.result.input;
    std::vector<QStringList> rows = {{"symbol", "value", "unit", "meaning"}};
    const auto add = [&](const char* sym, double v, int dec, const char* unit, const char* meaning) {
        rows.push_back({QString::fromUtf8(sym), FixedQ(v, dec), QString::fromUtf8(unit), QString::fromUtf8(meaning)});
    };
    add("h", in.h, 1, "mm", "outer diameter");
    add("t", in.t, 1, "mm", "wall thickness");
    add("d1", in.d1, 1, "mm", "outer face to the outer ring's bar centres");
    add("nbar", in.nbar, 0, "", "bars of the outer ring");
    add("dbar", in.dbar, 1, "mm", "their diameter");
    add("fy", in.fy, 1, "MPa", "steel yield strength");
    add("fc", in.fc, 1, "MPa", "concrete strength");
    if (in.nbar2 > 0) {
        add("nbar2", in.nbar2, 0, "", "bars of the inner ring");
        add("dbar2", in.dbar2, 1, "mm", "their diameter");
        add("d2", in.d2, 1, "mm", "inner face to their centres");
    }
    if (in.rotation != 0)
        add("rotation", in.rotation, 3, "deg", "bar patterns turned from the window's layout");
    add(in.convention->hasPhi ? "Pu" : "N", in.N, 1, "kN",
        in.convention->hasPhi ? "factored axial load, compression positive"
                              : "nominal axial force Pn, compression positive");
    if (d.demand) {
        const std::string what = "the governing load case, " + d.demand->name;
        add("Pu", d.demand->Pu, 1, "kN", what.c_str());
        add("Mc", d.demand->M, 1, "kN-m", "its moment, magnified where the member is slender");
    }
    return rows;
}

std::vector<QStringList> resultRows(const SheetData& d)
{
    const SectionResult& r = d.result;
    std::vector<QStringList> rows = {{"result", "value", "unit", ""}};
    const auto add = [&](const QString& name, const QString& v, const char* unit, const char* note = "") {
        rows.push_back({name, v, QString::fromUtf8(unit), QString::fromUtf8(note)});
    };
    if (!r.ok)
        return rows;
    if (r.window) {
        // The window's own numbers, as it shows them.
        add(QStringLiteral("Mn"), QString::fromStdString(MomentText(r.Mn)), "kN-m",
            "nominal moment (the window's solver)");
    } else {
        add(QStringLiteral("Mn"), FixedQ(r.Mn, 2), "kN-m", "nominal moment about the centre at N");
    }
    add(QStringLiteral("c"), FixedQ(r.state.c, 3), "mm", "neutral-axis depth");
    add(QStringLiteral("Cc"), FixedQ(r.state.Cc / 1000, 3), "kN", "concrete compression");
    add(QStringLiteral("y0"), FixedQ(r.state.yc, 3), "mm", "depth of Cc below the compression face");
    add(QStringLiteral("a"), FixedQ(r.state.a, 3), "mm", "stress-block depth");
    add(QStringLiteral("condition"), QString(), "", "");
    rows.back()[3] = QString::fromUtf8(r.kondisi.data(), static_cast<int>(r.kondisi.size()));
    add(QStringLiteral("\u03b5t"), FixedQ(r.state.epsT, 6), "", "strain of the farthest bar, tension positive");
    if (r.input.convention->hasPhi) {
        add(QStringLiteral("class"), QString::fromUtf8(StrainClassName(r.reduction.strainClass).data()), "");
        add(QStringLiteral("Pn"), FixedQ(r.Pn, 1), "kN", "nominal axial force where \u03c6Pn = Pu");
        add(QStringLiteral("\u03c6"), FixedQ(r.reduction.phi, 3), "", "strength reduction factor there");
        add(QStringLiteral("\u03c6Mn"), FixedQ(r.phiMn, 2), "kN-m", "design moment at \u03c6Pn = Pu");
        add(QStringLiteral("\u03c6Pn,max"), FixedQ(r.phiPnMax, 1), "kN", "design axial cap");
        if (const auto u = Utilisation(d))
            add(QStringLiteral("utilisation"), FixedQ(*u, 3), "", "demand over design strength, on its ray");
    }
    add(QStringLiteral("P0"), FixedQ(d.diagram.named.empty() ? r.P0 : d.diagram.named.front().Pn, 1), "kN",
        "pure compression");
    add(QStringLiteral("Mn,min"), FixedQ(r.MnMin, 2), "kN-m", "in the weakest direction");
    if (r.input.convention->hasPhi)
        add(QStringLiteral("\u03c6Mn,min"), FixedQ(r.phiMnMin, 2), "kN-m", "in the weakest direction");
    add(QStringLiteral("rotation"), FixedQ(r.rotationMin, 3), "deg", "of the weakest direction");
    return rows;
}

int barPages(const SheetData& d)
{
    return static_cast<int>((BarsByDepth(d.result).size() + kBarRowsPerPage - 1) / kBarRowsPerPage);
}

void drawFirstPage(QPainter& p, const SheetData& d, int pages)
{
    pageHeader(p, d, 1, pages);
    double y = heading(p, 64, QStringLiteral("Inputs"));
    y = table(p, y, {60, 70, 40, 300}, inputRows(d));
    p.setFont(SheetFont(8));
    QString conv = QStringLiteral("Convention %1")
                       .arg(QString::fromUtf8(d.result.input.convention->name.data(),
                                              static_cast<int>(d.result.input.convention->name.size())));
    if (d.result.input.convention->hasPhi)
        conv += QStringLiteral(", ") + QString::fromUtf8(TiesName(d.result.input.ties).data());
    conv += QStringLiteral(": ") + QString::fromUtf8(d.result.input.convention->clauses.data(),
                                                     static_cast<int>(d.result.input.convention->clauses.size()));
    p.drawText(QRectF(kMargin, y, kPageW - 2 * kMargin, 24), Qt::TextWordWrap, conv);
    y += 28;
    y = heading(p, y, QStringLiteral("Section, strain and stress block"));
    const double side = 300;
    DrawSection(p, QRectF(kMargin, y, side, side), d);
    DrawStrain(p, QRectF(kMargin + side + 10, y, kPageW - 2 * kMargin - side - 10, side), d);
    y += side + 16;
    y = heading(p, y, QStringLiteral("Results"));
    if (!d.result.ok) {
        p.setFont(SheetFont(9));
        p.drawText(QRectF(kMargin, y, kPageW - 2 * kMargin, 30), Qt::TextWordWrap,
                   QStringLiteral("Not computed: ") + QString::fromStdString(d.result.error));
        return;
    }
    y = table(p, y, {70, 80, 40, 280}, resultRows(d));
    for (const Check& c : d.result.checks) {
        p.setFont(SheetFont(8, !c.ok()));
        p.setPen(c.ok() ? Qt::black : QColor(200, 0, 0));
        p.drawText(QRectF(kMargin, y, kPageW - 2 * kMargin, 11), Qt::AlignLeft,
                   QStringLiteral("check: ") + QString::fromStdString(c.text()));
        y += 11;
    }
    p.setPen(Qt::black);
    if (!d.result.warnings.empty()) {
        y = heading(p, y, QStringLiteral("Warnings"));
        p.setFont(SheetFont(8));
        for (const Warning& w : d.result.warnings) {
            p.drawText(QRectF(kMargin, y, kPageW - 2 * kMargin, 11), Qt::AlignLeft,
                       QString::fromStdString(w.rule + ": " + w.message));
            y += 11;
        }
    }
}

void drawDiagramPage(QPainter& p, const SheetData& d, int pages)
{
    pageHeader(p, d, 2, pages);
    double y = heading(p, 64, QStringLiteral("Interaction diagram"));
    DrawInteraction(p, QRectF(kMargin, y, kPageW - 2 * kMargin, 420), d);
    y += 430;
    std::vector<QStringList> rows = {
        {"point", "c (mm)", "\u03b5t", "Pn (kN)", "Mn (kN-m)", "\u03c6", "\u03c6Pn (kN)", "\u03c6Mn (kN-m)"}};
    for (const DiagramPoint& pt : d.diagram.named) {
        rows.push_back({QString::fromStdString(pt.name), FixedQ(pt.c, 1), FixedQ(pt.epsT, 5), FixedQ(pt.Pn, 1),
                        FixedQ(pt.Mn, 1), FixedQ(pt.phi, 3), FixedQ(pt.phiPn, 1), FixedQ(pt.phiMn, 1)});
    }
    table(p, y, {90, 55, 60, 65, 65, 45, 65, 65}, rows, false);
}

void drawBarPage(QPainter& p, const SheetData& d, int index, int pages)
{
    pageHeader(p, d, 3 + index, pages);
    const double y = heading(p, 64,
                             index == 0 ? QStringLiteral("Bars by depth at N (tension positive)")
                                        : QStringLiteral("Bars by depth, continued"));
    std::vector<QStringList> rows = {
        {"#", "depth (mm)", "bars", "As (mm2)", "strain", "stress (MPa)", "force (kN)", "arm (mm)"}};
    const std::vector<BarGroup> groups = BarsByDepth(d.result);
    const std::size_t first = static_cast<std::size_t>(index) * kBarRowsPerPage;
    for (std::size_t i = first; i < groups.size() && i < first + kBarRowsPerPage; ++i) {
        const BarGroup& g = groups[i];
        rows.push_back({QString::number(i + 1), FixedQ(g.depth, 2), QString::number(g.bars), FixedQ(g.area, 1),
                        FixedQ(g.strain, 6), FixedQ(g.stress, 1), FixedQ(g.force / 1000, 2),
                        FixedQ(d.result.input.h / 2 - g.depth, 2)});
    }
    table(p, y, {40, 70, 40, 65, 70, 70, 70, 60}, rows, false);
}

}  // namespace

std::optional<std::string> RenderPdf(const SheetData& d, std::string& bytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kPdfResolution);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString("silinder: " + d.title));
        writer.setCreator(QStringLiteral("silinder"));
        QPainter p;
        if (!p.begin(&writer))
            return std::string("the PDF writer would not start");
        p.scale(kPdfResolution / 72.0, kPdfResolution / 72.0);  // points
        const int pages = 2 + std::max(barPages(d), 0);
        drawFirstPage(p, d, pages);
        writer.newPage();
        drawDiagramPage(p, d, pages);
        for (int i = 0; i < barPages(d); ++i) {
            writer.newPage();
            drawBarPage(p, d, i, pages);
        }
        if (!p.end())
            return std::string("the PDF could not be finished");
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return std::nullopt;
}

std::optional<std::string> WritePdf(const std::string& path, const SheetData& d, const ReplaceRules& rules)
{
    std::string bytes;
    if (auto why = RenderPdf(d, bytes))
        return "cannot write " + path + ": " + *why;
    return WriteWholeFile(path, bytes, rules);
}

namespace {

QSize plotSize(Plot plot)
{
    switch (plot) {
    case Plot::window:
        return {333, 319};  // the window's Picture1, inside its frame
    case Plot::pm:
        return {800, 600};
    default:
        return {900, 620};
    }
}

void drawPlot(QPainter& p, Plot plot, const QSize& size, const SheetData& d)
{
    const QRectF all(QPointF(0, 0), size);
    if (plot == Plot::window) {
        const DesignInput& in = d.result.input;
        DrawWindowPicture(p, all, WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc}));
        return;
    }
    p.fillRect(all, Qt::white);
    if (plot == Plot::pm) {
        DrawInteraction(p, all.adjusted(10, 10, -10, -10), d);
        return;
    }
    DrawSection(p, QRectF(10, 10, 600, 600), d);
    DrawStrain(p, QRectF(620, 10, 270, 600), d);
}

}  // namespace

std::optional<std::string> RenderPlot(Plot plot, ImageFormat format, const SheetData& d, std::string& bytes)
{
    const QSize size = plotSize(plot);
    if (plot == Plot::window && !d.result.window)
        return std::string("the window's drawing is of the window's sections only (no design inputs, at most 20 bars)");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setResolution(90);  // what SVG readers take a pixel to be
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QString::fromStdString("silinder: " + d.title));
        QPainter p;
        if (!p.begin(&svg))
            return std::string("the SVG writer would not start");
        drawPlot(p, plot, size, d);
        p.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            drawPlot(p, plot, size, d);
        }
        if (!image.save(&buffer, "PNG"))
            return std::string("the PNG could not be encoded");
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return std::nullopt;
}

std::optional<std::string> WritePlot(const std::string& path, Plot plot, ImageFormat format, const SheetData& d,
                                     const ReplaceRules& rules)
{
    std::string bytes;
    if (auto why = RenderPlot(plot, format, d, bytes))
        return "cannot write " + path + ": " + *why;
    return WriteWholeFile(path, bytes, rules);
}

}  // namespace silinder
