// SPDX-License-Identifier: MIT
#include "report/sheet.h"
#include "report/text.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "analysis/load_cases.h"
#include "analysis/material.h"
#include "analysis/number_text.h"
#include "analysis/prestress.h"
#include "analysis/quantities.h"

namespace silinder {
namespace {

// The sheet is laid out in points on A4, 595 × 842.
constexpr double kPageW = 595, kPageH = 842, kMargin = 42;
// 595 less two margins of 42 leaves 511 pt. The column widths of each table drawn below sum to
// 511, so a point added to one column has to be taken from another in the same table, or its last
// cell runs past the right margin.
constexpr double kWidth = kPageW - 2 * kMargin;
// Blocks go between y = 74, under the page's header, and y = 812. That is 738 pt, or 73 whole
// table lines of 10 pt, which bounds the height of a block that has to stay in one piece.
constexpr double kContentTop = 74, kBottom = kPageH - 30;
// A table's line height in points. Table rows are counted in whole lines of it, so a row's height
// and the room left on a page compare as integers.
constexpr double kLine = 10;
// The interaction diagram's height, and the shorter one it takes where that
// brings a short last page onto the page before.
constexpr double kDiagramHeight = 400, kShortDiagram = 280;
// The least height the diagram takes to stay on the page it would leave, and
// the height below which it keeps its type (7 pt, as DrawInteraction sets a
// diagram of that height).
constexpr double kLeastDiagram = 230, kTypeDiagram = 300;
// The section's drawing, and the least height it takes to stay on its page.
constexpr double kDrawingHeight = 290, kLeastDrawing = 250;
// Dots per inch. RenderPdf scales its painter by 300 / 72, about 4.17, so the layout code goes on
// working in points.
constexpr int kPdfResolution = 300;
// A table split over pages leaves at least this many rows on each.
constexpr std::size_t kLeastRows = 3;

const QColor kInk(0, 0, 0);
const QColor kFail(200, 0, 0);
const QColor kPass(0, 110, 0);

// The length comes from the view, so the text needs no terminating zero and may be a slice of a
// longer one.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// An ASCII text with each of `rules` (from, to in UTF-8) put in, in order.
QString substituted(std::string_view s, std::initializer_list<std::pair<const char*, const char*>> rules)
{
    QString t = q(s);
    // Each rule runs over the whole text as the rule before left it, so their order matters: a
    // pattern that contains another has to stand before it, or the shorter one eats its start.
    for (const auto& [from, to] : rules)
        t.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    return t;
}

// A check's or a message's text as the sheet prints it: ≤, φ, −.
QString pretty(std::string_view s)
{
    // The patterns are matched anywhere in the text, inside words as well. None of the four
    // contains another, so here their order is free. failedShort looks for the ≤ made here.
    return substituted(s, {{"<=", "\u2264"}, {">=", "\u2265"}, {"phi", "\u03c6"}, {"delta", "\u03b4"}});
}

// A quantity's ASCII text in the sheet's type: phi Pn as φPn, eps_t as εt,
// sigma_ce as σce, beta1 as β1, mm2 as mm², e6 as ×10⁶; an underscore left
// between words is a blank (N_allow).
QString typeset(std::string_view s)
{
    // The longer patterns come first: "phi " takes its blank along, so "phi Pn" closes up to φPn,
    // and the plain "phi" then catches the rest. "eps_" and "sigma_" have to go before the last
    // rule, which would turn their underscore into a blank. "e6 " asks for a blank after it: "e6
    // mm4" becomes "e6 mm⁴" and then "×10⁶ mm⁴".
    return substituted(s, {{"phi ", "\u03c6"},
                           {"phi", "\u03c6"},
                           {"eps_", "\u03b5"},
                           {"sigma_", "\u03c3"},
                           {"beta1", "\u03b21"},
                           {"mm2", "mm\u00b2"},
                           {"mm3", "mm\u00b3"},
                           {"mm4", "mm\u2074"},
                           {"e6 ", "\u00d710\u2076 "},
                           {"_", " "}});
}

// A document's title, "silinder: P1", on one line: control characters,
// which no reader shows and XML does not allow, become blanks.
QString documentTitle(const std::string& name)
{
    QString t = QStringLiteral("silinder: ") + q(name);
    // Each control character is swapped for one blank, so a name typed over two lines keeps its
    // words apart and the title's length does not change.
    for (QChar& c : t) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return t;
}

// What a failed check says, short: "Mc > φMn".
QString failedShort(const Check& c)
{
    // The text has to pass through pretty first: it is the ≤ made there that is turned round into
    // >. A check worded "Mc <= phiMn" becomes "Mc ≤ φMn" and then "Mc > φMn".
    QString t = pretty(c.what);
    t.replace(QStringLiteral("\u2264"), QStringLiteral(">"));
    return t;
}

// A table: its columns' widths and whether each holds numbers (set right).
struct Column {
    // In points, with the 3 pt margin on either side of the text included.
    double width;
    // Besides setting the text right, this decides what happens when it is too wide: a number is
    // set in smaller type on one line, other text wraps and makes its row taller.
    bool number;
};

// One row; a cell past `span` runs over the columns after it.
struct Row {
    QStringList cells;
    bool bold = false;
    QColor colour = kInk;
    // A spanned cell is laid out as words even in a number column, and cells listed after it are
    // not drawn.
    int span = -1;  // the cell that takes the rest of the row's width, or none
};

// Lays blocks down the page under a cursor, y_, and starts a new page when the next block does not
// fit. With a null writer it goes through the same steps and makes the same page breaks, which is
// how RenderPdf counts pages before it draws. Breaks must therefore depend on measured sizes
// alone, not on whether there is a writer or a painter.
class Sheet {
public:
    // The canvas, the writer and the data are held by reference or pointer, so they have to
    // outlive the sheet. `pages` is just the total printed in the header; a counting pass can give
    // 0, since the header's height does not depend on it.
    Sheet(Canvas& canvas, QPdfWriter* writer, const SheetData& d, int pages)
        : cv_(canvas)
        , writer_(writer)
        , d_(d)
        , pages_(pages)
    {
    }

    int page() const { return page_; }

    // Has to run before the first block. The PDF writer already has its first page open once
    // painting has begun, so the writer's newPage is not called here; doing so would leave a blank
    // page in front.
    void start()
    {
        page_ = 1;
        cv_.setPage(page_);
        header();
    }

    void newPage()
    {
        // The writer turns its page before the header is drawn, or the new header would land on
        // the old page. header() also puts the cursor back to the top, so callers can go on
        // drawing at y_ at once.
        if (writer_)
            writer_->newPage();
        ++page_;
        cv_.setPage(page_);
        header();
    }

    // Room for `height` on this page, or a new page.
    void need(double height)
    {
        // A block that ends exactly at kBottom still fits. Nothing is split here, so `height`
        // should be at most a page's 738 pt; table() is the one that divides its content.
        if (y_ + height > kBottom)
            newPage();
    }

    // A heading too long for its line wraps onto the next, never cut at the margin.
    void heading(const QString& text, double following = (kLeastRows + 2) * kLine)
    {
        // `following` is the room to keep free below the heading so that it does not stand alone
        // at the foot of a page. The default is five table lines, 50 pt: a header row, kLeastRows
        // rows and one to spare. Pass the full height of a drawing that comes next, so that both
        // move to the new page together.
        const QFont font = SheetFont(10, true);
        constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        // The box is given a height of 1e6 so that the measured height is the text's own. A
        // heading of one line takes 14 pt at least, which with the 4 above and 2 below moves the
        // cursor by 20; fitted() counts on that 20.
        const double height = std::max(14.0, TextBox(font, QRectF(kMargin, 0, kWidth, 1e6), flags, text).height());
        need(height + 2 + following);
        y_ += 4;
        cv_.setFrame(QRectF(kMargin, y_, kWidth, height + 2));
        cv_.text(QRectF(kMargin, y_, kWidth, height), flags, text, font);
        y_ += height + 2;
    }

