// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/project_file.h"
#include "ui/workspace_job.h"

class QComboBox;
class QDialog;
class QMenu;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QSplitter;
class QTableWidget;
class QUndoStack;
class QWidget;

namespace silinder {

class SheetView;

// The workspace: a pier's or a pile's whole check in one window. Its form
// is made from the design-input table, each field named by its column; the
// load cases are a table; every edit is computed again on a worker while
// the results shown are marked out of date; a project is a file that
// silinder-cli reads too.
class Workspace : public QMainWindow {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);
    ~Workspace() override;

    // Opens a project file; what could be read is shown, with every problem
    // in the messages. False where nothing could be read.
    bool openFile(const QString& path);
    // A new, unsaved project holding `project` (the small window's section).
    void startWith(const Project& project);
    // Saves to the file it was opened from or last saved to, or asks for one.
    bool save();
    bool saveAs(const QString& path);
    // The calculation sheet of the results shown, as silinder-cli --pdf makes it.
    bool exportSheet(const QString& path);
    // Load cases from a loads file as silinder-cli reads one, after those
    // there are; and the cases as such a file, under the project's file name.
    bool importCases(const QString& path);
    bool exportCases(const QString& path);

    const Project& project() const { return project_; }
    const QString& fileName() const { return path_; }
    // Whether the results shown belong to the inputs shown.
    bool current() const { return shownEdit_ == edit_ && !running_; }
    QStringList messages() const { return messages_; }
    // The results as tab-separated text, a line a case under a header.
    QString resultsTable() const;
    // The section as the view draws it: at the selected case, or the governing one.
    const SheetData& sectionShown() const { return sectionData_; }

    // The design search on its worker; Use puts the chosen or the selected
    // arrangement into the inputs as one step.
    void design();
    void cancelDesign() { cancel_ = true; }
    bool designing() const { return designing_; }
    bool useDesign(int row);

    // Asks for a file to open or to save to (empty: none chosen); tests
    // answer without a dialogue.
    using FileChooser = std::function<QString(QWidget* parent, const QString& caption, bool save)>;
    void setFileChooser(FileChooser choose) { chooseFile_ = std::move(choose); }
    // Asks what to do with unsaved changes: QMessageBox::Save, Discard or Cancel.
    using Asker = std::function<int(QWidget* parent, const QString& question)>;
    void setAsker(Asker ask) { ask_ = std::move(ask); }

signals:
    // The results of the inputs shown are shown.
    void resultsShown();
    // A design search ended: answered, found nothing, or cancelled.
    void designFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct FieldWidget {
        QWidget* widget = nullptr;  // a QLineEdit or a QComboBox
        QLineEdit* line = nullptr;
        QComboBox* combo = nullptr;
        std::string* text = nullptr;  // where the project keeps it
    };

    void buildForm(QWidget* host);
    void buildCases(QWidget* host);
    void buildResults(QWidget* host);
    void buildMenus();
    void buildDesign(QWidget* host);
    void showTopic(const QString& readme, const QString& heading);
    void showDesign(const DesignOutcome& o, bool walls);
    void addField(QWidget* group, const QString& name, const QString& label, const QString& tip, std::string* text,
                  std::vector<QString> choices, const QString& standard);

    // The project as the form and table show it.
    void showProject();
    void readCasesTable();
    // An edit made: recorded for undo (merged with the last one of the same field), computed again.
    void edited(int field, const Project& before);
    void setProject(const Project& p);  // by undo and redo
    void compute();
    void showEvaluation(const Evaluation& e, long long edit);
    void markOutOfDate();
    void showSelectedCase();
    void markFaults(const std::vector<ProjectFault>& faults);
    void setMessages(const QStringList& lines);

    void pasteCases(const QString& text);
    void addCases(std::vector<CaseText> cases);
    QString sectionKey() const;
    void addCase();
    void deleteCases();
    void copyResults();
    bool mayDiscard();
    void newProject();
    void openChosen();
    void openRecent(const QString& path);
    void rememberRecent(const QString& path);
    void updateTitle();
    QString title() const;

    Project project_;
    QString path_;
    std::vector<FieldWidget> fields_;
    QTableWidget* cases_ = nullptr;
    QTableWidget* results_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* messagesLabel_ = nullptr;
    QPlainTextEdit* checks_ = nullptr;
    SheetView* diagram_ = nullptr;
    SheetView* section_ = nullptr;
    SheetView* hingeView_ = nullptr;
    QPlainTextEdit* hingeText_ = nullptr;
    QWidget* resultsPanel_ = nullptr;
    QSplitter* split_ = nullptr;
    QUndoStack* undo_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QDialog* helpDialog_ = nullptr;
    bool showing_ = false;  // the form is being set from the project: no edit
    QStringList messages_;
    QStringList openProblems_;

    // Every edit counts; a result is shown only for the edit it was computed from.
    long long edit_ = 0;
    long long shownEdit_ = -1;
    bool running_ = false;
    bool again_ = false;
    std::optional<Evaluation> shown_;
    SheetData diagramData_, sectionData_;  // as drawn: the selected case marked, the section as it loads it
    QThreadPool pool_;

    // The design search: one at a time, on a worker of its own.
    QThreadPool designPool_;
    std::atomic<bool> cancel_{false};
    std::atomic<long long> designChecked_{0}, designSpace_{0};
    bool designing_ = false;
    std::vector<Arrangement> designs_;
    QTableWidget* designsTable_ = nullptr;
    QProgressBar* designProgress_ = nullptr;
    QPushButton* designButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer* designTimer_ = nullptr;

    FileChooser chooseFile_;
    Asker ask_;
};

}  // namespace silinder
