// SPDX-License-Identifier: MIT
// The calculation sheet and the drawings as a reader sees them: the PDF's
// text and pixels through poppler, the SVG through Qt SVG, the PNG's pixels.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <string>

#include "report/sheet.h"
#include "report/text.h"
#include "sheet_data.h"
#include "temp_dir.h"

namespace silinder {
namespace {

DesignInput example()
{
    DesignInput in;
    in.h = 500, in.t = 120, in.d1 = 60, in.nbar = 12, in.dbar = 19, in.fy = 400, in.fc = 30;
    return in;
}

// Five combinations on the pier, the second beyond its strength.
std::vector<LoadCase> pierCases()
{
    return {{"ULS-1", 20000, 15000, 8000, {}},
            {"ULS-2", 30000, 25000, 0, {}},
            {"ULS-3", 45000, 12000, 3000, {}},
            {"ULS-4", -8000, 9000, 9000, {}},
            {"ULS-5", 15000, 28000, 10000, {}}};
}

DesignInput pier60()
{
    DesignInput in;
    in.h = 2400, in.t = 400, in.d1 = 75, in.nbar = 60, in.dbar = 32, in.fy = 420, in.fc = 35;
    in.nbar2 = 40, in.dbar2 = 25, in.d2 = 70;
    in.N = 20000;
    in.convention = FindConvention("aci318-19");
    return in;
}

// Runs a poppler tool and returns what it printed.
std::string run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not finish";
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

bool isRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool isGreen(QColor c) { return c.green() > 80 && c.red() < 90 && c.blue() < 90 && c.green() > c.red() + 40; }

class Sheet : public ::testing::Test {
protected:
    test::TempDir dir;
};

// A sheet read as a checking engineer reads it: its identity, its
// properties as numbers, the load cases with the governing one and the
// verdict, the equilibrium summed back, the bars by the numbers the drawing
// gives them.
// A sheet's number: its decimals up to the integers a double holds exactly
// (2^53 ≈ 9.0e15 and a little more: 1e16 still fixed would show noise), the
// exponent form beyond, short enough for any cell; no sign on a zero.
TEST(SheetNumbers, FixedThenShortPastTheDoublesIntegers)
{
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{25000, 1, "25000.0"}, Case{-0.0004, 3, "0.000"}, Case{9.9e15, 1, "9900000000000000.0"},
                          Case{1e16, 1, "1.000e+16"}, Case{-4.8111e113, 1, "-4.811e+113"}, Case{2.5e20, 3, "2.500e+20"},
                          Case{INFINITY, 1, "-"}, Case{NAN, 2, "-"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedQ(c.v, c.decimals).toStdString(), c.text);
    }
}

// A text measured from memory is measured as Qt measures it, in the font it
// is asked in: fonts that differ only in weight, size, family or hinting each
// have their own answers, asked in any order and again.
TEST(SheetText, MeasuredFromMemoryAsQtMeasuresIt)
{
    QFont light = SheetFont(8);
    QFont unhinted = light;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    QFont serif = light;
    serif.setFamilies({QStringLiteral("Liberation Serif")});
    const std::vector<QFont> fonts = {light, SheetFont(8, true), SheetFont(13), serif, unhinted};
    const QRectF rect(10, 20, 60, 200);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    for (int pass = 0; pass < 2; ++pass) {
        for (const QFont& font : fonts) {
            for (const QString& text : {QStringLiteral("phiMn = 1234.5 kN-m"), QStringLiteral("WWW iii")}) {
                SCOPED_TRACE((font.toString() + " " + text).toStdString());
                EXPECT_EQ(TextAdvance(font, text), QFontMetricsF(font).horizontalAdvance(text));
                EXPECT_EQ(TextBox(font, rect, flags, text), QFontMetricsF(font).boundingRect(rect, flags, text));
            }
        }
    }
    // The answers differ where the fonts do, so that a memory that mixed them up would be caught.
    EXPECT_NE(TextAdvance(fonts[0], QStringLiteral("WWW iii")), TextAdvance(fonts[1], QStringLiteral("WWW iii")));
    EXPECT_NE(TextAdvance(fonts[0], QStringLiteral("WWW iii")), TextAdvance(fonts[3], QStringLiteral("WWW iii")));
}

TEST_F(Sheet, PdfTextAndPagesAsAReaderSeesThem)
{
    struct Case {
        const char* what;
        SheetData data;
        int pages;
        std::vector<std::string> texts;
    };
    SheetData pier = test::SheetOf("pier-60", "pier.txt", pier60(), false, std::nullopt, pierCases());
    pier.identity = {"Tol Cisumdawu", "P12", "A. Wibowo", "R. Santoso", "B"};
    const Case cases[] = {
        // Two pages: its last block would leave a third nearly empty, and a
        // shorter interaction diagram brings it onto the second.
        {"example",
         test::SheetOf("P1", "piers.csv", example(), true),
         2,
         {"Hollow circular RC section: P1", "input piers.csv", "242.04", "** Under - Reinforced Section **", "120.687",
          "Interaction diagram", "pure bending", "Bars by depth", "Convention silinder", "143257", "2.38",
          "Nominal strengths under the silinder convention", "residual 0.000", "1, 12"}},
        // Three pages: the diagram takes the room the load cases leave on the second.
        {"60-bar pier with cases",
         pier,
         3,
         {"Hollow circular RC section: P12",
          "project Tol Cisumdawu",
          "engineer A. Wibowo",
          "checker R. Santoso",
          "revision B",
          "Convention aci318-19, tied",
          "tension-controlled",
          "nbar2",
          "2513274",
          "67890",
          "2.70",
          "NOT OK \u2014 ratio 1.059 (case ULS-2): Mc > \u03c6Mn",
          "\u03c6Mn at \u03c6Pn = Pu",
          "ULS-5",
          "Mc = 25000.0 kN-m > \u03c6Mn = 23610.5 kN-m (ACI 318-19 10.5.1.1)",
          "Forces: Cc",
          "residual 0.000",
          "1, 60",
          "61, 100",
          "Detailing: the code's limits",
          "s,min = 48.0 mm \u2264 s between the rings = 226.5 mm (ACI 318-19 25.2.3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = dir.file(std::string(c.what) + ".pdf");
        ASSERT_FALSE(WritePdf(pdf, c.data));
        const std::string info = run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
        EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages)), std::string::npos) << info;
        const std::string text = run(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
        for (const std::string& expected : c.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// The drawing on page 1, rendered at 72 dpi (a pixel a point): the bars red
// and to scale, the neutral axis at c below the compression face. The
// section's square in its 330 × 290 pt drawing holds 1.2 h.
TEST_F(Sheet, PdfDrawingToScale)
{
    const SheetData data = test::SheetOf("P1", "p.txt", example(), true);
    const std::string pdf = dir.file("p.pdf");
    ASSERT_FALSE(WritePdf(pdf, data));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), QString::fromStdString(pdf),
         QString::fromStdString(dir.file("page"))});
    QImage page(QString::fromStdString(dir.file("page-1.png")));
    ASSERT_FALSE(page.isNull());
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width() / 2 + 60; ++x) {
            if (isRed(page.pixelColor(x, y)))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
        }
    }
    // Bars at 15°, 45° and 75° on a 190 mm circle, 9.5 mm in radius: they span
    // 2 × (190 sin 75° + 9.5) across and 2 × (190 cos 15° + 9.5) down.
    const double pt = SectionSquare(QRectF(0, 0, 330, 290)).width() / (1.2 * 500);  // per mm
    const double span = 2 * (190 * std::sin(75 * 3.141592653589793 / 180) + 9.5) * pt;
    EXPECT_NEAR(right - left + 1, span, 3);
    EXPECT_NEAR(bottom - top + 1, span, 3);
    // The neutral axis: green, c = 120.7 mm below the face, which lies 250 mm above the centre.
    const double centreY = (top + bottom) / 2.0;
    // The line is dashed: its row is the one with the most green across the bars' span.
    int greenRow = -1, most = 10;
    for (int y = static_cast<int>(centreY - 140); y < centreY; ++y) {
        int green = 0;
        for (int x = left; x <= right; ++x)
            green += isGreen(page.pixelColor(x, y)) ? 1 : 0;
        if (green > most)
            greenRow = y, most = green;
    }
    ASSERT_GE(greenRow, 0);
    EXPECT_NEAR(greenRow, centreY + (-250 + data.result.state.c) * pt, 2);
}

