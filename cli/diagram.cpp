// SPDX-License-Identifier: MIT
#include "cli/diagram.h"

#include <cmath>

#include "analysis/design.h"
#include "analysis/number_text.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {

std::string DiagramCsvHeader() { return "section,point,c,eps_t,Pn,Mn,phi,phiPn,phiMn\n"; }

void AppendDiagram(std::string& out, std::string_view section, const DesignInput& in, const Diagram& d, bool json)
{
    const auto number = [&](double v) {
        if (json)
            AppendJsonNumber(out, v);
        else if (std::isfinite(v))
            AppendShortest(out, v);
    };
    const auto fields = [&](const DiagramPoint& p, char sep) {
        for (const double v : {p.c, p.epsT, p.Pn, p.Mn, p.phi, p.phiPn, p.phiMn}) {
            out += sep;
            number(v);
        }
    };
    if (!json) {
        const auto row = [&](const DiagramPoint& p, const std::string& name) {
            AppendCsvField(out, section);
            out += ',';
            AppendCsvField(out, name);
            fields(p, ',');
            out += '\n';
        };
        for (std::size_t i = 0; i < d.curve.size(); ++i)
            row(d.curve[i], std::to_string(i + 1));
        for (const DiagramPoint& p : d.named)
            row(p, p.name);
        return;
    }
    const auto object = [&](const DiagramPoint& p, bool named) {
        out += '{';
        if (named) {
            out += "\"point\":";
            AppendJsonString(out, p.name);
            out += ',';
        }
        const std::pair<const char*, double> keys[] = {{"c", p.c},        {"eps_t", p.epsT}, {"Pn", p.Pn},
                                                       {"Mn", p.Mn},      {"phi", p.phi},    {"phiPn", p.phiPn},
                                                       {"phiMn", p.phiMn}};
        for (const auto& [key, v] : keys) {
            out += '"';
            out += key;
            out += "\":";
            number(v);
            out += ',';
        }
        out.back() = '}';
    };
    out += "{\"section\":";
    AppendJsonString(out, section);
    out += ",\"convention\":";
    AppendJsonString(out, in.convention->name);
    out += ",\"ties\":";
    AppendJsonString(out, TiesName(in.ties));
    out += ",\"curve\":[";
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        if (i > 0)
            out += ',';
        object(d.curve[i], false);
    }
    out += "],\"named\":[";
    for (std::size_t i = 0; i < d.named.size(); ++i) {
        if (i > 0)
            out += ',';
        object(d.named[i], true);
    }
    out += "]}\n";
}

}  // namespace silinder::cli
