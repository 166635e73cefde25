// SPDX-License-Identifier: MIT
#include "ui/workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "analysis/convention.h"
#include "analysis/hinge_text.h"
#include "analysis/number_text.h"
#include "analysis/quantities.h"
#include "analysis/section_job.h"
#include "report/canvas.h"
#include "report/sheet.h"
#include "store/csv.h"
#include "store/field_text.h"
#include "store/input_file.h"
#include "store/number_reading.h"

#ifndef SILINDER_VERSION
// The build can define this. It has to be a string literal, because the About box wraps it in
// QStringLiteral.
#define SILINDER_VERSION "dev"
#endif

namespace silinder {
namespace {

// The length is passed along, so a view that does not end in a null character converts correctly.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s8(const QString& s) { return s.toUtf8().toStdString(); }

// The fill for a faulty line edit or combo box. markFaults() takes it off by setting an empty
// style sheet, and paints faulty table cells in the same colour, 255, 224, 224.
const QString kInvalidStyle = QStringLiteral("background: #ffe0e0;");
constexpr int kMaxRecent = 8;

// A number as the CLI's report prints it; a dash where there is none.
QString fixed(double v, int decimals)
{
    // Both infinities and NaN become the dash, so FixedText() is handed finite numbers here.
    return std::isfinite(v) ? q(FixedText(v, decimals)) : QStringLiteral("\u2014");
}

// The names a choice field takes, as silinder-cli takes them.
std::vector<QString> choicesOf(const DesignField& f)
{
    // An empty list makes addField() build a line edit; a list with names in it makes it build a
    // combo box.
    std::vector<QString> out;
    for (std::string_view name : DesignFieldChoices(f))
        out.push_back(q(name));
    return out;
}

// Where a design field stands in the form. Fields of the general group are
// placed by what they describe; one the workspace does not know yet goes
// with the code's, so a new line in the table needs no code here.
QString groupOf(const DesignField& f)
{
    // The title returned must be spelled exactly as in kGroups: buildForm() looks it up with
    // std::map::at(), which throws on a title it does not hold. The field's own group is asked
    // first; the name lists below matter just for fields that fall to the default.
    switch (f.group) {
    case DesignField::Group::slender:
        return QStringLiteral("Slender member");
    case DesignField::Group::prestress:
        return QStringLiteral("Prestress (spun pile)");
    case DesignField::Group::hinge:
        return QStringLiteral("Plastic hinge (seismic)");
    default:
        break;
    }
    static const std::string_view inner[] = {"nbar2", "dbar2", "d2"};
    static const std::string_view ties[] = {"ties", "dtie"};
    if (std::find(std::begin(inner), std::end(inner), f.name) != std::end(inner))
        return QStringLiteral("Inner ring");
    if (std::find(std::begin(ties), std::end(ties), f.name) != std::end(ties))
        return QStringLiteral("Ties or spiral");
    return QStringLiteral("Code and detailing");
}

// The groups in the form's order, and which fold away when unused.
const QStringList kGroups{QStringLiteral("Identity"),
                          QStringLiteral("Section"),
                          QStringLiteral("Outer ring"),
                          QStringLiteral("Inner ring"),
                          QStringLiteral("Ties or spiral"),
                          QStringLiteral("Materials"),
                          QStringLiteral("Code and detailing"),
                          QStringLiteral("Slender member"),
                          QStringLiteral("Prestress (spun pile)"),
                          QStringLiteral("Plastic hinge (seismic)")};
bool folds(const QString& group)
{
    // Folding goes by how the title begins. A group renamed so that it no longer starts with one
    // of these words would stand open without a tick box.
    return group.startsWith(QStringLiteral("Prestress")) || group.startsWith(QStringLiteral("Plastic"));
}

QString sectionGroupOf(std::string_view name)
{
    // A section input that is not named here lands in the outer ring, so a new entry in kInputs
    // still gets a row in the form.
    if (name == "h" || name == "t")
        return QStringLiteral("Section");
    if (name == "fy" || name == "fc")
        return QStringLiteral("Materials");
    return QStringLiteral("Outer ring");
}

QString labelOf(std::string_view name, std::string_view unit)
{
    // The name "h" with the unit "mm" gives "h (mm)"; with an empty unit it stays "h".
    return unit.empty() ? q(name) : q(name) + QStringLiteral(" (") + q(unit) + QStringLiteral(")");
}

// The headings stand in the order of kCaseMembers and kCaseKeys, since showProject(),
// readCasesTable() and markFaults() use one index for the column and for the member or key.
const QStringList kCaseHeaders{QStringLiteral("case"), QStringLiteral("Pu (kN)"), QStringLiteral("Mux (kN-m)"),
                               QStringLiteral("Muy (kN-m)"), QStringLiteral("M1 (kN-m)")};

// The README: where SILINDER_README names it, else installed beside the
// program (share/doc/silinder) or in the source tree above a build's bin/.
QString readmePath()
{
    // A path given here is returned without a look at the disk and without falling back on the
    // installed copy. If it names no file, readmeLines() yields nothing and the Topics menu says
    // that the README is not installed.
    const QString given = qEnvironmentVariable("SILINDER_README");
    if (!given.isEmpty())
        return given;
    const QDir bin(QCoreApplication::applicationDirPath());
    // Both candidates are relative to the program's own folder, not the working directory. For a
    // program in build/bin the second one is the README beside build. The canonical path returned
    // has the ".." steps resolved.
    for (const QString& candidate : {bin.filePath(QStringLiteral("../share/doc/silinder/README.md")),
                                     bin.filePath(QStringLiteral("../../README.md"))}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

QStringList readmeLines(const QString& path)
{
    // A missing, unreadable or unnamed file gives an empty list, not an error. Text mode turns CR
    // LF into LF, which lets showTopic() compare a whole line with a heading. At most 4 << 20 =
    // 4,194,304 bytes are read; anything after that is left out.
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.read(4 << 20)).split(QLatin1Char('\n'));
}

}  // namespace

// The sheet's drawings on the screen: the interaction diagram or the
// section, drawn by the sheet's own functions from the results given;
// greyed while they are out of date.
class SheetView : public QWidget {
public:
    // The kind decides in paintEvent() which drawing function runs and what the results must hold
    // for it. Tooltips on cases exist for the diagram alone.
    enum class Kind { diagram, section, hinge };
    SheetView(Kind kind, QWidget* parent)
        : QWidget(parent)
        , kind_(kind)
    {
        setMinimumSize(240, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The view borrows the data and reads it again at each repaint and tooltip, so the caller must
    // keep it alive at that address until another pointer is set. Null is allowed and shows "No
    // results".
    void setData(const SheetData* data)
    {
        data_ = data;
        update();
    }

    // The numbers of the case drawn nearest `pos`, within a few pixels; empty where none is.
    QString caseNear(QPointF pos) const
    {
        // The other kinds have no case points, and without a curve paintEvent() draws no diagram,
        // so there is nothing to point at.
        if (kind_ != Kind::diagram || !data_ || data_->diagram.curve.empty())
            return {};
        // The scale is built from the same area() that paintEvent() hands to DrawInteraction(). If
        // the two rectangles differed, the pointer would be matched against places where no point
        // is drawn.
        const InteractionScale scale = InteractionScaleOf(area(), *data_);
        const CaseResult* nearest = nullptr;
        // This is the reach in pixels, and the comparison below is strict. A point 3 across and 4
        // down is 5 away and is found; one 6 across and 8 down is 10 away and is not. Of two
        // points equally near, the earlier case stays.
        double best = 10;
        for (const CaseResult& c : data_->result.cases) {
            // A case that failed, or one without finite coordinates, has no place on the diagram
            // and would spoil the distance.
            if (!c.ok() || !std::isfinite(c.Mc) || !std::isfinite(c.Pu))
                continue;
            const QPointF d = scale.at(c.Mc, c.Pu) - pos;
            const double distance = std::hypot(d.x(), d.y());
            if (distance < best) {
                best = distance;
                nearest = &c;
            }
        }
        if (!nearest)
            return {};
        const bool code = data_->result.input.convention->factored();
        // The seven texts go into a single arg() call, which fills the places in one pass. With
        // chained calls a case name that contains "%2" would be taken for a placeholder.
        return tr("case %1: Pu = %2 kN, Mc = %3 kN-m, %4 = %5 kN-m, ratio %6, %7")
            .arg(q(nearest->name), fixed(nearest->Pu, 1), fixed(nearest->Mc, 1),
                 code ? QStringLiteral("\u03c6Mn") : QStringLiteral("Mn"), fixed(nearest->phiMn, 1),
                 fixed(nearest->ratio, 3), nearest->passes() ? tr("pass") : tr("FAIL"));
    }

protected:
    bool event(QEvent* e) override
    {
        // Tooltips are answered here because the text depends on the pointer's position, which a
        // fixed widget tooltip cannot follow. Away from a point, the tip still on screen is
        // hidden. Returning true ends the handling of the event.
        if (e->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(e);
            const QString text = caseNear(help->pos());
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        const QRectF area = this->area();
        // The test keeps the drawing functions from being called without what they draw: each kind
        // needs results that are ok, the diagram also needs a curve, and the hinge view also needs
        // hinge results.
        const bool drawable = data_ && data_->result.ok &&
                              (kind_ == Kind::section || (kind_ == Kind::diagram && !data_->diagram.curve.empty()) ||
                               (kind_ == Kind::hinge && data_->result.hinge));
        if (!drawable) {
            painter.setPen(Qt::gray);
            painter.drawText(rect(), Qt::AlignCenter, tr("No results"));
            return;
        }
        Canvas canvas(&painter, size());
        if (kind_ == Kind::diagram)
            DrawInteraction(canvas, area, *data_);
        else if (kind_ == Kind::hinge)
            DrawMomentCurvature(canvas, area, *data_);
        else
            DrawSection(canvas, SectionSquare(area), *data_);
        // Out-of-date results stay readable under a half-transparent white veil. markOutOfDate()
        // disables the view and showEvaluation() enables it again.
        if (!isEnabled())
            painter.fillRect(rect(), QColor(255, 255, 255, 150));
    }

private:
    // The margin of 6 pixels on each side is set in this one place, which keeps drawing and hit
    // testing in the same rectangle.
    QRectF area() const { return QRectF(rect()).adjusted(6, 6, -6, -6); }

    Kind kind_;
    // Not owned. It points at the window's copies or into its evaluation, or is null.
    const SheetData* data_ = nullptr;
};

// One edit of the inputs or the cases: the project before and after.
// Typing on in one field is one step.
class EditCommand : public QUndoCommand {
public:
    // Whole projects are stored, so undo needs no knowledge of what kind of edit it was. `field`
    // is the index of the form field typed in, or -1 for an edit that must remain a step of its
    // own.
    EditCommand(std::function<void(const Project&)> apply, Project before, Project after, int field)
        : apply_(std::move(apply))
        , before_(std::move(before))
        , after_(std::move(after))
        , field_(field)
    {
    }
    void undo() override { apply_(before_); }
    void redo() override
    {
        // Pushed after the edit was made: the first redo has nothing to do.
        if (first_) {
            // QUndoStack::push() calls redo() at once. Applying the project then would show, mark
            // and compute the same state a second time, on top of what edited() does.
            first_ = false;
            return;
        }
        apply_(after_);
    }
    // The stack offers a command for merging when its id equals that of the command before it and
    // is not -1. Table edits, pasted cases and a design taken over therefore stay separate steps,
    // while field edits get as far as mergeWith().
    int id() const override { return field_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The cast holds because the stack calls this just for equal ids, and EditCommand is the
        // class pushed onto this stack.
        const auto* o = static_cast<const EditCommand*>(other);
        if (o->field_ != field_)
            return false;
        // The earliest `before_` is kept and the latest `after_` taken over. Typing "1", "12",
        // "120" into an empty field leaves one step, from empty to "120". Going to another field
        // starts a new step.
        after_ = o->after_;
        return true;
    }

private:
    std::function<void(const Project&)> apply_;
    Project before_, after_;
    int field_;
    bool first_ = true;
};

// The order matters. The undo stack exists before buildMenus() makes actions from it, and the
// form, the case table and the results exist before startWith() fills them and starts the first
// evaluation.
Workspace::Workspace(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("workspace"));
    // One thread per pool means one job at a time in each. Evaluations and the design search have
    // separate pools, so a long search does not hold up the results for inputs that are edited
    // meanwhile.
    pool_.setMaxThreadCount(1);
    designPool_.setMaxThreadCount(1);
    undo_ = new QUndoStack(this);
    // The title bar shows whether the project is changed, and the stack's clean state is the
    // source of that. Undoing back to the saved state clears the mark too.
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("split"));
    auto* scroll = new QScrollArea(split_);
    scroll->setWidgetResizable(true);
    auto* form = new QWidget(scroll);
    // The form gets its layout before the scroll area takes it; Qt requires this order for the
    // contents to show.
    buildForm(form);
    scroll->setWidget(form);
    scroll->setMinimumWidth(form->sizeHint().width() + 24);

    auto* right = new QSplitter(Qt::Vertical, split_);
    right->setObjectName(QStringLiteral("rightSplit"));
    auto* casesHost = new QWidget(right);
    buildCases(casesHost);
    resultsPanel_ = new QWidget(right);
    buildResults(resultsPanel_);
    right->setStretchFactor(1, 3);
    split_->setStretchFactor(1, 1);
    setCentralWidget(split_);
    buildMenus();

    // The same two names are used in the destructor, the recent menu and rememberRecent(). They
    // must agree, or what one writes the others will not find.
    QSettings settings(QStringLiteral("silinder"), QStringLiteral("workspace"));
    // On a first run there is no stored geometry, the restore fails, and the default size applies.
    // The splitters are restored after that, once their panes have been added; an empty state
    // leaves them as they are.
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray()))
        resize(1280, 820);
    split_->restoreState(settings.value(QStringLiteral("split")).toByteArray());
    right->restoreState(settings.value(QStringLiteral("rightSplit")).toByteArray());

