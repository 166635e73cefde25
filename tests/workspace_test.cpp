// SPDX-License-Identifier: MIT
// The workspace driven through its real widgets on the offscreen platform:
// what a user types and pastes, what the results show against silinder-cli
// on the same project, the out-of-date state, undo and redo, project files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "analysis/number_text.h"
#include "store/project_file.h"
#include "temp_dir.h"
#include "ui/workspace.h"

namespace silinder {
namespace {

using test::readFile;
using test::writeFile;

// Five combinations as a frame analysis program's table gives them: a
// header with units, tabs between cells, a decimal comma.
const QString kFiveCases = QStringLiteral("Case\tPu (kN)\tMux (kN-m)\tMuy (kN-m)\n"
                                          "1.4D\t26000\t4000\t0\n"
                                          "1.2D+1.6L\t24500,5\t9000\t1500\n"
                                          "1.2D+1.0E+L\t16000\t21000\t7000\n"
                                          "0.9D+1.0E\t9000\t24000,25\t-6000\n"
                                          "0.9D-1.0E\t-2500\t12000\t0\n");

class Workspace_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test's settings (recent files, geometry) in a folder of its own.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.file("config")));
        w = std::make_unique<Workspace>();
        w->setAsker([this](QWidget*, const QString& question) {
            asked << question;
            return answer;
        });
        w->show();
        waitForResults();
    }
    void TearDown() override { w.reset(); }

