// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

#include <optional>
#include <string>

#include "analysis/design.h"
#include "analysis/penampang.h"
#include "analysis/result.h"
#include "store/input_file.h"

class QPainter;

namespace silinder {

// What a calculation sheet is made of: the section's result and its
// interaction diagram, computed before; the sheet draws them and solves nothing.
// A point of demand on the interaction diagram: a load case's factored axial
// load, kN, and its moment, magnified where the member is slender, kN·m.
struct Demand {
    std::string name;
    double Pu = 0;
    double M = 0;
};

struct SheetData {
    std::string title;     // the section's name
    std::string source;    // the input file
    SectionResult result;  // at N, by whichever analysis computed it
    Diagram diagram;
    std::optional<Demand> demand;  // the governing load case, where there are cases
};

// The section to scale with its dimensions, bars, compression face, neutral
// axis and stress-block depth; `area` is best square. Units are points.
void DrawSection(QPainter& painter, const QRectF& area, const SheetData& data);

// The strain across the depth at the solution (0.003 at the face, each bar's
// strain, the yield strain) and the concrete stress block beside it.
void DrawStrain(QPainter& painter, const QRectF& area, const SheetData& data);

// The interaction diagram, nominal and design, with the named points and the demand.
void DrawInteraction(QPainter& painter, const QRectF& area, const SheetData& data);

// Exactly the window's Picture1 drawing of the section, in window pixels.
void DrawWindowPicture(QPainter& painter, const QRectF& area, const Penampang& p);

// The bars by depth of a result: the engine's groups, or the window's layers.
std::vector<BarGroup> BarsByDepth(const SectionResult& r);

// The demand's share of the design strength along the ray from the origin
// through the demand (M, Pu); nothing without a demand or a design curve.
std::optional<double> Utilisation(const SheetData& data);

// A sheet of A4 pages, as the bytes of a PDF file; the reason on failure.
std::optional<std::string> RenderPdf(const SheetData& data, std::string& bytes);

// The sheet written to `path` as the store writes every file: whole or not at
// all, and only over a regular file; the message names the file and the reason.
std::optional<std::string> WritePdf(const std::string& path, const SheetData& data, const ReplaceRules& rules = {});

enum class Plot { section, window, pm };
enum class ImageFormat { svg, png };

// One drawing as the bytes of an SVG or PNG file; the reason on failure.
std::optional<std::string> RenderPlot(Plot plot, ImageFormat format, const SheetData& data, std::string& bytes);

// The drawing written to `path` as WritePdf writes a sheet.
std::optional<std::string> WritePlot(const std::string& path, Plot plot, ImageFormat format, const SheetData& data,
                                     const ReplaceRules& rules = {});

}  // namespace silinder