    // The kind of dialog is chosen by words in the caption: "sheet" asks for a PDF to write, "load
    // cases" for a CSV, anything else for a project. A new caller has to phrase its caption with
    // this in mind. Cancelling gives an empty path, which the callers test for.
    chooseFile_ = [](QWidget* parentWidget, const QString& caption, bool saving) {
        const QString filter = QStringLiteral("silinder projects (*.silinder);;All files (*)");
        if (caption.contains(QStringLiteral("sheet")))
            return QFileDialog::getSaveFileName(parentWidget, caption, QString(), QStringLiteral("PDF (*.pdf)"));
        if (caption.contains(QStringLiteral("load cases"))) {
            const QString csv = QStringLiteral("CSV (*.csv);;All files (*)");
            return saving ? QFileDialog::getSaveFileName(parentWidget, caption, QString(), csv)
                          : QFileDialog::getOpenFileName(parentWidget, caption, QString(), csv);
        }
        return saving ? QFileDialog::getSaveFileName(parentWidget, caption, QString(), filter)
                      : QFileDialog::getOpenFileName(parentWidget, caption, QString(), filter);
    };
    // The answer is the button pressed, which mayDiscard() compares with Save and Discard. Since
    // ask_ and chooseFile_ are stored functions, other ones can be put in their place without
    // changing the code that calls them.
    ask_ = [](QWidget* parentWidget, const QString& question) {
        return QMessageBox::question(parentWidget, tr("silinder workspace"), question,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    };
    // This comes last: it shows the empty project in widgets that must exist by now, and starts
    // the first evaluation.
    startWith(Project{});
}

Workspace::~Workspace()
{
    // The undo stack, destroyed with the window's children, says it is clean
    // again: nothing is left to hear it.
    undo_->disconnect(this);
    // The flag must be set before the wait: the search's progress callback reads it and answers
    // that it should stop. The jobs in both pools capture `this`, so the window's members must
    // outlive them. Results still queued for the window are dropped by Qt when the object goes.
    cancel_ = true;
    designPool_.waitForDone();
    pool_.waitForDone();
    QSettings settings(QStringLiteral("silinder"), QStringLiteral("workspace"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("split"), split_->saveState());
    if (auto* right = findChild<QSplitter*>(QStringLiteral("rightSplit")))
        settings.setValue(QStringLiteral("rightSplit"), right->saveState());
}

// Adds one labelled row and ties its widget to `text`, a string inside project_ that is read and
// written through this pointer from then on. Form fields and the design tab's search fields both
// come through here, so both are undoable and both start an evaluation when edited.
void Workspace::addField(QWidget* group, const QString& name, const QString& label, const QString& tip,
                         std::string* text, std::vector<QString> choices, const QString& standard)
{
    // The group must already carry a QFormLayout, as the cast does not check. buildForm() and
    // buildDesign() install it first.
    auto* layout = static_cast<QFormLayout*>(group->layout());
    FieldWidget f;
    f.text = text;
    if (choices.empty()) {
        f.line = new QLineEdit(group);
        f.line->setPlaceholderText(standard);
        f.widget = f.line;
        // The handler captures the index, not a pointer to the entry, because later additions to
        // fields_ may move its elements. The index is the place that the push_back at the end will
        // give this field.
        const int index = static_cast<int>(fields_.size());
        // textEdited comes from the user's typing and not from setText(), so showProject() can
        // fill the field without recording an edit. The copy of the project is taken before the
        // new text is written, since the undo step needs the old state.
        connect(f.line, &QLineEdit::textEdited, this, [this, index](const QString& typed) {
            const Project before = project_;
            *fields_[static_cast<std::size_t>(index)].text = s8(typed);
            edited(index, before);
        });
    } else {
        f.combo = new QComboBox(group);
        // The first entry leaves the field to its default, as an empty cell does.
        f.combo->addItem(standard.isEmpty() ? QStringLiteral("\u2014") : QStringLiteral("(%1)").arg(standard),
                         QString());
        for (const QString& c : choices)
            f.combo->addItem(c, c);
        f.widget = f.combo;
        const int index = static_cast<int>(fields_.size());
        // Like textEdited above, `activated` reports a choice by the user and is not emitted by
        // the setCurrentIndex() in showProject().
        connect(f.combo, &QComboBox::activated, this, [this, index](int item) {
            const Project before = project_;
            FieldWidget& w = fields_[static_cast<std::size_t>(index)];
            *w.text = s8(w.combo->itemData(item).toString());
            edited(index, before);
        });
    }
    // The object name is how a fault finds its field: markFaults() and showEvaluation() compare it
    // with the input's name. It must be the bare key, not the label with its unit.
    f.widget->setObjectName(name);
    f.widget->setToolTip(tip);
    f.widget->setAccessibleName(label);
    f.widget->setAccessibleDescription(tip);
    auto* caption = new QLabel(label, group);
    caption->setToolTip(tip);
    caption->setBuddy(f.widget);
    layout->addRow(caption, f.widget);
    // This must remain the one addition to fields_ in the method, and come after the index was
    // taken; otherwise the handlers would write into another field's text.
    fields_.push_back(f);
}

// Builds the empty group boxes first, in the order of kGroups, and then deals the inputs out to
// them. The order of the groups on screen thus does not depend on the order of the input tables.
void Workspace::buildForm(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    std::map<QString, QWidget*> rowsOfGroup;
    for (const QString& name : kGroups) {
        auto* box = new QGroupBox(name, host);
        box->setObjectName(QStringLiteral("group ") + name);
        // A group that folds away holds its rows in a widget of their own,
        // shown while the group is ticked; folding changes no input.
        QWidget* rows = box;
        if (folds(name)) {
            box->setCheckable(true);
            // Foldable groups start closed. showProject() ticks one open as soon as one of its
            // fields holds a text.
            box->setChecked(false);
            auto* inner = new QVBoxLayout(box);
            rows = new QWidget(box);
            inner->addWidget(rows);
            rows->setVisible(false);
            connect(box, &QGroupBox::toggled, rows, &QWidget::setVisible);
        }
        auto* form = new QFormLayout(rows);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        rowsOfGroup[name] = rows;
        column->addWidget(box);
    }
    column->addStretch(1);
    // at() throws for a title missing from kGroups, so a misspelt group shows up when the window
    // is built and not as a lost field.
    const auto rowsOf = [&](const QString& name) { return rowsOfGroup.at(name); };
    for (const auto& [key, member] : kIdentityFields)
        addField(rowsOf(QStringLiteral("Identity")), q(key), q(key), tr("For the sheet's title block"),
                 &(project_.identity.*member), {}, QString());
    // project_.section runs parallel to kInputs: entry i of one is the text of entry i of the
    // other. useDesign() and copyResults() rely on the same pairing.
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const Input& in = kInputs[i];
        addField(rowsOf(sectionGroupOf(in.name)), q(in.name), labelOf(in.name, in.unit), q(in.meaning),
                 &project_.section[i], {}, QString());
    }
    // A default-constructed input supplies the text of each field's default, shown as the
    // placeholder of a line edit or in the first entry of a combo box. The defaults therefore need
    // no second list here.
    const DesignInput standard;
    // project_.fields is indexed like kDesignFields. The axial load, which is skipped below, keeps
    // its slot there, so the indexes of the fields after it do not shift.
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
        const DesignField& f = kDesignFields[i];
        // The axial load belongs to the cases.
        if (f.name == "N")
            continue;
        QString tip = q(f.meaning);
        tip += QStringLiteral(" (silinder-cli: the column %1, the option %2)").arg(q(f.name), q(f.option));
        addField(rowsOf(groupOf(f)), q(f.name), labelOf(f.name, f.unit), tip, &project_.fields[i], choicesOf(f),
                 q(DesignFieldText(standard, f)));
    }
}

void Workspace::buildCases(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(tr("<b>Load cases</b> (factored; Mux compresses the +y face, Muy the +x face)"), host);
    head->addWidget(title, 1);
    auto* add = new QPushButton(tr("Add case"), host);
    add->setObjectName(QStringLiteral("addCase"));
    auto* remove = new QPushButton(tr("Delete"), host);
    remove->setObjectName(QStringLiteral("deleteCases"));
    head->addWidget(add);
    head->addWidget(remove);
    column->addLayout(head);
    cases_ = new QTableWidget(0, static_cast<int>(kCaseHeaders.size()), host);
    cases_->setObjectName(QStringLiteral("cases"));
    cases_->setAccessibleName(tr("Load cases"));
    cases_->setHorizontalHeaderLabels(kCaseHeaders);
    cases_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Whole rows are selected because deleteCases() asks for the selected rows, which do not
    // include a row with just some of its cells selected.
    cases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(cases_);
    connect(add, &QPushButton::clicked, this, &Workspace::addCase);
    connect(remove, &QPushButton::clicked, this, &Workspace::deleteCases);
    // itemChanged also fires when the program sets a text, a background or a tooltip, and showing_
    // marks those times. Without the check, filling the table would read it back half filled and
    // overwrite the project's cases.
    connect(cases_, &QTableWidget::itemChanged, this, [this] {
        if (showing_)
            return;
        const Project before = project_;
        readCasesTable();
        // The texts are trimmed when read, so adding a blank to a cell changes nothing and makes
        // no undo step. The -1 keeps two cell edits from merging into one.
        if (project_.cases != before.cases)
            edited(-1, before);
    });
    // Pasted from a spreadsheet: the clipboard's cells become cases.
    auto* paste = new QAction(tr("Paste cases"), cases_);
    paste->setShortcut(QKeySequence::Paste);
    // The shortcut works while the table or one of its children has the focus. Elsewhere, as in a
    // form field, the paste key keeps its usual meaning.
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QAction::triggered, this, [this] { pasteCases(QGuiApplication::clipboard()->text()); });
    cases_->addAction(paste);
}

