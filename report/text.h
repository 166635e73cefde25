// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace silinder {

// A number with a fixed count of decimals, the period as separator whatever
// the locale; "-" where it is not finite, no sign where it rounds to zero;
// from 1e16 up, where a double holds no fraction, four significant digits
// and the exponent ("4.811e+113").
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

// The flags a text wrapped in `width` is laid out with: a word longer than
// the width (a 150-letter name, say) may break inside itself, never running
// off the page; other texts wrap at their blanks alone.
int WrapFlags(const QFont& font, double width, int flags, const QString& text);

// A text as a sheet shows it: at most two combining marks on a letter, so
// that a stack of them cannot climb off the page.
QString Shown(const QString& text);

}  // namespace silinder
