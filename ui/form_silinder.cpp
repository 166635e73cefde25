// SPDX-License-Identifier: MIT
#include "ui/form_silinder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/solver.h"
#include "store/angka.h"
#include "store/input_file.h"
#include "ui/picture_box.h"
#include "ui/plot_penampang.h"

namespace silinder {
namespace {

constexpr const char* kFile = "default.txt";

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

// The test an edit must pass to bring RUN back.
bool passesTest(int field, double v)
{
    switch (field) {
    case 3:
        return v >= 4;  // nbar
    case 5:
    case 6:
        return v != 0;  // fy, fc
    default:
        return v > 0;
    }
}

}  // namespace

FormSilinder::FormSilinder(QWidget* parent, WriteFn write)
    : QWidget(parent)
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

// One input row of a group: the label that names the field, then the field.
struct InputRow {
    const char* label;
    const char* text;
    int left, top, width, height;  // the label's, in twips
    int fieldTop;
};

constexpr InputRow kSectionRows[] = {
    {"Label1", "Dia. Balok (mm)", 120, 345, 1155, 285, 315},
    {"Label2", "d1 (mm)", 525, 735, 645, 285, 690},
    {"Label3", "tebal", 735, 1090, 435, 225, 1050},
    {"Label4", "Jumlah Tul.", 315, 1515, 855, 285, 1485},
    {"Label5", "Dia. Tul. (mm)", 210, 1860, 1050, 285, 1860},
};
constexpr InputRow kMaterialRows[] = {
    {"Label6", "fy (MPa)", 555, 315, 645, 240, 270},
    {"Label7", "fc (MPa)", 555, 630, 600, 195, 570},
};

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
        QLabel* l = label(group, row.label, row.text, row.left, row.top, row.width, row.height);
        fitToText(l, l->text(), px(kFieldLeft));
        Label[first + i] = l;
        const std::string name = "Text" + std::to_string(first + i + 1);
        Text[first + i] = field(group, name.c_str(), kFieldLeft, row.fieldTop);
    }
}

void FormSilinder::createResultGroup()
{
    Frame3 = frame(this, "Frame3", "Momen Nominal (kN-m)", 3675, 1275);
    Label[7] = label(Frame3, "Label8", "Label8", 210, 315, 2430, 540);
    Label[7]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label[7]->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial Black"));
    // Where Arial Black is missing, a heavy sans-serif of the same size.
    big.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    big.setPointSizeF(14.25);
    big.setWeight(QFont::Bold);
    Label[7]->setFont(big);
    Label[8] = label(Frame3, "Label9", "Kondisi keruntuhan penampang.", 210, 945, 2325, 225);
    for (const char* kondisi : {kUnderReinforced, kOverReinforced})
        fitToText(Label[8], QString::fromLatin1(kondisi), Frame3->width() - px(105));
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
    Text[0]->setFocus();
}

void FormSilinder::connectSignals()
{
    for (int i = 0; i < 7; ++i)
        connect(Text[static_cast<std::size_t>(i)], &QLineEdit::textChanged, this, [this, i] { Text_Change(i); });
    connect(Command1, &QPushButton::clicked, this, &FormSilinder::Hitung);
}

void FormSilinder::Form_Load()
{
    const BacaHasil read = bacaData(kFile, p_);
    if (read.status == BacaHasil::Status::missing) {
        // A first start in an empty folder: the example section, which the
        // calculation then saves.
        p_.h = 500, p_.d1 = 60, p_.t = 120, p_.nbar = 12, p_.dbar = 19, p_.fy = 400, p_.fc = 30;
    }
    const auto inputs = Inputs(p_);
    const int filled = read.ok() || read.status == BacaHasil::Status::missing ? 7 : read.found;
    // Each fill raises its field's Change event, which stores the value again.
    for (int i = 0; i < 7; ++i)
        Text[static_cast<std::size_t>(i)]->setText(
            i < filled ? QString::fromStdString(TeksAngka(*inputs[static_cast<std::size_t>(i)])) : QString());

    if (read.ok() || read.status == BacaHasil::Status::missing) {
        Hitung();
        return;
    }
    // A broken file is left as it is until the user presses RUN.
    ChangeInterface();
    showMessage(QString::fromStdString(read.message) + QStringLiteral(". Check the fields and press RUN."));
}

void FormSilinder::Text_Change(int field)
{
    const double value = Val(Text[static_cast<std::size_t>(field)]->text().toStdString());
    *Inputs(p_)[static_cast<std::size_t>(field)] = value;
    if (passesTest(field, value))
        ChangeInterface();
}

void FormSilinder::ChangeInterface()
{
    Command1->show();
    resize(width(), kInputHeight);
    Label[7]->setText(QString());
    Label[8]->setText(QString());
}

void FormSilinder::Hitung()
{
    const Solusi solusi = HitungMn(p_);
    if (!solusi.ok()) {
        // Nothing is saved and the last drawing stays; RUN stays to try again.
        ChangeInterface();
        showMessage(QStringLiteral("Not calculated: ") + QString::fromStdString(solusi.error) + QLatin1Char('.'));
        return;
    }
    Label[7]->setText(QString::fromStdString(FormatMomen(p_.Mn)));
    Label[8]->setText(QString::fromStdString(p_.kondisi));
    const auto saveError = saveData(kFile, p_, write_);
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
    Message->setText(text);
    Message->setVisible(!text.isEmpty());
}

}  // namespace silinder