// Stacks the messages, the verdict, the results table and the tabs. The widgets stay empty here;
// showEvaluation() fills them, and setMessages() shows the messages label when there is a line for
// it.
void Workspace::buildResults(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    messagesLabel_ = new QLabel(host);
    messagesLabel_->setObjectName(QStringLiteral("messages"));
    messagesLabel_->setWordWrap(true);
    messagesLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messagesLabel_->setStyleSheet(QStringLiteral("color: #b00000;"));
    messagesLabel_->setVisible(false);
    column->addWidget(messagesLabel_);
    verdict_ = new QLabel(host);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = verdict_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    verdict_->setFont(bold);
    column->addWidget(verdict_);

    auto* tabs = new QTabWidget(host);
    tabs->setObjectName(QStringLiteral("resultTabs"));
    auto* split = new QSplitter(Qt::Horizontal, tabs);
    diagram_ = new SheetView(SheetView::Kind::diagram, split);
    diagram_->setObjectName(QStringLiteral("diagram"));
    diagram_->setAccessibleName(tr("Interaction diagram"));
    section_ = new SheetView(SheetView::Kind::section, split);
    section_->setObjectName(QStringLiteral("section"));
    section_->setAccessibleName(tr("The section drawn to scale"));
    tabs->addTab(split, tr("Diagram and section"));
    checks_ = new QPlainTextEdit(tabs);
    checks_->setObjectName(QStringLiteral("checks"));
    checks_->setReadOnly(true);
    checks_->setAccessibleName(tr("Checks, properties and warnings"));
    tabs->addTab(checks_, tr("Checks and warnings"));
    auto* hingeSplit = new QSplitter(Qt::Horizontal, tabs);
    hingeView_ = new SheetView(SheetView::Kind::hinge, hingeSplit);
    hingeView_->setObjectName(QStringLiteral("hingeCurve"));
    hingeView_->setAccessibleName(tr("Moment-curvature of the plastic hinge"));
    hingeText_ = new QPlainTextEdit(hingeSplit);
    hingeText_->setObjectName(QStringLiteral("hinge"));
    hingeText_->setReadOnly(true);
    hingeText_->setAccessibleName(tr("The plastic hinge's key points, displacements, overstrength and shear"));
    tabs->addTab(hingeSplit, tr("Plastic hinge"));
    auto* designHost = new QWidget(tabs);
    buildDesign(designHost);
    tabs->addTab(designHost, tr("Design"));

    // The eight columns are those showEvaluation() writes for each case.
    results_ = new QTableWidget(0, 8, host);
    results_->setObjectName(QStringLiteral("results"));
    results_->setAccessibleName(tr("Results of the load cases"));
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->horizontalHeader()->setStretchLastSection(true);
    // One row at most, because showSelectedCase() draws a single case.
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(results_, &QTableWidget::itemSelectionChanged, this, [this] { showSelectedCase(); });
    auto* split2 = new QSplitter(Qt::Vertical, host);
    split2->addWidget(results_);
    split2->addWidget(tabs);
    split2->setStretchFactor(1, 3);
    column->addWidget(split2, 1);
}

