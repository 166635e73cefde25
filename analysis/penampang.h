// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace silinder {

// The section record: inputs, the bar-layer tables and the results of the last
// calculation. Every quantity is a double, the counts included.
struct Penampang {
    // Inputs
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

// The seven inputs in their stored order: h, d1, t, nbar, dbar, fy, fc.
inline std::array<double*, 7> Inputs(Penampang& p) { return {&p.h, &p.d1, &p.t, &p.nbar, &p.dbar, &p.fy, &p.fc}; }
inline std::array<double, 7> Inputs(const Penampang& p) { return {p.h, p.d1, p.t, p.nbar, p.dbar, p.fy, p.fc}; }

// The 15-digit π the section geometry is computed with; it lies 7 ulps below
// the double nearest π, and every depth, area and drawing position uses it.
inline constexpr double kPi = 3.14159265358979;

}  // namespace silinder
