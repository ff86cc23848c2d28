#pragma once

// The export wizard: a window of its own whose five steps choose the file type, the objects and their
// file names, the columns, the format options and the folder, and which runs the export on a worker
// thread it owns, with its log, pause and stop. The job is kept in an export profile, which the
// wizard saves and from which it can be opened again. A query source has no columns step.

#include "platform/Task.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/export/ExportRun.h"

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

class FormatContext;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class SQLDatasetView;
class SQLExecuter;
class TAdmObjectSpace;
class TAdmServer;

class ExportWizardWindow : public QWidget, public ExportRunHost
{
    Q_OBJECT
public:
    enum Tab { kTabType = 0, kTabObjects, kTabColumns, kTabOptions, kTabRun };

    // The source of the job, set before prepareShow.
    struct Source
    {
        TAdmObjectPtr table; // a table, view or materialized view
        TAdmObjectPtr query; // a saved or ad-hoc query
        std::shared_ptr<TAdmObjectSpace> schema;
        std::shared_ptr<TAdmServer> server;
        std::shared_ptr<SQLExecuter> executer;
        SQLDatasetView *grid = nullptr;
        bool selectedRowsOnly = false;
        // A profile file handed to the program: its query runs only once the user agreed.
        bool handedProfile = false;
        // Opened from the main window's list: every object of its selection is checked.
        bool exportFromMain = false;
        QList<TAdmObjectPtr> mainSelection;
    };

    ExportWizardWindow(const Source &source, std::shared_ptr<TAdmExportProfile> profile);
    ~ExportWizardWindow() override;

    // Builds the object list from the source or the profile, applies the profile, sets the title.
    void prepareShow();
    bool ApplyProfile(const TAdmExportProfile &profile);
    void CopyGUISettingsToProfile(TAdmExportProfile &profile) const;

    // The GetColumnList: statement of an object (its schema's owner and its name as literals).
    static QString ColumnListStatement(const QString &owner, const QString &name,
                                       const FormatContext *connection);
    // An object's column list: where it is read and its statement (no connection: no columns).
    struct ColumnListRead
    {
        std::shared_ptr<SQLConnectionBase> connection;
        QString statement;
    };
    struct ColumnList
    {
        QStringList names; // in the table's order
        QString error;     // the server failed or cut the list: none
    };
    static ColumnListRead ColumnListReadOf(const TAdmObject *object);
    // Job code: runs the statement on the connection, connecting it first.
    static ColumnList ReadColumnList(SQLConnectionBase &connection, const QString &statement);
    // The column lists of the step check are on their way.
    bool isReadingColumns() const { return m_readingColumns; }

    // Navigation and actions, as the buttons call them.
    void ContinueButton();
    void GoBackButton();
    void HomeButton();
    void EndButton();
    void StartButton();
    void PauseButton();
    void StopButton();
    bool Save();
    bool SaveAs(const QString &path);
    // The object list's menu: check or uncheck every entry; one file name for every entry.
    void FileSelectAll();
    void FileDeselectAll();
    void FileExportToSameFile();
    bool exportToSameFile(const QString &name);
    bool queryMode() const;
    int currentTab() const;
    bool isRunning() const { return m_run.isRunning(); }

    const QList<ExportFilePtr> &exportFilesList() const { return m_files; }
    const QList<ExportColumnPtr> &selectedColumnsList() const { return m_columns; }
    std::shared_ptr<TAdmExportProfile> profile() const { return m_profile; }
    // The wizard of that very profile (the instance policy asks).
    bool isEntityEqualTo(const TAdmObject *object) const { return object && object == m_profile.get(); }
    QString logText() const;