void Workspace::buildDesign(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    auto* space = new QWidget(host);
    // A layout constructed with a widget installs itself on it, and the widget then owns it.
    // addField() expects to find it there.
    new QFormLayout(space);
    // The design mode's space, kept in the project; empty: silinder-cli's defaults.
    for (std::size_t k = 0; k < kDesignSpaceKeys.size(); ++k) {
        const SearchField& f = kSearchFields[k];
        const QString tip = q(f.meaning).left(1).toUpper() + q(f.meaning).mid(1) + QStringLiteral(" (silinder-cli --") +
                            q(f.key) + QStringLiteral(")");
        // The "design." prefix sets these names apart from the section's, so a fault in an input
        // cannot mark a search field of the same name.
        addField(space, QStringLiteral("design.") + q(f.key), q(f.label), tip, &project_.design[k], {}, q(f.standard));
    }
    column->addWidget(space);
    auto* buttons = new QHBoxLayout;
    designButton_ = new QPushButton(tr("Design"), host);
    designButton_->setObjectName(QStringLiteral("design"));
    designButton_->setToolTip(tr("The lightest arrangement of the space that carries every case, least rho from "
                                 "the code or rho_min"));
    cancelButton_ = new QPushButton(tr("Cancel"), host);
    cancelButton_->setObjectName(QStringLiteral("cancelDesign"));
    // design() enables Cancel for the length of a search and showDesign() disables it again.
    cancelButton_->setEnabled(false);
    designProgress_ = new QProgressBar(host);
    designProgress_->setObjectName(QStringLiteral("designProgress"));
    designProgress_->setAccessibleName(tr("Arrangements checked"));
    auto* use = new QPushButton(tr("Use"), host);
    use->setObjectName(QStringLiteral("useDesign"));
    use->setToolTip(tr("Put the selected arrangement into the inputs"));
    buttons->addWidget(designButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(designProgress_, 1);
    buttons->addWidget(use);
    column->addLayout(buttons);
    designsTable_ = new QTableWidget(0, 6, host);
    designsTable_->setObjectName(QStringLiteral("designs"));
    designsTable_->setAccessibleName(tr("Arrangements the design search chose"));
    designsTable_->setHorizontalHeaderLabels({tr("arrangement"), tr("Ast (mm\u00b2)"), QStringLiteral("\u03c1 (%)"),
                                              tr("ratio"), tr("governing case"), tr("spacing (mm)")});
    designsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    designsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    designsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    designsTable_->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(designsTable_, 1);
    // The search counts on a pool thread, and the progress bar may be touched on the window's
    // thread alone. The timer carries the counts across ten times a second while a search runs.
    designTimer_ = new QTimer(this);
    designTimer_->setInterval(100);
    connect(designTimer_, &QTimer::timeout, this, [this] {
        const long long all = designSpace_;
        // The bar takes int values, so both counts are capped: of 3,000,000,000 arrangements the
        // maximum becomes 1,000,000,000, while the text still gives the full number. Until the
        // search first reports, the total is 0 and the bar shows itself as busy.
        designProgress_->setMaximum(static_cast<int>(std::min<long long>(all, 1'000'000'000)));
        designProgress_->setValue(static_cast<int>(std::min<long long>(designChecked_, 1'000'000'000)));
        designProgress_->setFormat(tr("%1 of %2 arrangements").arg(designChecked_.load()).arg(all));
    });
    connect(designButton_, &QPushButton::clicked, this, &Workspace::design);
    connect(cancelButton_, &QPushButton::clicked, this, &Workspace::cancelDesign);
    connect(use, &QPushButton::clicked, this, [this] {
        const auto selected = designsTable_->selectionModel()->selectedRows();
        // With nothing selected the first arrangement is used; useDesign() refuses the row if
        // there are no arrangements.
        useDesign(selected.isEmpty() ? 0 : selected.front().row());
    });
    connect(designsTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { useDesign(row); });
}

// Checks the inputs, then hands copies of them to the design pool and returns. The result comes
// back through showDesign() on the window's thread, and the inputs can be edited in the meantime.
// A second call during a search does nothing.
void Workspace::design()
{
    if (designing_)
        return;
    ProjectInputs in = InputsOf(project_);
    std::vector<ProjectFault> faults;
    // The bars are the search's to choose; where it places them by a cover, d1 too.
    const bool byCover = !project_.design[3].empty();
    for (const ProjectFault& f : in.faults) {
        // What is forgiven is that the bars are missing. A bar count given as text that cannot be
        // read keeps its fault and stops the design, and a missing d1 is forgiven when design[3]
        // holds a text.
        const bool chosen = f.key == "inputs.nbar" || f.key == "inputs.dbar" || (byCover && f.key == "inputs.d1");
        if (!(chosen && f.message == "missing"))
            faults.push_back(f);
    }
    DesignSpace space;
    ApplyDesignSpace(project_, space, faults);
    QStringList lines;
    for (const ProjectFault& f : faults)
        lines << q(f.key) + QStringLiteral(": ") + q(f.message);
    if (in.cases.empty())
        lines << tr("The design needs a load case to carry: add one");
    // Faults of the inputs and of the search space are reported together, in place of the earlier
    // messages, before anything has been started or disabled.
    if (!lines.isEmpty()) {
        setMessages(lines);
        return;
    }
    const DesignInput section = DesignInputOf(in.p, in.design.values);
    const bool walls = !space.walls.empty();
    // These resets must come before the job starts. A cancel_ left true by an earlier cancelled
    // search would end the new one at its first report.
    cancel_ = false;
    designChecked_ = 0;
    designSpace_ = 0;
    designing_ = true;
    designButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    // A range from 0 to 0 is Qt's busy indicator, shown until the timer brings the first total.
    designProgress_->setRange(0, 0);
    designTimer_->start();
    // Called by the running search. It touches no widget: it stores the counts for the timer and
    // answers false, meaning stop, once cancel_ is set.
    space.proceed = [this](long long checked, long long arrangements) {
        designChecked_ = checked;
        designSpace_ = arrangements;
        return !cancel_;
    };
    // The job works on its own copies of the section, the cases and the space, so later edits
    // cannot change them under it. Moving the cases out of `in` is fine because `in` is not used
    // afterwards.
    designPool_.start([this, section, cases = std::move(in.cases), space, walls] {
        // The choices alone: using one computes it again as every check is.
        auto o = std::make_shared<DesignOutcome>(RunDesign(section, cases, space, Direction::given, false).outcome);
        // The queued call runs showDesign() in the window's thread, where widgets may be changed.
        // The shared pointer keeps the outcome alive until then.
        QMetaObject::invokeMethod(
            this, [this, o, walls] { showDesign(*o, walls); }, Qt::QueuedConnection);
    });
}

// Ends a search, whether it found something, found nothing or was cancelled, and puts the buttons
// back to where design() found them. `walls` says whether the search varied the wall thickness, so
// that the arrangement's text can name it.
void Workspace::showDesign(const DesignOutcome& o, bool walls)
{
    designing_ = false;
    designTimer_->stop();
    designButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    // A range from 0 to 1 takes the bar out of busy mode: empty after a cancelled search, full
    // after a finished one.
    designProgress_->setRange(0, 1);
    designProgress_->setValue(o.cancelled ? 0 : 1);
    designProgress_->setFormat(o.cancelled ? tr("cancelled")
                                           : tr("%1 of %2 arrangements checked").arg(o.checked).arg(o.arrangements));
    // designs_ and the table are emptied and filled together, because useDesign() takes a table
    // row as an index into designs_.
    designs_.clear();
    designsTable_->setRowCount(0);
    if (!o.found) {
        // An error takes precedence over the search's own reason. Where the search names a nearest
        // arrangement, its ratio and what bounds it are added.
        QString why = q(o.error.empty() ? o.why : o.error);
        if (o.nearest)
            why += tr("; nearest %1, ratio %2 (%3)")
                       .arg(q(ArrangementText(o.nearest->a, true)), fixed(o.nearest->ratio, 3), q(o.nearest->bound));
        setMessages(messages_ + QStringList{tr("Design: %1").arg(why)});
    }
    for (const Candidate& c : o.chosen) {
        const int row = designsTable_->rowCount();
        designsTable_->insertRow(row);
        const QStringList cells{q(ArrangementText(c.a, walls)),
                                fixed(c.a.Ast, 1),
                                fixed(100 * c.a.rho, 2),
                                fixed(c.ratio, 3),
                                q(c.governing),
                                fixed(c.a.spacing, 1)};
        for (int col = 0; col < cells.size(); ++col)
            designsTable_->setItem(row, col, new QTableWidgetItem(cells[col]));
        designs_.push_back(c.a);
    }
    // The first arrangement is selected at once, so Use works without a click in the table.
    if (!designs_.empty())
        designsTable_->selectRow(0);
    designsTable_->resizeColumnsToContents();
    emit designFinished();
}

// Writes the chosen arrangement into the input texts as if it had been typed, and returns false
// for a row that does not exist, including -1. With n2 at 0 the three texts of the inner ring are
// cleared, so bars from an earlier design do not stay behind.
bool Workspace::useDesign(int row)
{
    if (row < 0 || row >= static_cast<int>(designs_.size()))
        return false;
    const Arrangement& a = designs_[static_cast<std::size_t>(row)];
    const Project before = project_;
    // The names are looked up in both tables because the arrangement's values are spread over the
    // section inputs and the design fields. A name found in neither changes nothing.
    const auto set = [&](std::string_view name, const std::string& text) {
        for (std::size_t i = 0; i < kInputCount; ++i) {
            if (kInputs[i].name == name)
                project_.section[i] = text;
        }
        for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
            if (kDesignFields[i].name == name)
                project_.fields[i] = text;
        }
    };
    set("t", ShortestText(a.t));
    set("d1", ShortestText(a.d1));
    set("nbar", ShortestText(a.n));
    set("dbar", ShortestText(a.dbar));
    set("nbar2", a.n2 > 0 ? ShortestText(a.n2) : std::string());
    set("dbar2", a.n2 > 0 ? ShortestText(a.dbar2) : std::string());
    set("d2", a.n2 > 0 ? ShortestText(a.d2) : std::string());
    // The widgets are filled before edited(), whose fault marks go onto the fields and table rows
    // as they then stand. All the texts written above make one undo step.
    showProject();
    edited(-1, before);
    return true;
}

void Workspace::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Makes one menu action with its object name and slot. An empty key sequence leaves the action
    // without a shortcut.
    const auto act = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot,
                            const QString& name) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    act(
        file, tr("&New"), QKeySequence::New,
        [this] {
            // The question about unsaved changes comes before the project is replaced; a cancelled
            // question leaves everything as it was.
            if (mayDiscard())
                newProject();
        },
        QStringLiteral("new"));
    act(
        file, tr("&Open\u2026"), QKeySequence::Open, [this] { openChosen(); }, QStringLiteral("open"));
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recent"));
    // The list is read from the settings each time the submenu opens, so a file opened or saved
    // since then is in it. Each action holds its own copy of the path.
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
        recentMenu_->clear();
        const QStringList recent = QSettings(QStringLiteral("silinder"), QStringLiteral("workspace"))
                                       .value(QStringLiteral("recent"))
                                       .toStringList();
        for (const QString& path : recent)
            recentMenu_->addAction(path, this, [this, path] { openRecent(path); });
        recentMenu_->setEnabled(true);
    });
    act(
        file, tr("&Save"), QKeySequence::Save, [this] { save(); }, QStringLiteral("save"));
    act(
        file, tr("Save &As\u2026"), QKeySequence::SaveAs,
        [this] {
            // An empty path means that the dialog was cancelled. An extension, if needed, is added
            // by saveAs().
            const QString path = chooseFile_(this, tr("Save the project as"), true);
            if (!path.isEmpty())
                saveAs(path);
        },
        QStringLiteral("saveAs"));
    file->addSeparator();
    act(
        file, tr("Export calculation &sheet\u2026"), QKeySequence::Print,
        [this] {
            const QString path = chooseFile_(this, tr("Export the calculation sheet"), true);
            if (!path.isEmpty())
                exportSheet(path);
        },
        QStringLiteral("exportSheet"));
    file->addSeparator();
    act(
        file, tr("&Close"), QKeySequence::Close, [this] { close(); }, QStringLiteral("close"));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Actions made by the stack enable and disable themselves as there are steps to undo or redo.
    QAction* undo = undo_->createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setObjectName(QStringLiteral("undo"));
    QAction* redo = undo_->createRedoAction(this, tr("&Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    redo->setObjectName(QStringLiteral("redo"));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    act(
        edit, tr("&Add case"), QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { addCase(); },
        QStringLiteral("addCaseAction"));
    act(
        edit, tr("&Paste cases"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
        [this] { pasteCases(QGuiApplication::clipboard()->text()); }, QStringLiteral("pasteCases"));
    act(
        edit, tr("&Copy results"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copyResults(); },
        QStringLiteral("copyResults"));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    act(
        view, tr("Show every group"), QKeySequence(),
        [this] {
            // The check boxes on groups exist for folding, so ticking each one shows every row and
            // changes no input.
            for (QGroupBox* box : findChildren<QGroupBox*>()) {
                if (box->isCheckable())
                    box->setChecked(true);
            }
        },
        QStringLiteral("unfold"));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    // The README's topics, each shown as the README writes it.
    QMenu* topics = help->addMenu(tr("&Topics"));
    topics->setObjectName(QStringLiteral("topics"));
    // The headings are read once, when the window is built. showTopic() reads the file again, so
    // it shows the text as it is at that moment.
    const QString readme = readmePath();
    const QStringList lines = readmeLines(readme);
    for (const QString& line : lines) {
        // Headings of the second and third level become topics. The title with one # and anything
        // with four or more are passed over.
        if (!line.startsWith(QStringLiteral("## ")) && !line.startsWith(QStringLiteral("### ")))
            continue;
        // Everything after the first blank is the title: "## Load cases" becomes "Load cases". The
        // action keeps the complete line, since showTopic() needs the # signs for the level and
        // the whole line for the match.
        const QString title = line.section(QLatin1Char(' '), 1).trimmed();
        QAction* a = topics->addAction(title);
        connect(a, &QAction::triggered, this, [this, readme, line] { showTopic(readme, line); });
    }
    if (topics->isEmpty())
        topics->addAction(tr("The README is not installed"))->setEnabled(false);
    act(
        help, tr("&About silinder"), QKeySequence(),
        [this] {
            QMessageBox::about(
                this, tr("About silinder"),
                tr("<b>silinder %1</b><p>The workspace checks a hollow circular pier or pile under ACI 318-19 "
                   "or SNI 2847:2019: its load cases, the interaction diagram, slender members, spun piles "
                   "and the plastic hinge. A project file is read by <tt>silinder-cli</tt> too.</p>"
                   "<p>Help \u25b8 Topics shows the README's sections.</p>")
                    .arg(QStringLiteral(SILINDER_VERSION)));
        },
        QStringLiteral("about"));
}

void Workspace::showTopic(const QString& readme, const QString& heading)
{
    // The section under the heading, to the next heading of its level or above.
    const QStringList lines = readmeLines(readme);
    // The place of the first blank equals the number of # signs: in "### Hinge" it is 3.
    const int level = static_cast<int>(heading.indexOf(QLatin1Char(' ')));
    QStringList text;
    bool in = false;
    for (const QString& line : lines) {
        const int hashes = static_cast<int>(line.indexOf(QLatin1Char(' ')));
        // Everything before the first blank must be # signs. A line such as "#include <map>"
        // starts with # but has other characters there, so it does not end the section.
        const bool headingLine =
            line.startsWith(QLatin1Char('#')) && hashes > 0 && line.left(hashes) == QString(hashes, QLatin1Char('#'));
        // Under a "## " topic a "### " heading is kept, as 3 is not at most 2, while the next "##
        // " or "# " ends it. The topic's own heading does not end it, because `in` is still false
        // when that line is reached.
        if (in && headingLine && hashes <= level)
            break;
        if (line == heading)
            in = true;
        if (in)
            text << line;
    }
    // The dialog is built once, owned by the window, and reused for later topics.
    if (!helpDialog_) {
        helpDialog_ = new QDialog(this);
        helpDialog_->setObjectName(QStringLiteral("help"));
        auto* layout = new QVBoxLayout(helpDialog_);
        auto* browser = new QTextBrowser(helpDialog_);
        browser->setObjectName(QStringLiteral("helpText"));
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        helpDialog_->resize(760, 640);
    }
    auto* browser = helpDialog_->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    // The trailing slash marks the path as a folder, so relative links in the README resolve
    // beside it and not one level up.
    browser->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(readme).absolutePath() + QLatin1Char('/')));
    browser->setMarkdown(text.join(QLatin1Char('\n')));
    helpDialog_->setWindowTitle(heading.section(QLatin1Char(' '), 1).trimmed() + QStringLiteral(" \u2014 silinder"));
    helpDialog_->show();
    helpDialog_->raise();
}

// Brings every widget in line with project_, and is the one way from the project to the form. It
// records no undo step and starts no evaluation; callers do that through edited(), setProject() or
// startWith().
void Workspace::showProject()
{
    // Held true until the end, so that the table's itemChanged handler ignores the changes made
    // here and does not read project_.cases back while the table is half filled.
    showing_ = true;
    for (FieldWidget& f : fields_) {
        const QString text = q(*f.text);
        if (f.line) {
            // Setting a text moves the cursor to the end and drops the line edit's own undo
            // history, so a field that already shows the right text is left alone.
            if (f.line->text() != text)
                f.line->setText(text);
        } else {
            int item = f.combo->findData(text);
            // A name the file gave that is none of the field's: kept and shown, marked by its fault.
            if (item < 0) {
                f.combo->addItem(text, text);
                item = f.combo->count() - 1;
            }
            f.combo->setCurrentIndex(item);
        }
    }
    // Surplus rows go with their items. New rows have no items yet, which is why item() can return
    // null below.
    cases_->setRowCount(static_cast<int>(project_.cases.size()));
    for (int row = 0; row < cases_->rowCount(); ++row) {
        const CaseText& c = project_.cases[static_cast<std::size_t>(row)];
        for (int col = 0; col < static_cast<int>(kCaseMembers.size()); ++col) {
            const QString text = q(c.*kCaseMembers[static_cast<std::size_t>(col)]);
            QTableWidgetItem* item = cases_->item(row, col);
            if (!item)
                cases_->setItem(row, col, new QTableWidgetItem(text));
            else if (item->text() != text)
                item->setText(text);
        }
    }
    // A folded group that holds a given input opens.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        if (!box->isCheckable())
            continue;
        bool given = false;
        // A group is opened by any text inside it, valid or not. It is not closed again when its
        // fields become empty.
        for (const FieldWidget& f : fields_) {
            if (!f.text->empty() && box->isAncestorOf(f.widget))
                given = true;
        }
        if (given)
            box->setChecked(true);
    }
    showing_ = false;
}

void Workspace::readCasesTable()
{
    // The cases are rebuilt from scratch, row for row, so the table and the project keep the same
    // indexes. A cell without an item counts as empty.
    project_.cases.clear();
    for (int row = 0; row < cases_->rowCount(); ++row) {
        CaseText c;
        for (int col = 0; col < static_cast<int>(kCaseMembers.size()); ++col) {
            const QTableWidgetItem* item = cases_->item(row, col);
            c.*kCaseMembers[static_cast<std::size_t>(col)] = item ? s8(item->text().trimmed()) : std::string();
        }
        project_.cases.push_back(std::move(c));
    }
}

// The common end of an edit. The caller has already changed project_ and passes the state from
// before. The push records the step without applying it, markOutOfDate() gives the new state its
// number, and compute() then evaluates under that number.
void Workspace::edited(int field, const Project& before)
{
    undo_->push(new EditCommand([this](const Project& p) { setProject(p); }, before, project_, field));
    markOutOfDate();
    compute();
}

// The way back for undo and redo. It differs from edited() in pushing nothing, which would
// otherwise cut off the steps still to be redone.
void Workspace::setProject(const Project& p)
{
    project_ = p;
    showProject();
    markOutOfDate();
    compute();
}

// Replaces the project as a fresh start: the undo steps go first, as they hold states of the
// former project, and path_ and openProblems_ are emptied. openFile() must therefore set its path
// and problems after this call.
void Workspace::startWith(const Project& project)
{
    undo_->clear();
    project_ = project;
    path_.clear();
    openProblems_.clear();
    showProject();
    undo_->setClean();
    updateTitle();
    markOutOfDate();
    compute();
}

void Workspace::newProject() { startWith(Project{}); }

void Workspace::markOutOfDate()
{
    // The number identifies a state of the inputs. An evaluation carries the number it was started
    // with, and compute() shows the result just if it is still the current one.
    ++edit_;
    // The results are greyed, the design and the inputs stay at hand.
    for (QWidget* shown :
         {static_cast<QWidget*>(results_), static_cast<QWidget*>(diagram_), static_cast<QWidget*>(section_),
          static_cast<QWidget*>(checks_), static_cast<QWidget*>(hingeView_), static_cast<QWidget*>(hingeText_)})
        shown->setEnabled(false);
    verdict_->setText(tr("out of date \u2014 computing\u2026"));
    verdict_->setStyleSheet(QStringLiteral("color: gray;"));
    // The texts are read at once, by the rules the engine's inputs are read by.
    markFaults(InputsOf(project_).faults);
}

// Clears every mark and sets those of the given faults, so it can be called again at any time.
// Field faults are found by object name, case faults by row and column.
void Workspace::markFaults(const std::vector<ProjectFault>& faults)
{
    // The problems found on opening the file head the list. They stay through later edits until
    // the project is saved or replaced.
    QStringList lines = openProblems_;
    for (FieldWidget& f : fields_) {
        f.widget->setStyleSheet(QString());
        f.widget->setProperty("fault", QString());
    }
    for (int row = 0; row < cases_->rowCount(); ++row) {
        for (int col = 0; col < cases_->columnCount(); ++col) {
            if (QTableWidgetItem* item = cases_->item(row, col)) {
                // Cells without a mark are left alone. Changing a marked one fires itemChanged, so
                // showing_ is raised around it.
                if (item->background() != QBrush()) {
                    showing_ = true;
                    item->setBackground(QBrush());
                    item->setToolTip(QString());
                    showing_ = false;
                }
            }
        }
    }
    const bool empty =
        std::all_of(project_.section.begin(), project_.section.end(), [](const std::string& s) { return s.empty(); });
    for (const ProjectFault& fault : faults) {
        // An empty project is no fault: nothing is asked of it yet.
        if (empty && fault.message == "missing" && fault.key.starts_with("inputs."))
            continue;
        lines << q(fault.key) + QStringLiteral(": ") + q(fault.message);
        if (fault.key.starts_with("inputs.")) {
            // The prefix "inputs." is 7 characters long, so "inputs.fy" leaves "fy", which is the
            // object name that addField() gave the field.
            const QString name = q(fault.key.substr(7));
            for (FieldWidget& f : fields_) {
                if (f.widget->objectName() == name) {
                    f.widget->setStyleSheet(kInvalidStyle);
                    f.widget->setProperty("fault", q(fault.message));
                    f.widget->setToolTip(q(fault.message));
                }
            }
        } else if (fault.key.starts_with("cases[")) {
            // cases[N].Pu
            const auto close = fault.key.find(']');
            // For "cases[3].Pu" the bracket closes at position 7. The number is the one character
            // from position 6, "3", and becomes row 2, because keys count from 1 and rows from 0.
            // The key starts at 7 + 2 = 9 and is "Pu".
            const int row = std::stoi(fault.key.substr(6, close - 6)) - 1;
            const std::string key = fault.key.substr(close + 2);
            for (std::size_t col = 0; col < kCaseKeys.size(); ++col) {
                if (kCaseKeys[col] == key) {
                    if (QTableWidgetItem* item = cases_->item(row, static_cast<int>(col))) {
                        showing_ = true;
                        item->setBackground(QColor(255, 224, 224));
                        item->setToolTip(q(fault.message));
                        showing_ = false;
                    }
                }
            }
        }
    }
    // This replaces the whole list, so lines appended elsewhere to messages_ last until the next
    // time the faults are marked.
    setMessages(lines);
}

void Workspace::setMessages(const QStringList& lines)
{
    // The lines are kept because callers add to them with setMessages(messages_ + ...), which
    // leaves the faults already listed in place.
    messages_ = lines;
    messagesLabel_->setText(lines.join(QStringLiteral("\n")));
    messagesLabel_->setVisible(!lines.isEmpty());
}

void Workspace::compute()
{
    // One evaluation runs at a time and further requests are merely noted. If the first digit of
    // "300" starts a run, the two that follow set the flag, and a single further run then covers
    // them both.
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    again_ = false;
    const long long edit = edit_;
    const std::string name = path_.isEmpty() ? std::string("untitled") : s8(QFileInfo(path_).completeBaseName());
    // The project is copied into the job, so typing goes on without the worker reading a text that
    // is being changed.
    pool_.start([this, project = project_, name, edit] {
        auto e = std::make_shared<Evaluation>(Evaluate(project, name));
        QMetaObject::invokeMethod(
            this,
            [this, e, edit] {
                running_ = false;
                // A result for inputs that have changed since is dropped and not shown as if it
                // were current; the results stay greyed meanwhile.
                if (edit == edit_)
                    showEvaluation(*e, edit);
                // The flag is needed besides the number: openFile() asks again with the same
                // inputs once the path is known, because the file's name goes into the evaluation.
                if (again_ || edit != edit_)
                    compute();
            },
            Qt::QueuedConnection);
    });
}

// Fills the result widgets from one evaluation and lifts the greying that markOutOfDate() set. The
// evaluation is first copied into shown_, since the views and exportSheet() go on using it after
// this call.
void Workspace::showEvaluation(const Evaluation& e, long long edit)
{
    shown_ = e;
    shownEdit_ = edit;
    // This refers into shown_, not to the argument, and stays valid until the next evaluation is
    // shown.
    const SectionResult& r = shown_->result;
    const bool empty =
        std::all_of(project_.section.begin(), project_.section.end(), [](const std::string& s) { return s.empty(); });
    QString verdict;
    bool good = false;
    if (empty) {
        verdict = tr("Type the section's inputs, or open a project (Ctrl+O)");
    } else if (!e.computed()) {
        // An evaluation that was not computed is expected to list at least one fault; the first
        // one becomes the verdict.
        verdict = QStringLiteral("NOT COMPUTED \u2014 ") + q(e.faults.front().key) + QStringLiteral(": ") +
                  q(e.faults.front().message);
    } else {
        const auto [text, passes] = SheetVerdict(shown_->sheet);
        verdict = text;
        good = passes;
    }
    // A value the engine refuses ("t is 1300: the wall thickness must not
    // exceed h/2 = 300") marks the field it names, with the engine's words.
    if (!empty && e.computed() && !r.ok) {
        const std::string& why = r.error;
        // In "t is 1300: ..." the text before " is " is "t", which is looked up among the object
        // names. An error that begins otherwise matches no field and appears in the messages
        // alone.
        const auto is = why.find(" is ");
        const QString name = is == std::string::npos ? QString() : q(why.substr(0, is));
        for (FieldWidget& f : fields_) {
            if (!name.isEmpty() && f.widget->objectName() == name) {
                f.widget->setStyleSheet(kInvalidStyle);
                f.widget->setProperty("fault", q(why));
                f.widget->setToolTip(q(why));
            }
        }
        // Added to the fault lines that are already there, not put in their place.
        setMessages(messages_ + QStringList{q(why)});
    }
    verdict_->setText(verdict);
    verdict_->setStyleSheet(empty  ? QStringLiteral("color: gray;")
                            : good ? QStringLiteral("color: #007000;")
                                   : QStringLiteral("color: #c00000;"));

    const bool code = r.input.convention->factored();
    // clear() removes the headings and the selection together with the items, so the headings are
    // set anew here and the views are brought up to date by showSelectedCase() further down.
    results_->clear();
    results_->setColumnCount(8);
    results_->setHorizontalHeaderLabels(
        {tr("case"), tr("Pu (kN)"), tr("Mu (kN-m)"), QStringLiteral("\u03b4"), tr("Mc (kN-m)"),
         code ? QStringLiteral("\u03c6Mn (kN-m)") : QStringLiteral("Mn (kN-m)"), tr("ratio"), tr("verdict")});
    results_->setRowCount(static_cast<int>(r.cases.size()));
    QStringList rowNames;
    for (int row = 0; row < results_->rowCount(); ++row) {
        const CaseResult& c = r.cases[static_cast<std::size_t>(row)];
        QString verdictText;
        // A case that could not be checked is told apart from one that failed: it has an error and
        // no verdict.
        if (!c.ok())
            verdictText = tr("not checked: ") + q(c.error);
        else if (c.passes())
            verdictText = QStringLiteral("pass");
        else
            verdictText = QStringLiteral("FAIL: ") + q(c.failures());
        using namespace quantity;
        // Each quantity brings its own way of reading the case and its number of decimals. A value
        // that is not finite comes out as a dash.
        const auto cell = [&](const CaseQuantity& k) { return fixed(k.read(c), k.decimals); };
        const QStringList cells{q(c.name),     cell(kCasePu),    cell(kCaseMu),    cell(kCaseMagnifier),
                                cell(kCaseMc), cell(kCasePhiMn), cell(kCaseRatio), verdictText};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Columns 1 to 6 hold numbers and are aligned to the right; the case's name and the
            // verdict are text.
            if (col > 0 && col < 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row == r.governing) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            results_->setItem(row, col, item);
        }
        // The governing case carries an arrow in place of its row number, besides the bold type.
        rowNames << (row == r.governing ? QStringLiteral("\u25b6") : QString::number(row + 1));
    }
    results_->setVerticalHeaderLabels(rowNames);
    results_->resizeColumnsToContents();

    QStringList checks;
    // The checks are taken from the sheet's own result, while the table above is filled from r.
    const SectionResult& at = shown_->sheet.result;
    if (e.computed() && at.ok) {
        checks << tr("At the governing case, or at Pu = 0 without one:");
        // Each "symbol = value unit", as the text report names and rounds it.
        const auto said = [&](std::initializer_list<const Quantity*> list) {
            QStringList parts;
            for (const Quantity* k : list)
                parts << q(k->symbol) + QStringLiteral(" = ") + fixed(k->shown(at), k->decimals) +
                             (k->unit.empty() ? QString() : QStringLiteral(" ") + q(k->unit));
            return QStringLiteral("  ") + parts.join(QStringLiteral(", "));
        };
        checks << said({&quantity::kMn, &quantity::kC, &quantity::kEpsT});
        if (code)
            checks << said({&quantity::kPhi, &quantity::kPhiMn, &quantity::kPhiPnMax});
        const SectionProperties& pr = at.properties;
        checks << QString() << tr("Properties:");
        // Ig is divided by a million to match the unit printed: 2,500,000,000 mm4 shows as 2500.0
        // x10^6 mm4.
        checks << QStringLiteral("  Ag = %1 mm2, Ig = %2 x10^6 mm4, r = %3 mm")
                      .arg(fixed(pr.Ag, 0), fixed(pr.Ig / 1e6, 1), fixed(pr.r, 1));
        checks << QStringLiteral("  Ast = %1 mm2, rho = Ast/Ag = %2 %").arg(fixed(pr.Ast, 0), fixed(100 * pr.rho, 2));
        checks << QStringLiteral("  beta1 = %1, eps_cu = %2, Es = %3 MPa, fy used = %4 MPa, eps_ty = %5")
                      .arg(fixed(pr.beta1, 3), fixed(pr.epsCu, 4), fixed(pr.Es, 0), fixed(pr.fy, 1),
                           fixed(pr.epsTy, 5));
        checks << QString() << tr("Checks:");
        // The strength checks and the detailing checks go into one list, in that order, each with
        // ok or FAIL before its text.
        for (const auto* list : {&at.checks, &at.detailing}) {
            for (const Check& c : *list)
                checks << (c.ok() ? QStringLiteral("  ok    ") : QStringLiteral("  FAIL  ")) + q(c.text());
        }
        if (!at.warnings.empty()) {
            checks << QString() << tr("Warnings:");
            for (const Warning& w : at.warnings)
                checks << QStringLiteral("  ") + q(w.rule) + QStringLiteral(": ") + q(w.message);
        }
    } else if (e.computed()) {
        checks << q(at.error);
    }
    checks_->setPlainText(checks.join(QStringLiteral("\n")));
    // Three outcomes are told apart: a curve with its report, a hinge that was tried and gave an
    // error, and a hinge for which no inputs were given.
    if (e.computed() && at.hinge)
        hingeText_->setPlainText(q(HingeReport(shown_->sheet.title, shown_->hingeCase, *at.hinge)));
    else if (!shown_->hingeError.empty())
        hingeText_->setPlainText(tr("No curve: %1").arg(q(shown_->hingeError)));
    else
        hingeText_->setPlainText(tr("Give the hoops' pitch s_tie (and the member's length L) in the plastic hinge's "
                                    "group for the moment-curvature of a seismic pier's hinge."));
    // The pointer leads into shown_, which the window keeps. Without computed results the view
    // gets null and says so.
    hingeView_->setData(e.computed() ? &shown_->sheet : nullptr);
    showSelectedCase();
    for (QWidget* shown :
         {static_cast<QWidget*>(results_), static_cast<QWidget*>(diagram_), static_cast<QWidget*>(section_),
          static_cast<QWidget*>(checks_), static_cast<QWidget*>(hingeView_), static_cast<QWidget*>(hingeText_)})
        shown->setEnabled(true);
    emit resultsShown();
}