    template <typename T>
    T* get(const char* name) const
    {
        T* widget = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* field(const char* name) const { return get<QLineEdit>(name); }
    void type(const char* name, const QString& text) const
    {
        QLineEdit* f = field(name);
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    void choose(const char* name, const QString& text) const
    {
        auto* combo = get<QComboBox>(name);
        const int item = combo->findText(text);
        ASSERT_GE(item, 0) << text.toStdString();
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    // Waits until the results shown are those of the inputs shown.
    bool waitForResults() const
    {
        QSignalSpy shown(w.get(), &Workspace::resultsShown);
        for (int i = 0; i < 600 && !w->current(); ++i)
            shown.wait(100);
        return w->current();
    }
    QString verdict() const { return get<QLabel>("verdict")->text(); }
    QString cell(int row, int col) const
    {
        const QTableWidgetItem* item = get<QTableWidget>("results")->item(row, col);
        return item ? item->text() : QString();
    }
    void trigger(const char* action) const
    {
        auto* a = w->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // The pier of the tests: a 2.4 m shaft with two rings under ACI 318-19.
    void typePier() const
    {
        type("h", QStringLiteral("2400"));
        type("d1", QStringLiteral("75"));
        type("t", QStringLiteral("400"));
        type("nbar", QStringLiteral("48"));
        type("dbar", QStringLiteral("32"));
        type("fy", QStringLiteral("420"));
        type("fc", QStringLiteral("35"));
        type("nbar2", QStringLiteral("32"));
        type("dbar2", QStringLiteral("25"));
        type("d2", QStringLiteral("75"));
        choose("convention", QStringLiteral("aci318-19"));
    }

    test::TempDir dir;
    std::unique_ptr<Workspace> w;
    QStringList asked;
    int answer = QMessageBox::Cancel;
};

// silinder-cli's JSON of a project.
QJsonObject cliJson(const std::string& project)
{
    QProcess cli;
    cli.start(QStringLiteral(SILINDER_CLI), {QString::fromStdString(project), QStringLiteral("--json")});
    EXPECT_TRUE(cli.waitForFinished(120000));
    const QJsonDocument doc = QJsonDocument::fromJson(cli.readAllStandardOutput());
    EXPECT_TRUE(doc.isObject()) << cli.readAllStandardError().toStdString();
    return doc.object();
}

QString fixedOf(const QJsonValue& v, int decimals) { return QString::fromStdString(FixedText(v.toDouble(), decimals)); }

TEST_F(Workspace_, ATypedPierWithPastedCasesShowsTheCliNumbers)
{
    typePier();
    QGuiApplication::clipboard()->setText(kFiveCases);
    trigger("pasteCases");
    auto* cases = get<QTableWidget>("cases");
    ASSERT_EQ(cases->rowCount(), 5);
    EXPECT_EQ(cases->item(1, 0)->text(), QStringLiteral("1.2D+1.6L"));
    EXPECT_EQ(cases->item(1, 1)->text(), QStringLiteral("24500.5"));  // the decimal comma read
    EXPECT_EQ(cases->item(3, 2)->text(), QStringLiteral("24000.25"));
    ASSERT_TRUE(waitForResults());

    const std::string path = dir.file("pier.silinder");
    ASSERT_TRUE(w->saveAs(QString::fromStdString(path)));
    const QJsonObject cli = cliJson(path);
    const QJsonArray expected = cli[QStringLiteral("cases")].toArray();
    ASSERT_EQ(expected.size(), 5);
    ASSERT_EQ(get<QTableWidget>("results")->rowCount(), 5);
    int governing = -1;
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QJsonObject c = expected[row].toObject();
        EXPECT_EQ(cell(row, 0), c[QStringLiteral("case")].toString());
        EXPECT_EQ(cell(row, 1), fixedOf(c[QStringLiteral("Pu")], 1));
        EXPECT_EQ(cell(row, 2), fixedOf(c[QStringLiteral("Mu")], 1));
        // A short member is not magnified: δ is 1 where the CLI gives none.
        EXPECT_EQ(cell(row, 3), c[QStringLiteral("delta")].isNull() ? QStringLiteral("1.000")
                                                                    : fixedOf(c[QStringLiteral("delta")], 3));
        EXPECT_EQ(cell(row, 4), fixedOf(c[QStringLiteral("Mc")], 1));
        EXPECT_EQ(cell(row, 5), fixedOf(c[QStringLiteral("phiMn")], 1));
        EXPECT_EQ(cell(row, 6), fixedOf(c[QStringLiteral("ratio")], 3));
        EXPECT_EQ(cell(row, 7).startsWith(QStringLiteral("pass")),
                  c[QStringLiteral("verdict")].toString() == QStringLiteral("pass"));
        if (c[QStringLiteral("governing")].toBool())
            governing = row;
    }
    ASSERT_GE(governing, 0);
    EXPECT_TRUE(get<QTableWidget>("results")->item(governing, 0)->font().bold());
    const QJsonObject g = expected[governing].toObject();
    // The verdict line as the sheet gives it, naming the governing case and its ratio.
    EXPECT_TRUE(verdict().contains(QStringLiteral("(case %1)").arg(g[QStringLiteral("case")].toString())))
        << verdict().toStdString();
    EXPECT_TRUE(verdict().contains(fixedOf(g[QStringLiteral("ratio")], 3))) << verdict().toStdString();
    EXPECT_EQ(verdict().startsWith(QStringLiteral("OK")), cli[QStringLiteral("verdict")].toString() == "pass");
    // The checks with both numbers and their clauses, and the properties (Ag of the
    // ring: pi/4 (2400^2 - 1600^2) = 2 513 274 mm2).
    const QString checks = get<QPlainTextEdit>("checks")->toPlainText();
    EXPECT_TRUE(checks.contains(QStringLiteral("Ag = 2513274 mm2"))) << checks.toStdString();
    EXPECT_TRUE(checks.contains(QStringLiteral("(ACI 318-19 10.6.1.1)"))) << checks.toStdString();
    // The governing case's strengths, named and rounded as the text report gives them.
    EXPECT_TRUE(checks.contains(QStringLiteral("  phi = %1, phiMn = %2 kN-m, phiPn,max = ")
                                    .arg(fixedOf(g[QStringLiteral("phi")], 3), fixedOf(g[QStringLiteral("phiMn")], 2))))
        << checks.toStdString();
    EXPECT_TRUE(checks.contains(QStringLiteral("  Mn = %1 kN-m, c = ").arg(fixedOf(g[QStringLiteral("Mn")], 2))))
        << checks.toStdString();
    // The copy is tab-separated cells, the results' header first.
    trigger("copyResults");
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("case\tPu (kN)\tMu (kN-m)"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(cell(2, 0) + QLatin1Char('\t') + cell(2, 1) + QLatin1Char('\t') + cell(2, 2)));
}

// Selecting a results row draws the section as that case loads it and marks
// its point; pointing at a case on the diagram shows its numbers.
TEST_F(Workspace_, ACaseSelectedAndPointedAt)
{
    typePier();
    QGuiApplication::clipboard()->setText(kFiveCases);
    trigger("pasteCases");
    ASSERT_TRUE(waitForResults());
    auto* results = get<QTableWidget>("results");
    int governing = -1;
    for (int row = 0; row < results->rowCount(); ++row) {
        if (results->item(row, 0)->font().bold())
            governing = row;
    }
    ASSERT_GE(governing, 0);
    const int other = governing == 0 ? 1 : 0;
    EXPECT_EQ(w->sectionShown().result.input.N, std::stod(w->project().cases[static_cast<std::size_t>(governing)].Pu));
    results->selectRow(other);
    EXPECT_EQ(w->sectionShown().result.input.N, std::stod(w->project().cases[static_cast<std::size_t>(other)].Pu));
    EXPECT_TRUE(w->sectionShown().result.ok);

    // Every case is found under the pointer somewhere on the diagram.
    QWidget* diagram = get<QWidget>("diagram");
    get<QTabWidget>("resultTabs")->setCurrentIndex(0);
    QStringList seen;
    for (int y = 0; y < diagram->height(); y += 3) {
        for (int x = 0; x < diagram->width(); x += 3) {
            QHelpEvent help(QEvent::ToolTip, QPoint(x, y), diagram->mapToGlobal(QPoint(x, y)));
            QApplication::sendEvent(diagram, &help);
            const QString text = QToolTip::text();
            if (QToolTip::isVisible() && !text.isEmpty() && !seen.contains(text))
                seen << text;
        }
    }
    for (int row = 0; row < results->rowCount(); ++row) {
        const QString name = results->item(row, 0)->text();
        const bool found = std::any_of(seen.begin(), seen.end(), [&](const QString& t) {
            return t.startsWith(QStringLiteral("case %1: Pu = %2 kN, Mc = %3 kN-m")
                                    .arg(name, results->item(row, 1)->text(), results->item(row, 4)->text()));
        });
        EXPECT_TRUE(found) << name.toStdString() << " in " << seen.join('\n').toStdString();
    }
}

TEST_F(Workspace_, BetweenAnEditAndItsResultsTheOldOnesAreOutOfDate)
{
    typePier();
    QGuiApplication::clipboard()->setText(kFiveCases);
    trigger("pasteCases");
    ASSERT_TRUE(waitForResults());
    const QString before = cell(0, 5);
    EXPECT_FALSE(verdict().contains(QStringLiteral("out of date")));
    EXPECT_TRUE(get<QTableWidget>("results")->isEnabled());

    type("fc", QStringLiteral("50"));
    // At once, before any result can have come back.
    EXPECT_FALSE(w->current());
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("out of date"))) << verdict().toStdString();
    EXPECT_FALSE(get<QTableWidget>("results")->isEnabled());
    EXPECT_FALSE(get<QWidget>("diagram")->isEnabled());

    ASSERT_TRUE(waitForResults());
    EXPECT_FALSE(verdict().contains(QStringLiteral("out of date")));
    EXPECT_TRUE(get<QTableWidget>("results")->isEnabled());
    EXPECT_NE(cell(0, 5), before);  // stronger concrete, another capacity
}

TEST_F(Workspace_, ATextThatIsNoNumberIsMarkedAndNeverComputedAsZero)
{
    typePier();
    ASSERT_TRUE(waitForResults());
    type("fc", QStringLiteral("3O"));  // a letter O for a zero
    ASSERT_TRUE(waitForResults());
    EXPECT_TRUE(w->messages().contains(QStringLiteral("inputs.fc: \"3O\" is not a number")))
        << w->messages().join('\n').toStdString();
    EXPECT_EQ(field("fc")->property("fault").toString(), QStringLiteral("\"3O\" is not a number"));
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("NOT COMPUTED"))) << verdict().toStdString();
    EXPECT_EQ(get<QTableWidget>("results")->rowCount(), 0);
    // A value the engine refuses is said with its own message.
    type("fc", QStringLiteral("35"));
    type("t", QStringLiteral("1300"));
    ASSERT_TRUE(waitForResults());
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("NOT COMPUTED"))) << verdict().toStdString();
    EXPECT_TRUE(verdict().contains(QStringLiteral("t is 1300: the wall thickness must not exceed h/2 = 1200")))
        << verdict().toStdString();
    EXPECT_EQ(field("t")->property("fault").toString(),
              QStringLiteral("t is 1300: the wall thickness must not exceed h/2 = 1200"));
    EXPECT_TRUE(field("fc")->property("fault").toString().isEmpty());
    // Mended, the mark goes.
    type("t", QStringLiteral("400"));
    ASSERT_TRUE(waitForResults());
    EXPECT_TRUE(field("t")->property("fault").toString().isEmpty());
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("NOT OK")) || verdict().startsWith(QStringLiteral("OK")))
        << verdict().toStdString();
}

