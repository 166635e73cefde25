// SPDX-License-Identifier: MIT
// The calculation sheet and the drawings as a reader sees them: the PDF's
// text and pixels through poppler, the SVG through Qt SVG, the PNG's pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <string>

#include "report/sheet.h"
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

TEST_F(Sheet, PdfTextAndPagesAsAReaderSeesThem)
{
    struct Case {
        const char* what;
        SheetData data;
        int pages;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"example",
         test::SheetOf("P1", "piers.csv", example(), true),
         3,
         {"Hollow circular RC section: P1", "input piers.csv", "242.04", "** Under - Reinforced Section **", "120.687",
          "Interaction diagram", "pure bending", "Bars by depth", "Convention silinder"}},
        {"60-bar pier",
         test::SheetOf("pier-60", "pier.txt", pier60(), false, 30000),
         4,
         {"Convention aci318-19, tied", "tension-controlled", "utilisation", "nbar2", "Bars by depth, continued"}},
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

// The drawing on page 1, rendered at 72 dpi (a pixel a point, half a pixel a
// millimetre for the 500 mm section): the bars red and to scale, the neutral
// axis at c below the compression face.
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
    const double pt = 0.5;  // per mm
    const double span = 2 * (190 * std::sin(75 * 3.141592653589793 / 180) + 9.5) * pt;
    EXPECT_NEAR(right - left + 1, span, 3);
    EXPECT_NEAR(bottom - top + 1, span, 3);
    // The neutral axis: green, c = 120.7 mm below the face, which lies 250 mm above the centre.
    const double centreY = (top + bottom) / 2.0, centreX = (left + right) / 2.0;
    int greenRow = -1;
    for (int y = static_cast<int>(centreY - 140); y < centreY && greenRow < 0; ++y) {
        if (isGreen(page.pixelColor(static_cast<int>(centreX - 20), y)))
            greenRow = y;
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
    // The section is drawn in the square (10, 10)–(610, 610): 600 px for 1.2 h.
    const double px = 600 / (1.2 * 500), cx = 310, cy = 310;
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