TEST_F(Sheet, SvgParsesBackWithItsSize)
{
    for (const auto& [plot, size] : {std::pair{Plot::section, QSize(900, 620)}, std::pair{Plot::pm, QSize(800, 600)}}) {
        const std::string svg = dir.file("drawing.svg");
        ASSERT_FALSE(WritePlot(svg, plot, ImageFormat::svg, test::SheetOf("P1", "p.txt", pier60(), false)));
        QSvgRenderer renderer(QString::fromStdString(svg));
        EXPECT_TRUE(renderer.isValid());
        EXPECT_NEAR(renderer.defaultSize().width(), size.width(), 1);  // the file keeps millimetres
        EXPECT_NEAR(renderer.defaultSize().height(), size.height(), 1);
    }
}

// The PNG of the section: outer and inner circles to scale, the bars red.
TEST_F(Sheet, PngSectionToScale)
{
    const std::string png = dir.file("section.png");
    ASSERT_FALSE(WritePlot(png, Plot::section, ImageFormat::png, test::SheetOf("P1", "p.txt", example(), true)));
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(900, 620));
    // The section is drawn in its square of the drawing's (10, 10)–(610, 610), which holds 1.2 h.
    const QRectF square = SectionSquare(QRectF(10, 10, 600, 600));
    const double px = square.width() / (1.2 * 500), cx = square.center().x(), cy = square.center().y();
    const auto dark = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 100; };
    // Down a line just beside the vertical centre line (no bar there, nor the
    // compression-face mark): the outer face, the hole's top and bottom and the
    // outer face again.
    const double off = 10;
    const auto chord = [&](double r) { return std::sqrt(r * r * px * px - off * off); };
    std::vector<int> edges;
    for (int y = 20; y < 600; ++y) {
        if (dark(static_cast<int>(cx + off), y) && !dark(static_cast<int>(cx + off), y - 1))
            edges.push_back(y);
    }
    const auto near = [&](double want) {
        return std::any_of(edges.begin(), edges.end(), [&](int e) { return std::fabs(e - want) <= 2; });
    };
    ::testing::Message found;
    for (const int e : edges)
        found << e << ' ';
    SCOPED_TRACE(found);
    EXPECT_TRUE(near(cy - chord(250))) << "outer face at the top";
    EXPECT_TRUE(near(cy - chord(130))) << "the hole's top";
    EXPECT_TRUE(near(cy + chord(130) - 1)) << "the hole's bottom";
    EXPECT_TRUE(near(cy + chord(250) - 1)) << "outer face at the bottom";
    for (const double deg : {15.0, 45.0, 75.0, 105.0, 345.0}) {
        const double a = deg * 3.141592653589793 / 180;
        EXPECT_TRUE(isRed(image.pixelColor(static_cast<int>(cx + 190 * px * std::sin(a)),
                                           static_cast<int>(cy - 190 * px * std::cos(a)))))
            << deg;
    }
}

