// SPDX-License-Identifier: MIT
#include "report/text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "analysis/number_text.h"

namespace silinder {

QString FixedQ(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return QString::fromStdString(FixedText(v, decimals));
}

QFont SheetFont(double size, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setBold(bold);
    return f;
}

namespace {

// A question about a text in a font: its box in a rectangle with flags, or
// (no rectangle, flags −1) its advance.
struct Question {
    QString font, text;
    double x, y, w, h;
    int flags;
    bool operator==(const Question&) const = default;
};

size_t qHash(const Question& q, size_t seed = 0)
{
    return qHashMulti(seed, q.font, q.text, q.x, q.y, q.w, q.h, q.flags);
}

// What this thread has asked, forgotten whole when it grows large.
QHash<Question, QRectF>& answers()
{
    thread_local QHash<Question, QRectF> known;
    if (known.size() > 200000)
        known.clear();
    return known;
}

}  // namespace

QRectF TextBox(const QFont& font, const QRectF& rect, int flags, const QString& text)
{
    Question q{font.key(), text, rect.x(), rect.y(), rect.width(), rect.height(), flags};
    QHash<Question, QRectF>& known = answers();
    if (const auto it = known.constFind(q); it != known.cend())
        return *it;
    const QRectF box = QFontMetricsF(font).boundingRect(rect, flags, text);
    known.insert(std::move(q), box);
    return box;
}

qreal TextAdvance(const QFont& font, const QString& text)
{
    Question q{font.key(), text, 0, 0, 0, 0, -1};
    QHash<Question, QRectF>& known = answers();
    if (const auto it = known.constFind(q); it != known.cend())
        return it->width();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    known.insert(std::move(q), QRectF(0, 0, advance, 0));
    return advance;
}

}  // namespace silinder