TEST_F(Workspace_, UndoAndRedoEveryEdit)
{
    typePier();
    ASSERT_TRUE(waitForResults());
    type("fc", QStringLiteral("40"));
    type("h", QStringLiteral("2500"));
    QGuiApplication::clipboard()->setText(QStringLiteral("E\t5000\t3000\n"));
    trigger("pasteCases");
    ASSERT_EQ(get<QTableWidget>("cases")->rowCount(), 1);

    trigger("undo");  // the paste
    EXPECT_EQ(get<QTableWidget>("cases")->rowCount(), 0);
    trigger("undo");  // h, typed in one go: one step
    EXPECT_EQ(field("h")->text(), QStringLiteral("2400"));
    EXPECT_EQ(w->project().section[0], "2400");
    trigger("undo");
    EXPECT_EQ(field("fc")->text(), QStringLiteral("35"));
    trigger("redo");
    trigger("redo");
    EXPECT_EQ(field("fc")->text(), QStringLiteral("40"));
    EXPECT_EQ(field("h")->text(), QStringLiteral("2500"));
    trigger("redo");
    ASSERT_EQ(get<QTableWidget>("cases")->rowCount(), 1);
    EXPECT_EQ(get<QTableWidget>("cases")->item(0, 1)->text(), QStringLiteral("5000"));
    // Each undone state is computed again.
    ASSERT_TRUE(waitForResults());
    EXPECT_EQ(get<QTableWidget>("results")->rowCount(), 1);
    // A choice is undone too.
    choose("convention", QStringLiteral("sni2847-2019"));
    trigger("undo");
    EXPECT_EQ(get<QComboBox>("convention")->currentText(), QStringLiteral("aci318-19"));
}