// Pages left short: a page that ends with room for what the next page
// begins with, as the sheet keeps blocks together: a heading with what
// follows it, a drawing whole, else at least five lines; for a table carried
// over, its "continued" heading, its header row and three rows. The sheet's
// blocks begin at 74 pt, below the page's header, and end by 812 pt; its
// table rows are 10 pt.
std::vector<std::string> shortPageFaults(const SheetRecord& r)
{
    constexpr double kBottom = 812, kTop = 70, kRow = 10;
    std::vector<std::string> faults;
    const auto textsIn = [&](int page, const QRectF& frame) {
        std::vector<const SheetRecord::Text*> in;
        for (const SheetRecord::Text& t : r.texts) {
            if (t.page == page && t.frame == frame)
                in.push_back(&t);
        }
        return in;
    };
    // A table's texts sit in rows: each centred in a 10 pt line from the frame's top.
    const auto isTable = [&](int page, const QRectF& frame) {
        const auto in = textsIn(page, frame);
        return in.size() >= 3 && std::all_of(in.begin(), in.end(), [&](const SheetRecord::Text* t) {
                   const double off = std::fmod(t->box.center().y() - frame.top(), kRow);
                   return off > 2 && off < 8;
               });
    };
    for (int page = 1; page < r.pages; ++page) {
        double end = kTop;
        std::vector<QRectF> next;  // the next page's frames, from the top
        for (const SheetRecord::Text& t : r.texts) {
            if (t.frame.top() < kTop)
                continue;
            if (t.page == page)
                end = std::max(end, t.frame.bottom());
            else if (t.page == page + 1 && std::find(next.begin(), next.end(), t.frame) == next.end())
                next.push_back(t.frame);
        }
        std::sort(next.begin(), next.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        if (next.size() < 2)
            continue;
        const QString first = textsIn(page + 1, next[0]).front()->text;
        const double after = next[1].bottom() - next[0].bottom();
        double rest = 0;  // all the next page holds under its first frame
        for (const QRectF& f : next)
            rest = std::max(rest, f.bottom() - next[0].bottom());
        // A drawing is one block; of tables and paragraphs five lines.
        const bool drawing = after > 6 * kRow && !isTable(page + 1, next[1]);
        const double needed =
            next[0].height() + 4 +
            (first.endsWith(QStringLiteral(", continued")) ? 4 * kRow : (drawing ? after : std::min(rest, 5 * kRow)));
        if (kBottom - end >= needed + 4)
            faults.push_back(
                QStringLiteral("page %1 ends at %2 pt, with room for the %3 pt that begin page %4 (\"%5\")")
                    .arg(page)
                    .arg(end)
                    .arg(needed)
                    .arg(page + 1)
                    .arg(first)
                    .toStdString());
    }
    return faults;
}

// What is wrong with a layout: a text outside its page or its frame, two
// texts that overlap, a text crossed by a line or a shape (the soft lines a
// text's white ground covers excepted), each said with the texts involved.
std::vector<std::string> layoutFaults(const SheetRecord& r)
{
    std::vector<std::string> faults;
    const QRectF page(QPointF(0, 0), r.page);
    const auto name = [](const SheetRecord::Text& t) {
        return QStringLiteral("\"%1\" on page %2").arg(t.text).arg(t.page).toStdString();
    };
    for (std::size_t i = 0; i < r.texts.size(); ++i) {
        const SheetRecord::Text& t = r.texts[i];
        // A cell too narrow for its text loses it to an ellipsis. The page's
        // header is one line, elided, over the whole title block on page 1.
        if (t.text.contains(QChar(0x2026)) && t.box.top() >= 64)
            faults.push_back(name(t) + " is cut short");
        if (!page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
            faults.push_back(name(t) + " is outside its page");
        if (!t.frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
            faults.push_back(name(t) + " is outside its frame");
        const QRectF inner = t.box.adjusted(0.3, 0.3, -0.3, -0.3);
        for (std::size_t j = i + 1; j < r.texts.size(); ++j) {
            if (r.texts[j].page == t.page && r.texts[j].box.intersects(inner))
                faults.push_back(name(t) + " overlaps " + name(r.texts[j]));
        }
        for (std::size_t k = 0; k < r.shapes.size(); ++k) {
            const SheetRecord::Shape& s = r.shapes[k];
            if (s.page != t.page || (t.halo && s.soft && k < t.shapesBefore))
                continue;
            bool crossed = false;
            switch (s.kind) {
            case SheetRecord::Shape::segment: {
                // Sampled finely: a line that enters the box crosses it.
                for (int n = 0; n <= 200 && !crossed; ++n)
                    crossed = inner.contains(s.line.pointAt(n / 200.0));
                break;
            }
            case SheetRecord::Shape::outline:
            case SheetRecord::Shape::disc: {
                double near = 1e300, far = 0;
                for (int n = 0; n <= 20; ++n) {
                    for (int m = 0; m <= 20; ++m) {
                        const QPointF p(inner.left() + inner.width() * n / 20, inner.top() + inner.height() * m / 20);
                        const double d = std::hypot(p.x() - s.centre.x(), p.y() - s.centre.y());
                        near = std::min(near, d), far = std::max(far, d);
                    }
                }
                crossed = s.kind == SheetRecord::Shape::disc ? near < s.radius : near < s.radius && s.radius < far;
                break;
            }
            case SheetRecord::Shape::area:
                crossed = s.rect.intersects(inner);
                break;
            }
            if (crossed)
                faults.push_back(name(t) + " is crossed by a line or shape");
        }
    }
    return faults;
}

// The words of a PDF as pdftotext places them: none off its page, none on another.
std::vector<std::string> pdfWordFaults(const std::string& bboxHtml, std::size_t& count)
{
    struct Word {
        int page;
        QRectF box;
        std::string text;
    };
    std::vector<Word> words;
    std::vector<std::string> faults;
    int page = 0;
    double width = 0, height = 0;
    const QString html = QString::fromStdString(bboxHtml);
    const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            width = m.captured(1).toDouble(), height = m.captured(2).toDouble();
        } else if (const auto w = wordRe.match(line); w.hasMatch()) {
            const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            const std::string text = w.captured(5).toStdString();
            if (box.left() < -0.5 || box.top() < -0.5 || box.right() > width + 0.5 || box.bottom() > height + 0.5)
                faults.push_back("\"" + text + "\" off page " + std::to_string(page));
            words.push_back({page, box, text});
        }
    }
    count = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QRectF a = words[i].box.adjusted(0.6, 0.6, -0.6, -0.6);
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            if (words[j].page == words[i].page && words[j].box.intersects(a))
                faults.push_back("\"" + words[i].text + "\" overlaps \"" + words[j].text + "\" on page " +
                                 std::to_string(words[i].page));
        }
    }
    return faults;
}