    // Text wrapped to the width of the page; a list's lines (checks, warnings)
    // follow each other closer than paragraphs do.
    void paragraph(const QString& text, const QFont& font, const QColor& colour = kInk, double after = 3)
    {
        // Measured at y = 0, since the height depends on the width and the font but not on the
        // place. The paragraph is then kept whole: if it does not fit, all of it goes to the next
        // page.
        const QRectF room(kMargin, 0, kWidth, 1e6);
        const double height = TextBox(font, room, Qt::AlignLeft | Qt::TextWordWrap, text).height() + 1;
        need(height);
        cv_.setFrame(QRectF(kMargin, y_, kWidth, height + 1));
        cv_.text(QRectF(kMargin, y_, kWidth, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, font,
                 colour);
        // Moves by the text's height and then the gap: 3 pt between paragraphs, 1 pt where
        // listLine calls.
        y_ += height + after;
    }

    void listLine(const QString& text, const QFont& font, const QColor& colour = kInk)
    {
        paragraph(text, font, colour, 1);
    }

    // A table under its header row, split over pages where it must be, the
    // header again on each; never fewer than kLeastRows rows on a page. A
    // text wider than its cell wraps onto more lines of its row, never lost.
    void table(const std::vector<Column>& columns, const QStringList& headerCells, const std::vector<Row>& rows,
               const QString& continued)
    {
        // The lines of each row are counted once, up front. The split over pages, the frame's
        // height and the drawing all read these counts, so they cannot disagree about where a row
        // ends.
        std::vector<int> lines(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            lines[i] = rowLines(columns, rows[i]);
        const bool hasHeader = !headerCells.isEmpty();
        // Bold, and measured as bold by rowLines: bold letters are wider, so a header can need
        // more lines than the same words in plain type.
        const Row headerRow{headerCells, true};
        const int headerLines = hasHeader ? rowLines(columns, headerRow) : 0;
        std::size_t next = 0;
        // `first` lets the loop run once for a table without rows, which then still shows its
        // header. `fresh` tells that moving on to another page would gain nothing.
        bool first = true, fresh = false;  // fresh: on a page begun for these rows
        while (first || next < rows.size()) {
            int room = static_cast<int>((kBottom - y_) / kLine) - headerLines;
            const std::size_t left = rows.size() - next;
            std::size_t take = 0;
            // Takes rows while their lines fit. `take < left` is tested first, which keeps
            // lines[next + take] inside the vector.
            for (int used = 0; take < left && used + lines[next + take] <= room; ++take)
                used += lines[next + take];
            // If fewer than three rows would be left for the next page, some are given back. Of 12
            // rows with room for 11, 9 are taken and 3 go over. Of 4 with room for 3, just 1 would
            // stay, which the test below refuses, so the table moves on whole.
            if (take < left && left - take < kLeastRows)
                take = left > kLeastRows ? left - kLeastRows : 0;
            // Rows taller than a whole page still go on it, one at least.
            if (fresh)
                take = std::max<std::size_t>(take, std::min<std::size_t>(left, 1));
            else if (take < std::min(kLeastRows, left) || (left == 0 && room < 1)) {
                // Reached when fewer than three rows fit here (or fewer than the rest, if less
                // than three remain), or when an empty table lacks room for a line below its
                // header. Nothing has been drawn for this turn yet.
                newPage();
                if (!first)
                    heading(continued, 0);
                // The next turn measures again with a full page and then takes at least one row if
                // there is one, so the loop comes to an end even with a row taller than a page.
                fresh = true;
                continue;
            }
            fresh = false;
            // The part's height is summed before it is drawn, because the frame is set first and
            // has to enclose the header and the rows taken.
            int height = headerLines;
            for (std::size_t i = 0; i < take; ++i)
                height += lines[next + i];
            cv_.setFrame(QRectF(kMargin, y_, kWidth, height * kLine + 1));
            if (hasHeader) {
                writeRow(columns, headerRow, y_, headerLines);
                y_ += headerLines * kLine;
            }
            // `next` moves along with `i` and is kept from page to page, so it is at once the row
            // being drawn and the place where the next page goes on.
            for (std::size_t i = 0; i < take; ++i, ++next) {
                writeRow(columns, rows[next], y_, lines[next]);
                y_ += lines[next] * kLine;
            }
            y_ += 4;
            first = false;
            // Rows left over mean a page break and the continuation heading. Its `following` is 0,
            // as the page has just begun and the table itself checks the room for its rows.
            if (next < rows.size()) {
                newPage();
                heading(continued, 0);
                fresh = true;
            }
        }
    }

    void space(double h) { y_ += h; }
    double y() const { return y_; }
    double roomLeft() const { return kBottom - y_; }
    // For drawings, which are placed by their own rectangles: the caller reads y(), draws, and
    // sets the cursor below. There is no page check here, so the room has to be asked for
    // beforehand, through heading().
    void setY(double y) { y_ = y; }

private:
    // Each cell of a row with its width: a span takes the rest of the row.
    template <typename F>
    static void forCells(const std::vector<Column>& columns, const Row& row, F&& f)
    {
        double x = kMargin;
        // Stops at whichever runs out first, the cells or the columns, so a row may be shorter
        // than the table. A result row of two cells with span 1 in columns 70, 80, 40 and 321
        // gives its second cell 80 + 40 + 321 = 441 pt.
        for (int c = 0; c < row.cells.size() && c < static_cast<int>(columns.size()); ++c) {
            double width = columns[static_cast<std::size_t>(c)].width;
            if (c == row.span) {
                for (std::size_t k = static_cast<std::size_t>(c) + 1; k < columns.size(); ++k)
                    width += columns[k].width;
            }
            // A spanned cell holds words, such as an error message that starts in the Pu column.
            // It is set left and may wrap, whatever its column says.
            const bool number = columns[static_cast<std::size_t>(c)].number && c != row.span;
            // The callback gets the cell's left edge but the width between the margins: 6 is 3 pt
            // on either side, and writeRow adds the left 3 itself.
            f(row.cells[c], x, width - 6, number);
            x += width;
            if (c == row.span)
                break;
        }
    }

    // Words wrap at their spaces; a number never wraps: too long for its
    // cell, it is set in a smaller type until it fits, whole on one line.
    static QFont numberFont(const QFont& font, const QString& text, double width)
    {
        // It may take 2 of its cell's 3 pt margin first, a pixel (the
        // sheet's type is sized in points as pixels) smaller at a time after.
        QFont f = font;
        // From the table's 8 this goes to 7, 6, 5 and at the smallest 4, stopping at the first
        // size that fits. Every size is measured anew, since a font's widths need not shrink in
        // proportion.
        for (int size = f.pixelSize(); TextAdvance(f, text) > width + 2 && size > 4;)
            f.setPixelSize(--size);
        return f;
    }

    static int rowLines(const std::vector<Column>& columns, const Row& row)
    {
        // Font, width and conditions have to match those in writeRow, or a row is given another
        // number of lines than its text takes when drawn.
        const QFont font = SheetFont(8, row.bold);
        int lines = 1;
        forCells(columns, row, [&](const QString& text, double, double width, bool number) {
            if (number || TextAdvance(font, text) <= width)
                return;
            const double h = TextBox(font, QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
            // Rounds up to whole lines: text 18.6 pt high takes two. The 1e-9 keeps a height that
            // is a multiple of 10 but for rounding error from costing a line more. The tallest
            // cell sets the row.
            lines = std::max(lines, static_cast<int>(std::ceil(h / kLine - 1e-9)));
        });
        return lines;
    }

    void writeRow(const std::vector<Column>& columns, const Row& row, double y, int lines)
    {
        const QFont font = SheetFont(8, row.bold);
        const QFontMetricsF fm(font);
        forCells(columns, row, [&](const QString& text, double x, double width, bool number) {
            if (text.isEmpty())
                return;
            const int align = number ? Qt::AlignRight : Qt::AlignLeft;
            // A text that fits is centred in the row's first line, not in the whole row, so in a
            // tall row the short cells stay level with the start of the wrapped one. The wrapped
            // text is shifted by (kLine - fm.height()) / 2 for the same reason.
            if (TextAdvance(font, text) <= width)
                cv_.text(QRectF(x + 3, y, width, kLine), align | Qt::AlignVCenter, text, font, row.colour);
            else if (number)
                cv_.text(QRectF(x + 3, y, width, kLine), align | Qt::AlignVCenter, text, numberFont(font, text, width),
                         row.colour);
            else
                cv_.text(QRectF(x + 3, y + (kLine - fm.height()) / 2, width, lines * kLine),
                         align | Qt::AlignTop | Qt::TextWordWrap, text, font, row.colour);
        });
    }

    void header()
    {
        // Drawn at fixed heights above kContentTop, whatever the cursor holds. Long texts are cut
        // with an ellipsis and not wrapped, so the header keeps its height and page breaks do not
        // depend on names.
        const Identity& id = d_.identity;
        const QString name = q(id.element.empty() ? d_.title : id.element);
        cv_.setFrame(QRectF(kMargin, 20, kWidth, kContentTop - 20));
        const QFont small = SheetFont(8);
        const QString pageText = QStringLiteral("page %1 of %2").arg(page_).arg(pages_);
        // The page number is measured first and the title gets what is left of the line, less a
        // gap of 8, so a long element name cannot run into it.
        const double pageW = TextAdvance(small, pageText) + 4;
        const QFont title = SheetFont(13, true);
        cv_.text(QRectF(kMargin, 22, kWidth - pageW - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetricsF(title).elidedText(QStringLiteral("Hollow circular RC section: ") + name, Qt::ElideRight,
                                                 kWidth - pageW - 10),
                 title);
        cv_.text(QRectF(kPageW - kMargin - pageW, 22, pageW, 18), Qt::AlignRight | Qt::AlignVCenter, pageText, small);
        // Just the fields that are filled in are joined, so no stray comma or empty label shows.
        // The date is there in any case.
        QStringList who;
        if (!id.project.empty())
            who << QStringLiteral("project ") + q(id.project);
        if (!id.engineer.empty())
            who << QStringLiteral("engineer ") + q(id.engineer);
        if (!id.checker.empty())
            who << QStringLiteral("checker ") + q(id.checker);
        if (!id.revision.empty())
            who << QStringLiteral("revision ") + q(id.revision);
        // An invalid date stands for today's, asked of the clock at each use; identityRows does
        // the same.
        who << (d_.date.isValid() ? d_.date : QDate::currentDate()).toString(Qt::ISODate);
        const QFontMetricsF fm(small);
        cv_.text(QRectF(kMargin, 41, kWidth, 10), Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(who.join(QStringLiteral(", ")), Qt::ElideRight, kWidth - 2), small);
        cv_.text(QRectF(kMargin, 51, kWidth, 10), Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(QStringLiteral("silinder %1, input %2")
                                   .arg(QStringLiteral(SILINDER_VERSION), QString::fromStdString(d_.source)),
                               Qt::ElideRight, kWidth - 2),
                 small);
        // The layout pass has a canvas without a painter, and a line takes up no room that would
        // have to be measured, so it is left out there.
        if (cv_.painter()) {
            cv_.painter()->setPen(QPen(Qt::black, 0.5));
            cv_.painter()->drawLine(QPointF(kMargin, 64), QPointF(kPageW - kMargin, 64));
        }
        // Setting the cursor here means that start() and newPage() both leave it at the top of the
        // content.
        y_ = kContentTop;
    }

    Canvas& cv_;
    // Null in a layout pass: pages are counted, but no page is turned.
    QPdfWriter* writer_;
    const SheetData& d_;
    // The total for "page n of m", known before drawing from an earlier layout; 0 while counting.
    int pages_;
    int page_ = 1;
    // The cursor: how far down the page, in points from its upper edge, the next block begins.
    double y_ = kContentTop;
};

}  // namespace

// The texts and the computed result are taken by value and moved in, so a caller that passes them
// with std::move avoids copying the result and the diagram. The date is kept as given, valid or
// not.
SheetData SheetOf(std::string title, std::string source, Identity identity, Drawable drawn, QDate date)
{
    SheetData d;
    d.title = std::move(title);
    d.source = std::move(source);
    d.identity = std::move(identity);
    d.date = date;
    d.result = std::move(drawn.result);
    d.diagram = std::move(drawn.diagram);
    return d;
}

// The verdict's text, and whether it is printed as good. The questions are asked in order and the
// first that settles the matter returns: not computed, the hinge's shear, the governing case,
// nominal strengths without checks, and last the checks made without load cases. A new kind of
// failure has to stand above the branch that would otherwise report OK.
std::pair<QString, bool> SheetVerdict(const SheetData& d)
{
    const SectionResult& r = d.result;
    if (!r.ok)
        return {QStringLiteral("NOT COMPUTED \u2014 ") + pretty(r.error), false};
    // The hinge's shear under its overstrength is a check of the member.
    if (r.hinge && r.hinge->shear) {
        // Looked at before the load cases, so a hinge that fails in shear makes the sheet NOT OK
        // even where the cases pass. The first failing check alone is named.
        for (const Check& c : r.hinge->shear->checks) {
            if (!c.ok())
                return {QStringLiteral("NOT OK \u2014 the hinge's shear: ") + pretty(c.text()), false};
        }
    }
    // An index into the cases, negative where none governs.
    if (r.governing >= 0) {
        const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
        const QString which = QStringLiteral(" (case %1)").arg(q(g.name));
        // A case that could not be checked has no ratio to print, so its error is given and the
        // branches below, which read the ratio, are not reached.
        if (!g.ok())
            return {QStringLiteral("NOT OK \u2014 case %1 could not be checked: %2").arg(q(g.name), pretty(g.error)),
                    false};
        if (r.passes())
            return {QStringLiteral("OK \u2014 largest ratio %1").arg(FixedQ(g.ratio, 3)) + which +
                        QStringLiteral(", %1 cases").arg(r.cases.size()),
                    true};
        // Gathers the failed checks from three lists: the governing case's, the results' and the
        // detailing's. Together they read like "NOT OK — ratio 1.120 (case C2): Mc > φMn".
        QStringList failed;
        for (const Check& c : g.checks) {
            if (!c.ok())
                failed << failedShort(c);
        }
        // The results are the governing case's: its own checks are said once.
        for (const Check& c : r.checks) {
            // Two checks count as the same when wording, demand and capacity are all equal. The
            // numbers are compared exactly, so a check with the same words but another demand is
            // still named.
            const bool same = std::any_of(g.checks.begin(), g.checks.end(), [&](const Check& k) {
                return k.what == c.what && k.demand == c.demand && k.capacity == c.capacity;
            });
            if (!c.ok() && !same)
                failed << failedShort(c);
        }
        for (const Check& c : r.detailing) {
            if (!c.ok())
                failed << failedShort(c);
        }
        return {QStringLiteral("NOT OK \u2014 ratio %1").arg(FixedQ(g.ratio, 3)) + which + QStringLiteral(": ") +
                    failed.join(QStringLiteral("; ")),
                false};
    }
    // Without strength factors there is no check that could fail, so the text says as much and the
    // flag is true.
    if (!r.input.convention->factored())
        return {QStringLiteral("Nominal strengths under the silinder convention: no design check and no load case"),
                true};
    // No case governs here. The first check that fails ends the search, those of strength before
    // those of detailing.
    for (const auto* checks : {&r.checks, &r.detailing}) {
        for (const Check& c : *checks) {
            if (!c.ok())
                return {QStringLiteral("NOT OK \u2014 ") + pretty(c.text()), false};
        }
    }
    return {QStringLiteral("OK \u2014 Pu = %1 kN within the design axial range; no load case given")
                .arg(FixedQ(r.input.N, 1)),
            true};
}

namespace {

// Who and what the sheet is of, in two columns of four: the element and its
// people on the left, the revision, date, input and program on the right.
std::vector<Row> identityRows(const SheetData& d)
{
    const Identity& id = d.identity;
    // An empty entry prints as a dash, so that a blank is seen to be meant.
    const auto value = [](const std::string& v) { return v.empty() ? QStringLiteral("-") : q(v); };
    const std::pair<QString, QString> left[] = {
        {QStringLiteral("project"), value(id.project)},
        {QStringLiteral("element"), value(id.element.empty() ? d.title : id.element)},
        {QStringLiteral("engineer"), value(id.engineer)},
        {QStringLiteral("checker"), value(id.checker)}};
    const std::pair<QString, QString> right[] = {
        {QStringLiteral("revision"), value(id.revision)},
        {QStringLiteral("date"), (d.date.isValid() ? d.date : QDate::currentDate()).toString(Qt::ISODate)},
        {QStringLiteral("input"), QString::fromStdString(d.source)},
        {QStringLiteral("program"), QStringLiteral("silinder %1").arg(QStringLiteral(SILINDER_VERSION))}};
    std::vector<Row> rows;
    // The two arrays are read with one index whose bound is the left one's length, so an entry
    // added on one side needs a partner on the other.
    for (std::size_t i = 0; i < std::size(left); ++i)
        rows.push_back({{left[i].first, left[i].second, right[i].first, right[i].second}});
    return rows;
}

std::vector<Row> inputRows(const SheetData& d)
{
    const DesignInput& in = d.result.input;
    std::vector<Row> rows;
    const auto add = [&](const QString& name, const QString& value, std::string_view unit, std::string_view meaning) {
        rows.push_back({{name, value, q(unit), pretty(meaning)}, false, kInk, -1});
    };
    // The section's seven, as given; a spun pile with its PC bars alone has
    // no outer ring to describe.
    const bool ring = in.nbar > 0 || !in.prestressed();
    // The section's inputs are walked by index because the table and the member pointers are two
    // arrays: entry i of kSectionMembers has to be the member that kInputs[i] describes. The
    // ring's three are recognised by their member pointers, not by their names.
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const Input& f = kInputs[i];
        const bool ofRing = f.member == &Penampang::d1 || f.member == &Penampang::nbar || f.member == &Penampang::dbar;
        if (ring || !ofRing)
            add(q(f.name), q(FileNumberText(in.*kSectionMembers[i])), f.unit, f.meaning);
    }
    // The design inputs, by their table, each where it applies: those the
    // results rest on always (N, the least cover, a slender member's and a
    // hinge's assumptions, the PC bars), the others where they are given
    // (the pile's prestress block lists the values its steel takes).
    const DesignInput defaults;
    // Each design field passes two tests: whether it applies to this input at all, and whether it
    // is one to list regardless or differs from a default-made input.
    for (const DesignField& f : kDesignFields) {
        if (!FieldApplies(f, in))
            continue;
        const bool always = f.group == DesignField::Group::slender || f.group == DesignField::Group::hinge ||
                            f.member == &DesignInput::N || f.member == &DesignInput::coverMin ||
                            f.member == &DesignInput::pcN || f.member == &DesignInput::pcDiameter;
        // Compares the texts as they would be printed, so a value typed in that equals the default
        // is left out just like one not given.
        if (!always && DesignFieldInputText(in, f) == DesignFieldInputText(defaults, f))
            continue;
        // N as the sheet reads its results there: with cases, the governing case's.
        if (f.member == &DesignInput::N) {
            // The axial load has its own row because its symbol and meaning depend on the
            // convention: a factored Pu, or the nominal Pn. The `continue` keeps it from being
            // listed a second time below.
            const bool code = in.convention->factored();
            add(code ? QStringLiteral("Pu") : QStringLiteral("N"), q(DesignFieldInputText(in, f)), f.unit,
                code ? "factored axial load at which the results are read, compression positive"
                     : "nominal axial force Pn of the results, compression positive");
            continue;
        }
        add(q(f.name), q(DesignFieldInputText(in, f)), f.unit, f.meaning);
    }
    return rows;
}

// The section's properties and material values, two to a row.
std::vector<Row> propertyRows(const SheetData& d)
{
    const SectionProperties& p = d.result.properties;
    const DesignInput& in = d.result.input;
    // The two halves are filled separately, three cells an item, and paired into rows at the end.
    // An item may therefore be left out on one side without moving the other side's cells.
    std::vector<QStringList> left, right;
    const auto item = [](std::vector<QStringList>& side, const QString& name, const QString& value, const char* unit) {
        side.push_back({name, value, QString::fromUtf8(unit)});
    };
    item(left, QStringLiteral("Ag"), FixedQ(p.Ag, 0), "mm\u00b2");
    // In millions of mm⁴: 5 300 000 000 prints as 5300.0.
    item(left, QStringLiteral("Ig"), FixedQ(p.Ig / 1e6, 1), "\u00d710\u2076 mm\u2074");
    item(left, QStringLiteral("r = \u221a(Ig/Ag)"), FixedQ(p.r, 1), "mm");
    // A spun pile may have no ordinary bars: no ring, and nothing of one, is listed.
    const bool ring = in.nbar > 0;
    if (ring)
        item(left, QStringLiteral("Ast, outer %1 \u00d8%2").arg(FixedQ(in.nbar, 0), FixedQ(in.dbar, 0)),
             FixedQ(p.outer.As, 0), "mm\u00b2");
    if (in.nbar2 > 0)
        item(left, QStringLiteral("Ast, inner %1 \u00d8%2").arg(FixedQ(in.nbar2, 0), FixedQ(in.dbar2, 0)),
             FixedQ(p.inner.As, 0), "mm\u00b2");
    if (ring) {
        item(left, QStringLiteral("Ast, all bars"), FixedQ(p.Ast, 0), "mm\u00b2");
        // The ratio is held as a fraction and shown in percent: 0.0123 prints as 1.23.
        item(left, QStringLiteral("\u03c1 = Ast/Ag"), FixedQ(100 * p.rho, 2), "%");
    }
    if (const auto& ps = d.result.prestress) {
        item(left, QStringLiteral("Aps, PC bars %1 \u00d7 %2").arg(FixedQ(in.pcN, 0), FixedQ(ps->area, 1)),
             FixedQ(ps->Aps, 0), "mm\u00b2");
        item(left, QStringLiteral("Aps/Ag"), FixedQ(100 * ps->Aps / p.Ag, 2), "%");
    }
    // With ties the cover is counted to their surface, so their diameter comes off the bars' clear
    // distance: 50 mm with 10 mm ties prints as 40.0 and the label says "(to ties)". Zero or less
    // means none, and the cover is then the bars' own.
    const double tie = in.dtie > 0 ? in.dtie : 0;
    const QString to = tie > 0 ? QStringLiteral(" (to ties)") : QString();
    if (ring)
        item(left, QStringLiteral("cover, outer ring to face") + to, FixedQ(p.outer.clearOuter - tie, 1), "mm");
    // The ring nearest the hole: the inner one where there is one, otherwise the outer. A distance
    // that is not finite is left out, as are the spacings that follow.
    const RingProperties& hole = in.nbar2 > 0 ? p.inner : p.outer;
    if ((ring || in.nbar2 > 0) && std::isfinite(hole.clearInner))
        item(left, QStringLiteral("cover, %1 ring to hole").arg(in.nbar2 > 0 ? "inner" : "outer") + to,
             FixedQ(hole.clearInner - tie, 1), "mm");
    if (std::isfinite(p.outer.spacing))
        item(right, QStringLiteral("clear spacing, outer ring"), FixedQ(p.outer.spacing, 1), "mm");
    if (in.nbar2 > 0 && std::isfinite(p.inner.spacing))
        item(right, QStringLiteral("clear spacing, inner ring"), FixedQ(p.inner.spacing, 1), "mm");
    item(right, QStringLiteral("\u03b21"), FixedQ(p.beta1, 3), "");
    item(right, QStringLiteral("\u03b5cu"), FixedQ(p.epsCu, 4), "");
    item(right, QStringLiteral("Es"), FixedQ(p.Es, 0), "MPa");
    if (ring || in.nbar2 > 0) {
        item(right, QStringLiteral("fy used"), FixedQ(p.fy, 1), "MPa");
        item(right, QStringLiteral("\u03b5ty = fy/Es"), FixedQ(p.epsTy, 5), "");
        if (in.convention->factored())
            item(right, QStringLiteral("fy in P0"), FixedQ(p.fyP0, 1), "MPa");
    }
    // Ec is listed just where some case was magnified for slenderness; a case that was not checked
    // or was found short enough does not call for it.
    const bool slender = std::any_of(d.result.cases.begin(), d.result.cases.end(),
                                     [](const CaseResult& c) { return c.slender.checked && !c.slender.neglected; });
    if (slender)
        item(right, QStringLiteral("Ec = 4700 \u221afc"), FixedQ(p.Ec, 0), "MPa");
    std::vector<Row> rows;
    // Runs to the longer side's length and fills the shorter one with three blank cells, so that
    // the right half's cells stay in columns four to six.
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        QStringList cells = i < left.size() ? left[i] : QStringList{QString(), QString(), QString()};
        cells << (i < right.size() ? right[i] : QStringList{QString(), QString(), QString()});
        rows.push_back({cells});
    }
    return rows;
}

std::vector<Row> resultRows(const SheetData& d)
{
    using namespace quantity;
    const SectionResult& r = d.result;
    const bool code = r.input.convention->factored();
    std::vector<Row> rows;
    const auto add = [&](const Quantity& k, const QString& v, const QString& note) {
        rows.push_back({{typeset(k.symbol), v, typeset(k.unit), note}});
    };
    // Reads the value, its decimals and its note from the quantity itself. The rows that differ
    // from this call `add` with their own text or note instead.
    const auto show = [&](const Quantity& k) { add(k, FixedQ(k.shown(r), k.decimals), typeset(k.sheetMeaningFor(r))); };
    const auto words = [&](const QString& name, const QString& text) {
        // Words take the rest of the row from the value column on. Without the span they would be
        // treated as a number and shrunk into 80 pt.
        rows.push_back({{name, text}, false, kInk, 1});
    };
    if (r.window) {
        // The window's own numbers, as it shows them.
        add(kMn, QString::fromStdString(MomentText(r.Mn)),
            QStringLiteral("nominal moment (the window's solver), at N = 0"));
    } else {
        show(kMn);
    }
    // Reduced strengths and the strain class are printed for a factored convention; nominal
    // results leave them out.
    if (code) {
        show(kPn);
        show(kPhi);
        words(QStringLiteral("class"), q(StrainClassName(r.reduction.strainClass)));
        show(kPhiPn);
        show(kPhiMn);
    }
    for (const Quantity* k : {&kC, &kA, &kCc, &kY0, &kEpsT})
        show(*k);
    if (!r.kondisi.empty())
        words(QStringLiteral("condition"), q(r.kondisi));
    if (code) {
        show(kPhiPnMax);
        // With PC bars the same value is shown, but the note tells how pure compression was
        // reduced and which clause says so.
        if (r.prestress)
            add(kP0, FixedQ(kP0.shown(r), kP0.decimals),
                QStringLiteral("pure compression less the PC bars' (fse - 0.003 Ep) Aps (%1 %2)")
                    .arg(q(r.input.convention->clause.code), q(r.input.convention->clause.P0Prestressed)));
        else
            show(kP0);
    } else {
        // The diagram's own point of pure compression, where it has one.
        add(kP0, FixedQ(d.diagram.named.empty() ? r.P0 : d.diagram.named.front().Pn, kP0.decimals),
            typeset(kP0.sheetMeaningFor(r)));
    }
    // A value that is not finite means there is no minimum over directions to show, so the rows
    // that belong to it are left out together.
    if (std::isfinite(r.MnMin)) {
        show(kMnMin);
        if (code)
            show(kPhiMnMin);
        show(kRotationMin);
    }
    // With load cases the case table gives a ratio for each, so a single utilisation is added just
    // where there are none and a demand was given. Utilisation may still have no answer, and then
    // the row is missing.
    if (!r.cases.empty() || !d.demand)
        return rows;
    if (const auto u = Utilisation(d))
        rows.push_back({{QStringLiteral("utilisation"), FixedQ(*u, 3), QString(),
                         QStringLiteral("demand over design strength, on its ray")}});
    return rows;
}

std::vector<Row> caseRows(const SectionResult& r)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        const CaseResult& c = r.cases[i];
        const bool governing = static_cast<int>(i) == r.governing;
        Row row;
        row.bold = governing;
        // Numbered as the interaction diagram labels a case where its name has no room.
        row.cells << (governing ? QStringLiteral("\u25b6") : QString()) + QString::number(i + 1) << q(c.name);
        if (!c.ok()) {
            row.cells << QStringLiteral("error: ") + pretty(c.error);
            // The message is the third cell and spans what is left: 511 - 26 - 84 = 401 pt.
            // Nothing of the case but its name and error is read, and the loop goes on to the next
            // one.
            row.span = 2;
            row.colour = kFail;
            rows.push_back(row);
            continue;
        }
        const Slenderness& s = c.slender;
        using namespace quantity;
        const auto cell = [&](const CaseQuantity& k) { return FixedQ(k.read(c), k.decimals); };
        // δ prints as a plain 1 where the moment was not magnified, either because slenderness was
        // not checked or because it was neglected.
        row.cells << cell(kCasePu) << cell(kCaseMux) << cell(kCaseMuy) << cell(kCaseMu)
                  << (s.checked && !s.neglected ? cell(kCaseDelta) : QStringLiteral("1")) << cell(kCaseMc)
                  << cell(kCasePhiMn) << cell(kCaseRatio);
        if (c.passes()) {
            row.cells << QStringLiteral("pass");
        } else {
            QStringList failed;
            for (const Check& k : c.checks) {
                if (!k.ok())
                    failed << failedShort(k);
            }
            // A failed case names its failed checks in the last column, where they wrap and make
            // the row taller as needed.
            row.cells << QStringLiteral("FAIL: ") + failed.join(QStringLiteral("; "));
            row.colour = kFail;
        }
        rows.push_back(row);
    }
    return rows;
}

// The governing case's checks and, where it is slender, its magnification.
std::vector<QString> governingLines(const SectionResult& r)
{
    std::vector<QString> out;
    // Without a governing case there is nothing to explain, and the index must not be used.
    if (r.governing < 0)
        return out;
    const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
    const Clauses& clause = r.input.convention->clause;
    const Slenderness& s = g.slender;
    const auto cite = [&](std::string_view c) { return QStringLiteral(" (%1 %2)").arg(q(clause.code), q(c)); };
    if (s.checked) {
        // The sign in the text follows the outcome: "k lu/r = 18.0 ≤ 22.0" with "slenderness
        // neglected", or > and then two more lines with the magnification.
        out.push_back(QStringLiteral("k lu/r = %1 %2 %3")
                          .arg(FixedQ(s.kluR, 1), s.neglected ? "\u2264" : ">", FixedQ(s.limit, 1)) +
                      cite(clause.neglect) + QStringLiteral(", r = %1 mm").arg(FixedQ(s.r, 1)) +
                      (s.neglected ? QStringLiteral(": slenderness neglected") : QString()));
        if (!s.neglected) {
            // (EI)eff is held in N-mm² and shown in kN-m², a factor of 1e9: 1000 for the force and
            // 1e6 for the area.
            out.push_back(
                QStringLiteral("Ec = %1 MPa, (EI)eff = %2 kN-m\u00b2").arg(FixedQ(s.Ec, 0), FixedQ(s.EIeff / 1e9, 0)) +
                cite(clause.stiffness) +
                QStringLiteral(", Pc = \u03c0\u00b2(EI)eff/(k lu)\u00b2 = %1 kN").arg(FixedQ(s.Pc, 1)) +
                cite(clause.buckling));
            // Where the load is too near the buckling load there is no finite magnifier to print,
            // and words take the place of δ.
            out.push_back(
                QStringLiteral("Cm = %1").arg(FixedQ(s.Cm, 3)) + cite(clause.Cm) +
                QStringLiteral(", M2 = %1 kN-m, at least M2,min = %2").arg(FixedQ(s.M2, 1), FixedQ(s.M2min, 1)) +
                cite(clause.M2min) + QStringLiteral(", \u03b4 = ") +
                (s.buckles ? QStringLiteral("none, Pu \u2265 0.75 Pc") : FixedQ(s.delta, 3)) + cite(clause.magnifier));
        }
    }
    for (const Check& c : g.checks)
        out.push_back(pretty(c.text()));
    return out;
}

// Every other slender case's magnification, a line each, the clauses as the
// governing case's lines give them.
std::vector<QString> slenderLines(const SectionResult& r)
{
    std::vector<QString> out;
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        const CaseResult& c = r.cases[i];
        const Slenderness& s = c.slender;
        // Passes over the governing case, which has its own lines, and over cases with an error or
        // without magnification, whose slenderness values say nothing here.
        if (static_cast<int>(i) == r.governing || !c.ok() || !s.checked || s.neglected)
            continue;
        // The values go into one call of arg, which fills the places in a single pass. A case name
        // that itself holds a percent sign and a digit is thus printed as it is and not filled in
        // again.
        out.push_back(QStringLiteral("%1: k lu/r = %2 > %3, Pc = %4 kN, Cm = %5, M2 = %6 kN-m (M2,min %7), \u03b4 = %8")
                          .arg(q(c.name), FixedQ(s.kluR, 1), FixedQ(s.limit, 1), FixedQ(s.Pc, 1), FixedQ(s.Cm, 3),
                               FixedQ(s.M2, 1), FixedQ(s.M2min, 1),
                               s.buckles ? QStringLiteral("none, Pu \u2265 0.75 Pc") : FixedQ(s.delta, 3)));
    }
    return out;
}

std::vector<Row> barRows(const SheetData& d, const std::vector<BarGroup>& groups)
{
    // One list of bar numbers to a group, in the same order as the groups, so both are read with
    // the same index.
    const std::vector<std::vector<int>> numbers = BarNumbers(d.result, groups);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const BarGroup& g = groups[i];
        // Forces go from N to kN. The last cell is the arm about the centre, h/2 less the depth
        // from the compressed face: with h = 600 a bar at depth 540 has an arm of -240 mm, on the
        // tension side.
        rows.push_back({{QString::number(i + 1), NumberList(numbers[i]), FixedQ(g.depth, 2), FixedQ(g.area, 1),
                         FixedQ(g.strain, 6), FixedQ(g.stress, 1), FixedQ(g.force / 1000, 2),
                         FixedQ(g.displaced / 1000, 2), FixedQ(d.result.input.h / 2 - g.depth, 2)}});
    }
    return rows;
}