TEST_F(Workspace_, SaveAndOpenRoundTripByteForByte)
{
    Project p;
    p.identity = {"Jembatan Kali", "P3", "A. Engineer", "", ""};
    p.section = {"2400", "75", "400", "48", "32", "420", "35"};
    p.fields[5] = "aci318-19";
    p.cases = {{"D", "20000", "15000", "", ""}, {"E", "12000", "30000", "10000", "-2500.5"}};
    const std::string original = dir.file("a.silinder"), copy = dir.file("b.silinder");
    writeFile(original, ProjectText(p));
    ASSERT_TRUE(w->openFile(QString::fromStdString(original)));
    EXPECT_EQ(field("project")->text(), QStringLiteral("Jembatan Kali"));
    EXPECT_EQ(get<QComboBox>("convention")->currentText(), QStringLiteral("aci318-19"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("a.silinder"))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->isWindowModified());
    ASSERT_TRUE(w->saveAs(QString::fromStdString(copy)));
    EXPECT_EQ(readFile(copy), readFile(original));
    // Both are recent files, the last saved first.
    auto* recent = w->findChild<QMenu*>(QStringLiteral("recent"));
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_GE(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text(), QString::fromStdString(copy));
    EXPECT_EQ(recent->actions()[1]->text(), QString::fromStdString(original));

    type("fc", QStringLiteral("40"));
    EXPECT_TRUE(w->isWindowModified());
    ASSERT_TRUE(w->save());
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_NE(readFile(copy).find("\"fc\": 40"), std::string::npos);
    // A failed save says why and leaves the file whole.
    const std::string saved = readFile(copy);
    type("fc", QStringLiteral("45"));
    EXPECT_FALSE(w->saveAs(QString::fromStdString(dir.file("no/such/folder/c.silinder"))));
    EXPECT_TRUE(w->messages().join('\n').contains(QStringLiteral("not saved")))
        << w->messages().join('\n').toStdString();
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_EQ(readFile(copy), saved);
}

TEST_F(Workspace_, ClosingWithUnsavedChangesAsks)
{
    type("h", QStringLiteral("600"));
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(w->isVisible());
    answer = QMessageBox::Discard;
    EXPECT_TRUE(w->close());
}

