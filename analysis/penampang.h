// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace silinder {

// The section record: inputs, the bar-layer tables and the results of the last
// calculation. Every quantity is a double, the counts included.
struct Penampang {
    // Inputs; kInputs below lists them with their names and units.
    double h = 0;     // outer diameter, mm
    double d1 = 0;    // outer face to bar centres, mm
    double t = 0;     // wall thickness, mm
    double nbar = 0;  // number of bars
    double dbar = 0;  // bar diameter, mm
    double fy = 0;    // steel yield strength, MPa
    double fc = 0;    // concrete strength, MPa

    // Bar layers; slot 0 is never used, layers occupy 1 to n_layer.
    static constexpr int kMaxLayer = 10;
    using LayerTable = std::array<double, kMaxLayer + 1>;
    double n_layer = 0;  // number of layers, need not be whole
    LayerTable di{};     // depth of the layer below the compression face, mm
    LayerTable Fs{};     // axial force in the layer, N, tension positive
    LayerTable As{};     // steel area of the layer, mm²

    // Results
    double Cc = 0;        // concrete compression force, N
    double y0 = 0;        // depth of Cc's line of action, mm
    double Mn = 0;        // nominal moment, kN-m once the solve has ended
    std::string kondisi;  // collapse condition, empty until a calculation sets it
};

// The value an edit of the input's window field must have to bring RUN back.
enum class FieldTest { positive, atLeastFour, nonZero };

// One input of the section, as every reader and writer of inputs sees it.
struct Input {
    std::string_view name;  // in default.txt's order, the CSV header and the JSON keys
    double Penampang::*member;
    std::string_view unit;     // empty for a count
    std::string_view meaning;  // for reports
    std::string_view label;    // the window's label beside the field
    FieldTest test;
    bool endsFileLine;  // default.txt starts a new line after this value
};

inline constexpr std::size_t kInputCount = 7;

// The seven inputs in their stored order; the window's fields Text1 … Text7
// follow it too.
inline constexpr std::array<Input, kInputCount> kInputs{{
    {"h", &Penampang::h, "mm", "outer diameter", "Dia. Balok (mm)", FieldTest::positive, false},
    {"d1", &Penampang::d1, "mm", "outer face to bar centres", "d1 (mm)", FieldTest::positive, false},
    {"t", &Penampang::t, "mm", "wall thickness", "tebal", FieldTest::positive, false},
    {"nbar", &Penampang::nbar, "", "number of bars", "Jumlah Tul.", FieldTest::atLeastFour, false},
    {"dbar", &Penampang::dbar, "mm", "bar diameter", "Dia. Tul. (mm)", FieldTest::positive, true},
    {"fy", &Penampang::fy, "MPa", "steel yield strength", "fy (MPa)", FieldTest::nonZero, false},
    {"fc", &Penampang::fc, "MPa", "concrete strength", "fc (MPa)", FieldTest::nonZero, true},
}};

// The layers the tables hold: 1 to n_layer, which need be neither whole nor positive.
inline int LayerCount(double n_layer)
{
    return n_layer >= 1 ? static_cast<int>(n_layer < Penampang::kMaxLayer ? n_layer : Penampang::kMaxLayer) : 0;
}
inline int LayerCount(const Penampang& p) { return LayerCount(p.n_layer); }

inline double& InputValue(Penampang& p, std::size_t i) { return p.*kInputs[i].member; }
inline double InputValue(const Penampang& p, std::size_t i) { return p.*kInputs[i].member; }

// A section with the given inputs, in kInputs' order, and no results yet.
inline Penampang WithInputs(const std::array<double, kInputCount>& values)
{
    Penampang p;
    for (std::size_t i = 0; i < kInputCount; ++i)
        InputValue(p, i) = values[i];
    return p;
}

constexpr bool PassesFieldTest(FieldTest test, double v)
{
    switch (test) {
    case FieldTest::atLeastFour:
        return v >= 4;
    case FieldTest::nonZero:
        return v != 0;
    default:
        return v > 0;
    }
}

// The 15-digit π the section geometry is computed with; it lies 7 ulps below
// the double nearest π, and every depth, area and drawing position uses it.
inline constexpr double kPi = 3.14159265358979;

}  // namespace silinder
