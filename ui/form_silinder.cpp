// SPDX-License-Identifier: MIT
#include "ui/form_silinder.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "analysis/design.h"
#include "analysis/detailing.h"
#include "analysis/number_text.h"
#include "analysis/solver.h"
#include "report/plot_penampang.h"
#include "report/sheet.h"
#include "store/input_file.h"
#include "store/number_reading.h"
#include "ui/picture_box.h"
#include "ui/workspace.h"

namespace silinder {
namespace {

// The layout is designed in twips, 15 to the pixel at 96 dpi.
constexpr int px(int twips) { return (twips + 7) / 15; }

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// Frames and labels stand on the 3D face colour, not the window's white.
void faceColoured(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(l, left, top, width, height);
    faceColoured(l);
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, int left, int top)
{
    auto* e = new QLineEdit(QString::fromLatin1(name), parent);
    e->setObjectName(QString::fromLatin1(name));
    place(e, left, top, 1335, 285);
    return e;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* title, int top, int height)
{
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    place(g, 5355, top, 2805, height);
    faceColoured(g);
    return g;
}

// A label whose text is wider than its design grows to the right, up to `right`:
// its field, or the edge of its frame.
void fitToText(QLabel* l, const QString& text, int right)
{
    const int needed = l->fontMetrics().horizontalAdvance(text) + 1;
    if (needed > l->width())
        l->resize(std::min(needed, right - l->x()), l->height());
}

}  // namespace

FormSilinder::FormSilinder(std::string inputFile, QWidget* parent, WriteFn write)
    : QWidget(parent)
    , inputFile_(std::move(inputFile))
    , write_(write)
{
    setObjectName(QStringLiteral("formSilinder"));
    setWindowTitle(QStringLiteral("Concrete Silinder (numerical programming)"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    createSectionGroup();
    createMaterialGroup();
    createResultGroup();
    createCommands();
    createActions();
    connectSignals();
    resize(px(8235), kInputHeight);

    Form_Load();
}

// Where one input's label and field stand in their group; the label's text
// is the input's own (kInputs).
struct InputRow {
    int left, top, width, height;  // the label's, in twips
    int fieldTop;
};

constexpr InputRow kSectionRows[] = {
    {120, 345, 1155, 285, 315},    // h
    {525, 735, 645, 285, 690},     // d1
    {735, 1090, 435, 225, 1050},   // t
    {315, 1515, 855, 285, 1485},   // nbar
    {210, 1860, 1050, 285, 1860},  // dbar
};
constexpr InputRow kMaterialRows[] = {
    {555, 315, 645, 240, 270},  // fy
    {555, 630, 600, 195, 570},  // fc
};
static_assert(std::size(kSectionRows) + std::size(kMaterialRows) == kInputCount);

void FormSilinder::createSectionGroup()
{
    Frame1 = frame(this, "Frame1", "Section", 105, 2340);
    addInputRows(Frame1, kSectionRows, 0);
}

void FormSilinder::createMaterialGroup()
{
    Frame2 = frame(this, "Frame2", "Material", 2520, 1065);
    addInputRows(Frame2, kMaterialRows, 5);
}

void FormSilinder::addInputRows(QGroupBox* group, std::span<const InputRow> rows, std::size_t first)
{
    constexpr int kFieldLeft = 1305;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InputRow& row = rows[i];
        const std::size_t k = first + i;
        const std::string number = std::to_string(k + 1);
        QLabel* l = label(group, ("Label" + number).c_str(), std::string(kInputs[k].label).c_str(), row.left, row.top,
                          row.width, row.height);
        fitToText(l, l->text(), px(kFieldLeft));
        Label[k] = l;
        Text[k] = field(group, ("Text" + number).c_str(), kFieldLeft, row.fieldTop);
    }
}

void FormSilinder::createResultGroup()
{
    Frame3 = frame(this, "Frame3", "Momen Nominal (kN-m)", 3675, 1275);
    momentLabel = label(Frame3, "Label8", "Label8", 210, 315, 2430, 540);
    momentLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    momentLabel->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial Black"));
    // Where Arial Black is missing, a heavy sans-serif of the same size.
    big.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    big.setPointSizeF(14.25);
    big.setWeight(QFont::Bold);
    momentLabel->setFont(big);
    conditionLabel = label(Frame3, "Label9", "Kondisi keruntuhan penampang.", 210, 945, 2325, 225);
    for (const char* kondisi : {kUnderReinforced, kOverReinforced})
        fitToText(conditionLabel, QString::fromLatin1(kondisi), Frame3->width() - px(105));
}

void FormSilinder::createCommands()
{
    Command1 = new QPushButton(QStringLiteral("RUN"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 5355, 5040, 2805, 330);

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    place(Picture1, 105, 105, 5055, 4845);

    Message = new MessageStrip(this);
    Message->setObjectName(QStringLiteral("Message"));
    QPalette pal = Message->palette();
    pal.setColor(QPalette::Window, Picture1->backColor());
    Message->setPalette(pal);
    placeMessage(false);

    // Tab order: Text1, Text2, Text4, Text6, Text7, Text5, RUN, the drawing, Text3.
    QWidget* order[] = {Text[0], Text[1], Text[3], Text[5], Text[6], Text[4], Command1, Picture1, Text[2]};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QLabel* l : Label)
        l->setFocusPolicy(Qt::NoFocus);
    momentLabel->setFocusPolicy(Qt::NoFocus);
    conditionLabel->setFocusPolicy(Qt::NoFocus);
    Text[0]->setFocus();
}

Workspace* FormSilinder::openedWorkspace() const { return opened_.data(); }

void FormSilinder::createActions()
{
    chooseFile_ = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save calculation sheet"), suggested,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    copyAction_ = new QAction(QStringLiteral("Copy results"), this);
    sheetAction_ = new QAction(QStringLiteral("Save calculation sheet\u2026"), this);
    workspaceAction_ = new QAction(QStringLiteral("Open in workspace"), this);
    workspaceAction_->setObjectName(QStringLiteral("openInWorkspace"));
    connect(copyAction_, &QAction::triggered, this, &FormSilinder::copyResults);
    connect(sheetAction_, &QAction::triggered, this, &FormSilinder::saveSheet);
    // The section as the window computes it, in a new project of the workspace.
    connect(workspaceAction_, &QAction::triggered, this, [this] {
        Project project;
        for (std::size_t i = 0; i < kInputCount; ++i)
            project.section[i] = ShortestText(InputValue(p_, i));
        auto* workspace = new Workspace;
        workspace->setAttribute(Qt::WA_DeleteOnClose);
        workspace->startWith(project);
        workspace->show();
        opened_ = workspace;
    });
    // On the drawing and on the result, by the right mouse button.
    for (QWidget* w : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Frame3),
                       static_cast<QWidget*>(momentLabel), static_cast<QWidget*>(conditionLabel)}) {
        w->addAction(copyAction_);
        w->addAction(sheetAction_);
        w->addAction(workspaceAction_);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    // Ctrl+C copies the results; a field with the focus copies its own text first.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &FormSilinder::copyResults);
    setResult(std::nullopt);
}

void FormSilinder::setResult(std::optional<Solution> solution)
{
    solution_ = std::move(solution);
    copyAction_->setEnabled(solution_.has_value());
    sheetAction_->setEnabled(solution_.has_value());
}

QString FormSilinder::resultsText() const
{
    if (!solution_)
        return QString();
    QStringList lines;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const Input& in = kInputs[i];
        QString line = QString::fromUtf8(in.name.data(), static_cast<int>(in.name.size())) + QStringLiteral(" = ") +
                       QString::fromStdString(FileNumberText(InputValue(p_, i)));
        if (!in.unit.empty())
            line += QLatin1Char(' ') + QString::fromUtf8(in.unit.data(), static_cast<int>(in.unit.size()));
        lines << line;
    }
    lines << QStringLiteral("Mn = ") + momentLabel->text() + QStringLiteral(" kN-m");
    lines << conditionLabel->text();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void FormSilinder::copyResults()
{
    if (solution_)
        QGuiApplication::clipboard()->setText(resultsText());
}

void FormSilinder::saveSheet()
{
    if (!solution_)
        return;
    const QFileInfo input(QString::fromStdString(inputFile_));
    const QString suggested = input.absoluteDir().filePath(input.completeBaseName() + QStringLiteral(".pdf"));
    const QString chosen = chooseFile_(this, suggested);
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    if (SameFile(path, inputFile_)) {
        showMessage(QStringLiteral("Not saved: ") + chosen +
                    QStringLiteral(" is the window's input file; give the sheet another name."));
        return;
    }
    // The window's section, as silinder-cli draws it: the window's solution
    // and the same sheet.
    SectionResult result = WindowResult(p_, *solution_);
    result.warnings = DetailingWarnings(result.input);
    result.properties = Properties(result.input);
    if (auto error =
            WritePdf(path, SheetOf(input.completeBaseName().toStdString(), inputFile_, {}, DrawableOf(result))))
        showMessage(QString::fromStdString(*error));
    else
        showMessage(QStringLiteral("Calculation sheet saved as ") + chosen + QLatin1Char('.'),
                    MessageStrip::Tone::confirmation);
}

void FormSilinder::connectSignals()
{
    for (std::size_t i = 0; i < kInputCount; ++i)
        connect(Text[i], &QLineEdit::textChanged, this, [this, i] { Text_Change(i); });
    connect(Command1, &QPushButton::clicked, this, &FormSilinder::Hitung);
}

void FormSilinder::Form_Load()
{
    loading_ = true;
    const ReadResult read = bacaData(inputFile_, p_);
    // A workbook saved as default.txt is the user's, not this program's to replace.
    keepFile_ = read.status == ReadResult::Status::workbook;
    if (read.status == ReadResult::Status::missing) {
        // A first start in an empty folder: the example section, which the
        // calculation then saves.
        p_ = WithInputs({500, 60, 120, 12, 19, 400, 30});
    }
    const std::size_t filled =
        read.ok() || read.status == ReadResult::Status::missing ? kInputCount : static_cast<std::size_t>(read.found);
    // Each fill raises its field's Change event, which stores the value again.
    for (std::size_t i = 0; i < kInputCount; ++i)
        Text[i]->setText(i < filled ? QString::fromStdString(FileNumberText(InputValue(p_, i))) : QString());
    loading_ = false;

    if (read.ok() || read.status == ReadResult::Status::missing) {
        Hitung();
        return;
    }
    // A broken file is left as it is until the user presses RUN.
    ChangeInterface();
    showMessage(QString::fromStdString(read.message) +
                (keepFile_ ? QStringLiteral(". The window may compute, but the file is kept.")
                           : QStringLiteral(". Check the fields and press RUN.")));
}

// What the strip says of a field: how its text was read where that is not
// exactly a number, and that its value is not accepted where it fails its
// test; empty when there is nothing to say.
QString FormSilinder::fieldNote(std::size_t field) const
{
    const std::string text = Text[field]->text().toStdString();
    const double value = InputValue(p_, field);
    const QString label = QString::fromUtf8(kInputs[field].label.data(), static_cast<int>(kInputs[field].label.size()));
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    const std::optional<double> exact = ParseNumber(text);
    const bool loose = !blank && !(exact && *exact == value);
    const bool failing = edited_[field] && !PassesFieldTest(kInputs[field].test, value);
    QString note;
    if (blank && failing)
        return label + QStringLiteral(" is empty: it is not accepted (") + ruleText(kInputs[field].test) +
               QLatin1Char(')');
    if (loose) {
        // The field's rule reads 1,5 as 1 and 22mm as 22; say so rather than
        // let a wrong number pass unseen.
        note = label + QStringLiteral(": \"") + Text[field]->text() + QStringLiteral("\" is read as ") +
               QString::fromStdString(FileNumberText(value));
        if (text.find(',') != std::string::npos)
            note += QStringLiteral("; the decimal separator is the period");
    }
    if (failing) {
        note += note.isEmpty() ? label + QStringLiteral(": ") + QString::fromStdString(FileNumberText(value))
                               : QStringLiteral(", which");
        note += QStringLiteral(" is not accepted (") + ruleText(kInputs[field].test) + QLatin1Char(')');
    }
    return note;
}

QString FormSilinder::ruleText(FieldTest test)
{
    switch (test) {
    case FieldTest::atLeastFour:
        return QStringLiteral("at least 4");
    case FieldTest::nonZero:
        return QStringLiteral("must not be 0");
    default:
        return QStringLiteral("must be greater than 0");
    }
}

void FormSilinder::Text_Change(std::size_t field)
{
    const std::string text = Text[field]->text().toStdString();
    const double value = TextToNumber(text);
    InputValue(p_, field) = value;
    if (!loading_) {
        edited_[field] = true;
        // The moment shown was computed from the fields as they were.
        momentLabel->setText(QString());
        conditionLabel->setText(QString());
        setResult(std::nullopt);
    }
    // What was done was done with the fields as they were.
    if (!loading_ && statusTone_ == MessageStrip::Tone::confirmation && !status_.isEmpty()) {
        status_.clear();
        refreshMessage();
    }
    const QString note = fieldNote(field);
    if (note != fieldNotes_[field]) {
        fieldNotes_[field] = note;
        refreshMessage();
    }
    if (PassesFieldTest(kInputs[field].test, value))
        ChangeInterface();
}

void FormSilinder::ChangeInterface()
{
    Command1->show();
    resize(width(), kInputHeight);
    momentLabel->setText(QString());
    conditionLabel->setText(QString());
    setResult(std::nullopt);
    placeMessage(false);
}

void FormSilinder::Hitung()
{
    // A field without a number is no input: a moment computed with it as 0
    // would stand beside an empty field.
    QStringList empty;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (Text[i]->text().trimmed().isEmpty())
            empty << QString::fromUtf8(kInputs[i].label.data(), static_cast<int>(kInputs[i].label.size()));
    }
    if (!empty.isEmpty()) {
        ChangeInterface();
        showMessage(QStringLiteral("Not calculated: ") + empty.join(QStringLiteral(", ")) +
                    (empty.size() == 1 ? QStringLiteral(" is empty.") : QStringLiteral(" are empty.")));
        return;
    }
    const Solution solution = HitungMn(p_);
    if (!solution.ok()) {
        // Nothing is saved and the last drawing stays; RUN stays to try again.
        ChangeInterface();
        showMessage(QStringLiteral("Not calculated: ") + QString::fromStdString(solution.error) + QLatin1Char('.'));
        return;
    }
    momentLabel->setText(QString::fromStdString(MomentText(p_.Mn)));
    conditionLabel->setText(QString::fromStdString(p_.kondisi));
    setResult(solution);
    std::string note;
    const auto saveError = keepFile_ ? std::nullopt : saveData(inputFile_, p_, write_, &note);
    if (saveError) {
        // The results stand, but RUN stays so that the save can be tried again.
        Command1->show();
        resize(width(), kInputHeight);
        placeMessage(false);
        showMessage(QString::fromStdString(*saveError) + QStringLiteral(": the inputs were not saved."));
    } else {
        Command1->hide();
        resize(width(), kResultHeight);
        placeMessage(true);
        if (keepFile_)
            showMessage(QString::fromStdString(std::string(kWorkbookHint)) +
                        QStringLiteral("; the workbook is kept and the inputs are not saved."));
        else if (!note.empty())
            showMessage(QStringLiteral("Saved, but ") + QString::fromStdString(note) + QLatin1Char('.'));
        else
            showMessage(QString());
    }
    Plot_Penampang(*Picture1, p_);
}