// The forces and moments of the bar table and the block summed back: what
// the solution balanced.
std::vector<QString> equilibrium(const SheetData& d, const std::vector<BarGroup>& groups)
{
    const SectionResult& r = d.result;
    double Fs = 0, Fd = 0, Ms = 0;
    for (const BarGroup& g : groups) {
        const double arm = r.input.h / 2 - g.depth;
        Fs += g.force;
        Fd += g.displaced;
        // The displaced concrete is given its own arm, since the resultant of the concrete a group
        // replaces need not lie at the bars' depth.
        Ms += g.force * arm + g.displaced * g.displacedArm;
    }
    // In kN, as the results hold it, while the sums above are in N; P is divided by 1000 before
    // the two are compared. The window's section is solved at N = 0.
    const double N = r.window ? 0 : r.Pn;
    const double P = r.state.Cc - Fs - Fd;
    // Compression counts positive for the block and tension for the bars, hence the minus. A
    // tension bar of 100 kN at an arm of -240 mm puts -24 kN-m into Ms, and taking that away adds
    // 24 to M.
    const double M = r.state.Cc * (r.input.h / 2 - r.state.yc) - Ms;
    std::vector<QString> out;
    const QString target =
        r.input.convention->factored() ? QStringLiteral("Pn, where \u03c6Pn = Pu,") : QStringLiteral("N");
    out.push_back(
        QStringLiteral("Forces: Cc - \u03a3Fs - \u03a3Fd = %1 - (%2) - %3 = %4 kN")
            .arg(FixedQ(r.state.Cc / 1000, 3), FixedQ(Fs / 1000, 3), FixedQ(Fd / 1000, 3), FixedQ(P / 1000, 3)));
    // Printed to six decimals of a kN, so that the small remainder the solver leaves shows as a
    // number and not as a row of zeros.
    out.push_back(QStringLiteral("%1 = %2 kN: residual %3 kN").arg(target, FixedQ(N, 3), FixedQ(P / 1000 - N, 6)));
    out.push_back(
        QStringLiteral(
            "Moments about the centre: Cc (h/2 - y0) - \u03a3 Fs arm - \u03a3 Fd arm(Fd) = %1 kN-m; Mn = %2 kN-m")
            .arg(FixedQ(M / 1e6, 3), FixedQ(r.Mn, 3)));
    return out;
}

