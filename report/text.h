// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace silinder {

// A number with a fixed count of decimals, the period as separator whatever
// the locale; "-" where it is not finite, no sign where it rounds to zero.
QString FixedQ(double v, int decimals);

// The sheet's typeface at a size in the painter's units.
QFont SheetFont(double size, bool bold = false);

// Text measured as QFontMetricsF measures it (boundingRect, horizontalAdvance),
// each question answered by Qt once a thread and then from memory: every
// question to Qt's font metrics takes a lock the whole program shares, so
// sheets drawn on many threads at once would wait on one another, and a sheet
// asks the same questions when it is laid out and again when it is drawn.
QRectF TextBox(const QFont& font, const QRectF& rect, int flags, const QString& text);
qreal TextAdvance(const QFont& font, const QString& text);

}  // namespace silinder
