// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QStringList>

#include <vector>

namespace silinder {

// The window's strip of messages: one line each, an error in red and a
// confirmation in green, on the drawing's own background so that no line
// of the drawing crosses a letter. Its text stays the plain lines it shows.
class MessageStrip : public QLabel {
    Q_OBJECT
public:
    enum class Tone { error, confirmation };
    explicit MessageStrip(QWidget* parent = nullptr);

    // The lines shown, each with its tone; the whole messages are the tool tip.
    void setLines(const QStringList& lines, const std::vector<Tone>& tones, const QString& all);
    static QColor colourOf(Tone tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    std::vector<Tone> tones_;
};

}  // namespace silinder
