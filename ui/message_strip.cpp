// SPDX-License-Identifier: MIT
#include "ui/message_strip.h"

#include <QFontMetrics>
#include <QPainter>

namespace silinder {

MessageStrip::MessageStrip(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}

QColor MessageStrip::colourOf(Tone tone) { return tone == Tone::error ? QColor(176, 0, 0) : QColor(0, 110, 0); }

void MessageStrip::setLines(const QStringList& lines, const std::vector<Tone>& tones, const QString& all)
{
    lines_ = lines;
    tones_ = tones;
    setText(lines.join(QLatin1Char('\n')));
    setToolTip(all);
    update();
}

void MessageStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const QRect area = contentsRect();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Tone tone =
            static_cast<std::size_t>(i) < tones_.size() ? tones_[static_cast<std::size_t>(i)] : Tone::error;
        p.setPen(colourOf(tone));
        const QRect line(area.left(), area.top() + static_cast<int>(i) * fm.lineSpacing(), area.width(),
                         fm.lineSpacing());
        p.drawText(line, Qt::AlignLeft | Qt::AlignTop, lines_[i]);
    }
}

}  // namespace silinder
