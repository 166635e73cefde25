// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "analysis/penampang.h"
#include "report/plot_penampang.h"
#include "report/sheet.h"
#include "sheet_data.h"
#include "store/input_file.h"
#include "temp_dir.h"
#include "ui/form_silinder.h"
#include "ui/picture_box.h"
#include "ui/workspace.h"

namespace silinder {
namespace {

using test::readFile;
using test::writeFile;

constexpr std::string_view kExample = "500,60,120,12,19\r\n400,30\r\n";
constexpr const char* kUnder = "** Under - Reinforced Section **";

// Each test has a fresh folder, where the window finds its default.txt.
class Window : public ::testing::Test {
protected:
    void TearDown() override { form.reset(); }

    FormSilinder& open(WriteFn write = nullptr) { return openFile(path(), write); }
    FormSilinder& openFile(const std::string& inputFile, WriteFn write = nullptr)
    {
        form.reset();
        form = std::make_unique<FormSilinder>(inputFile, nullptr, write);
        form->show();
        return *form;
    }
    std::string path(std::string_view name = "default.txt") const { return dir.file(name); }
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
    // The strip's messages in full: what it shows, each on a line, or under
    // the pointer where a line had to be cut.
    QString message() const
    {
        const QLabel* m = get<QLabel>("Message");
        return m->isVisible() ? m->toolTip() : QString();
    }
    // What the strip shows, and that it shows it inside the window.
    QString shownMessage() const
    {
        const QLabel* m = get<QLabel>("Message");
        EXPECT_TRUE(!m->isVisible() || form->rect().contains(m->geometry())) << "the strip lies outside the window";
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
    std::string file() const { return readFile(path()); }

    test::TempDir dir;
    std::unique_ptr<FormSilinder> form;
};

TEST_F(Window, StartsFromTheStoredSectionInResultMode)
{
    writeFile(path(), "500, 60, 120, 12, 19\n400, 30\n");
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

// The reports draw the window's picture with the window's own code: the
// same pixels for the same section, on the screen and in a PNG file.
TEST_F(Window, ReportsDrawTheWindowsPicture)
{
    writeFile(path(), kExample);
    open();
    const QImage& shown = drawing();
    if (shown.devicePixelRatio() != 1)
        GTEST_SKIP() << "compared at a device pixel ratio of 1";
    DesignInput in;
    in.h = 500, in.d1 = 60, in.t = 120, in.nbar = 12, in.dbar = 19, in.fy = 400, in.fc = 30;
    const std::string png = dir.file("window.png");
    ASSERT_FALSE(WritePlot(png, Plot::window, ImageFormat::png, test::SheetOf("P1", "default.txt", in, true)));
    const QImage file = QImage(QString::fromStdString(png)).convertToFormat(shown.format());
    ASSERT_EQ(file.size(), shown.size());
    EXPECT_TRUE(file == shown);
}

// On a dense screen (QT_SCALE_FACTOR=2, a suite of its own) the retained
// drawing has the screen's pixels: sharp circles, not pixel-doubled ones.
TEST_F(Window, SharpOnADenseScreen)
{
    writeFile(path(), kExample);
    open();
    const auto* picture = get<PictureBox>("Picture1");
    const QImage& image = drawing();
    const qreal dpr = picture->devicePixelRatioF();
    EXPECT_EQ(image.devicePixelRatio(), dpr);
    EXPECT_EQ(image.size(), picture->contentsRect().size() * dpr);
    if (dpr < 2)
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2 to see the dense-screen drawing";
    // Along the row through the centre, a pixel-doubled drawing repeats every
    // pixel twice; the outlines of a sharp one do not.
    const int y = image.height() / 2 + 3;
    int differingPairs = 0;
    for (int x = 0; x + 1 < image.width(); x += 2)
        differingPairs += image.pixel(x, y) != image.pixel(x + 1, y);
    EXPECT_GT(differingPairs, 4);
}

TEST_F(Window, NoPlaceholderIsEverSeen)
{
    writeFile(path(), kExample);
    open();
    for (QLabel* l : form->findChildren<QLabel*>())
        EXPECT_NE(l->text(), QStringLiteral("Kondisi keruntuhan penampang.")) << l->objectName().toStdString();
    EXPECT_NE(label(8), QStringLiteral("Label8"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_NE(text(n)->text(), QStringLiteral("Text%1").arg(n));
}

// The drawing's menu opens the section, as the window computes it, in the
// workspace; the window itself and its file stay as they were.
TEST_F(Window, OpenInWorkspaceCarriesTheSection)
{
    writeFile(path(), kExample);
    open();
    retype(3, QStringLiteral("125.5"));
    auto* action = form->findChild<QAction*>(QStringLiteral("openInWorkspace"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(get<QWidget>("Picture1")->actions().contains(action));
    action->trigger();
    Workspace* workspace = form->openedWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_TRUE(workspace->isVisible());
    const std::pair<const char*, const char*> expected[] = {
        {"h", "500"}, {"d1", "60"}, {"t", "125.5"}, {"nbar", "12"}, {"dbar", "19"}, {"fy", "400"}, {"fc", "30"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(workspace->findChild<QLineEdit*>(QString::fromLatin1(name))->text(), QString::fromLatin1(value));
    EXPECT_EQ(workspace->fileName(), QString());
    EXPECT_EQ(file(), kExample);
    EXPECT_TRUE(runShown());
    delete workspace;
}

TEST_F(Window, TypingSwitchesToInputModeAndRunComputesSavesAndRedraws)
{
    writeFile(path(), kExample);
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

// A moment stands only beside the fields it was computed from: any edit
// clears it, and a value that fails its field's test is named in the strip.
TEST_F(Window, AnEditClearsTheResultAndAFailingFieldIsNamed)
{
    writeFile(path(), kExample);
    open();
    retype(1, QString());
    EXPECT_EQ(form->penampang().h, 0);
    EXPECT_FALSE(runShown());
    EXPECT_EQ(label(8), QString());
    EXPECT_EQ(label(9), QString());
    EXPECT_EQ(message(), QStringLiteral("Dia. Balok (mm) is empty: it is not accepted (must be greater than 0)"));
    // Emptied, then 0 there and in the bar count: both named, nothing shown.
    retype(1, QStringLiteral("500"));
    retype(7, QString());
    retype(7, QStringLiteral("0"));
    retype(4, QStringLiteral("0"));
    EXPECT_EQ(label(8), QString());
    EXPECT_EQ(message(), QStringLiteral("Jumlah Tul.: 0 is not accepted (at least 4)\n"
                                        "fc (MPa): 0 is not accepted (must not be 0)"));
}

// A field left empty takes no part in a calculation, even once RUN shows.
TEST_F(Window, AnEmptyFieldIsNeverComputedWith)
{
    writeFile(path(), kExample);
    open();
    retype(5, QStringLiteral("12,5"));
    ASSERT_TRUE(runShown());
    retype(7, QString());
    clickRun();
    EXPECT_EQ(label(8), QString());
    EXPECT_TRUE(message().startsWith(QStringLiteral("Not calculated: fc (MPa) is empty."))) << message().toStdString();
    EXPECT_EQ(file(), kExample);
}

// A field read loosely keeps its note beside the result it took part in,
// where the user can see it: in result mode the strip lies in the drawing's foot.
TEST_F(Window, ALooseFieldKeepsItsNoteBesideTheResult)
{
    writeFile(path(), kExample);
    open();
    retype(5, QStringLiteral("12,5"));
    clickRun();
    ASSERT_FALSE(runShown());
    EXPECT_FALSE(label(8).isEmpty());
    const QString note = QStringLiteral("Dia. Tul. (mm): \"12,5\" is read as 12; the decimal separator is the period");
    EXPECT_EQ(message(), note);
    EXPECT_FALSE(shownMessage().isEmpty());
}

// However many messages, each one shows on a line of its own or is counted:
// a line too long is cut with a sign, and the whole text is the tool tip.
TEST_F(Window, TheStripShowsEveryMessage)
{
    writeFile(path(), kExample);
    open();
    retype(5, QStringLiteral("12,5"));
    retype(3, QStringLiteral("22mm"));
    retype(1, QStringLiteral("5 00"));
    retype(4, QStringLiteral("0"));
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "result mode" : "input mode");
        if (run) {
            retype(4, QStringLiteral("12"));
            clickRun();
        }
        const QLabel* strip = get<QLabel>("Message");
        const QFontMetrics fm(strip->font());
        const QStringList lines = shownMessage().split(QLatin1Char('\n'));
        EXPECT_LE(lines.size() * fm.lineSpacing(), strip->height() + 1);
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), strip->width()) << line.toStdString();
        const QStringList all = message().split(QLatin1Char('\n'));
        EXPECT_EQ(all.size(), run ? 3 : 4);
        if (all.size() > lines.size()) {
            EXPECT_TRUE(lines.back().contains(QStringLiteral("%1 more").arg(all.size() - lines.size() + 1)))
                << lines.back().toStdString();
        }
    }
}

// A spreadsheet workbook saved as default.txt is reported, may be computed
// with, and is never replaced.
TEST_F(Window, AWorkbookNamedDefaultTxtIsKept)
{
    const std::string book = std::string("PK\x03\x04\x14\x00\x06\x00", 8) + std::string(200, '\0');
    writeFile(path(), book);
    open();
    EXPECT_TRUE(message().contains(QStringLiteral("the file is kept"))) << message().toStdString();
    for (int n = 1; n <= 7; ++n)
        text(n)->setText(QStringLiteral("500,60,120,12,19,400,30").split(QLatin1Char(','))[n - 1]);
    clickRun();
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
    EXPECT_TRUE(message().contains(QStringLiteral("the workbook is kept"))) << message().toStdString();
    EXPECT_EQ(file(), book);
}

TEST_F(Window, FieldTests)
{
    writeFile(path(), kExample);
    struct Case {
        int field;
        const char* typed;
        double stored;
        bool showsRun;
    };
    // clang-format off
    const Case cases[] = {
        {4, "3", 3, false},   {4, "4", 4, true},     {4, "4.5", 4.5, true}, {6, "-400", -400, true},
        {6, "0", 0, false},   {6, "", 0, false},     {6, "abc", 0, false},  {7, "-1", -1, true},
        {2, "0", 0, false},   {5, "12,5", 12, true}, {3, "1 2", 12, true},  {1, "2e2", 200, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Text" << c.field << " = '" << c.typed << "'");
        open();
        retype(c.field, QString::fromLatin1(c.typed));
        const Penampang& p = form->penampang();
        const double stored[] = {p.h, p.d1, p.t, p.nbar, p.dbar, p.fy, p.fc};
        EXPECT_EQ(stored[c.field - 1], c.stored);
        EXPECT_EQ(runShown(), c.showsRun);
        EXPECT_TRUE(label(8).isEmpty());  // an edit leaves no result beside the fields
    }
}

TEST_F(Window, AValueThatFailedItsTestStillTakesPart)
{
    writeFile(path(), kExample);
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
    std::filesystem::create_directory(path());
    open();
    EXPECT_TRUE(runShown());
    EXPECT_EQ(form->height(), FormSilinder::kInputHeight);
    EXPECT_EQ(text(1)->text(), QString());
    EXPECT_EQ(label(8), QString());
    EXPECT_TRUE(message().contains(QStringLiteral("cannot read default.txt: Is a directory")))
        << message().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

TEST_F(Window, ShortFileFillsWhatWasReadAndWaitsForRun)
{
    writeFile(path(), "500,60,120,12,19\r\n400\r\n");
    open();
    EXPECT_EQ(text(6)->text(), QStringLiteral("400"));
    EXPECT_EQ(text(7)->text(), QString());
    EXPECT_TRUE(runShown());
    EXPECT_EQ(label(8), QString());
    EXPECT_TRUE(message().contains(QStringLiteral("default.txt: found 6 numbers of 7, fc is missing")));
    EXPECT_EQ(file(), "500,60,120,12,19\r\n400\r\n");  // untouched until RUN

    QTest::keyClicks(text(7), QStringLiteral("30"));
    clickRun();
    EXPECT_EQ(file(), kExample);
    EXPECT_EQ(message(), QString());
}

TEST_F(Window, RejectedCalculationNamesTheInputAndSavesNothing)
{
    writeFile(path(), kExample);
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
    // No file can be created under /proc, for root either: the start-up
    // computes the example section and cannot save it.
    openFile("/proc/default.txt");
    retype(1, QStringLiteral("550"));
    clickRun();
    EXPECT_FALSE(label(8).isEmpty());
    EXPECT_EQ(label(9), QString::fromLatin1(kUnder));
    EXPECT_TRUE(runShown());
    EXPECT_TRUE(message().startsWith(QStringLiteral("cannot save default.txt: "))) << message().toStdString();
    EXPECT_TRUE(message().endsWith(QStringLiteral("the inputs were not saved.")));
    EXPECT_FALSE(std::filesystem::exists("/proc/default.txt"));
}

// The drawing and the result offer "Copy results" and "Save calculation
// sheet…" on the right button; Ctrl+C copies the results when no field has
// the focus, and a field's own text when it has.
TEST_F(Window, CopyResultsFromTheMenuAndCtrlC)
{
    writeFile(path(), kExample);
    open();
    const QString expected =
        QStringLiteral("h = 500 mm\nd1 = 60 mm\nt = 120 mm\nnbar = 12\ndbar = 19 mm\nfy = 400 MPa\nfc = 30 MPa\n"
                       "Mn = 242.04 kN-m\n** Under - Reinforced Section **\n");
    for (const char* where : {"Picture1", "Frame3", "Label8", "Label9"}) {
        QWidget* w = get<QWidget>(where);
        ASSERT_EQ(w->contextMenuPolicy(), Qt::ActionsContextMenu) << where;
        QStringList names;
        for (const QAction* a : w->actions())
            names << a->text();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Copy results"), QStringLiteral("Save calculation sheet\u2026"),
                                      QStringLiteral("Open in workspace")}))
            << where;
    }
    QApplication::clipboard()->clear();
    get<QWidget>("Picture1")->actions().front()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    // Shortcuts reach the active window.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::clipboard()->clear();
    get<QWidget>("Picture1")->setFocus();
    QTest::keyClick(get<QWidget>("Picture1"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    text(1)->setFocus();
    text(1)->selectAll();
    QTest::keyClick(text(1), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("500"));

    // An edit takes the result away, and with it what there is to copy.
    retype(2, QStringLiteral("65"));
    EXPECT_FALSE(get<QWidget>("Picture1")->actions().front()->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    get<QWidget>("Picture1")->setFocus();
    QTest::keyClick(get<QWidget>("Picture1"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// "Save calculation sheet…" writes the window's section through the sheet
// silinder-cli draws, whole, where the dialog says; never over the input.
TEST_F(Window, SaveCalculationSheet)
{
    writeFile(path(), kExample);
    open();
    QString suggested;
    QString answer = QString::fromStdString(dir.file("pier.pdf"));
    form->setFileChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return answer;
    });
    QAction* save = get<QWidget>("Label8")->actions().at(1);
    save->trigger();
    EXPECT_EQ(suggested, QString::fromStdString(dir.file("default.pdf")));
    EXPECT_EQ(message(), QStringLiteral("Calculation sheet saved as ") + answer + QLatin1Char('.'));
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), answer, QStringLiteral("-")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    for (const char* expected : {"Hollow circular RC section: default", "242.04", kUnder, "120.687", "page 1 of 2",
                                 "Bars by depth", "residual"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(file(), kExample);

    // The input itself is refused, and stays as it was.
    answer = QString::fromStdString(path());
    save->trigger();
    EXPECT_TRUE(message().startsWith(QStringLiteral("Not saved: "))) << message().toStdString();
    EXPECT_EQ(file(), kExample);
    // A cancelled dialog saves nothing and says nothing.
    answer.clear();
    const QString before = message();
    save->trigger();
    EXPECT_EQ(message(), before);
    // A folder that cannot take the file: the reason, and no file.
    answer = QString::fromStdString(dir.file("no/such/folder/x.pdf"));
    save->trigger();
    EXPECT_TRUE(message().startsWith(QStringLiteral("cannot write "))) << message().toStdString();
}

// The strip says what kind each message is: an error in red, a confirmation
// in green, below the errors; the confirmation goes once a field is edited;
// in result mode each message has the height its font needs, on the
// drawing's background, no line of the drawing through its letters.
TEST_F(Window, TheStripsMessagesSayWhatTheyAre)
{
    writeFile(path(), kExample);
    open();
    const auto strip = [&] { return get<QLabel>("Message"); };
    const auto tones = [&] {
        const QImage shot = strip()->grab().toImage();
        int red = 0, green = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 120 && c.green() < 60 && c.blue() < 60;
                green += c.green() > 70 && c.red() < 60 && c.blue() < 60;
            }
        }
        return std::pair{red, green};
    };
    form->setFileChooser([&](QWidget*, const QString&) { return QString::fromStdString(dir.file("pier.pdf")); });
    get<QWidget>("Label8")->actions().at(1)->trigger();
    ASSERT_TRUE(message().startsWith(QStringLiteral("Calculation sheet saved as ")));
    auto [red, green] = tones();
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 20);

    // A loose field's note above it, in red; the confirmation stays green below.
    form->setFileChooser([&](QWidget*, const QString&) { return QString::fromStdString(dir.file("again.pdf")); });
    retype(5, QStringLiteral("12,5"));
    EXPECT_FALSE(message().contains(QStringLiteral("saved as"))) << message().toStdString();
    clickRun();
    get<QWidget>("Label8")->actions().at(1)->trigger();
    const QStringList lines = shownMessage().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << shownMessage().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Dia. Tul. (mm)")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Calculation sheet saved as")));
    const QFontMetrics fm(strip()->font());
    EXPECT_GE(strip()->height(), 2 * fm.lineSpacing());
    std::tie(red, green) = tones();
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    // On its own ground: no blue of the drawing's bars or rings inside it.
    const QImage shot = strip()->grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    }
    EXPECT_EQ(blue, 0);
    EXPECT_TRUE(form->rect().contains(strip()->geometry()));
    EXPECT_TRUE(get<QWidget>("Picture1")->geometry().contains(strip()->geometry()));
}

TEST_F(Window, TabOrder)
{
    writeFile(path(), "550,60,120,12,19\r\n400,30\r\n");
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
    writeFile(path(), kExample);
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
    writeFile(path(), kExample);
    open();
    const QRect run = get<QPushButton>("Command1")->geometry();
    const QRect picture = get<PictureBox>("Picture1")->geometry();
    form->resize(900, 700);
    EXPECT_EQ(get<QPushButton>("Command1")->geometry(), run);
    EXPECT_EQ(get<PictureBox>("Picture1")->geometry(), picture);
}

// A FIFO or a device at default.txt would block the start-up or read without
// end: the window opens at once, says so, and touches nothing.
TEST_F(Window, SpecialFilesAtStartupAreReportedNotRead)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0); }},
        {"a link to /dev/zero", [this] { std::filesystem::create_symlink("/dev/zero", path()); }},
        {"a link to a FIFO",
         [this] {
             ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(path("pipe"), path());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        std::filesystem::remove(path());
        std::filesystem::remove(path("pipe"));
        c.make();
        const auto type = std::filesystem::symlink_status(path()).type();
        open();
        EXPECT_TRUE(runShown());
        EXPECT_EQ(form->height(), FormSilinder::kInputHeight);
        EXPECT_TRUE(message().startsWith(QStringLiteral("default.txt is not a regular file")))
            << message().toStdString();
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(text(n)->text(), QString()) << n;
        EXPECT_EQ(std::filesystem::symlink_status(path()).type(), type);
    }
}

// The field's rule reads 1,5 as 1 and 22mm as 22, which the stored file and
// users rely on; the strip under the drawing says so while it matters.
TEST_F(Window, FieldTextThatIsNotExactlyANumberIsShown)
{
    writeFile(path(), kExample);
    open();
    struct Case {
        int field;
        const char* typed;
        const char* note;  // empty: none
    };
    const Case cases[] = {
        {5, "1,5", "Dia. Tul. (mm): \"1,5\" is read as 1; the decimal separator is the period"},
        {3, "22mm", "tebal: \"22mm\" is read as 22"},
        {1, "5 00", "Dia. Balok (mm): \"5 00\" is read as 500"},
        {7, "abc", "fc (MPa): \"abc\" is read as 0"},
        {7, " 30 ", ""},
        {5, "19", ""},
        {6, "4e2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(c.field, QString::fromLatin1(c.typed));
        const QString note = QString::fromUtf8(c.note);
        if (note.isEmpty())
            EXPECT_FALSE(message().contains(form->findChild<QLabel*>(QStringLiteral("Label%1").arg(c.field))->text()))
                << message().toStdString();
        else
            EXPECT_TRUE(message().contains(note)) << message().toStdString();
    }
    // The notes of h and t are left, in the order of the fields; once both
    // hold numbers, none.
    EXPECT_EQ(message().toStdString(), "Dia. Balok (mm): \"5 00\" is read as 500\ntebal: \"22mm\" is read as 22");
    retype(1, QStringLiteral("500"));
    retype(3, QStringLiteral("120"));
    EXPECT_EQ(message(), QString());
    clickRun();
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
}

// Whatever is in default.txt, the window opens, says what is wrong, and
// leaves the file for the user.
TEST_F(Window, BrokenFilesAtStartup)
{
    std::string garbage(4096, '\0');
    std::mt19937 rng(7);
    for (char& ch : garbage)
        ch = static_cast<char>(rng());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;  // part of the message; empty when the section is computed
    };
    const Case cases[] = {
        {"empty", "", "default.txt: found 0 numbers of 7, h is missing"},
        {"binary garbage", garbage, nullptr},
        {"10 MB of digits", std::string(10 << 20, '7'),
         "default.txt: found 0 numbers of 7 within its first 1 MiB, h is missing"},
        {"only commas", ",,,,,,,,,,,,", "Not calculated: h is 0: the outer diameter must be greater than 0."},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "500,60,120,12,19\r\n400,30\r\n",
         ""},
        {"NUL bytes", std::string("500\0\0,60,120,12,19\r\n400,30\0\r\n", 29), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(), c.bytes);
        open();
        const bool computed = !label(8).isEmpty();
        EXPECT_EQ(runShown(), !computed);
        EXPECT_EQ(form->height(), computed ? FormSilinder::kResultHeight : FormSilinder::kInputHeight);
        if (!c.says) {
            EXPECT_TRUE(computed || !message().isEmpty());
        } else if (*c.says) {
            EXPECT_TRUE(message().contains(QString::fromLatin1(c.says))) << message().toStdString();
            EXPECT_EQ(file(), c.bytes);  // not overwritten before RUN
        } else {
            EXPECT_TRUE(computed) << message().toStdString();
            EXPECT_EQ(label(8), QStringLiteral("242.04"));
            EXPECT_EQ(file(), kExample);
        }
    }
}