// The hinge's page: its curve, materials and confinement, key points, the
// member and its overstrength, and the shear checks.
void drawHinge(Sheet& s, Canvas& cv, const SheetData& d)
{
    // Dereferenced without a test, so the caller has to have found a hinge in the result;
    // drawSheet does.
    const MomentCurvatureResult& h = *d.result.hinge;
    const Confinement& c = h.confinement;
    const HingeMaterials& m = h.materials;
    // Asks for the drawing's 330 pt along with the heading, which keeps the two on one page. The
    // cursor is read after it, since the heading may have begun a new page, and is set 4 pt below
    // the drawing.
    s.heading(QStringLiteral("Plastic hinge: moment-curvature at N = %1 kN").arg(FixedQ(h.N, 1)), 330);
    const double top = s.y();
    DrawMomentCurvature(cv, QRectF(kMargin, top, kWidth, 330), d);
    s.setY(top + 334);

    std::vector<Row> rows;
    const auto add = [&](const QString& name, const QString& value, const char* unit, const QString& note) {
        rows.push_back({{name, value, QString::fromUtf8(unit), note}});
    };
    add(QStringLiteral("f'ce, fye, fue"),
        QStringLiteral("%1, %2, %3").arg(FixedQ(m.fc, 1), FixedQ(m.fy, 1), FixedQ(m.fu, 1)), "MPa",
        d.result.input.expected == 0
            ? QStringLiteral("expected: 1.3 f'c, 1.1 fy (AASHTO Seismic Guide Specifications 8.4)")
            : QStringLiteral("as given"));
    add(QStringLiteral("confinement"), q(kConfinementChoices[static_cast<std::size_t>(c.choice)]), "",
        c.confined ? QStringLiteral("the wall confined from r = %1 to %2 mm")
                         .arg(FixedQ(c.confinedOuter, 0), FixedQ(c.confinedInner, 0))
                   : QStringLiteral("the wall unconfined"));
    // ρs, the lateral pressure and the confined strains are shown for a confined wall; for an
    // unconfined one the row above has said all there is.
    if (c.confined) {
        add(QStringLiteral("\u03c1s, ke"), QStringLiteral("%1, %2").arg(FixedQ(c.rhoS, 5), FixedQ(c.ke, 3)), "",
            QStringLiteral("volumetric ratio and effectiveness (Mander et al. 1988)"));
        add(QStringLiteral("fl, f'cc"), QStringLiteral("%1, %2").arg(FixedQ(c.fl, 2), FixedQ(c.fcc, 1)), "MPa",
            QStringLiteral("lateral pressure 0.5 ke \u03c1s fyh; confined strength"));
        add(QStringLiteral("\u03b5cc, \u03b5cu"), QStringLiteral("%1, %2").arg(FixedQ(c.ecc, 4), FixedQ(c.ecu, 4)), "",
            QStringLiteral("at the peak; ultimate 0.004 + 1.4 \u03c1s fyh \u03b5su / f'cc"));
    }
    s.table({{80, false}, {110, true}, {40, false}, {281, false}},
            {QStringLiteral("quantity"), QStringLiteral("value"), QStringLiteral("unit"), QString()}, rows,
            QStringLiteral("Hinge, continued"));

    std::vector<Row> points;
    // Pointers to the three points, so the steps are read in place. Their order here is the order
    // of the rows.
    const std::pair<const char*, const CurvaturePoint*> key[] = {
        {"first yield", &h.firstYield}, {"nominal", &h.nominal}, {"ultimate", &h.ultimate}};
    // Curvature is held in 1/mm and shown in 1/m, so it is multiplied by 1000; five decimals keep
    // small values readable. Moments go from N-mm to kN-m.
    for (const auto& [name, p] : key)
        points.push_back({{QString::fromUtf8(name), QString::number(p->step.phi * 1000, 'f', 5),
                           FixedQ(p->step.M / 1e6, 1), FixedQ(p->step.c, 1), FixedQ(p->step.epsFace, 5),
                           FixedQ(p->step.epsBarT, 5), QString::fromStdString(p->limit)}});
    s.table({{60, false}, {60, true}, {60, true}, {50, true}, {55, true}, {55, true}, {171, false}},
            {QStringLiteral("point"), QStringLiteral("\u03c6 1/m"), QStringLiteral("M kN-m"), QStringLiteral("c mm"),
             QStringLiteral("\u03b5 face"), QStringLiteral("\u03b5 bar"), QStringLiteral("limit")},
            points, QStringLiteral("Key points, continued"));
    s.paragraph(QStringLiteral("Idealised: \u03c6y = \u03c6'y Mn/M'y = %1 1/m, Mp = %2 kN-m by equal areas, "
                               "\u03bc\u03c6 = \u03c6u/\u03c6y = %3")
                    .arg(QString::number(h.phiY * 1000, 'f', 5), FixedQ(h.Mp / 1e6, 1), FixedQ(h.muPhi, 2)),
                SheetFont(8));
    // A length above zero means that a member was given. Without one the section's curve stands
    // alone, and displacements, drift and overstrength are left out. Mp is converted from N-mm,
    // while Mo and Vo are printed as held, in kN-m and kN.
    if (h.Lc > 0) {
        s.paragraph(QStringLiteral("Member (Priestley, Calvi and Kowalsky 2007): Lc %1 mm, Lsp %2 mm, Lp %3 mm, "
                                   "\u0394y %4 mm, \u0394u %5 mm, \u03bc\u0394 %6, drift %7 %")
                        .arg(FixedQ(h.Lc, 0), FixedQ(h.Lsp, 1), FixedQ(h.Lp, 1), FixedQ(h.deltaY, 1),
                             FixedQ(h.deltaU, 1), FixedQ(h.muDelta, 2), FixedQ(100 * h.drift, 2)),
                    SheetFont(8));
        s.paragraph(QStringLiteral("Overstrength: Mo = \u03bbmo Mp = %1 kN-m, Vo = %2 kN")
                        .arg(FixedQ(h.Mo, 1), FixedQ(h.Vo, 1)),
                    SheetFont(8));
    }
    if (const auto& v = h.shear) {
        s.heading(QStringLiteral("Shear of the hinge (ACI 318-19 22.5)"), 3 * kLine);
        s.paragraph(QStringLiteral("bw %1 mm, d %2 mm, Av/s %3 mm\u00b2/mm, fyt %4 MPa; Vc %5 kN%6, Vs %7 kN, "
                                   "\u03c6Vn %8 kN")
                        .arg(FixedQ(v->bw, 0), FixedQ(v->d, 0), FixedQ(v->AvOverS, 3), FixedQ(v->fyt, 0),
                             FixedQ(v->Vc, 1),
                             v->VcNeglected ? QStringLiteral(" (Pu < Ag f'c/20, 18.7.6.2.1)") : QString(),
                             FixedQ(v->Vs, 1), FixedQ(v->phiVn, 1)),
                    SheetFont(8));
        // A failed check is set apart twice, in bold and in red, so it still shows on a
        // black-and-white print. The other lists of checks do the same.
        for (const Check& k : v->checks)
            s.listLine(pretty(k.text()), SheetFont(8, !k.ok()), k.ok() ? kInk : kFail);
    }
}