// Each broken file opens with a message naming the key and the value, and
// what could be read is kept; nothing crashes.
TEST_F(Workspace_, BrokenProjectFilesSayWhy)
{
    Project p;
    p.section = {"600", "60", "150", "12", "22", "420", "35"};
    const std::string good = ProjectText(p);
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
        QString message;
    };
    std::string wrongType = good;
    wrongType.replace(wrongType.find("\"fc\": 35"), 8, "\"fc\": [35]");
    std::string unknownKey = good;
    unknownKey.replace(unknownKey.find("\"fc\""), 4, "\"fcc\"");
    std::string version = good;
    version.replace(version.find("\"version\": 1"), 12, "\"version\": 3");
    const Case cases[] = {
        {"not JSON", "h,d1,t\n600,60,150\n", false, QStringLiteral("Cannot open p.silinder: not a project (no JSON)")},
        {"a workbook", std::string("PK\x03\x04\x14\0\0\0", 8) + "xl/", false,
         QStringLiteral("Cannot open p.silinder: this is a spreadsheet workbook, not a project")},
        {"a wrong type", wrongType, true, QStringLiteral("inputs.fc: \"[35]\" is not a number")},
        {"an unknown key", unknownKey, true, QStringLiteral("p.silinder: inputs: unknown key \"fcc\"")},
        {"an unknown version", version, true,
         QStringLiteral("p.silinder: version: 3 is not a version this build reads")},
    };
    const std::string path = dir.file("p.silinder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        EXPECT_EQ(w->openFile(QString::fromStdString(path)), c.opens);
        EXPECT_TRUE(w->messages().join('\n').contains(c.message)) << w->messages().join('\n').toStdString();
        if (c.opens) {
            EXPECT_EQ(field("h")->text(), QStringLiteral("600"));  // what could be read is kept
        }
        ASSERT_TRUE(waitForResults());
    }
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(w->openFile(QString::fromStdString(path)));
    EXPECT_TRUE(w->messages().join('\n').startsWith(QStringLiteral("Cannot open p.silinder: cannot be read")))
        << w->messages().join('\n').toStdString();
#ifndef _WIN32
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(w->openFile(QString::fromStdString(path)));
    EXPECT_EQ(w->messages().join('\n'), QStringLiteral("Cannot open p.silinder: not a regular file"));
    std::filesystem::remove(path);
    std::filesystem::create_symlink(dir.file("gone.silinder"), path);
    EXPECT_FALSE(w->openFile(QString::fromStdString(path)));
    EXPECT_EQ(w->messages().join('\n'), QStringLiteral("Cannot open p.silinder: no such file"));
#endif
}

