// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "analysis/design.h"
#include "analysis/design_input.h"

namespace silinder::cli {

// The interaction diagram of one section as RunDiagram computed it, as CSV
// rows section,point,c,eps_t,Pn,Mn,phi,phiPn,phiMn or one JSON object.
void AppendDiagram(std::string& out, std::string_view section, const DesignInput& in, const Diagram& d, bool json);
std::string DiagramCsvHeader();

}  // namespace silinder::cli
