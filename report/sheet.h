// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/penampang.h"
#include "analysis/prestress.h"
#include "analysis/result.h"
#include "analysis/section_job.h"
#include "report/canvas.h"
#include "store/input_file.h"

class QPainter;

namespace silinder {

// A point of demand on the interaction diagram: a load case's factored axial
// load, kN, and its moment, magnified where the member is slender, kN·m.
struct Demand {
    std::string name;
    double Pu = 0;
    double M = 0;
};

// What a calculation sheet is made of: the section's result with its load
// cases and its interaction diagram, computed before; the sheet draws them
// and solves nothing.
struct SheetData {
    std::string title;   // the section's name, where no element is given
    std::string source;  // the input file
    Identity identity;
    SectionResult result;  // at N, by whichever analysis computed it, with its cases
    Diagram diagram;
    std::optional<Demand> demand;  // a demand of no case, drawn on the diagram
    // The date on the sheet; today's where none is given. A batch gives its
    // own once, as it reads the clock on one thread.
    QDate date;
};

// The sheet of a computed section, as every front end makes it: its title
// block and what DrawableOf computed of it, the section as its governing
// case loads it with its interaction diagram.
SheetData SheetOf(std::string title, std::string source, Identity identity, Drawable drawn, QDate date = {});

// The sheet's verdict in one line ("OK — largest ratio 0.812 (case 2), 5
// cases"), and whether it passes.
std::pair<QString, bool> SheetVerdict(const SheetData& data);

// The square the section is drawn in within a drawing's area; the strain
// diagram beside it takes its depths from the same square.
QRectF SectionSquare(const QRectF& area);

// The section to scale with its dimensions, bars, compression face, neutral
// axis and stress-block depth, its labels beside it. Units are points.
void DrawSection(Canvas& canvas, const QRectF& area, const SheetData& data);

// The strain across the depth at the solution (0.003 at the face, each bar's
// strain, the yield strain, c, a scale) and the concrete stress block beside
// it, at the depths of the section drawn in `square`.
void DrawStrain(Canvas& canvas, const QRectF& area, const QRectF& square, const SheetData& data);

// Where the interaction diagram drawn in `area` puts a point (M kN-m, P kN):
// its frame and scales, as DrawInteraction takes them.
struct InteractionScale {
    QRectF plot;
    double mMax = 1, pLo = 0, pHi = 1;
    QPointF at(double m, double p) const
    {
        return {plot.left() + m / mMax * plot.width(), plot.bottom() - (p - pLo) / (pHi - pLo) * plot.height()};
    }
};
// Its type and margins scale with `unit` (7 × unit pt type), by default a
// 300th of the area's height.
InteractionScale InteractionScaleOf(const QRectF& area, const SheetData& data, double unit = 0);

// The interaction diagram, nominal and design, with the named points and
// every load case, the governing one labelled.
// The bottom of what it drew: below `area` where its caption needs more lines.
double DrawInteraction(Canvas& canvas, const QRectF& area, const SheetData& data, double unit = 0);

// The hinge's moment–curvature curve with the idealised curve over it and
// its key points, each named with the limit reached there.
void DrawMomentCurvature(Canvas& canvas, const QRectF& area, const SheetData& data);

// Exactly the window's Picture1 drawing of the section, in window pixels.
void DrawWindowPicture(QPainter& painter, const QRectF& area, const Penampang& p);

// The bars by depth of a result: the engine's groups, or the window's layers.
std::vector<BarGroup> BarsByDepth(const SectionResult& r);

// The numbers of the bars in each group, as the drawing numbers them:
// clockwise from the top, the outer ring first.
std::vector<std::vector<int>> BarNumbers(const SectionResult& r, const std::vector<BarGroup>& groups);

// "1, 12" or "3-7, 40": a list of bar numbers, runs joined.
QString NumberList(const std::vector<int>& numbers);

// The demand's share of the design strength along the ray from the origin
// through the demand (M, Pu); nothing without a demand or a design curve.
std::optional<double> Utilisation(const SheetData& data);

// A sheet of A4 pages, as the bytes of a PDF file; the reason on failure.
// `record`, where given, receives every text and shape the sheet placed.
std::optional<std::string> RenderPdf(const SheetData& data, std::string& bytes, SheetRecord* record = nullptr);

// The sheet written to `path` as the store writes every file: whole or not at
// all, and only over a regular file; the message names the file and the reason.
std::optional<std::string> WritePdf(const std::string& path, const SheetData& data, const ReplaceRules& rules = {});

enum class Plot { section, window, pm, mphi };
enum class ImageFormat { svg, png };

// One drawing as the bytes of an SVG or PNG file; the reason on failure.
std::optional<std::string> RenderPlot(Plot plot, ImageFormat format, const SheetData& data, std::string& bytes,
                                      SheetRecord* record = nullptr);

// The drawing written to `path` as WritePdf writes a sheet.
std::optional<std::string> WritePlot(const std::string& path, Plot plot, ImageFormat format, const SheetData& data,
                                     const ReplaceRules& rules = {});

}  // namespace silinder