TEST_F(Workspace_, TheSheetOfTheResultsShown)
{
    typePier();
    QGuiApplication::clipboard()->setText(kFiveCases);
    trigger("pasteCases");
    type("project", QStringLiteral("Jembatan Kali"));
    // Out of date: no sheet of results that are not the inputs'.
    EXPECT_FALSE(w->exportSheet(QString::fromStdString(dir.file("early.pdf"))));
    EXPECT_FALSE(std::filesystem::exists(dir.file("early.pdf")));
    ASSERT_TRUE(waitForResults());
    const std::string sheet = dir.file("pier.pdf");
    ASSERT_TRUE(w->saveAs(QString::fromStdString(dir.file("pier.silinder"))));
    ASSERT_TRUE(w->exportSheet(QString::fromStdString(sheet)));
    EXPECT_EQ(readFile(sheet).substr(0, 5), "%PDF-");
    // The sheet silinder-cli --pdf makes of the same project, word for word.
    QProcess cli;
    cli.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    cli.start(QStringLiteral(SILINDER_CLI),
              {QStringLiteral("pier.silinder"), QStringLiteral("--pdf"), QStringLiteral("cli.pdf")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const auto text = [](const std::string& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString mine = text(sheet), theirs = text(dir.file("cli.pdf"));
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_TRUE(mine.contains(QStringLiteral("Jembatan Kali")));
    EXPECT_EQ(mine, theirs);
}

// The design search on the worker: the arrangements silinder-cli --design
// chooses from the same project, Use as one undoable step, and Cancel.
TEST_F(Workspace_, DesignChoosesAsTheCliDoesAndUsePutsItIntoTheInputs)
{
    type("h", QStringLiteral("600"));
    type("d1", QStringLiteral("60"));
    type("t", QStringLiteral("150"));
    type("fy", QStringLiteral("420"));
    type("fc", QStringLiteral("35"));
    choose("convention", QStringLiteral("aci318-19"));
    type("design.bars", QStringLiteral("16,19,22,25"));
    type("design.cover", QStringLiteral("40"));
    type("design.alternatives", QStringLiteral("2"));
    QGuiApplication::clipboard()->setText(QStringLiteral("case\tPu\tMux\nA\t1000\t300\nB\t3000\t200\n"));
    trigger("pasteCases");
    // No bars yet: the search chooses them, on the Design tab.
    auto* tabs = get<QTabWidget>("resultTabs");
    tabs->setCurrentIndex(tabs->count() - 1);
    QSignalSpy finished(w.get(), &Workspace::designFinished);
    QTest::mouseClick(get<QPushButton>("design"), Qt::LeftButton);
    ASSERT_TRUE(w->designing()) << w->messages().join('\n').toStdString();
    ASSERT_TRUE(finished.wait(60000));
    auto* designs = get<QTableWidget>("designs");
    ASSERT_EQ(designs->rowCount(), 3) << w->messages().join('\n').toStdString();

    // The same project with bars of its own, designed by silinder-cli.
    type("nbar", QStringLiteral("12"));
    type("dbar", QStringLiteral("22"));
    const std::string path = dir.file("pile.silinder");
    ASSERT_TRUE(w->saveAs(QString::fromStdString(path)));
    QProcess cli;
    cli.start(QStringLiteral(SILINDER_CLI), {QString::fromStdString(path), QStringLiteral("--design")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QString report = QString::fromUtf8(cli.readAllStandardOutput());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // "1     11 Ø16      2211.7     1.04   126.0  0.769  A"
        const QRegularExpression line(QStringLiteral("\\n  %1 +%2 +%3 +%4 +%5 +%6 +%7\\n")
                                          .arg(row + 1)
                                          .arg(QRegularExpression::escape(designs->item(row, 0)->text()))
                                          .arg(QRegularExpression::escape(designs->item(row, 1)->text()))
                                          .arg(QRegularExpression::escape(designs->item(row, 2)->text()))
                                          .arg(QRegularExpression::escape(designs->item(row, 5)->text()))
                                          .arg(QRegularExpression::escape(designs->item(row, 3)->text()))
                                          .arg(QRegularExpression::escape(designs->item(row, 4)->text())));
        EXPECT_TRUE(line.match(report).hasMatch()) << report.toStdString();
    }

    // Use: the second arrangement, one step, undone in one.
    designs->selectRow(1);
    QTest::mouseClick(get<QPushButton>("useDesign"), Qt::LeftButton);
    const QString chosen = designs->item(1, 0)->text();  // "8 Ø19"
    EXPECT_EQ(field("nbar")->text() + QStringLiteral(" \u00d8") + field("dbar")->text(), chosen);
    EXPECT_EQ(field("d1")->text(), QStringLiteral("49.5"));  // to the bars' centres: 40 cover + 19/2
    ASSERT_TRUE(waitForResults());
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("OK"))) << verdict().toStdString();
    trigger("undo");
    EXPECT_EQ(field("nbar")->text(), QStringLiteral("12"));
    EXPECT_EQ(field("d1")->text(), QStringLiteral("60"));

    // Cancel: a large space stopped at once chooses nothing and says so.
    type("design.bars", QStringLiteral("10,12,13,16,19,22,25,29,32,36,40,43,50,57"));
    type("design.t", QStringLiteral("150,160,170,180,190,200,210,220,230,240,250"));
    type("design.rings", QStringLiteral("2"));
    QGuiApplication::clipboard()->setText(QStringLiteral("C\t2000\t900000\n"));
    trigger("pasteCases");  // a case no arrangement carries: every arrangement is checked
    QTest::mouseClick(get<QPushButton>("design"), Qt::LeftButton);
    EXPECT_TRUE(w->designing());
    QTest::mouseClick(get<QPushButton>("cancelDesign"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(w->designing());
    EXPECT_EQ(designs->rowCount(), 0);
    EXPECT_TRUE(w->messages().join('\n').contains(QStringLiteral("cancelled")))
        << w->messages().join('\n').toStdString();
}

// A loads file as silinder-cli reads one comes in after the cases there are;
// the cases go out as such a file, which silinder-cli matches to the project.
TEST_F(Workspace_, LoadCasesImportedAndExported)
{
    typePier();
    const std::string loads = dir.file("loads.csv");
    writeFile(loads, "section,case,Pu,Mux,Muy,M1\npier,\"D, L\",1500,80,40,\nother,X,1,1,1,\npier,W,-200,100,0,-50\n");
    ASSERT_TRUE(w->importCases(QString::fromStdString(loads)));
    auto* cases = get<QTableWidget>("cases");
    ASSERT_EQ(cases->rowCount(), 2);
    EXPECT_EQ(cases->item(0, 0)->text(), QStringLiteral("D, L"));
    EXPECT_EQ(cases->item(1, 4)->text(), QStringLiteral("-50"));
    EXPECT_TRUE(w->messages().join('\n').contains(QStringLiteral("1 rows of other sections left")))
        << w->messages().join('\n').toStdString();
    // A semicolon-separated file takes a decimal comma, as silinder-cli reads it.
    writeFile(loads, "section;case;Pu;Mu\npier;E;2000,5;300,25\n");
    ASSERT_TRUE(w->importCases(QString::fromStdString(loads)));
    ASSERT_EQ(cases->rowCount(), 3);
    EXPECT_EQ(cases->item(2, 1)->text(), QStringLiteral("2000.5"));
    EXPECT_EQ(cases->item(2, 2)->text(), QStringLiteral("300.25"));
    writeFile(loads, std::string("PK\x03\x04\x14\0\0\0", 8) + "xl/");
    EXPECT_FALSE(w->importCases(QString::fromStdString(loads)));
    EXPECT_TRUE(w->messages().join('\n').contains(QStringLiteral("spreadsheet workbook")));
    ASSERT_EQ(cases->rowCount(), 3);

    const std::string project = dir.file("pier.silinder"), out = dir.file("out.csv");
    ASSERT_TRUE(w->saveAs(QString::fromStdString(project)));
    ASSERT_TRUE(w->exportCases(QString::fromStdString(out)));
    EXPECT_EQ(readFile(out), "section,case,Pu,Mux,Muy,M1\npier.silinder,\"D, L\",1500,80,40,\n"
                             "pier.silinder,W,-200,100,0,-50\npier.silinder,E,2000.5,300.25,0,\n");
    EXPECT_FALSE(w->exportCases(QString::fromStdString(project)));  // never over the project
    // silinder-cli matches the file's cases to the project, after its own.
    QProcess cli;
    cli.start(QStringLiteral(SILINDER_CLI), {QString::fromStdString(project), QStringLiteral("--json"),
                                             QStringLiteral("--loads"), QString::fromStdString(out)});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    EXPECT_EQ(json[QStringLiteral("cases")].toArray().size(), 6) << cli.readAllStandardError().toStdString();
}

// A header of semicolons whose quoted name ends in a comma is read by its
// own separator, as silinder-cli reads it: read by commas, the quote that
// closes the name opened one, and the header took the first case into itself.
TEST_F(Workspace_, AHeaderIsReadByItsOwnSeparator)
{
    typePier();
    const std::string loads = dir.file("loads.csv");
    writeFile(loads, "section;case;Pu;Mu;\"note, x,\"\npier;E;2000;300;a\npier;F;100;50;b\n");
    ASSERT_TRUE(w->importCases(QString::fromStdString(loads))) << w->messages().join('\n').toStdString();
    auto* cases = get<QTableWidget>("cases");
    ASSERT_EQ(cases->rowCount(), 2);
    EXPECT_EQ(cases->item(0, 0)->text(), QStringLiteral("E"));
    EXPECT_EQ(cases->item(1, 0)->text(), QStringLiteral("F"));
}

// A seismic pier's hinge: its curve and report at the governing case's Pu,
// the text silinder-cli --mphi gives for that case.
TEST_F(Workspace_, ThePlasticHingeAtTheGoverningCase)
{
    const std::string path = dir.file("hinge.silinder");
    writeFile(path, R"({"format": "silinder project", "version": 1,
        "inputs": {"h": 1800, "d1": 70, "t": 300, "nbar": 40, "dbar": 29, "fy": 420, "fc": 30,
                   "convention": "aci318-19", "dtie": 16, "s_tie": 90, "L": 9000},
        "cases": [{"case": "D+E", "Pu": 5000, "Mux": 4000}, {"case": "0.9D+E", "Pu": 2500, "Mux": 5200}]})");
    ASSERT_TRUE(w->openFile(QString::fromStdString(path)));
    ASSERT_TRUE(waitForResults());
    // The groups that fold away open where one of their inputs is given.
    EXPECT_TRUE(get<QWidget>("s_tie")->isVisibleTo(w.get()));
    EXPECT_FALSE(get<QWidget>("pc_n")->isVisibleTo(w.get()));
    const QString report = get<QPlainTextEdit>("hinge")->toPlainText();
    QProcess cli;
    cli.start(QStringLiteral(SILINDER_CLI), {QString::fromStdString(path), QStringLiteral("--mphi")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QString expected = QString::fromUtf8(cli.readAllStandardOutput());
    // Its report names the case that governs; the lines after the first are the CLI's for that case.
    ASSERT_TRUE(report.startsWith(QStringLiteral("hinge, case "))) << report.toStdString();
    const QString governing = report.section(QStringLiteral("case "), 1).section(QLatin1Char(':'), 0, 0);
    const QString body = report.section(QLatin1Char('\n'), 1);
    const QString header = QString::fromStdString(path) + QStringLiteral(", case ") + governing + QLatin1Char(':');
    ASSERT_TRUE(expected.contains(header)) << expected.toStdString();
    const QString mine = expected.section(header, 1)
                             .section(QLatin1Char('\n'), 1)
                             .section(QString::fromStdString(path) + QStringLiteral(", case "), 0, 0);
    EXPECT_EQ(body.trimmed(), mine.trimmed());
    EXPECT_TRUE(body.contains(QStringLiteral("mu_phi"))) << body.toStdString();
}

// The window's size and its splitters are as the last one left them.
TEST_F(Workspace_, SizeAndSplittersRemembered)
{
    w->resize(1111, 777);
    auto* split = get<QSplitter>("split");
    split->setSizes({300, 811});
    const QList<int> sizes = split->sizes();
    w.reset();
    w = std::make_unique<Workspace>();
    w->show();
    EXPECT_EQ(w->size(), QSize(1111, 777));
    EXPECT_EQ(get<QSplitter>("split")->sizes(), sizes);
}

// Help's topics are the README's sections, each shown as the README writes it.
TEST_F(Workspace_, HelpShowsTheReadmesTopics)
{
    qputenv("SILINDER_README", QByteArray(SILINDER_SOURCE_README));
    w.reset();
    w = std::make_unique<Workspace>();
    w->show();
    auto* topics = w->findChild<QMenu*>(QStringLiteral("topics"));
    ASSERT_NE(topics, nullptr);
    QStringList titles;
    for (const QAction* a : topics->actions())
        titles << a->text();
    for (const char* title : {"The workspace", "Load cases", "Design mode", "The plastic hinge of a seismic pier"})
        EXPECT_TRUE(titles.contains(QString::fromLatin1(title))) << title << " in " << titles.join(", ").toStdString();
    topics->actions().at(static_cast<int>(titles.indexOf(QStringLiteral("The workspace"))))->trigger();
    auto* text = w->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Open in workspace"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("silinder-cli [--json] [FILE...]")));  // the next section's
    qunsetenv("SILINDER_README");
}

// The form is made from the design-input table: every field by its column name.
TEST_F(Workspace_, EveryDesignInputHasItsField)
{
    for (const Input& in : kInputs)
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(in.name.data(), in.name.size())), nullptr) << in.name;
    for (const DesignField& f : kDesignFields) {
        QWidget* widget = w->findChild<QWidget*>(QString::fromLatin1(f.name.data(), f.name.size()));
        if (f.name == "N") {
            EXPECT_EQ(widget, nullptr);  // the axial load belongs to the cases
            continue;
        }
        ASSERT_NE(widget, nullptr) << f.name;
        EXPECT_FALSE(widget->toolTip().isEmpty()) << f.name;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << f.name;
        EXPECT_EQ(qobject_cast<QComboBox*>(widget) != nullptr, f.kind != DesignField::Kind::number) << f.name;
    }
    for (const auto& [key, member] : kIdentityFields)
        EXPECT_NE(w->findChild<QLineEdit*>(QString::fromLatin1(key.data(), key.size())), nullptr) << key;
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