TEST_F(Window, WriteFailingPartWayKeepsTheOldFile)
{
    const std::string old = "500, 60, 120, 12, 19\n400, 30\n";
    writeFile(path(), old);
    open(test::writeHalfThenDiskFull);
    EXPECT_EQ(label(8), QStringLiteral("242.04"));
    EXPECT_EQ(message(),
              QStringLiteral("cannot save default.txt: No space left on device: the inputs were not saved."));
    EXPECT_TRUE(runShown());
    EXPECT_EQ(file(), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST_F(Window, SaveOntoAFolderKeepsTheFolder)
{
    writeFile(path(), kExample);
    open();
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    writeFile(path("default.txt/keep"), "x");
    retype(1, QStringLiteral("550"));
    clickRun();
    EXPECT_EQ(message(), QStringLiteral("cannot save default.txt: Is a directory: the inputs were not saved."));
    EXPECT_TRUE(runShown());
    EXPECT_EQ(readFile(path("default.txt/keep")), "x");
}

TEST_F(Window, SaveIntoAReadOnlyFolderOrOverAReadOnlyFile)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        writeFile(path(), kExample);
        open();
        const auto target = folder ? dir.path() : dir.path() / "default.txt";
        std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        retype(1, QStringLiteral("550"));
        clickRun();
        EXPECT_EQ(message(), QStringLiteral("cannot save default.txt: Permission denied: the inputs were not saved."));
        std::filesystem::permissions(target, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        EXPECT_EQ(file(), kExample);
    }
}

// Random edits and RUN clicks: after every RUN the file is the one before or a
// complete new one, and the window is always in one of its two modes.
TEST_F(Window, RandomEditsNeverLeaveAHalfState)
{
    writeFile(path(), kExample);
    open();
    std::mt19937 rng(20261222);
    // clang-format off
    const char* texts[] = {"", "0", "-5", "abc", "12,5", "1e400", "1e-300", "3", "4", "25", "2.5", " 7 ",
                           "1e300", "-0", "0.0001", ".5", "1e", "+", "999999999999999999999", "60", "120"};
    // clang-format on
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // Mostly sensible values for the field, sometimes anything at all.
    const int sensible[7][2] = {{300, 1200}, {30, 80}, {50, 150}, {4, 20}, {10, 32}, {240, 500}, {20, 50}};
    const auto randomText = [&](int field) -> QString {
        if (pick(3) != 0) {
            const auto [lo, hi] = sensible[field - 1];
            return QString::number(lo + static_cast<int>(pick(static_cast<std::size_t>(hi - lo + 1))));
        }
        return QString::fromLatin1(texts[pick(std::size(texts))]);
    };
    std::string before = file();
    int computed = 0, refused = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        if (pick(4) == 0) {
            if (!runShown())
                continue;
            const std::string wanted = FileText(form->penampang());
            clickRun();
            const std::string now = file();
            ASSERT_TRUE(now == before || now == wanted) << now;
            if (!label(8).isEmpty()) {
                ASSERT_EQ(now, wanted);  // a completed calculation saved all seven
                ++computed;
            } else {
                ++refused;
            }
            before = now;
        } else {
            const int field = 1 + static_cast<int>(pick(7));
            if (pick(5) == 0)
                retype(field, randomText(field));  // typed key by key
            else
                text(field)->setText(randomText(field));
        }
        // Input mode, or result mode with the result of the fields as they
        // are, or with none and the strip saying which field fails its test.
        const bool inputMode = runShown() && form->height() == FormSilinder::kInputHeight;
        const bool resultMode = !runShown() && form->height() == FormSilinder::kResultHeight &&
                                (!label(8).isEmpty() || message().contains(QStringLiteral("not accepted")));
        ASSERT_TRUE(inputMode || resultMode) << message().toStdString();
    }
    // The walk went through both outcomes many times.
    EXPECT_GT(computed, 50);
    EXPECT_GT(refused, 50);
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
    EXPECT_EQ(onCircle(125, 0), QColor(Qt::white));    // the ring, between the hole and the bars
    EXPECT_EQ(onCircle(180, 180), QColor(Qt::white));  // the ring, outside the bar circle
    EXPECT_EQ(at(230, 230), picture.backColor());      // outside the section
    EXPECT_FALSE(red(0, 150));                         // no bar on the vertical diameter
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
    // The workspace's settings go to a folder of the run's, not the user's.
    const silinder::test::TempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
