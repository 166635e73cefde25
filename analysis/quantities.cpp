// SPDX-License-Identifier: MIT
#include "analysis/quantities.h"

namespace silinder {

// Chooses the wording of a quantity to suit a result's convention, and fixes the order in which
// prestress and load-case quantities are listed.
std::string_view Quantity::meaningFor(const SectionResult& r) const
{
    return nominal.empty() || r.input.convention->factored() ? meaning : nominal;
}

std::string_view Quantity::sheetMeaningFor(const SectionResult& r) const
{
    // The fallback goes through meaningFor, so a quantity without sheet wording still follows the
    // convention.
    return sheet.empty() ? meaningFor(r) : sheet;
}

std::span<const Quantity* const> PrestressQuantities()
{
    using namespace quantity;
    // Static storage keeps the returned span valid after the call.
    static constexpr const Quantity* kAll[] = {&kPcArea, &kAps,     &kPcRadius, &kEc,    &kNp, &kAtr, &kItr,  &kZtr,
                                               &kFse,    &kSigmaCe, &kEpsPe,    &kEpsCe, &kFr, &kMcr, &kMdec, &kNallow};
    return kAll;
}

std::span<const CaseQuantity* const> CaseQuantities()
{
    using namespace quantity;
    // kCaseMagnifier stays out: it shares the key "delta" with kCaseDelta.
    static constexpr const CaseQuantity* kAll[] = {
        &kCasePu,       &kCaseMux,    &kCaseMuy, &kCaseMu,  &kCaseDirection, &kCaseKluR,  &kCaseDelta,   &kCaseMc,
        &kCasePhiPnMax, &kCasePhiPnt, &kCaseMn,  &kCasePhi, &kCasePhiMn,     &kCaseRatio, &kCaseRayRatio};
    return kAll;
}

}  // namespace silinder