// Gives the diagram and the section view the case selected in the table, or the governing one if
// none is selected. It runs on each change of selection and at the end of showEvaluation().
void Workspace::showSelectedCase()
{
    if (!shown_ || !shown_->computed()) {
        diagram_->setData(nullptr);
        section_->setData(nullptr);
        return;
    }
    // The views work on copies. The sheet in shown_ must stay at the governing case, because
    // exportSheet() prints from it.
    diagramData_ = shown_->sheet;
    sectionData_ = shown_->sheet;
    const auto rows = results_->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.front().row();
    const SectionResult& r = shown_->result;
    // For the governing case the sheet is right as it stands, and a case with an error has no
    // results to draw, so both keep the copies unchanged.
    if (row >= 0 && row < static_cast<int>(r.cases.size()) && row != r.governing &&
        r.cases[static_cast<std::size_t>(row)].ok()) {
        const CaseResult& c = r.cases[static_cast<std::size_t>(row)];
        // Its point marked on the diagram, and the section as it loads it.
        diagramData_.demand = Demand{c.name, c.Pu, c.Mc};
        // The chosen row is named governing in a local copy, so AtGoverningCase() works out the
        // section's state for that row while the table's arrow stays on the true one.
        SectionResult at = r;
        at.governing = row;
        sectionData_.result = AtGoverningCase(at);
    }
    diagram_->setData(&diagramData_);
    section_->setData(&sectionData_);
}

