// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "analysis/penampang.h"
#include "analysis/solver.h"
#include "store/input_file.h"
#include "ui/message_strip.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace silinder {

class PictureBox;
class Workspace;
struct InputRow;

// The calculator's one window. It reads its input file (default.txt in the
// current folder, for the program) when it is created, computes at once and
// opens showing the results.
class FormSilinder : public QWidget {
    Q_OBJECT

public:
    // `write` replaces how the file's bytes are written, to try out failures.
    explicit FormSilinder(std::string inputFile, QWidget* parent = nullptr, WriteFn write = nullptr);

    const Penampang& penampang() const { return p_; }
    // The workspace "Open in workspace" opened last, while it is open.
    Workspace* openedWorkspace() const;

    // The results shown as text, as "Copy results" puts them on the
    // clipboard: the inputs, Mn and the condition; empty without a result.
    QString resultsText() const;

    // How "Save calculation sheet…" asks for the file: the standard save
    // dialog, which a test may replace. An empty answer saves nothing.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setFileChooser(FileChooser choose) { chooseFile_ = std::move(choose); }

    // Client heights, in pixels, with RUN shown and with the results shown.
    static constexpr int kInputHeight = 363;
    static constexpr int kResultHeight = 332;

private:
    void createSectionGroup();
    void addInputRows(QGroupBox* group, std::span<const InputRow> rows, std::size_t first);
    void createMaterialGroup();
    void createResultGroup();
    void createCommands();
    void connectSignals();

    void Form_Load();
    void Text_Change(std::size_t field);
    void ChangeInterface();
    void Hitung();
    // What went wrong, or a confirmation of what was done, under the
    // drawing: an error above the notes on fields whose text is not exactly
    // a number, a confirmation below them, gone once a field is edited.
    void showMessage(const QString& text, MessageStrip::Tone tone = MessageStrip::Tone::error);
    void refreshMessage();
    // Where the strip stands: below the drawing with RUN, in its foot without.
    void placeMessage(bool resultMode);
    QString fieldNote(std::size_t field) const;
    void createActions();
    void copyResults();
    void saveSheet();
    // Results are shown, or none are: what the actions may do follows.
    void setResult(std::optional<Solution> solution);
    static QString ruleText(FieldTest test);

    Penampang p_;
    std::string inputFile_;
    WriteFn write_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QLabel*, kInputCount> Label{};    // Label1 … Label7, naming the fields
    std::array<QLineEdit*, kInputCount> Text{};  // Text1 … Text7, in the order of kInputs
    QLabel* momentLabel = nullptr;               // Label8: Mn, kN-m
    QLabel* conditionLabel = nullptr;            // Label9: kondisi
    QPushButton* Command1 = nullptr;
    PictureBox* Picture1 = nullptr;
    MessageStrip* Message = nullptr;  // what went wrong, or was done, under the drawing
    QAction* copyAction_ = nullptr;
    QAction* sheetAction_ = nullptr;
    QAction* workspaceAction_ = nullptr;
    QPointer<Workspace> opened_;  // the last workspace its section was opened in
    FileChooser chooseFile_;
    std::optional<Solution> solution_;  // of the results shown, none while there are none
    QString status_;
    MessageStrip::Tone statusTone_ = MessageStrip::Tone::error;
    std::array<QString, kInputCount> fieldNotes_;
    std::array<bool, kInputCount> edited_{};  // typed by the user, not filled from the file
    bool loading_ = false;                    // the fields are being filled from the file
    bool keepFile_ = false;                   // the input file is not in the default.txt form: never replaced
    bool resultMode_ = false;                 // RUN hidden: the strip stands in the drawing's foot
};

}  // namespace silinder
