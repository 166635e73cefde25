// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

namespace silinder {

// A number with a fixed count of decimals, the period as separator whatever
// the locale; "-" where it is not finite, no sign where it rounds to zero.
QString FixedQ(double v, int decimals);

// The sheet's typeface at a size in the painter's units.
QFont SheetFont(double size, bool bold = false);

}  // namespace silinder
