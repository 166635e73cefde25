// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "analysis/material.h"

namespace silinder {
namespace {

TEST(Beta1, FollowsTheStrengthBands)
{
    struct Case {
        double fc;
        double beta1;
    };
    // Exact below 30 and above 58; the linear band is checked to the last place.
    for (const Case c : {Case{20, 0.85}, {30, 0.85}, {44, 0.75}, {51, 0.7}, {58.5, 0.65}, {70, 0.65}}) {
        SCOPED_TRACE(c.fc);
        EXPECT_EQ(Beta1(c.fc), c.beta1);
    }
    EXPECT_DOUBLE_EQ(Beta1(37), 0.8);
    EXPECT_DOUBLE_EQ(Beta1(58), 0.65);  // through the formula, not the cap
    EXPECT_EQ(Beta1(58), 0.85 - ((58.0 - 30) * 0.05) / 7);
}

TEST(FSteel, IsElasticPerfectlyPlastic)
{
    const double fy = 400;
    const double epsYield = fy / kEs;
    struct Case {
        std::string_view what;
        double strain;
        double stress;
    };
    for (const Case c : {Case{"no strain", 0, 0},
                         {"half the yield strain", epsYield / 2, 200},
                         {"exactly the yield strain", epsYield, 400},
                         {"five times the yield strain", 5 * epsYield, 400}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fSteel(c.strain, fy), c.stress);
    }
    // Just below yield is still elastic.
    const double below = std::nextafter(epsYield, 0.0);
    EXPECT_EQ(fSteel(below, fy), below * kEs);
}

}  // namespace
}  // namespace silinder