// How tall the section's drawing and the interaction diagram are drawn: the
// drawing's height and the diagram's, or with `fill` the room left on their
// page where that is at least their least height (up to those heights).
struct BlockFit {
    // The diagram's height before any fitting; the shorter layout sets it to kShortDiagram.
    double diagram = kDiagramHeight;
    bool fill = false;
    // Written to by a layout as a way back to RenderPdf, and left null where nobody asks. It is
    // set to true and not cleared, so one flag serves both blocks.
    bool* couldFill = nullptr;  // set where either began a page with its least height left on the one before
};

// The height a block of `height` (at least `least`) takes with `after` below
// it, under a heading, in the room `s` has left.
double fitted(const Sheet& s, const BlockFit& fit, double height, double least, double after)
{
    // The room under the heading that will come first, so this has to be called before heading().
    // For the section's drawing with 290 pt left on the page, room is 290 - 20 - 6 = 264.
    const double room = s.roomLeft() - 20 - after;  // the heading's 4 + 16
    if (fit.couldFill && room < height && room >= least)
        *fit.couldFill = true;
    // At 264 pt of room the drawing takes 264 if it fills, and stays on the page; otherwise it
    // asks for its 290 and the heading moves it to the next one. At 200 it is below its least 250
    // and moves either way. With more room than it needs it keeps its own height.
    return fit.fill && room >= least ? std::min(room, height) : height;
}

