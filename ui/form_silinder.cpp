// SPDX-License-Identifier: MIT
#include "ui/form_silinder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/number_text.h"
#include "analysis/solver.h"
#include "report/plot_penampang.h"
#include "store/input_file.h"
#include "store/number_reading.h"
#include "ui/picture_box.h"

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

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = Message->palette();
    pal.setColor(QPalette::WindowText, QColor(176, 0, 0));
    Message->setPalette(pal);
    place(Message, 105, 4980, 5055, 465);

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

void FormSilinder::connectSignals()
{
    for (std::size_t i = 0; i < kInputCount; ++i)
        connect(Text[i], &QLineEdit::textChanged, this, [this, i] { Text_Change(i); });
    connect(Command1, &QPushButton::clicked, this, &FormSilinder::Hitung);
}

void FormSilinder::Form_Load()
{
    const ReadResult read = bacaData(inputFile_, p_);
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

    if (read.ok() || read.status == ReadResult::Status::missing) {
        Hitung();
        return;
    }
    // A broken file is left as it is until the user presses RUN.
    ChangeInterface();
    showMessage(QString::fromStdString(read.message) + QStringLiteral(". Check the fields and press RUN."));
}

void FormSilinder::Text_Change(std::size_t field)
{
    const std::string text = Text[field]->text().toStdString();
    const double value = TextToNumber(text);
    InputValue(p_, field) = value;
    // The field's rule reads 1,5 as 1 and 22mm as 22; say so rather than let
    // a wrong number pass unseen.
    QString note;
    const std::optional<double> exact = ParseNumber(text);
    if (!(exact && *exact == value) && text.find_first_not_of(" \t") != std::string::npos) {
        note = QString::fromUtf8(kInputs[field].label.data(), static_cast<int>(kInputs[field].label.size())) +
               QStringLiteral(": \"") + Text[field]->text() + QStringLiteral("\" is read as ") +
               QString::fromStdString(FileNumberText(value));
        if (text.find(',') != std::string::npos)
            note += QStringLiteral("; the decimal separator is the period");
    }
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
}

void FormSilinder::Hitung()
{
    const Solution solution = HitungMn(p_);
    if (!solution.ok()) {
        // Nothing is saved and the last drawing stays; RUN stays to try again.
        ChangeInterface();
        showMessage(QStringLiteral("Not calculated: ") + QString::fromStdString(solution.error) + QLatin1Char('.'));
        return;
    }
    momentLabel->setText(QString::fromStdString(MomentText(p_.Mn)));
    conditionLabel->setText(QString::fromStdString(p_.kondisi));
    const auto saveError = saveData(inputFile_, p_, write_);
    if (saveError) {
        // The results stand, but RUN stays so that the save can be tried again.
        Command1->show();
        resize(width(), kInputHeight);
        showMessage(QString::fromStdString(*saveError) + QStringLiteral(": the inputs were not saved."));
    } else {
        showMessage(QString());
        Command1->hide();
        resize(width(), kResultHeight);
    }
    Plot_Penampang(*Picture1, p_);
}

void FormSilinder::showMessage(const QString& text)
{
    status_ = text;
    refreshMessage();
}

void FormSilinder::refreshMessage()
{
    QStringList lines;
    if (!status_.isEmpty())
        lines << status_;
    for (const QString& note : fieldNotes_) {
        if (!note.isEmpty())
            lines << note;
    }
    Message->setText(lines.join(QLatin1Char('\n')));
    Message->setVisible(!lines.isEmpty());
}

}  // namespace silinder