void Workspace::addCase()
{
    const Project before = project_;
    CaseText c;
    // The name is the count plus one, so the third case is "3". It follows the number of cases,
    // not the names in use, and a name can repeat after a deletion.
    c.name = std::to_string(project_.cases.size() + 1);
    project_.cases.push_back(c);
    showProject();
    edited(-1, before);
    // showProject() has created the row by now. The cell at column 1 is the axial load, the first
    // value to type, as the name is already filled in.
    cases_->setCurrentCell(cases_->rowCount() - 1, 1);
}

void Workspace::deleteCases()
{
    QList<int> rows;
    for (const QModelIndex& i : cases_->selectionModel()->selectedRows())
        rows << i.row();
    // Without a selected row the one holding the current cell is deleted, so the command works
    // while the user is just standing in a cell.
    if (rows.isEmpty() && cases_->currentRow() >= 0)
        rows << cases_->currentRow();
    if (rows.isEmpty())
        return;
    // Rows are erased from the last to the first. With rows 1 and 3, erasing 1 first would move
    // row 3 to place 2 and the next erase would hit the wrong case.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const Project before = project_;
    for (int row : rows)
        project_.cases.erase(project_.cases.begin() + row);
    showProject();
    edited(-1, before);
}

namespace {

// Cases from a table of cells, as a spreadsheet or a loads file gives them:
// the columns by a header line where its first names a case column (case or
// name, Pu or N, Mu or Mux, Muy, M1, and a loads file's section), else case,
// Pu, Mux, Muy, M1 (without the case where the first cell is a number). A
// decimal comma where `decimal` says so, or where a cell has one and no cell
// a period. Where a section column names more than one section, only the
// first one's rows are taken, and `note` says how many were left.
std::vector<CaseText> casesOfCells(const std::vector<QStringList>& rows, std::optional<char> decimal,
                                   std::size_t numbered, QString* note)
{
    std::vector<CaseText> out;
    if (rows.empty())
        return out;
    // Digits must follow the mark and the whole cell must match: "12,5", ",5" and "-1,5e3" count
    // as decimal commas, while "1," and "1,234,5" do not.
    static const QRegularExpression comma(QStringLiteral("^[-+]?\\d*,\\d+([eE][-+]?\\d+)?$"));
    static const QRegularExpression period(QStringLiteral("^[-+]?\\d*\\.\\d+([eE][-+]?\\d+)?$"));
    if (!decimal) {
        bool commas = false, periods = false;
        for (const QStringList& r : rows) {
            for (const QString& cell : r) {
                commas = commas || comma.match(cell.trimmed()).hasMatch();
                periods = periods || period.match(cell.trimmed()).hasMatch();
            }
        }
        // Cells "12,5" and "300" give a comma. If "3.5" is found as well, the commas cannot all be
        // decimal marks and the period is assumed.
        decimal = commas && !periods ? ',' : '.';
    }
    // A header cell as it is matched: lower case, no blanks, no unit after it.
    const auto matched = [](const QString& cell) {
        // "Pu (kN)" becomes "pu". Where there is no bracket indexOf() gives -1, and left(-1)
        // returns the whole cell.
        QString key = cell.left(cell.indexOf(QRegularExpression(QStringLiteral("[(\\[]")))).toLower();
        key.remove(QLatin1Char(' '));
        key.remove(QLatin1Char('\t'));
        return key;
    };
    // Returns the index of the case's member, -2 for the section column or -1 for a heading that
    // is not known. The short names "name", "n" and "mu" are accepted besides the keys themselves.
    const auto columnOfKey = [](const QString& key) {
        if (key == QStringLiteral("name"))
            return 0;
        if (key == QStringLiteral("n"))
            return 1;
        if (key == QStringLiteral("mu"))
            return 2;
        if (key == QStringLiteral("section"))
            return -2;
        for (std::size_t k = 0; k < kCaseKeys.size(); ++k) {
            if (key == q(kCaseKeys[k]).toLower())
                return static_cast<int>(k);
        }
        return -1;
    };
    std::vector<int> columnOf;  // of each column, the case's field, -2 for the section, -1 for none
    std::size_t first = 0;
    bool header = false;
    // One known heading is enough to make the first row a header; it is then not read as a case,
    // and its unknown columns are ignored.
    for (const QString& cell : rows[0])
        header = header || columnOfKey(matched(cell)) != -1;
    if (header) {
        for (const QString& cell : rows[0])
            columnOf.push_back(columnOfKey(matched(cell)));
        first = 1;
    } else {
        // Without a header the first cell decides for the whole table. "500, 120" starts with a
        // number and is read as Pu and Mux; "A, 500, 120" starts with the case's name.
        const bool named = !ParseNumber(s8(rows[0].value(0).trimmed()), *decimal);
        for (int k = named ? 0 : 1; k < static_cast<int>(kCaseKeys.size()); ++k)
            columnOf.push_back(k);
    }
    std::optional<QString> section;
    long long other = 0;
    for (std::size_t r = first; r < rows.size(); ++r) {
        if (rows[r].join(QString()).trimmed().isEmpty())
            continue;
        CaseText c;
        bool take = true;
        // Cells beyond the known columns are ignored, and a short row leaves the remaining members
        // empty.
        for (int i = 0; i < rows[r].size() && i < static_cast<int>(columnOf.size()); ++i) {
            const int col = columnOf[static_cast<std::size_t>(i)];
            QString cell = rows[r][i].trimmed();
            if (col == -2) {
                // The first row that is read sets the section to take. Rows with another one are
                // counted and left out.
                if (!section)
                    section = cell;
                take = take && cell == *section;
                continue;
            }
            if (col < 0)
                continue;
            // The case's name, column 0, keeps its commas; just the values are turned to periods.
            if (*decimal == ',' && col > 0)
                cell.replace(QLatin1Char(','), QLatin1Char('.'));
            c.*kCaseMembers[static_cast<std::size_t>(col)] = s8(cell);
        }
        if (!take) {
            ++other;
            continue;
        }
        // `numbered` is how many cases the project already has. With two there, the first unnamed
        // row becomes "3", which continues the count that addCase() uses.
        if (c.name.empty())
            c.name = std::to_string(numbered + out.size() + 1);
        out.push_back(std::move(c));
    }
    if (note && other > 0)
        *note =
            QObject::tr("the cases of section %1 were taken, %2 rows of other sections left").arg(*section).arg(other);
    return out;
}

}  // namespace