// Nothing cut, struck or outside, on the sheets the README shows and on a set
// made to crowd them: a small solid pole, the 2.4 m pier with two rings and
// its cases, a ring whose bars are too many to number (the legend), 40 load
// cases over three pages, a section under high axial load.
TEST_F(Sheet, NothingOverlapsOrIsCut)
{
    DesignInput pole;
    pole.h = 300, pole.t = 150, pole.d1 = 50, pole.nbar = 6, pole.dbar = 16, pole.fy = 420, pole.fc = 30;
    pole.convention = FindConvention("aci318-19");
    pole.ties = Ties::spiral;
    pole.N = 200;
    DesignInput crowded = pier60();
    crowded.nbar = 90, crowded.dbar = 25, crowded.nbar2 = 0, crowded.N = 0;
    DesignInput ring;
    ring.h = 600, ring.t = 150, ring.d1 = 60, ring.nbar = 12, ring.dbar = 22, ring.fy = 420, ring.fc = 35;
    ring.convention = FindConvention("aci318-19");
    ring.lu = 6000;
    std::vector<LoadCase> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back({"LC-" + std::to_string(i + 1), -600.0 + 150 * i, 40.0 + 9 * i, 25.0 - 2 * i, {}});
    DesignInput squeezed = ring;
    squeezed.N = 3500, squeezed.lu = 0;
    const std::vector<LoadCase> poleCases = {{"wind", 150, 20, 5, {}}, {"dead", 400, 5, 0, {}}};
    // Loads no structure has, as a careless file may give them: their numbers
    // stay whole, each in its cell, on the page.
    const std::vector<LoadCase> absurd = {
        {"A", 1000, 300, 0, {}}, {"B", 4.8111e113, 100, 0, {}}, {"C", 100, -4.8111e113, 2.5e20, {}}};
    // A moment no number grown by the diagram's margin holds (found by the
    // sheet's fuzz target): the diagram's axes once ticked for ever.
    const std::vector<LoadCase> endless = {{"P2", 0, 200, 1.7e308, {}}, {"3", 0, 0, 0, {}}};
    const std::vector<LoadCase> longNames = {{"ULS-2 1.2D + 1.0E + 0.3 EQ-y, storey 3 transfer girder", 150, 20, 5, {}},
                                             {"SLS-1 1.0D + 1.0L, storey 3 transfer girder", 100, 5, 0, {}}};
    DesignInput pile;  // a 600 mm spun pile of 24 PC bars, its modulus of rupture by the code
    pile.h = 600, pile.t = 100, pile.d1 = 50, pile.nbar = 0, pile.dbar = 0, pile.fy = 400, pile.fc = 52;
    pile.convention = FindConvention("aci318-19");
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.sigmaCe = 7.9, pile.pcClass = DesignInput::PileClass::B;
    // A hollow pier with its plastic hinge's page, fixed at both ends: its shear fails.
    DesignInput hinged;
    hinged.h = 1800, hinged.t = 300, hinged.d1 = 70, hinged.nbar = 40, hinged.dbar = 29, hinged.fy = 420;
    hinged.fc = 30, hinged.N = 5000, hinged.dtie = 16, hinged.sTie = 90, hinged.L = 9000, hinged.fixity = 1;
    SheetData hinge = test::SheetOf("hinge", "hinge.txt", hinged, false);
    hinge.result.hinge = MomentCurvature(hinged, hinged.N);
    // A title block as a careless hand gives it: a word of 150 letters, a
    // letter under 40 combining accents.
    SheetData hostile = test::SheetOf("hostile", "hostile.txt", example(), true);
    hostile.identity.project = std::string(150, 'W');
    hostile.identity.element = "e";
    for (int i = 0; i < 40; ++i)
        hostile.identity.element += "\u0301";
    hostile.identity.element += " pier";
    struct Case {
        const char* what;
        SheetData data;
    };
    const Case cases[] = {
        {"hostile title block", hostile},
        {"plastic hinge", hinge},
        {"README example", test::SheetOf("example", "example.txt", example(), true)},
        {"README pier", test::SheetOf("pier-60", "pier-60.txt", pier60(), false, std::nullopt, pierCases())},
        {"small pole", test::SheetOf("pole", "pole.txt", pole, false, std::nullopt, poleCases)},
        {"legend", test::SheetOf("crowded", "crowded.txt", crowded, false)},
        {"forty cases", test::SheetOf("ring", "ring.txt", ring, false, std::nullopt, forty)},
        {"high axial load", test::SheetOf("squeezed", "squeezed.txt", squeezed, false)},
        {"spun pile", test::SheetOf("pile", "pile.txt", pile, false, std::nullopt, poleCases)},
        // A governing case whose name makes the results' heading longer than its line.
        {"long case names", test::SheetOf("pole", "pole.txt", pole, false, std::nullopt, longNames)},
        {"absurd loads", test::SheetOf("ring", "ring.txt", ring, false, std::nullopt, absurd)},
        {"a moment of 1.7e308 kN-m", test::SheetOf("ring", "ring.txt", ring, false, std::nullopt, endless)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        SheetRecord record;
        ASSERT_FALSE(RenderPdf(c.data, bytes, &record));
        EXPECT_GT(record.texts.size(), 100u);
        for (const std::string& fault : layoutFaults(record))
            ADD_FAILURE() << fault;
        for (const std::string& fault : shortPageFaults(record))
            ADD_FAILURE() << fault;
        const std::string pdf = dir.file(std::string(c.what) + ".pdf");
        ASSERT_FALSE(WritePdf(pdf, c.data));
        const std::string html = dir.file(std::string(c.what) + ".html");
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QString::fromStdString(pdf), QString::fromStdString(html)});
        QFile file(QString::fromStdString(html));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::size_t words = 0;
        for (const std::string& fault : pdfWordFaults(file.readAll().toStdString(), words))
            ADD_FAILURE() << fault;
        EXPECT_GT(words, 300u);
    }
    // The hostile title block whole on its first page: the long word broken
    // over lines, the accents two to a letter.
    {
        std::string bytes;
        SheetRecord record;
        ASSERT_FALSE(RenderPdf(hostile, bytes, &record));
        QString letters;
        for (const SheetRecord::Text& t : record.texts) {
            if (t.page == 1 && t.box.top() >= 64 && t.text.startsWith(QLatin1Char('W')))
                letters += t.text;
        }
        EXPECT_EQ(letters, QString(150, QLatin1Char('W')));
        EXPECT_TRUE(std::any_of(record.texts.begin(), record.texts.end(), [](const SheetRecord::Text& t) {
            return t.text.startsWith(QStringLiteral("e\u0301\u0301 pier"));
        }));
    }
    // The record sees a fault where there is one: a text set over another.
    SheetRecord bad;
    bad.page = QSizeF(595, 842);
    bad.texts.push_back({1, QRectF(10, 10, 50, 10), QRectF(0, 0, 595, 842), QStringLiteral("one")});
    bad.texts.push_back({1, QRectF(40, 12, 50, 10), QRectF(0, 0, 595, 842), QStringLiteral("two")});
    bad.texts.push_back({1, QRectF(580, 10, 50, 10), QRectF(0, 0, 595, 842), QStringLiteral("off")});
    EXPECT_EQ(layoutFaults(bad).size(), 3u);
    // And a page left short: page 1 ends at 300 pt, page 2 begins with a
    // heading and a table of three rows that would have fitted under it; at
    // 780 pt they would not have.
    for (const double end : {300.0, 780.0}) {
        SheetRecord shortPage;
        shortPage.pages = 2;
        shortPage.texts.push_back({1, QRectF(42, end - 10, 50, 8), QRectF(42, end - 10, 511, 10), QStringLiteral("x")});
        shortPage.texts.push_back({2, QRectF(42, 78, 80, 14), QRectF(42, 78, 511, 16), QStringLiteral("Heading")});
        for (int i = 0; i < 3; ++i)
            shortPage.texts.push_back(
                {2, QRectF(45, 96.5 + 10 * i, 30, 7), QRectF(42, 96, 511, 31), QStringLiteral("row %1").arg(i)});
        EXPECT_EQ(shortPageFaults(shortPage).size(), end < 700 ? 1u : 0u) << end;
    }
}