// Puts down the whole sheet from top to bottom. RenderPdf runs it for each layout and again for
// the drawing with the fit it chose, so it has to do the same thing each time for the same data
// and fit. Parts that do not apply are skipped along with their headings.
void drawSheet(Sheet& s, Canvas& cv, const SheetData& d, BlockFit fit)
{
    const SectionResult& r = d.result;
    s.start();
    s.heading(QStringLiteral("Identification"));
    s.table({{60, false}, {195, false}, {60, false}, {196, false}}, {}, identityRows(d),
            QStringLiteral("Identification, continued"));
    const auto [verdictText, good] = SheetVerdict(d);
    s.paragraph(verdictText, SheetFont(10, true), good ? kPass : kFail);

    s.heading(QStringLiteral("Inputs"));
    s.table({{60, false}, {70, true}, {40, false}, {341, false}},
            {QStringLiteral("symbol"), QStringLiteral("value"), QStringLiteral("unit"), QStringLiteral("meaning")},
            inputRows(d), QStringLiteral("Inputs, continued"));
    const Convention& conv = *r.input.convention;
    QString convText = QStringLiteral("Convention %1").arg(q(conv.name));
    if (conv.factored())
        convText += QStringLiteral(", ") + q(TiesName(r.input.ties));
    convText += QStringLiteral(": ") + pretty(conv.clauses);
    s.paragraph(convText, SheetFont(8));

    // The properties wait for a section that was computed. Identity, inputs, convention, prestress
    // and the section's drawing are put down in either case.
    if (r.ok) {
        s.heading(QStringLiteral("Section properties and materials"));
        s.table({{120, false}, {60, true}, {60, false}, {150, false}, {66, true}, {55, false}},
                {QStringLiteral("property"), QStringLiteral("value"), QStringLiteral("unit"),
                 QStringLiteral("material"), QStringLiteral("value"), QStringLiteral("unit")},
                propertyRows(d), QStringLiteral("Section properties, continued"));
    }

    if (r.prestress) {
        const PrestressResult& p = *r.prestress;
        const DesignInput& in = r.input;
        s.heading(QStringLiteral("Prestressed spun pile"));
        std::vector<Row> rows;
        const auto add = [&](const QString& name, const QString& value, const char* unit, const QString& note) {
            rows.push_back({{name, value, QString::fromUtf8(unit), note}});
        };
        add(QStringLiteral("PC bars"), QStringLiteral("%1 \u00d7 %2").arg(FixedQ(in.pcN, 0), FixedQ(p.area, 1)),
            "mm\u00b2",
            QStringLiteral("nominal %1 mm on a circle of %2 mm")
                .arg(FixedQ(in.pcDiameter, 1), FixedQ(2 * p.radius, 0)));
        add(QStringLiteral("fpu, fpy, Ep"),
            QStringLiteral("%1, %2, %3").arg(FixedQ(in.fpu, 0), FixedQ(in.fpy, 0), FixedQ(in.Ep, 0)), "MPa",
            QStringLiteral("elastic, then plastic at fpy"));
        using namespace quantity;
        const auto show = [&](const Quantity& k, const QString& note) {
            rows.push_back({{typeset(k.symbol), FixedQ(k.shown(r), k.decimals), typeset(k.unit), note}});
        };
        // The usual row, with the note from the quantity itself. `show` is called directly where
        // the note has to say more.
        const auto said = [&](const Quantity& k) { show(k, typeset(k.sheetMeaningFor(r))); };
        said(kSigmaCe);
        // Two ways to the same stress: from the jacking stress less its losses where that was
        // given, otherwise back from the concrete's prestress.
        show(kFse, in.fpj > 0 ? QStringLiteral("fpj %1 MPa less %2 %").arg(FixedQ(in.fpj, 1), FixedQ(100 * in.loss, 1))
                              : QStringLiteral("the bars' effective stress: \u03c3ce (Ag - Aps) / Aps"));
        add(QStringLiteral("\u03b5pe, \u03b5ce"),
            QStringLiteral("%1, %2").arg(FixedQ(p.epsPe, kEpsPe.decimals), FixedQ(p.epsCe, kEpsCe.decimals)), "",
            QStringLiteral("pre-strain fse/Ep; the concrete's \u03c3ce/Ec"));
        said(kNp);
        if (in.convention->factored())
            add(QStringLiteral("\u03b5ty"), QStringLiteral("0.002"), "",
                QStringLiteral("of the PC bars, for the strain class and \u03c6 (%1 %2)")
                    .arg(q(in.convention->clause.code), q(in.convention->clause.epsTyPrestressed)));
        said(kAtr);
        said(kItr);
        show(kFr, typeset(kFr.sheetMeaningFor(r)) + QStringLiteral(": ") + q(RuptureSource(in)));
        said(kMdec);
        said(kMcr);
        // Needs the nominal moment, so it waits for a computed section, while the other rows here
        // come from the prestress alone.
        if (r.ok)
            said(kMnOverMcr);
        said(kNallow);
        s.table({{70, false}, {125, true}, {60, false}, {256, false}},
                {QStringLiteral("quantity"), QStringLiteral("value"), QStringLiteral("unit"), QString()}, rows,
                QStringLiteral("Prestressed spun pile, continued"));
    }

    // Found before the heading is placed, as it allows for the heading's own height. The same
    // number then goes to the heading as the room to keep, so both decide alike whether a new page
    // is needed.
    const double drawingHeight = fitted(s, fit, kDrawingHeight, kLeastDrawing, 6);
    s.heading(QStringLiteral("Section, strain and stress block"), drawingHeight);
    const QRectF drawing(kMargin, s.y(), kWidth, drawingHeight);
    const QRectF left(drawing.left(), drawing.top(), 330, drawing.height());
    DrawSection(cv, left, d);
    // The strain drawing takes what is left beside the section: 511 - 330 - 8 = 173 pt. It is also
    // given the section's square, so that it can be placed against the section as drawn.
    DrawStrain(cv, QRectF(left.right() + 8, drawing.top(), drawing.width() - left.width() - 8, drawing.height()),
               SectionSquare(left), d);
    s.setY(drawing.bottom() + 6);

    // With cases the results are the governing case's, at its Pu and in its direction.
    const CaseResult* g = r.governing >= 0 ? &r.cases[static_cast<std::size_t>(r.governing)] : nullptr;
    const QString at = g ? QStringLiteral("the governing case %1").arg(q(g->name)) : QString();
    s.heading(g ? QStringLiteral("Results at %1: Pu = %2 kN, its compressed face at %3\u00b0")
                      .arg(at, FixedQ(g->Pu, 1), FixedQ(g->direction, 1))
                : QStringLiteral("Results"));
    const auto [again, fine] = SheetVerdict(d);
    s.paragraph(again, SheetFont(9, true), fine ? kPass : kFail);
    // A section that was not computed ends here, after its verdict: the tables, the diagram and
    // the equilibrium would have no values to show.
    if (!r.ok)
        return;
    s.table({{70, false}, {80, true}, {40, false}, {321, false}},
            {QStringLiteral("result"), QStringLiteral("value"), QStringLiteral("unit"), QString()}, resultRows(d),
            QStringLiteral("Results, continued"));
    if (!r.checks.empty()) {
        s.heading(g ? QStringLiteral("Checks at the Pu of %1").arg(at) : QStringLiteral("Checks at the results' Pu"),
                  kLine);
        for (const Check& c : r.checks)
            s.listLine(pretty(c.text()), SheetFont(8, !c.ok()), c.ok() ? kInk : kFail);
    }
    if (!r.detailing.empty()) {
        s.heading(QStringLiteral("Detailing: the code's limits"), kLine);
        for (const Check& c : r.detailing)
            s.listLine(pretty(c.text()), SheetFont(8, !c.ok()), c.ok() ? kInk : kFail);
    }
    if (!r.cases.empty()) {
        s.heading(
            r.casesWeakest
                ? QStringLiteral("Load cases: \u03c6Mn at \u03c6Pn = Pu against the weakest direction, kN and kN-m")
                : QStringLiteral("Load cases: \u03c6Mn at \u03c6Pn = Pu in each case's direction, kN and kN-m"),
            4 * kLine);
        s.table({{26, true},
                 {84, false},
                 {44, true},
                 {42, true},
                 {42, true},
                 {42, true},
                 {30, true},
                 {44, true},
                 {46, true},
                 {34, true},
                 {77, false}},
                {QStringLiteral("#"), QStringLiteral("case"), QStringLiteral("Pu"), QStringLiteral("Mux"),
                 QStringLiteral("Muy"), QStringLiteral("Mu"), QStringLiteral("\u03b4"), QStringLiteral("Mc"),
                 QStringLiteral("\u03c6Mn"), QStringLiteral("ratio"), QStringLiteral("verdict")},
                caseRows(r), QStringLiteral("Load cases, continued"));
        // Where there are cases, `governing` has to be a valid index, as it is used here without a
        // test. This g is a reference and hides the pointer of the same name above.
        const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
        s.heading(QStringLiteral("Governing case %1").arg(q(g.name)), kLine);
        for (const QString& line : governingLines(r))
            s.listLine(line, SheetFont(8), line.contains(QStringLiteral(" > ")) ? kFail : kInk);
        if (const std::vector<QString> others = slenderLines(r); !others.empty()) {
            s.heading(QStringLiteral("The other slender cases' magnification"), kLine);
            for (const QString& line : others)
                s.listLine(line, SheetFont(8));
        }
    }
    if (r.design) {
        const DesignSummary& ds = *r.design;
        s.heading(QStringLiteral("Design: the lightest of %1 arrangements that carries every case (%2 checked)")
                      .arg(ds.arrangements)
                      .arg(ds.checked));
        if (!ds.space.empty())
            s.paragraph(QString::fromStdString(ds.space), SheetFont(8));
        if (!ds.given.empty())
            s.paragraph(QStringLiteral("The input's own bars: %1; the design's: %2 (rank 1, in bold).")
                            .arg(QString::fromStdString(ds.given),
                                 ds.choices.empty() ? QStringLiteral("none")
                                                    : QString::fromStdString(ds.choices.front().arrangement)),
                        SheetFont(8));
        std::vector<Row> rows;
        // The choices come ranked, the best first: the index gives the rank, and the first row
        // alone is bold, as the paragraph above it says.
        for (std::size_t i = 0; i < ds.choices.size(); ++i) {
            const DesignChoice& c = ds.choices[i];
            rows.push_back({{QString::number(i + 1), QString::fromStdString(c.arrangement), FixedQ(c.Ast, 1),
                             FixedQ(100 * c.rho, 2), FixedQ(c.ratio, 3), QString::fromStdString(c.governing)},
                            i == 0});
        }
        s.table({{30, true}, {170, false}, {70, true}, {50, true}, {50, true}, {141, false}},
                {QStringLiteral("rank"), QStringLiteral("arrangement"), QStringLiteral("Ast mm\u00b2"),
                 QStringLiteral("\u03c1 %"), QStringLiteral("ratio"), QStringLiteral("governing case")},
                rows, QStringLiteral("Design, continued"));
        s.paragraph(QStringLiteral("Least steel first; of equal steel, fewer rings, then one bar size in both rings, "
                                   "then fewer bars, then the larger clear spacing. Every lighter arrangement of the "
                                   "space fails a constraint or a case."),
                    SheetFont(8));
    }
    if (!r.warnings.empty()) {
        s.heading(QStringLiteral("Warnings"), kLine);
        for (const Warning& w : r.warnings)
            s.listLine(QString::fromStdString(w.rule + ": ") + pretty(w.message), SheetFont(8));
    }

    // The least height is capped by the height asked for, so it cannot exceed it should a layout
    // ask for a diagram below 230.
    const double diagramHeight = fitted(s, fit, fit.diagram, std::min(kLeastDiagram, fit.diagram), 4);
    s.heading(QStringLiteral("Interaction diagram"), diagramHeight);
    const double top = s.y();
    // A shorter diagram keeps the type of one kTypeDiagram high: never under 7 pt.
    const double unit = std::max(diagramHeight, kTypeDiagram) / kTypeDiagram;
    // The scale is 400 / 300 = 1.33 for the full diagram and 1 for those of 300 or less. The
    // cursor goes to where DrawInteraction says that it ended, so the table below clears whatever
    // the diagram put under its frame.
    s.setY(DrawInteraction(cv, QRectF(kMargin, top, kWidth, diagramHeight), d, unit) + 4);
    std::vector<Row> named;
    // Numbered from 1 in the diagram's own order, which has to stay as it is for the numbers to
    // agree with it.
    for (std::size_t i = 0; i < d.diagram.named.size(); ++i) {
        const DiagramPoint& pt = d.diagram.named[i];
        named.push_back(
            {{QString::number(i + 1), QString::fromStdString(pt.name), FixedQ(pt.c, 1), FixedQ(pt.epsT, 5),
              FixedQ(pt.Pn, 1), FixedQ(pt.Mn, 1), FixedQ(pt.phi, 3), FixedQ(pt.phiPn, 1), FixedQ(pt.phiMn, 1)}});
    }
    s.table(
        {{16, true}, {95, false}, {50, true}, {55, true}, {60, true}, {60, true}, {45, true}, {65, true}, {65, true}},
        {QStringLiteral("#"), QStringLiteral("point"), QStringLiteral("c (mm)"), QStringLiteral("\u03b5t"),
         QStringLiteral("Pn (kN)"), QStringLiteral("Mn (kN-m)"), QStringLiteral("\u03c6"),
         QStringLiteral("\u03c6Pn (kN)"), QStringLiteral("\u03c6Mn (kN-m)")},
        named, QStringLiteral("Named points, continued"));

    if (r.hinge)
        drawHinge(s, cv, d);

    const std::vector<BarGroup> groups = BarsByDepth(r);
    // Without bars there is no table and no sum to make, and as these two are the sheet's last
    // parts the function can end here.
    if (groups.empty())
        return;
    s.heading(
        r.governing >= 0
            ? QStringLiteral("Bars by depth, governing case (tension positive; Fd the concrete they displace)")
            : QStringLiteral("Bars by depth at the results' point (tension positive; Fd the concrete they displace)"));
    s.table(
        {{22, true}, {95, false}, {52, true}, {50, true}, {58, true}, {52, true}, {64, true}, {58, true}, {60, true}},
        {QStringLiteral("#"), QStringLiteral("bars"), QStringLiteral("depth mm"), QStringLiteral("As mm\u00b2"),
         QStringLiteral("strain"), QStringLiteral("fs MPa"), QStringLiteral("Fs kN"), QStringLiteral("Fd kN"),
         QStringLiteral("arm mm")},
        barRows(d, groups), QStringLiteral("Bars by depth, continued"));
    s.heading(QStringLiteral("Equilibrium"), 2 * kLine);
    for (const QString& line : equilibrium(d, groups))
        s.listLine(line, SheetFont(8));
}

}  // namespace