void Workspace::pasteCases(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The text is split at line feeds, so a Windows line ending leaves a carriage return, which
    // would otherwise stick to the last cell.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split(QLatin1Char('\t')));
    // The clipboard does not say which decimal mark it uses, so it is found from the cells.
    addCases(casesOfCells(rows, std::nullopt, project_.cases.size(), nullptr));
}

// Appends the cases as one edit, so a single undo takes back a whole paste or import. An empty
// list makes no undo step.
void Workspace::addCases(std::vector<CaseText> cases)
{
    if (cases.empty())
        return;
    const Project before = project_;
    for (CaseText& c : cases)
        project_.cases.push_back(std::move(c));
    showProject();
    edited(-1, before);
}

// Reads the entire file before it touches the project: an error on any row, a workbook or a file
// without cases adds a message, returns false and changes no case.
bool Workspace::importCases(const QString& path)
{
    const std::string file = s8(path);
    OpenedFile opened = OpenForReading(file);
    if (!opened.file) {
        ReadResult failed;
        failed.status = opened.status;
        failed.detail = opened.detail;
        setMessages(messages_ +
                    QStringList{tr("Cannot import: %1").arg(q(failed.messageFor(s8(QFileInfo(path).fileName()))))});
        return false;
    }
    // The file is closed on every way out of the function, including the early returns below.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(opened.file, &std::fclose);
    CsvReader reader(f.get());
    std::vector<QStringList> rows;
    std::vector<std::string> fields;
    while (const auto record = reader.next()) {
        // Rows are counted from 1 and include the header, so the number agrees with the line a
        // spreadsheet shows if no blank lines were passed over.
        if (reader.tooLong() || reader.unterminated()) {
            setMessages(messages_ +
                        QStringList{tr("Cannot import %1: row %2 %3")
                                        .arg(QFileInfo(path).fileName())
                                        .arg(rows.size() + 1)
                                        .arg(reader.tooLong() ? tr("is too long") : tr("ends inside quotes"))});
            return false;
        }
        // The test is made on the first record, before it is split, because a workbook saved by a
        // spreadsheet is not text and gets its own hint in place of a confusing fault about cells.
        if (rows.empty() && IsWorkbook(reader.start())) {
            setMessages(messages_ +
                        QStringList{tr("Cannot import %1: %2").arg(QFileInfo(path).fileName(), q(kWorkbookHint))});
            return false;
        }
        SplitCsv(*record, reader.separator(), fields);
        QStringList row;
        for (const std::string& cell : fields)
            row << q(cell);
        rows.push_back(row);
    }
    // A read error ends the loop just as the end of the file does. Without this question a file
    // read halfway would be imported as if it were complete.
    if (reader.failed()) {
        setMessages(messages_ +
                    QStringList{tr("Cannot import %1: %2").arg(QFileInfo(path).fileName(), q(ErrorText(errno)))});
        return false;
    }
    QString note;
    // As silinder-cli reads a loads file: a decimal comma where the separator is not the comma.
    std::vector<CaseText> cases =
        casesOfCells(rows, reader.separator() == ',' ? '.' : ',', project_.cases.size(), &note);
    if (cases.empty()) {
        setMessages(messages_ + QStringList{tr("%1 holds no load case").arg(QFileInfo(path).fileName())});
        return false;
    }
    // The note must come after this call. addCases() marks the faults, which replaces the messages
    // and would wipe out a note shown before it.
    addCases(std::move(cases));
    if (!note.isEmpty())
        setMessages(messages_ + QStringList{QFileInfo(path).fileName() + QStringLiteral(": ") + note});
    return true;
}