    // ExportRunHost
    void addMessage(const QString &line) override;
    bool selectedRowsOnly() const override { return m_source.selectedRowsOnly; }
    QList<int64_t> getSelectedRowEnumerator() const override { return m_selectedRows; }
    void progressIncrementBy(int64_t rows) override;
    void showTotal(int64_t total) override;
    void showCurrentObject(const QString &name) override;
    void showElapsed(double seconds, int64_t rows) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Says the run is stopping and breaks the statement the server holds for it.
    void stopRun();
    void buildWindow();
    QWidget *buildTypePage();
    QWidget *buildObjectsPage();
    QWidget *buildColumnsPage();
    QWidget *buildOptionsPage();
    QWidget *buildRunPage();
    void typeChanged();
    void fillObjectTable();
    void objectCellChanged(int row, int column);
    void refreshColumnsPage();
    void columnItemChanged();
    void setTab(int tab);
    void controlSettingOfTabView();
    // Yes when the objects step lets the user on. The column lists it needs are read first: then it
    // answers no and runs again once they are in.
    bool filePathsChecking(std::function<void()> again);
    void stepClicked(int row);
    void readColumnListsThen(std::function<void()> again);
    void readColumnList(const std::shared_ptr<QList<std::pair<ColumnListRead, ColumnList>>> &reads,
                        qsizetype next, std::function<void()> again);
    void setReadingColumns(bool reading);
    bool selectedColumnsChecking();
    // Every one-character setting the run uses can be written as its character in the file's encoding;
    // else a sheet names it and the options step shows.
    bool oneCharSettingsChecking();
    // lists: the selected objects' column lists, in the order of the files.
    void rebuildColumnRecords(const QList<ColumnList> &lists);
    bool readColumns(ExportFile &entry, ExportColumn &record, const ColumnList &list);
    void endEditingObjects();
    void editFirstCheckedFileName();
    void setupExportFilesListForObjects();
    bool setupExportFilesListForProfile();
    void showSheet(const char *textKey);
    void updateButtons();
    void runFinished();
    int stepRowOfTab(int tab) const;
    void enableStepsFrom(int row, bool enabled);
    ExportColumnPtr columnRecordNamed(const QString &name) const;
    ExportOptions exportOptions() const;
    QString savingFolder() const;
    void afterSave(bool asNamed);
    void setWindowTitleFromProfile(bool displayName);
    bool saveTo(const QString &path);
    void checkEveryEntry(bool checked);
    void validateObjectMenu();
    bool isMainSelected(const TAdmObject *object) const;
    bool mayRunHandedQuery();
    // Existing files a run would replace: the user agrees first.
    bool mayReplaceFiles(const QStringList &paths);

    Source m_source;
    std::shared_ptr<TAdmExportProfile> m_profile;
    QList<ExportFilePtr> m_files;
    QList<ExportColumnPtr> m_columns;
    bool m_reloadColumnsForTables = true;
    bool m_filling = false;
    bool m_handedQueryAccepted = false;
    QList<int64_t> m_selectedRows;
    ExportJob m_job;
    bool m_ran = false; // a run began: Start turned into Close
    RunningJob m_run{this};
    TaskGeneration m_columnReads;
    bool m_readingColumns = false;

    QListWidget *m_steps = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QListWidget *m_types = nullptr;
    QLineEdit *m_folder = nullptr;
    QTableWidget *m_objects = nullptr;
    QAction *m_fileSelectAll = nullptr;
    QAction *m_fileDeselectAll = nullptr;
    QAction *m_fileSameFile = nullptr;
    QComboBox *m_encoding = nullptr;
    QCheckBox *m_timestampBox = nullptr;
    QComboBox *m_timestamp = nullptr;
    QComboBox *m_columnObjects = nullptr;
    QCheckBox *m_allFields = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_deselectAll = nullptr;
    QListWidget *m_columnList = nullptr;
    QCheckBox *m_titles = nullptr;
    QCheckBox *m_blankIfZero = nullptr;
    QCheckBox *m_append = nullptr;
    QCheckBox *m_continueOnErrors = nullptr;
    QComboBox *m_rowDelimiter = nullptr;
    QComboBox *m_qualifier = nullptr;
    QListWidget *m_fieldDelimiter = nullptr;
    QLineEdit *m_otherDelimiter = nullptr;
    QComboBox *m_dateOrder = nullptr;
    QLineEdit *m_dateDelimiter = nullptr;
    QLineEdit *m_timeDelimiter = nullptr;
    QLineEdit *m_decimalSymbol = nullptr;
    QLabel *m_currentObject = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_processed = nullptr;
    QLabel *m_elapsed = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_saveAs = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_home = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_end = nullptr;
};