// Returns nothing on success and otherwise the reason, in words. `bytes` and `record` are written
// after the painter has finished, so a failure leaves both as the caller had them.
std::optional<std::string> RenderPdf(const SheetData& d, std::string& bytes, SheetRecord* record)
{
    // Laid out to count the pages, then drawn. Where the section's drawing
    // or the diagram began a page and left room on the one before, the sheet
    // is laid out again with each in the room its page leaves; where the
    // last page holds less than the shorter diagram saves, again with it.
    // Either is taken only if it saves a page.
    const auto layOut = [&](BlockFit fit, double* lastPage) {
        // No painter and no writer: text is measured and pages are counted, but nothing is drawn.
        // A fresh canvas and sheet for each try keep one layout's cursor and page number out of
        // the next.
        Canvas layout(nullptr, QSizeF(kPageW, kPageH));
        Sheet sheet(layout, nullptr, d, 0);
        drawSheet(sheet, layout, d, fit);
        // How much of the last page is used, counted from below its header.
        if (lastPage)
            *lastPage = sheet.y() - kContentTop;
        return sheet.page();
    };
    double lastPage = 0;
    bool couldFill = false;
    BlockFit fit{.couldFill = &couldFill};
    int pages = layOut(fit, &lastPage);
    // The flag has told what it had to from the first layout. Cleared here, `fit` no longer points
    // at it when it is handed to the drawing.
    fit.couldFill = nullptr;
    const BlockFit shorter{.diagram = kShortDiagram}, filling{.fill = true};
    // Filling is tried just where the first layout found a block that moved on although its least
    // height was free; elsewhere it could change nothing.
    if (pages > 1 && couldFill) {
        if (const int fewer = layOut(filling, nullptr); fewer < pages) {
            fit = filling;
            pages = fewer;
        }
    }
    // A last page with less than 240 pt on it, twice the 120 that the shorter diagram gives up, is
    // worth a try; the layout itself decides. The measure is the first layout's. `shorter`
    // replaces `filling` and is not added to it: if filling brought 5 pages to 4, the shorter
    // diagram has to reach 3 to be taken.
    if (pages > 1 && lastPage < 2 * (kDiagramHeight - kShortDiagram)) {
        if (const int fewer = layOut(shorter, nullptr); fewer < pages) {
            fit = shorter;
            pages = fewer;
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and its painter live in this inner block, so both are gone, and done with the
        // buffer, before its bytes are read.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kPdfResolution);
        // The sheet keeps its own margins. The writer's are set to zero so that the painter's
        // origin is the corner of the paper.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const std::string& name = d.identity.element.empty() ? d.title : d.identity.element;
        writer.setTitle(documentTitle(name));
        writer.setCreator(QStringLiteral("silinder"));
        QPainter p;
        // Tested because a painter that did not begin would draw nothing and still leave a file
        // behind.
        if (!p.begin(&writer))
            return std::string("the PDF writer would not start");
        p.scale(kPdfResolution / 72.0, kPdfResolution / 72.0);  // points
        Canvas canvas(&p, QSizeF(kPageW, kPageH));
        // Takes the page count found above, with the same fit that gave it, so "page n of m"
        // agrees with the pages drawn.
        Sheet sheet(canvas, &writer, d, pages);
        drawSheet(sheet, canvas, d, fit);
        // Ends the document explicitly and not through the destructor, which has no way to tell
        // that it failed.
        if (!p.end())
            return std::string("the PDF could not be finished");
        // The pages really drawn. It is set before the record is moved out of the canvas to the
        // caller.
        canvas.record().pages = sheet.page();
        if (record)
            *record = std::move(canvas.record());
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return std::nullopt;
}

std::optional<std::string> WritePdf(const std::string& path, const SheetData& d, const ReplaceRules& rules)
{
    std::string bytes;
    // The PDF is made in memory first, so a failure to render leaves the file at `path` as it was.
    if (auto why = RenderPdf(d, bytes))
        return "cannot write " + path + ": " + *why;
    return WriteWholeFile(path, bytes, rules);
}

namespace {

QSize plotSize(Plot plot)
{
    // Pixels of the PNG and units of the SVG alike. drawPlot's fixed rectangles are laid out for
    // these sizes, so the two have to be changed together.
    switch (plot) {
    case Plot::window:
        return {333, 319};  // the window's Picture1, inside its frame
    case Plot::pm:
    case Plot::mphi:
        return {800, 600};
    default:
        return {900, 620};
    }
}

void drawPlot(Canvas& cv, Plot plot, const QSize& size, const SheetData& d)
{
    // Dereferences the painter, so unlike the sheet a plot needs a canvas that really draws.
    QPainter& p = *cv.painter();
    const QRectF all(QPointF(0, 0), size);
    if (plot == Plot::window) {
        const DesignInput& in = d.result.input;
        // The window's picture is built from the section's seven inputs alone, and their order in
        // the braces matters. It returns before the white ground is laid, as it is given the whole
        // area to paint itself.
        DrawWindowPicture(p, all, WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc}));
        return;
    }
    p.fillRect(all, Qt::white);
    if (plot == Plot::pm) {
        DrawInteraction(cv, all.adjusted(10, 10, -10, -10), d);
        return;
    }
    if (plot == Plot::mphi) {
        DrawMomentCurvature(cv, all.adjusted(10, 10, -10, -10), d);
        return;
    }
    // Fits the default size of 900 by 620: the section takes x from 10 to 610 and the strains from
    // 620 to 890, which leaves 10 at each edge.
    const QRectF section(10, 10, 600, 600);
    DrawSection(cv, section, d);
    DrawStrain(cv, QRectF(620, 10, 270, 600), SectionSquare(section), d);
}

}  // namespace