// Every case drawn on the interaction diagram is labelled there: by its
// name, as "case N" (its row in the table of cases) where the name has no
// room, or counted in the caption where neither has.
TEST_F(Sheet, EveryCaseIsLabelledOnTheDiagram)
{
    DesignInput ring;
    ring.h = 600, ring.t = 150, ring.d1 = 60, ring.nbar = 12, ring.dbar = 22, ring.fy = 420, ring.fc = 35;
    ring.convention = FindConvention("aci318-19");
    std::vector<LoadCase> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back({"LC-" + std::to_string(i + 1), -600.0 + 150 * i, 40.0 + 9 * i, 25.0 - 2 * i, {}});
    struct Case {
        const char* what;
        SheetData data;
        bool all;  // every case by name or number
    };
    const Case cases[] = {
        {"README pier", test::SheetOf("pier-60", "pier-60.txt", pier60(), false, std::nullopt, pierCases()), true},
        {"forty cases", test::SheetOf("ring", "ring.txt", ring, false, std::nullopt, forty), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        SheetRecord record;
        ASSERT_FALSE(RenderPdf(c.data, bytes, &record));
        const SectionResult& r = c.data.result;
        ASSERT_GE(r.governing, 0);
        const QString governing = QString::fromStdString(r.cases[static_cast<std::size_t>(r.governing)].name);
        // The diagram's plot is the frame of the governing case's label.
        const auto label = std::find_if(record.texts.begin(), record.texts.end(), [&](const SheetRecord::Text& t) {
            return t.text.startsWith(governing + QStringLiteral(", ratio "));
        });
        ASSERT_NE(label, record.texts.end());
        const QRectF plot = label->frame;
        const auto inPlot = [&](const QString& text) {
            return std::any_of(record.texts.begin(), record.texts.end(), [&](const SheetRecord::Text& t) {
                return t.frame == plot && t.page == label->page && t.text == text;
            });
        };
        int labelled = 1;
        for (std::size_t i = 0; i < r.cases.size(); ++i) {
            if (static_cast<int>(i) != r.governing)
                labelled +=
                    inPlot(QString::fromStdString(r.cases[i].name)) || inPlot(QStringLiteral("case %1").arg(i + 1));
        }
        QString caption;
        for (const SheetRecord::Text& t : record.texts) {
            if (t.text.startsWith(QStringLiteral("governing case ")))
                caption = t.text;
        }
        const int missing = static_cast<int>(r.cases.size()) - labelled;
        if (c.all) {
            EXPECT_EQ(missing, 0);
        }
        if (missing > 0) {
            EXPECT_TRUE(caption.contains(
                QStringLiteral("; %1 %2 unlabelled").arg(missing).arg(missing == 1 ? "case" : "cases")))
                << caption.toStdString();
        } else
            EXPECT_FALSE(caption.contains(QStringLiteral("unlabelled"))) << caption.toStdString();
    }
}

// A spun pile's strain diagram: its PC bars drawn as rings at the plane's
// strain plus their pre-strain, every one within the diagram's scale, and
// the legend saying so with the pre-strain's value.
TEST_F(Sheet, APilesStrainDiagramTellsThePcBarsPreStrain)
{
    DesignInput pile;
    pile.h = 600, pile.t = 100, pile.d1 = 50, pile.nbar = 0, pile.dbar = 0, pile.fy = 400, pile.fc = 52;
    pile.convention = FindConvention("aci318-19");
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.sigmaCe = 7.9, pile.N = 800;
    const SheetData data = test::SheetOf("pile", "pile.txt", pile, false);
    ASSERT_TRUE(data.result.prestress);
    const double pre = data.result.prestress->epsPe + data.result.prestress->epsCe;
    std::string bytes;
    SheetRecord record;
    ASSERT_FALSE(RenderPdf(data, bytes, &record));
    const auto legend = std::find_if(record.texts.begin(), record.texts.end(), [](const SheetRecord::Text& t) {
        return t.text.startsWith(QStringLiteral("rings: the PC bars, at the plane's strain plus their pre-strain"));
    });
    ASSERT_NE(legend, record.texts.end());
    EXPECT_TRUE(legend->text.contains(QString::number(pre, 'f', 6))) << legend->text.toStdString();
    // The rings, 24 bars in 12 depths (a pair either side of the vertical axis), inside the diagram.
    // Each at its own strain: none held at the scale's edge with others.
    int rings = 0;
    std::vector<double> xs;
    for (const SheetRecord::Shape& sh : record.shapes) {
        if (sh.kind != SheetRecord::Shape::outline || sh.page != legend->page || sh.radius > 3)
            continue;
        if (legend->frame.contains(sh.centre)) {
            ++rings;
            xs.push_back(sh.centre.x());
        }
    }
    EXPECT_EQ(rings, 12);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end(), [](double a, double b) { return b - a < 0.01; }), xs.end());
}

TEST_F(Sheet, UtilisationAlongTheRayOfTheDemand)
{
    SheetData data = test::SheetOf("pier", "p.txt", pier60(), false, 0);
    // A demand on the design curve itself is fully used.
    const DiagramPoint& on = data.diagram.curve[20];
    data.demand = Demand{"on", on.phiPn, on.phiMn};
    const auto u = Utilisation(data);
    ASSERT_TRUE(u);
    EXPECT_NEAR(*u, 1, 1e-9);
    data.demand = Demand{"half", on.phiPn / 2, on.phiMn / 2};
    EXPECT_NEAR(*Utilisation(data), 0.5, 1e-9);
}

}  // namespace
}  // namespace silinder

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
