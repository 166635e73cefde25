// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "analysis/design.h"
#include "analysis/laws.h"

namespace silinder {

// The section as fibres, for an analysis at any strain plane: the concrete
// regions in horizontal strips of exact area and centroid, and the bars of
// the design section (turned as it is), each at its own depth with its law;
// a bar takes the place of the concrete of its region. The PC bars keep the
// section's pre-strain and plastic yield at fpy.
class SectionFibres {
public:
    SectionFibres(const DesignSection& section, const std::vector<ConcreteRegion>& regions, const HardeningSteel& steel,
                  int strips = 160);

    struct Forces {
        double P = 0;        // N, compression positive
        double M = 0;        // N·mm, about the centre, compressing the face
        double largest = 0;  // the largest force of one fibre or bar, N: the scale of P's precision
    };
    Forces at(const StrainPlane& plane) const;

    // The strain plane at curvature `curvature` that carries the axial force
    // P (N), near the face strain `guess`; nothing where no plane does.
    std::optional<StrainPlane> balance(double P, double curvature, double guess) const;

    double h() const { return h_; }
    const std::vector<Bar>& bars() const { return section_->bars(); }

private:
    struct Fibre {
        double depth, area;
        int region;
    };
    struct BarFibre {
        double depth, area;
        int region;  // of the concrete it displaces; −1 for none
        bool tendon;
    };
    const DesignSection* section_;
    std::vector<ConcreteRegion> regions_;
    HardeningSteel steel_;
    std::vector<Fibre> fibres_;
    std::vector<BarFibre> bars_;
    double h_ = 0;
};

}  // namespace silinder