std::optional<std::string> RenderPlot(Plot plot, ImageFormat format, const SheetData& d, std::string& bytes,
                                      SheetRecord* record)
{
    const QSize size = plotSize(plot);
    // Both refusals come before anything is opened or drawn, so a plot that does not apply to this
    // result gives a reason and not an empty picture.
    if (plot == Plot::mphi && !d.result.hinge)
        return std::string("the moment-curvature drawing is of --mphi's hinges only");
    if (plot == Plot::window && !d.result.window)
        return std::string("the window's drawing is of the window's sections only (no design inputs, at most 20 bars)");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setResolution(90);  // what SVG readers take a pixel to be
        // The view box equals the size, so one unit in the drawing is one pixel and the
        // coordinates are those of the PNG.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // The generator writes the title into the XML as it is given.
        svg.setTitle(documentTitle(d.title).toHtmlEscaped());
        QPainter p;
        if (!p.begin(&svg))
            return std::string("the SVG writer would not start");
        Canvas canvas(&p, QSizeF(size));
        drawPlot(canvas, plot, size, d);
        // The SVG is completed when painting ends, so this has to come before the buffer is read
        // below.
        p.end();
        if (record)
            *record = std::move(canvas.record());
    } else {
        QImage image(size, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it is filled before the drawing goes on it.
        image.fill(Qt::white);
        {
            // The painter's own block ends painting before the image is saved; an image should not
            // be read while a painter is still active on it.
            QPainter p(&image);
            Canvas canvas(&p, QSizeF(size));
            drawPlot(canvas, plot, size, d);
            if (record)
                *record = std::move(canvas.record());
        }
        if (!image.save(&buffer, "PNG"))
            return std::string("the PNG could not be encoded");
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return std::nullopt;
}

std::optional<std::string> WritePlot(const std::string& path, Plot plot, ImageFormat format, const SheetData& d,
                                     const ReplaceRules& rules)
{
    std::string bytes;
    // Rendered in memory first, as with the PDF: a plot that is refused or fails does not touch
    // the file.
    if (auto why = RenderPlot(plot, format, d, bytes))
        return "cannot write " + path + ": " + *why;
    return WriteWholeFile(path, bytes, rules);
}

}  // namespace silinder
