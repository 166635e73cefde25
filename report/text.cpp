// SPDX-License-Identifier: MIT
#include "report/text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/number_text.h"

namespace silinder {

QString FixedQ(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    // Past the integers a double holds exactly, fixed digits are noise that
    // no cell holds (a load of 4.8e113 kN is 115 of them): four significant
    // digits and the exponent, as a check's text gives such a number short.
    if (std::fabs(v) >= kFixedDigitsEnd) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 3).ptr;
        return QString::fromLatin1(text, static_cast<qsizetype>(end - text));
    }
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
// (no rectangle, flags −1) its advance. The font is compared by what it asks
// of the database, as Qt compares fonts, without writing it out as text.
struct Question {
    QFont font;
    QString text;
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
    Question q{font, text, rect.x(), rect.y(), rect.width(), rect.height(), flags};
    QHash<Question, QRectF>& known = answers();
    if (const auto it = known.constFind(q); it != known.cend())
        return *it;
    const QRectF box = QFontMetricsF(font).boundingRect(rect, WrapFlags(font, rect.width(), flags, text), text);
    known.insert(std::move(q), box);
    return box;
}

int WrapFlags(const QFont& font, double width, int flags, const QString& text)
{
    if (!(flags & Qt::TextWordWrap) || TextAdvance(font, text) <= width)
        return flags;
    // No letter of ASCII is wider than the font's size: a word of them that
    // short enough needs no measuring.
    const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    for (const QStringView word : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii && word.size() * em <= width)
            continue;
        if (TextAdvance(font, word.toString()) > width)
            return flags | Qt::TextWrapAnywhere;
    }
    return flags;
}

QString Shown(const QString& text)
{
    constexpr int kMarks = 2;
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isMark() || c.isSurrogate(); }))
        return text;
    QString out;
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        const qsizetype units = c > 0xffff ? 2 : 1;
        marks = QChar::isMark(c) ? marks + 1 : 0;
        if (marks <= kMarks)
            out.append(text.mid(i, units));
        i += units - 1;
    }
    return out;
}

qreal TextAdvance(const QFont& font, const QString& text)
{
    Question q{font, text, 0, 0, 0, 0, -1};
    QHash<Question, QRectF>& known = answers();
    if (const auto it = known.constFind(q); it != known.cend())
        return it->width();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    known.insert(std::move(q), QRectF(0, 0, advance, 0));
    return advance;
}

}  // namespace silinder
