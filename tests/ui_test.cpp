// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/penampang.h"
#include "temp_dir.h"
#include "ui/form_silinder.h"
#include "ui/picture_box.h"
#include "ui/plot_penampang.h"

namespace silinder {
namespace {

using test::readFile;
using test::writeFile;

constexpr std::string_view kExample = "500,60,120,12,19\r\n400,30\r\n";
constexpr const char* kUnder = "** Under - Reinforced Section **";

// Each test runs in a fresh working folder, where the window finds default.txt.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    }
    void TearDown() override
    {
        form.reset();
        QDir::setCurrent(saved_);
    }

    FormSilinder& open()
    {
        form = std::make_unique<FormSilinder>();
        form->show();
        return *form;
    }
    template <typename T>
    T* get(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* text(int n) const { return get<QLineEdit>(("Text" + std::to_string(n)).c_str()); }
    QString label(int n) const { return get<QLabel>(("Label" + std::to_string(n)).c_str())->text(); }
    bool runShown() const { return get<QPushButton>("Command1")->isVisible(); }
    QString message() const
    {
        const QLabel* m = get<QLabel>("Message");
        return m->isVisible() ? m->text() : QString();
    }
    const QImage& drawing() const { return get<PictureBox>("Picture1")->image(); }
    void retype(int n, const QString& typed)
    {
        text(n)->selectAll();
        QTest::keyClick(text(n), Qt::Key_Delete);
        QTest::keyClicks(text(n), typed);
    }
    void clickRun() { QTest::mouseClick(get<QPushButton>("Command1"), Qt::LeftButton); }
    std::string file() const { return readFile("default.txt"); }

    test::TempDir dir;
    std::unique_ptr<FormSilinder> form;

private:
    QString saved_;
};

TEST_F(Window, StartsFromTheStoredSectionInResultMode)
{
    writeFile("default.txt", "500, 60, 120, 12, 19\n400, 30\n");
    open();
    const char* expected[] = {"500", "60", "120", "12", "19", "400", "30"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(text(n)->text().toStdString(), expected[n - 1]) << n;
    EXPECT_FALSE(runShown());
    EXPECT_EQ(form->height(), FormSilinder::kResultHeight);
    EXPECT_EQ(form->width(), 549);
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
    EXPECT_EQ(label(9), QString::fromLatin1(kUnder));
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(file(), kExample);  // rewritten in the stored form
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Concrete Silinder (numerical programming)"));
    EXPECT_EQ(form->focusWidget(), text(1));
}

TEST_F(Window, NoPlaceholderIsEverSeen)
{
    writeFile("default.txt", kExample);
    open();
    for (QLabel* l : form->findChildren<QLabel*>())
        EXPECT_NE(l->text(), QStringLiteral("Kondisi keruntuhan penampang.")) << l->objectName().toStdString();
    EXPECT_NE(label(8), QStringLiteral("Label8"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_NE(text(n)->text(), QStringLiteral("Text%1").arg(n));
}

TEST_F(Window, TypingSwitchesToInputModeAndRunComputesSavesAndRedraws)
{
    writeFile("default.txt", kExample);
    open();
    const QImage before = drawing();
    retype(1, QStringLiteral("550"));
    EXPECT_TRUE(runShown());
    EXPECT_EQ(form->height(), FormSilinder::kInputHeight);
    EXPECT_EQ(label(8), QString());
    EXPECT_EQ(label(9), QString());
    EXPECT_EQ(drawing(), before);  // the last drawing stays
    EXPECT_EQ(form->penampang().h, 550);
    EXPECT_EQ(file(), kExample);  // nothing saved by editing

    clickRun();
    EXPECT_FALSE(runShown());
    EXPECT_EQ(form->height(), FormSilinder::kResultHeight);
    EXPECT_FALSE(label(8).isEmpty());
    EXPECT_NE(label(8), QStringLiteral("242.04"));
    EXPECT_EQ(file(), "550,60,120,12,19\r\n400,30\r\n");
    EXPECT_NE(drawing(), before);
}

TEST_F(Window, EmptyingAFieldInResultModeKeepsTheResults)
{
    writeFile("default.txt", kExample);
    open();
    retype(1, QString());
    EXPECT_EQ(form->penampang().h, 0);
    EXPECT_FALSE(runShown());
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
}

TEST_F(Window, FieldTests)
{
    writeFile("default.txt", kExample);
    struct Case {
        int field;
        const char* typed;
        double stored;
        bool showsRun;
    };
    const Case cases[] = {
        {4, "3", 3, false},   {4, "4", 4, true},     {4, "4.5", 4.5, true}, {6, "-400", -400, true},
        {6, "0", 0, false},   {6, "", 0, false},     {6, "abc", 0, false},  {7, "-1", -1, true},
        {2, "0", 0, false},   {5, "12,5", 12, true}, {3, "1 2", 12, true},  {1, "2e2", 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Text" << c.field << " = '" << c.typed << "'");
        open();
        retype(c.field, QString::fromLatin1(c.typed));
        const Penampang& p = form->penampang();
        const double stored[] = {p.h, p.d1, p.t, p.nbar, p.dbar, p.fy, p.fc};
        EXPECT_EQ(stored[c.field - 1], c.stored);
        EXPECT_EQ(runShown(), c.showsRun);
        EXPECT_EQ(label(8).isEmpty(), c.showsRun);
    }
}

TEST_F(Window, AValueThatFailedItsTestStillTakesPart)
{
    writeFile("default.txt", kExample);
    open();
    retype(4, QStringLiteral("3"));
    EXPECT_FALSE(runShown());
    retype(2, QStringLiteral("65"));
    ASSERT_TRUE(runShown());
    clickRun();
    EXPECT_EQ(form->penampang().n_layer, 2);  // three bars: one on top, a pair
    EXPECT_EQ(file(), "500,65,120,3,19\r\n400,30\r\n");
}

TEST_F(Window, FirstStartInAnEmptyFolderUsesTheExample)
{
    open();
    EXPECT_EQ(text(1)->text(), QStringLiteral("500"));
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
    EXPECT_FALSE(runShown());
    EXPECT_EQ(file(), kExample);
}

TEST_F(Window, UnreadableFileOpensInInputModeAndSavesNothing)
{
    std::filesystem::create_directory("default.txt");
    open();
    EXPECT_TRUE(runShown());
    EXPECT_EQ(form->height(), FormSilinder::kInputHeight);
    EXPECT_EQ(text(1)->text(), QString());
    EXPECT_EQ(label(8), QString());
    EXPECT_TRUE(message().contains(QStringLiteral("cannot read default.txt: Is a directory"))) << message().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory("default.txt"));
}

TEST_F(Window, ShortFileFillsWhatWasReadAndWaitsForRun)
{
    writeFile("default.txt", "500,60,120,12,19\r\n400\r\n");
    open();
    EXPECT_EQ(text(6)->text(), QStringLiteral("400"));
    EXPECT_EQ(text(7)->text(), QString());
    EXPECT_TRUE(runShown());
    EXPECT_EQ(label(8), QString());
    EXPECT_TRUE(message().contains(QStringLiteral("default.txt: found 6 of 7 values, fc is missing")));
    EXPECT_EQ(file(), "500,60,120,12,19\r\n400\r\n");  // untouched until RUN

    QTest::keyClicks(text(7), QStringLiteral("30"));
    clickRun();
    EXPECT_EQ(file(), kExample);
    EXPECT_EQ(message(), QString());
}

TEST_F(Window, RejectedCalculationNamesTheInputAndSavesNothing)
{
    writeFile("default.txt", kExample);
    open();
    const QImage before = drawing();
    retype(3, QStringLiteral("300"));
    clickRun();
    EXPECT_TRUE(runShown());
    EXPECT_EQ(label(8), QString());
    EXPECT_EQ(message(), QStringLiteral("Not calculated: t is 300: the wall thickness must not exceed h/2 = 250."));
    EXPECT_EQ(file(), kExample);
    EXPECT_EQ(drawing(), before);
}

TEST_F(Window, FailedSaveShowsResultsAndWhy)
{
    writeFile("default.txt", kExample);
    open();
    retype(1, QStringLiteral("550"));
    // No file can be created under /proc, for root either.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/proc")));
    clickRun();
    EXPECT_FALSE(label(8).isEmpty());
    EXPECT_EQ(label(9), QString::fromLatin1(kUnder));
    EXPECT_TRUE(runShown());
    EXPECT_TRUE(message().startsWith(QStringLiteral("cannot save default.txt: "))) << message().toStdString();
    EXPECT_TRUE(message().endsWith(QStringLiteral("the inputs were not saved.")));
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    EXPECT_EQ(file(), kExample);
}

TEST_F(Window, TabOrder)
{
    writeFile("default.txt", "550,60,120,12,19\r\n400,30\r\n");
    open();
    retype(1, QStringLiteral("500"));  // RUN shown
    const auto after = [&](QWidget* from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        return form->focusWidget();
    };
    EXPECT_EQ(after(text(1)), text(2));
    EXPECT_EQ(after(text(2)), text(4));
    EXPECT_EQ(after(text(7)), text(5));
    EXPECT_EQ(after(text(5)), get<QPushButton>("Command1"));
    clickRun();  // RUN hidden
    EXPECT_EQ(after(text(5)), get<PictureBox>("Picture1"));
}

TEST_F(Window, EveryTextFitsItsControl)
{
    writeFile("default.txt", kExample);
    open();
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->objectName() == QStringLiteral("Message"))
            continue;
        SCOPED_TRACE(l->objectName().toStdString());
        const QFontMetrics fm(l->font());
        EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width());
        EXPECT_LE(fm.height(), l->contentsRect().height());
        if (auto* field = l->parentWidget()->findChild<QLineEdit*>()) {
            // A field label never runs into the fields.
            EXPECT_LE(l->geometry().right(), field->geometry().left());
        }
    }
    EXPECT_EQ(label(9), QString::fromLatin1(kUnder));
    const QFont big = get<QLabel>("Label8")->font();
    EXPECT_EQ(big.pointSizeF(), 14.25);
    EXPECT_TRUE(big.bold());
    for (QGroupBox* g : form->findChildren<QGroupBox*>())
        EXPECT_LE(QFontMetrics(g->font()).horizontalAdvance(g->title()), g->width());
}

TEST_F(Window, ResizingMovesNoControl)
{
    writeFile("default.txt", kExample);
    open();
    const QRect run = get<QPushButton>("Command1")->geometry();
    const QRect picture = get<PictureBox>("Picture1")->geometry();
    form->resize(900, 700);
    EXPECT_EQ(get<QPushButton>("Command1")->geometry(), run);
    EXPECT_EQ(get<PictureBox>("Picture1")->geometry(), picture);
}

TEST(CommaLocale, TheWindowRunsUnderTheLocaleItWasGiven)
{
    // The suite runs a second time with LC_ALL=de_DE.UTF-8, which QApplication
    // has put in force; make sure it really was.
    const char* wanted = std::getenv("LC_ALL");
    if (!wanted || std::string_view(wanted).substr(0, 5) != "de_DE")
        GTEST_SKIP() << "not the comma-decimal run";
    EXPECT_EQ(*std::localeconv()->decimal_point, ',') << "locale " << wanted << " is not installed";
}

// The drawing, pixel by pixel, on a surface the size of the window's.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture.resize(337, 323);
        p.h = 400;
        p.d1 = 50;
        p.t = 100;
        p.dbar = 16;
        p.nbar = 6;
    }
    // The pixel under the user coordinates (x, y).
    QColor at(double x, double y) const
    {
        const QImage& img = picture.image();
        const double s = -0.6 * p.h;
        const int px = static_cast<int>(std::floor((x - s) / (-2 * s) * img.width()));
        const int py = static_cast<int>(std::floor((y - s) / (-2 * s) * img.height()));
        return img.pixelColor(px, py);
    }
    bool red(double x, double y) const { return at(x, y) == QColor(255, 0, 0); }
    // The pixel at radius r (user units) from the centre, at an angle in degrees
    // from the upward vertical. Circles are round on screen: radii take the
    // scale of the x axis.
    QColor onCircle(double r, double deg) const
    {
        const QImage& img = picture.image();
        const double scale = img.width() / (1.2 * p.h);
        const double px = img.width() / 2.0 + r * scale * std::sin(deg * kPi / 180);
        const double py = img.height() / 2.0 - r * scale * std::cos(deg * kPi / 180);
        return img.pixelColor(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    }

    PictureBox picture;
    Penampang p;
};

TEST_F(Drawing, SixBars)
{
    Plot_Penampang(picture, p);
    const double y = 150 * std::cos(30 * kPi / 180);
    for (const auto& [x, yy] : {std::pair{75.0, -y}, {-75.0, -y}, {150.0, 0.0}, {-150.0, 0.0}, {75.0, y}, {-75.0, y}})
        EXPECT_TRUE(red(x, yy)) << x << ", " << yy;
    EXPECT_EQ(at(0, 0), picture.backColor());  // the hole
    EXPECT_EQ(onCircle(90, 0), picture.backColor());
    EXPECT_EQ(onCircle(125, 0), QColor(Qt::white));  // the ring, between the hole and the bars
    EXPECT_EQ(onCircle(180, 180), QColor(Qt::white));  // the ring, outside the bar circle
    EXPECT_EQ(at(230, 230), picture.backColor());  // outside the section
    EXPECT_FALSE(red(0, 150));  // no bar on the vertical diameter
    EXPECT_FALSE(red(0, -150));
    // The bar circle, radius 158, at the bottom where no bar covers it: a blue
    // line one pixel wide, antialiased, so take the bluest pixel across it.
    int reddest = 255;
    for (double r = 156; r <= 160; r += 0.25) {
        const QColor c = onCircle(r, 180);
        EXPECT_EQ(c.blue(), 255);
        reddest = std::min(reddest, c.red());
    }
    EXPECT_LT(reddest, 130);
}

TEST_F(Drawing, FiveBarsPutTheSingleBarOnTop)
{
    p.nbar = 5;
    Plot_Penampang(picture, p);
    EXPECT_TRUE(red(0, -150));
    EXPECT_FALSE(red(0, 150));
    for (const double deg : {72.0, 144.0}) {
        const double x = 150 * std::sin(deg * kPi / 180), y = -150 * std::cos(deg * kPi / 180);
        EXPECT_TRUE(red(x, y)) << deg;
        EXPECT_TRUE(red(-x, y)) << deg;
    }
}

TEST_F(Drawing, SameInputsSamePicture)
{
    Plot_Penampang(picture, p);
    const QImage first = picture.image();
    p.fc = 99;
    p.fy = 1;
    Plot_Penampang(picture, p);
    EXPECT_EQ(picture.image(), first);
}

TEST_F(Drawing, NoHoleAndNoSection)
{
    p.t = 200;  // solid: the hole has no radius and is not drawn
    Plot_Penampang(picture, p);
    EXPECT_EQ(at(0, 0), QColor(Qt::white));

    p.h = -400;  // no section: just the cleared surface
    Plot_Penampang(picture, p);
    QImage blank(picture.image().size(), picture.image().format());
    blank.fill(picture.backColor());
    EXPECT_EQ(picture.image(), blank);
}

}  // namespace
}  // namespace silinder

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
