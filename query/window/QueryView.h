#pragma once

// The query tab: the query window base plus one query document, a new query or a saved ".sql" file of
// a connection, database or schema. It saves and saves as (the name becomes the file name), imports
// text from a file, asks before closing an edited query, watches its file for changes made outside
// and, while edited, takes part in autosave.

#include "cloud/QCXActivityQueryTab.h"
#include "model/TAdmObject.h"
#include "query/window/AutosaveController.h"
#include "query/window/QueryBuildViewBase.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <optional>

class QFileSystemWatcher;
class QToolButton;
class TAdmQuery;
struct Notification;

class QueryView : public QueryBuildViewBase, public AutosaveObjectProtocol, public QCXActivityQueryTab
{
    Q_OBJECT
public:
    // initWithSQL:queryEntity: an existing query object (its file is read when the view loads).
    QueryView(const QString &sql, const std::shared_ptr<TAdmQuery> &query, QObject *parent = nullptr);
    // initWithSQL:holder: a new query of the holder (a connection or an object space).
    static QueryView *initWithSQLHolder(const QString &sql, const TAdmObjectPtr &holder);
    ~QueryView() override;

    std::shared_ptr<TAdmQuery> query() const { return _queryEntity; }
    // What the cloud activity panel shows of the tab.
    std::shared_ptr<TAdmQuery> activityQuery() const override { return _queryEntity; }
    TAdmServer *activityServer() const override { return server(); }

    // The tab contract
    QString entityName() const override;
    // "Query 1", "Query 2", ...: the tabs of unnamed queries in the order they opened.
    QString untitledName() const override;
    QIcon icon() const override;
    QString preferenceTableName() const override;
    QWidget *bottomBarView() override;
    bool tabShouldClose(KRVTabViewItem *item) override;
    void tabWillClose() override;
    void tabDidSelect() override;
    bool isEntityEqualTo(const TAdmObject *object) const;

    // Actions (by the tags of the menus and the bottom bar)
    void action_run(int tag);
    void action_stop();
    void action_new() override;
    void action_save(int tag) override;
    void action_exportResult() { startExportWizard(); }
    // The editor's PL/SQL block in the debugger, the query's connection keeping the breakpoints.
    void action_debug() { runAndDebugSQLForTargetEntity(_queryEntity); }
    // NO when no run started: no debugger, a text that is no block ("sqlnotaplsqlblock"), or a run
    // already active (the debugger says so).
    bool runAndDebugSQLForTargetEntity(const std::shared_ptr<TAdmQuery> &target);
    // The export wizard on the result: all data, or the selected rows of the current result grid
    // when it has some and the option alert says so. NO when nothing was opened.
    bool startExportWizard();

    // Saving: NO when nothing was written (cancelled, refused or failed).
    bool saveAsNewFile(bool saveAs);
    // A saved query, or a file handed to the program (no name, its own path): Save writes it in place.
    bool hasOwnFile() const;
    // The encoding a handed file was opened in and is written back in (saved queries: UTF-8).
    void setFileEncoding(StringEncoding encoding) { m_fileEncoding = encoding; }
    bool validateSaveFileName(const QString &name);
    // The localised key of the last refusal ("querynameinvalid", ...; "-" for a silent one).
    QString lastNameRefusal;
    bool validateSaveFilePath(const QString &path);

    // Outside changes of the query's file.
    void fileDidChange();
    bool hasPendingModifiedAlert() const { return _shouldShowModifiedAlert; }
    QFileSystemWatcher *fileMonitor() const { return _filemonitor; }

    // AutosaveObjectProtocol
    QVariantMap autosaveInfo() const override;
    QString autosaveDirectory() const override;
    bool autosaveWithPath(const QString &path) override;
    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

    QToolButton *runButton() const { return _bottomBarRunButton; }
    QToolButton *stopButton() const { return _bottomBarStopButton; }
    QToolButton *accessoryEditorButton() const { return _bottomBarAccessoryEditorButton; }
    QToolButton *exportResultButton() const { return _bottomBarExportResultButton; }
    QToolButton *debugButton() const { return _bottomBarDebugButton; }

    // What the name box and the open panel answer without showing (tests, scripted runs).
    std::function<std::optional<QString>()> saveNameAnswer;
    // A tab opened by recovery keeps the restored text instead of reading its file.
    bool restoredFromRecovery = false;

protected:
    void viewDidLoad() override;

private:
    void setUpBottomBar();
    void setUpEditorContextMenu();
    void sqlDidEdit();
    void runningStateChanged(bool running);
    void accessoryEditorDidChange(const Notification &notification);
    std::optional<QString> askSaveName();
    QString refusalOfSaveFileName(const QString &name) const;
    bool nameRefused(const QString &key);
    bool writeQueryFile(const QString &path);
    // The holder's list, and the cloud for a synchronised connection, learn of a saved query.
    void noteSavedQuery(bool newName);
    void startFileMonitor();
    void showModifiedFileAlert();

    std::shared_ptr<TAdmQuery> _queryEntity;
    int m_untitledNumber = 0;
    StringEncoding m_fileEncoding = kStringEncodingUTF8;
    QWidget *_bottomBarView = nullptr;
    QToolButton *_bottomBarRunButton = nullptr;
    QToolButton *_bottomBarStopButton = nullptr;
    QToolButton *_bottomBarDebugButton = nullptr;
    QToolButton *_bottomBarNewButton = nullptr;
    QToolButton *_bottomBarSaveButton = nullptr;
    QToolButton *_bottomBarSaveAsButton = nullptr;
    QToolButton *_bottomBarExportResultButton = nullptr;
    QToolButton *_bottomBarAccessoryEditorButton = nullptr;
    QMenu *_bottomBarAccessoryEditorPullDownMenu = nullptr;
    QFileSystemWatcher *_filemonitor = nullptr;
    bool _changedByKorvane = false;
    bool _shouldShowModifiedAlert = false;
    // What the file held when the tab last read or wrote it: a report that leaves it so is no change.
    QByteArray m_knownFileContent;
    // The modified-file question on screen: one change can come as several reports (a delete, then a
    // new file), and the open question already reads the file as it is when answered.
    QPointer<QMessageBox> m_modifiedAlert;
};

// True when the text, after leading blanks, begins with DECLARE or BEGIN in any case: a PL/SQL block
// the debugger can run.
bool IsPlsqlBlockText(const QString &text);