QString Workspace::sectionKey() const
{
    // The file name with its extension is what exportCases() writes in the section column, so the
    // rows say which project they belong to.
    return path_.isEmpty() ? QStringLiteral("untitled") : QFileInfo(path_).fileName();
}

bool Workspace::exportCases(const QString& path)
{
    // The loads file silinder-cli reads: each case under the project's file name.
    std::string out = "section,case,Pu,Mux,Muy,M1\n";
    for (const CaseText& c : project_.cases) {
        // A row with nothing in it is no case and is not written.
        if (c == CaseText{})
            continue;
        AppendCsvField(out, s8(sectionKey()));
        for (std::string CaseText::*m : kCaseMembers) {
            // The section has been written just before, so each member is preceded by its comma.
            // kCaseMembers has to keep the order of the header line above. An empty Pu or M1 stays
            // empty.
            out += ',';
            // An empty moment is none, as the table reads it; a loads file says 0.
            const bool moment = m == &CaseText::Mux || m == &CaseText::Muy;
            AppendCsvField(out, moment && (c.*m).empty() ? std::string("0") : c.*m);
        }
        out += '\n';
    }
    // Choosing the project's own file would replace the project by its list of cases. SameFile()
    // also catches the same file under a different path.
    if (!path_.isEmpty() && SameFile(s8(path), s8(path_))) {
        setMessages(messages_ + QStringList{tr("The cases would be written over the project: choose another file")});
        return false;
    }
    // The function returns a reason when it fails and nothing when it succeeds, as SaveProject()
    // and RenderPdf() do.
    if (auto why = WriteWholeFile(s8(path), out, {})) {
        setMessages(messages_ + QStringList{q(*why)});
        return false;
    }
    return true;
}

// Tabs between the cells and a line feed after each row let a spreadsheet take the text as a
// table. A cell without an item becomes an empty one.
QString Workspace::resultsTable() const
{
    QStringList lines;
    QStringList head;
    for (int col = 0; col < results_->columnCount(); ++col)
        head << results_->horizontalHeaderItem(col)->text();
    lines << head.join(QLatin1Char('\t'));
    for (int row = 0; row < results_->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < results_->columnCount(); ++col)
            cells << (results_->item(row, col) ? results_->item(row, col)->text() : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void Workspace::copyResults()
{
    QStringList out;
    // The verdict comes first, then the inputs, then the table. Identity and design fields are
    // listed if given; the section's inputs are listed even when empty.
    out << verdict_->text() << QString();
    for (const auto& [key, member] : kIdentityFields) {
        if (!(project_.identity.*member).empty())
            out << q(key) + QLatin1Char('\t') + q(project_.identity.*member);
    }
    for (std::size_t i = 0; i < kInputCount; ++i)
        out << q(kInputs[i].name) + QLatin1Char('\t') + q(project_.section[i]);
    for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
        if (!project_.fields[i].empty())
            out << q(kDesignFields[i].name) + QLatin1Char('\t') + q(project_.fields[i]);
    }
    out << QString();
    QGuiApplication::clipboard()->setText(out.join(QLatin1Char('\n')) + QLatin1Char('\n') + resultsTable());
}

bool Workspace::openFile(const QString& path)
{
    const ProjectRead read = ReadProject(s8(path));
    // A file that cannot be read leaves the open project as it is. Lesser problems still open the
    // file and are listed in the messages.
    if (read.unreadable) {
        setMessages({tr("Cannot open %1: %2").arg(QFileInfo(path).fileName(), q(read.problems.front()))});
        return false;
    }
    // The path and the problems are set after this call, because startWith() empties both. For the
    // same reason the faults are marked again below, and compute() is asked once more so that the
    // evaluation carries the file's name.
    startWith(read.project);
    path_ = path;
    openProblems_.clear();
    for (const std::string& p : read.problems)
        openProblems_ << QFileInfo(path).fileName() + QStringLiteral(": ") + q(p);
    markFaults(InputsOf(project_).faults);
    rememberRecent(path);
    updateTitle();
    compute();
    return true;
}

bool Workspace::save()
{
    if (path_.isEmpty()) {
        const QString path = chooseFile_(this, tr("Save the project as"), true);
        // A cancelled dialog counts as not saved, which makes mayDiscard() keep the project open.
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(path_);
}

bool Workspace::saveAs(const QString& chosen)
{
    QString path = chosen;
    // "pier" gets the project's extension. A name that already has a suffix is kept as chosen,
    // whatever the suffix is.
    if (QFileInfo(path).suffix().isEmpty())
        path += q(kProjectExtension);
    // On failure neither the path nor the clean state is touched, so the title still shows unsaved
    // changes and the question before closing is still asked.
    if (auto why = SaveProject(s8(path), project_)) {
        setMessages(messages_ + QStringList{tr("The project was not saved: %1").arg(q(*why))});
        return false;
    }
    path_ = path;
    // The problems concerned the file as it was read; the saved file now holds what the form
    // shows, so they no longer head the messages.
    openProblems_.clear();
    undo_->setClean();
    rememberRecent(path);
    updateTitle();
    markFaults(InputsOf(project_).faults);
    return true;
}

bool Workspace::exportSheet(const QString& chosen)
{
    // A sheet is refused unless the results shown belong to the current inputs and the engine
    // accepted them, so the printed figures cannot lag behind the form.
    if (!current() || !shown_ || !shown_->computed() || !shown_->result.ok) {
        setMessages(
            messages_ +
            QStringList{tr("No sheet: the results are %1").arg(current() ? tr("not computed") : tr("out of date"))});
        return false;
    }
    QString path = chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Without this a PDF could replace the project file from which it was made.
    if (path_ == path || (!path_.isEmpty() && SameFile(s8(path), s8(path_)))) {
        setMessages(messages_ + QStringList{tr("The sheet would be written over the project: choose another file")});
        return false;
    }
    std::string bytes;
    // A copy, because the title and source are set for this export and the evaluation on screen is
    // to stay unchanged.
    SheetData data = shown_->sheet;
    // Named as silinder-cli names a file's sheet, by the project as it is saved now.
    data.title = path_.isEmpty() ? std::string("untitled") : s8(QFileInfo(path_).completeBaseName());
    data.source = path_.isEmpty() ? std::string() : s8(QFileInfo(path_).fileName());
    // The PDF is made in memory first. If drawing fails, no file has been written yet and one
    // already there keeps its contents.
    if (auto why = RenderPdf(data, bytes)) {
        setMessages(messages_ + QStringList{tr("The sheet could not be drawn: %1").arg(q(*why))});
        return false;
    }
    if (auto why = WriteWholeFile(s8(path), bytes, {})) {
        setMessages(messages_ + QStringList{q(*why)});
        return false;
    }
    return true;
}

// Returns true if the project may be replaced or the window closed. Save answers with the outcome
// of saving, so a failed or cancelled save counts as no; Discard is yes, and any other answer is
// no.
bool Workspace::mayDiscard()
{
    if (undo_->isClean())
        return true;
    const int answer = ask_(this, tr("%1 has changes that are not saved. Save them?").arg(title()));
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void Workspace::openChosen()
{
    // The question comes before the file dialog, so the user does not pick a file and then decide
    // to stay.
    if (!mayDiscard())
        return;
    const QString path = chooseFile_(this, tr("Open a project"), false);
    if (!path.isEmpty())
        openFile(path);
}

void Workspace::openRecent(const QString& path)
{
    if (mayDiscard())
        openFile(path);
}

void Workspace::rememberRecent(const QString& path)
{
    QSettings settings(QStringLiteral("silinder"), QStringLiteral("workspace"));
    QStringList recent = settings.value(QStringLiteral("recent")).toStringList();
    // The absolute path makes entries comparable and independent of the folder the program was
    // started in.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing the path before putting it in front moves a known file to the top without listing
    // it twice. A new file on top of eight makes nine, and the oldest drops off.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kMaxRecent)
        recent.removeLast();
    settings.setValue(QStringLiteral("recent"), recent);
}

QString Workspace::title() const { return path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName(); }

void Workspace::updateTitle()
{
    // Qt shows the "[*]" as an asterisk while the window is marked as modified, and as nothing
    // otherwise.
    setWindowTitle(title() + QStringLiteral("[*] \u2014 silinder workspace"));
    setWindowModified(!undo_->isClean());
}

void Workspace::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, so a cancelled question or a failed save loses
    // nothing.
    if (mayDiscard())
        event->accept();
    else
        event->ignore();
}

}  // namespace silinder