void FormSilinder::placeMessage(bool resultMode)
{
    resultMode_ = resultMode;
    refreshMessage();
}

void FormSilinder::showMessage(const QString& text, MessageStrip::Tone tone)
{
    status_ = text;
    statusTone_ = tone;
    refreshMessage();
}

void FormSilinder::refreshMessage()
{
    // Errors first, the notes on fields, a confirmation last: what went
    // wrong is never pushed out of sight by what went right.
    using Tone = MessageStrip::Tone;
    QStringList lines;
    std::vector<Tone> tones;
    if (!status_.isEmpty() && statusTone_ == Tone::error)
        lines << status_, tones.push_back(Tone::error);
    for (const QString& note : fieldNotes_) {
        if (!note.isEmpty())
            lines << note, tones.push_back(Tone::error);
    }
    if (!status_.isEmpty() && statusTone_ == Tone::confirmation)
        lines << status_, tones.push_back(Tone::confirmation);
    // Below the drawing with RUN, in room for two lines; without RUN the
    // window ends at the drawing, and the strip stands in its foot, as high
    // as its lines need (three at most), on the drawing's background.
    const QFontMetrics fm(Message->font());
    if (resultMode_) {
        const int needed = static_cast<int>(std::min<qsizetype>(std::max<qsizetype>(lines.size(), 1), 3));
        const int height = std::max(25, needed * fm.lineSpacing() + 2);
        Message->setGeometry(Picture1->x() + 2, Picture1->y() + Picture1->height() - 2 - height, Picture1->width() - 4,
                             height);
    } else {
        place(Message, 105, 4980, 5055, 465);
    }
    // One line a message, cut at the strip's width with a sign; where there
    // are more than fit, the last line says how many more. The whole text is
    // the strip's tool tip.
    const int fit = std::max(1, Message->height() / fm.lineSpacing());
    QStringList shown;
    std::vector<Tone> shownTones;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (shown.size() + 1 == fit && lines.size() > fit) {
            const qsizetype more = lines.size() - shown.size();
            shown << QStringLiteral("\u2026 %1 more messages: point here to read them all").arg(more);
            shownTones.push_back(Tone::error);
            break;
        }
        shown << fm.elidedText(lines[i], Qt::ElideRight, Message->width() - 2);
        shownTones.push_back(tones[static_cast<std::size_t>(i)]);
    }
    Message->setLines(shown, shownTones, lines.join(QLatin1Char('\n')));
    Message->setVisible(!lines.isEmpty());
    Message->raise();
}

}  // namespace silinder
