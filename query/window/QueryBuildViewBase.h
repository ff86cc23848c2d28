#pragma once

// The tab controller of every window that edits and runs SQL text against one schema: its own copy of
// the holder's connection, a serial run queue, a run executer and an explain executer (each with a
// further copy of the connection, so that a stop request never waits for the busy run connection), the
// SQL editor, and the result pane with its result, explain, message, DBMS output, profile and status tabs.
// Abstract: the query tab and the view designers give the entity name, icon, settings table and bar.
//
// Files: this one (creation, set-up, view state, closing, edit tracking), +Running (the run paths),
// +Explain (explain and stop), +ResultPane (tab placement and display), +Menus (menus, actions, SQL files).

#include "grid/KRVSQLDatasetViewDelegate.h"
#include "platform/StringEncoding.h"
#include "platform/Task.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KorvaneMainMenuSource.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTableView;
class KRVBottomBarPullDownButton;
class QToolButton;
class KRVSQLDatasetView;
class SQLConnection;
class TAdmSchema;
class SQLDataset;
class SQLDatasetView;
class SQLExecuter;
class TAdmObjectSpace;
class TAdmServer;
class QueryBuildViewBase;

extern const QString QueryBuildViewEditorTabViewIdentifier;     // "editor"
extern const QString QueryBuildViewResultTabViewIdentifier;     // "result"
extern const QString QueryBuildViewExplainTabViewIdentifier;    // "explain"
extern const QString QueryBuildViewMessageTabViewIdentifier;    // "message"
extern const QString QueryBuildViewDBMSOutputTabViewIdentifier; // "dbmsoutput"
extern const QString QueryBuildViewProfileTabViewIdentifier;    // "profile"
extern const QString QueryBuildViewStatusTabViewIdentifier;     // "status"
extern const QString QueryBuildViewWillRunQueryNotification;
extern const QString QueryBuildViewDidRunQueryNotification;
extern const QString QueryBuildViewDidCancelRunQueryNotification;
extern const QString QueryBuildViewDidShowResultAccessoryEditorNotification;
extern const QString QueryBuildViewDidHideResultAccessoryEditorNotification;
extern const QString QueryBuildViewDidSwitchResultAccessoryEditorNotification;
extern const QString QueryBuildViewDidChangeSqlEditedStateNotification;

// Run mask bits and query types.
enum QueryRunMask : int64_t { kRunMaskRun = 1, kRunMaskExplain = 2 };
enum QueryType : int { kQueryTypeSelect = 1, kQueryTypeShow = 2, kQueryTypeCall = 4, kQueryTypeOther = 8 };
// The query type of a script type ("SELECT", "SHOW", ..., "NONE", "SCRIPT").
int QueryTypeOfScriptType(const QString &scriptType);

// Where a run-related tab goes in a tab view holding the given identifiers (in order): the index to
// insert at. Results below the editor or as tabs of the major tab view (with the editor tab).
int RunResultTabInsertIndex(const QStringList &identifiers, const QString &item, bool resultsBelowEditor);

// The accessory editor choices of the menus and the query tab's button.
struct AccessoryEditorChoice
{
    int tag;
    int state; // 0 image, 1 text, 2 hex, 3 dynamic column
    const char *titleKey;
    const char *image;
};
// The state a menu item or button tag asks for: 1001 text, 1002 image, 1003 hex, 1004 dynamic column;
// any other tag text.
int AccessoryEditorStateOfTag(int tag);
// The choice that shows a state; null for an unknown state.
const AccessoryEditorChoice *AccessoryEditorChoiceOfState(int state);

// What one run brings back from the worker, shown by the window on the main thread.
struct QueryRunResult
{
    bool batch = false;
    QList<std::shared_ptr<SQLDataset>> resultSets;
    QList<QVariantMap> messages; // the batch's message rows
    double totalTime = 0;
    bool explained = false; // the batch's explain of its last statement ran
    QString explainStatement, explainError;
    std::shared_ptr<SQLDataset> explainSet;
    QString dbmsOutput;
    QString error;
};

// The data of the message grid and the delegate handler of the window's grids and tab views.
class __QueryBuildViewBaseDelegateHandler;

class QueryBuildViewBase : public KRVViewController,
                           public KorvaneMainMenuSource,
                           public KRVSQLDatasetViewDelegate,
                           public KRVQueryEditorSuggestionListSource
{
    Q_OBJECT
public:
    QueryBuildViewBase(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder,
                       QObject *parent = nullptr);
    // A holder that is a connection itself (its saved queries, say) has no object space.
    QueryBuildViewBase(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder,
                       const std::shared_ptr<TAdmServer> &connectionHolder, QObject *parent = nullptr);
    ~QueryBuildViewBase() override;

    // What a subclass gives.
    virtual QString entityName() const = 0;
    virtual QIcon icon() const = 0;
    virtual QString preferenceTableName() const = 0;
    QWidget *bottomBarView() override = 0;
    virtual QString queryBuilderTabTitle() const;
    virtual QString queryEditorTabTitle() const;
    virtual QString queryResultTabTitle() const;
    virtual int queryResultViewType() const { return 2; }
    virtual void switchResultToViewStyle(int64_t style) { (void)style; }

    // The tab contract
    QString tabTitle() const override;
    // The tab's name while the edited object has none.
    virtual QString untitledName() const;
    // Where the edited text lives, as the tab title names it: "DEMO (prod)".
    QString titlePlace() const;
    QIcon tabIcon() const override { return icon(); }
    QColor labelColor() const override;
    QString statusString() const override { return m_statusString; }
    void setStatusString(const QString &text) { m_statusString = text; }
    bool isProcessing() const override { return _runStatusProgressIndicator; }
    void setIsProcessing(bool busy);
    bool tabShouldClose(KRVTabViewItem *item) override;
    void tabWillClose() override;

    // Editor and state
    QString sqlString() const;
    void setSQLEditorString(const QString &text);
    QMenu *editorContextMenu() const;
    QString schemaInUse() const;
    QString selectedSchema() const { return _selectedSchema; }
    void setSelectedSchema(const QString &schema) { _selectedSchema = schema; }
    bool isSqlEdited() const { return _sqlEdited; }
    void setSqlEdited(bool edited);
    bool isRunningSQL() const { return _sqlRunning.load(); }
    QString sqlStringForRunning() const;
    void setSQLStringForRunning(const QString &text);
    SQLConnection *sqlConnection() const { return _sqlConnection.get(); }
    KRVQueryEditor *editor() const { return _editorEditorView; }
    SQLExecuter *runExecuter() const { return _sqlRunExecuter.get(); }
    SQLExecuter *explainExecuter() const { return _sqlExplainExecuter.get(); }
    KRVSQLDatasetView *currentResultDatasetView() const;
    QTabWidget *majorTabView() const { return _majorTabView; }
    QTabWidget *editorResultTabView() const { return _editorResultTabView; }
    QTabWidget *tabViewForSQLResult() const;
    int accessoryEditorState() const { return _accessoryEditorState; }
    bool accessoryEditorShown() const { return _accessoryEditorShown; }
    const QList<QVariantMap> &messageArray() const { return _messageArray; }
    QString totalTimeText() const;
    QString dbmsOutputText() const;
    bool showResultBelowEditor() const { return _showResultBelowEditor; }
    // The statement id under which this window's plans are kept in PLAN_TABLE.
    QString explainStatementId() const { return m_explainStatementId; }
    // A run of this window is queued or running on its worker.
    bool isWorkerBusy() const { return m_runWorker && m_runWorker->isBusy(); }

    // Running
    void runSQL() { runSQLWithRunMask(kRunMaskRun); }
    void runSQLWithRunMask(int64_t mask);
    void runSQLIfMatchQueryType(int64_t mask);
    void runSelectedSQL();
    void runSQLFromCurrentCursorPosition();
    void explainSelectedSQL();
    void runSQL(const QString &text, int64_t mask);
    void runSQL(const QString &text, const QVariantMap *variables, int64_t mask);
    // The parameter dialog; nothing when cancelled. A test can answer it through parameterDialogAnswer.
    std::optional<QVariantMap> runModalForVariableInputWithVariableNames(const QStringList &names);
    int analyzeQueryType(const QString &text = QString()) const;
    bool isSQLMatchQueryType(int32_t mask) const { return (analyzeQueryType() & mask) != 0; }
    void prepareFieldWidthMaps();
    static bool getShowStatus();
    static bool getShowProfile(TAdmServer *server);

    // Explain and stop
    void stopRunningSQL();

    // Result pane
    void setShowsResultBelowEditor(bool below);
    // Stored for the next run; a window showing run tabs says so.
    void setShowsProfileAndStatus(bool show);
    void switchShowingResultBelowEditor();
    void updateShowingEditorResultView();
    void addRunResultRelatedTabViewItem(QWidget *item);
    void removeRunResultRelatedTabViewItem(QWidget *item);
    void removeRunResultRelatedTabViewItemWithIdentifier(const QString &identifier);
    void autoSelectRunResultRelatedTabViewItem();
    void redrawDatasetViewGrid(SQLDatasetView *grid);
    // The cell value pane of the result grids (0 image, 1 text, 2 hex; 3 is text): the state chosen
    // again hides it, another one shows it; answers whether it is shown. NO without a result tab.
    void toggleAccessoryEditor(int state) { switchAccessoryEditorToState(state); }
    bool switchAccessoryEditorToState(int state);
    // The accessory editor items of the Edit menu and the query tab's button (by their tags).
    void action_switchAccessoryEditor(int tag) { toggleAccessoryEditor(AccessoryEditorStateOfTag(tag)); }
    // The accessory editor items need a result set of the last run.
    bool validateSwitchAccessoryEditor() const;
    void setShowsTextInGrid(bool show);
    void setShowsImageInGrid(bool show);
    void setExpandSQLMessage(bool expand);
    // Whether the selected tab of the major or lower tab view may be left: a result grid with an edit
    // in progress posts it and stays in front unless its last row is empty. Clicks on the tab bars ask.
    bool shouldLeaveSelectedTab(QTabWidget *tabs);
    void hideRunQueryStatusText();
    void showRunQueryStatusText();
    // The end of a run: the current result grid's cell value pane emptied and its first row in view.
    void resetCurrentResultGrid();
    static QString tabIdentifier(const QWidget *item);

    // Menus and files: the main menu shows them while the tab is in front. A document's File menu
    // (none for a plain window).
    QMenu *fileMenu() override { return _fileMenu; }
    QMenu *editMenu(bool *appendDefaultItems) override;
    QList<QMenu *> otherMenus() override;
    // The Edit menu's find items by tag: 4001 find, 4002 find the selected text, 4003 find and replace,
    // 4011 next, 4012 previous; the editor's bar while the editor tab is in front, the current result
    // grid's bar on a result tab.
    void action_findAction(int tag);
    bool validateFindAction() const;
    void showErrorMessage(const QString &text);
    // How a file's text comes into the editor: replacing its text (one undo brings that back), or as
    // the first text of a tab being opened (nothing to undo).
    enum class FileLoad { Replace, Open };
    // Reads a file into the editor; a text that is not UTF-8 asks for its encoding.
    bool loadSQLFile(const QString &path, FileLoad load = FileLoad::Replace);
    bool shouldDisableSyntaxHighlightByPreferencesForFile(const QString &path) const;
    void updateEditorWithFileContent(const QString &text, FileLoad load = FileLoad::Replace);
    // The open panel with its encoding pop-up; the chosen file's text replaces the editor's.
    void importSQLByOpenPanel();
    // Reads the file in the encoding into the editor; NO (and a message) when it does not decode.
    bool loadSQLFileWithEncoding(const QString &path, StringEncoding encoding,
                                 FileLoad load = FileLoad::Replace);
    void formatSQL();

    // KRVSQLDatasetViewDelegate
    void datasetViewDidEncounterQueryError(KRVSQLDatasetView *container, const QString &message) override;
    // KRVQueryEditorSuggestionListSource: keywords, and the engine's candidates as identifiers.
    bool queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *editor,
                                                                         int64_t count) override;
    bool queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *editor,
                                                                           int64_t count) override;
    QStringList queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *editor,
                                                                    const QStringList &names) override;
    // The list entry of an engine candidate: name2 with the image of its mask; empty for none.
    static QString CompletionEntryOfCandidate(const QVariantMap &candidate);

    // The answer the next parameter dialog gives without showing (tests, scripted runs); reset after use.
    std::function<std::optional<QVariantMap>(const QStringList &)> parameterDialogAnswer;
    // What each showing of loadSQLFile's encoding panel answers without showing (nothing: Cancel).
    std::function<std::optional<StringEncoding>()> encodingPanelAnswer;
    // What the open panel of importSQLByOpenPanel answers without showing (tests, scripted runs).
    std::function<std::optional<std::pair<QString, StringEncoding>>()> openPanelAnswer;
    // The bound of the stop wait, in milliseconds.
    int stopWaitMilliseconds = 10000;

signals:
    void runFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // What documents over the base share: the File menu (New, Save, Save As, Import SQL with the tags
    // 1000 to 1003, their keys working while the tab has the focus), whose items call the document's
    // actions; a bottom bar and its text buttons; the close prompt of an edited document (Save, Don't Save,
    // Cancel): true to close now, else the prompt is open and its Save answer calls save, after which a
    // tab that is no longer edited closes.
    // The document's actions: New (tag 1000), Save and Save As (1001, 1002), Import SQL (1003).
    virtual void action_new() {}
    virtual void action_save(int tag) { (void)tag; }
    virtual void action_importSQL() { importSQLByOpenPanel(); }
    // Makes the File menu over the document's actions.
    void setUpFileMenu();
    // New, Save and Save As side by side on the bar.
    void addDocumentButtons(QWidget *bar, QToolButton **newButton, QToolButton **saveButton,
                            QToolButton **saveAsButton);
    static QWidget *makeBottomBar(QWidget *parent);
    static QToolButton *addBottomBarButton(QWidget *bar, const QString &name, const QString &title);
    // A bar button that runs on a short click and opens its menu (pullDownMenu(), made empty here) when
    // held or right-clicked.
    static KRVBottomBarPullDownButton *addPullDownBottomBarButton(QWidget *bar, const QString &name,
                                                                  const QString &title);
    static QAction *addTaggedAction(QMenu *menu, const QString &title, int tag);
    // A choice of a bar button's pull-down: its string's key and tag; a null key is a separator.
    struct TaggedChoice
    {
        const char *key;
        int tag;
    };
    // A bar button whose pull-down's choices call run with their tags; a click on the button runs
    // the first choice.
    QToolButton *addChoicesButton(QWidget *bar, const QString &name,
                                  std::initializer_list<TaggedChoice> choices,
                                  const std::function<void(int)> &run);
    // The choices at the top of the editor's context menu, a separator below them; each calls run with
    // its tag.
    void prependEditorChoices(std::initializer_list<TaggedChoice> choices,
                              const std::function<void(int)> &run);
    // The run of a Run or Preview choice: 2000 runs, 2010 explains, 2020 does both, 2001 runs the
    // selection and 2002 the statements from the caret; another tag does nothing.
    void runTaggedChoice(int tag);
    // A never-saved text asks before it closes unless the user turned the question off: closing
    // drops it and its recovery file.
    static bool asksToSaveNewText();
    bool closeOrAskToSave(const std::function<void()> &save);
    // The same for a save that ends later: it calls ended once done, and the tab closes then unless
    // it is still edited.
    bool closeOrAskToSaveThen(const std::function<void(std::function<void()> ended)> &save);
    // The run connection's worker, which runs a window's statements in order after its runs.
    SerialWorker &runWorker() { return *m_runWorker; }
    QWidget *loadView() override;
    void viewDidLoad() override;
    std::shared_ptr<TAdmObjectSpace> holder() const { return _holder; }
    TAdmServer *server() const;
    void setSqlEditedAfterLastRun(bool edited) { _sqlEditedAfterLastRun = edited; }

private:
    // Stops the run; the stop alert, when one is shown, says `told`.
    void stopRunningSQL(const QString &told);
    friend class __QueryBuildViewBaseDelegateHandler;
    void _init__QueryBuildViewBase();
    void loadViewState();
    void saveViewState();
    void queryEditorTextDidEdit();
    // Worker side: statements only, no widget.
    // Job code, on the run's worker.
    QueryRunResult runSelectQueryWithRunMask(const TaskTicket &ticket, int64_t mask, int queryType);
    QueryRunResult runBatchWithRunMask(const TaskTicket &ticket, int64_t mask);
    std::shared_ptr<SQLDataset> runExplainWithSQL(const TaskTicket &ticket, const QString &statement,
                                                  int queryType, QString &error);
    QString readDBMSOutput(SQLConnection *run);
    void clearStopRequests();
    // Main thread: the pane before a run and the run's value after it.
    void prepareSelectRun();
    void prepareBatchRun(int64_t mask);
    void showSelectRun(const QueryRunResult &result, int64_t mask);
    void showBatchRun(const QueryRunResult &result);
    void finishRun(const QString &text, int64_t mask, const QString &error);
    void addResultTabs(const QList<std::shared_ptr<SQLDataset>> &sets, bool select);
    void addExplainTab(const std::shared_ptr<SQLDataset> &set);
    void showDBMSOutput(const QString &output);
    // Waits for the worker to let go, up to the bound; false when it did not.
    bool waitForWorker(int milliseconds);
    // Disconnects every session of the window.
    void closeSessions();
    void appendError(QString &error, const QString &message) const;
    double defaultRowHeight() const;
    QWidget *makeTabItem(QWidget *content, const QString &identifier, const QString &label);
    void insertItem(QTabWidget *tabs, QWidget *item);
    void didSelectTab(QTabWidget *tabs, int index);
    // The window's status text follows this grid's until another grid or tab is selected.
    void followStatusOf(KRVSQLDatasetView *grid);
    // A moved grid keeps its selected row in sight.
    void scrollToSelectedRow(QWidget *item);
    // The Edit menu: grid display switches, result placement, accessory editor items.
    void setUpEditMenuItems();
    void addFindMenuItems();
    void addEditorAndCellMenuItems();
    // Enables the merged default Edit items (Undo, Redo, Cut, Copy, Paste) by what the editor can do.
    void validateDefaultEditItems();
    void zoomReset();
    void zoomIn();
    void zoomOut();
    void jumpToSelectionInEditor();
    void setNullToResultCell();
    bool validateJumpToSelection() const;
    bool validateResultCellAction() const;
    QList<KRVSQLDatasetView *> resultGrids() const;

    // Objects
    std::shared_ptr<SQLExecuter> _sqlRunExecuter;
    std::shared_ptr<SQLExecuter> _sqlExplainExecuter;
    QString _selectedSchema;
    bool _sqlEdited = false;
    std::atomic<bool> _sqlEditedAfterLastRun{false};
    bool _runStatusProgressIndicator = false;
    QMenu *_editMenu = nullptr;
    QMenu *_fileMenu = nullptr;
    QTabWidget *_majorTabView = nullptr;
    __QueryBuildViewBaseDelegateHandler *_delegateHandler = nullptr;
    std::shared_ptr<TAdmObjectSpace> _holder;
    std::shared_ptr<TAdmServer> m_connectionHolder;
    std::unique_ptr<SQLConnection> _sqlConnection;
    bool _appendedEditMenuDefaultItems = false;
    std::atomic<bool> _sqlRunning{false};
    mutable std::mutex m_runTextLock;
    QString _sqlStringForRunning;
    // The run connection's serial worker and the count of runs, whose stale results are dropped.
    std::unique_ptr<SerialWorker> m_runWorker;
    TaskGeneration m_runGeneration;
    // The columns of a table or view named after a qualifier's dot, from the holder schema's model; a
    // table whose columns were never loaded is loaded once off the GUI thread (none meanwhile).
    QStringList columnsForCompletion(KRVQueryEditor *editor, const QString &tableName);
    QSet<QString> m_columnsAsked, m_columnsLoading;
    // The schema completion reads: the holder schema, or the schema in use of a tab on the connection.
    std::shared_ptr<TAdmSchema> schemaForCompletion() const;
    // That schema with the lists completion reads, or null while this window loads them.
    TAdmSchema *schemaListsForCompletion(KRVQueryEditor *editor);
    bool m_schemaListsAsked = false, m_schemaListsLoading = false;
    TaskGeneration m_schemaListLoads;
    bool _showResultBelowEditor = true;
    bool _showTextInGrid = true;
    bool _showImageInGrid = false;
    int64_t _showGridOrForm = 0;
    // The column widths of each result grid (a list of GridColumnWidths, spelled out here so that this
    // header needs none of the grid's).
    QList<QHash<QString, double>> _fieldWidthMapArray;
    QList<QVariantMap> _messageArray;
    QVariantList _statusValueArray, _profileArray;
    QPointer<KRVSQLDatasetView> _currentResultDatasetView;
    bool _accessoryEditorShown = false;
    int _accessoryEditorState = 1;
    QMenu *_showResultMenu = nullptr;
    QWidget *_editorTabItem = nullptr;
    QWidget *_messageTabViewItem = nullptr;
    QWidget *_profileTabViewItem = nullptr;
    QWidget *_statusTabViewItem = nullptr;
    QWidget *_DBMSOutputTabViewItem = nullptr;
    QLabel *_totalTimeTextField = nullptr;
    QProgressBar *_progressIndicator = nullptr;
    KRVQueryEditor *_editorEditorView = nullptr;
    QSplitter *_editorResultSplitView = nullptr;
    QWidget *_editorResultView = nullptr;
    QTabWidget *_editorResultTabView = nullptr;
    QSplitter *_messageSplitView = nullptr;
    QTableView *_messageGrid = nullptr;
    QPlainTextEdit *_messageTextView = nullptr;
    QTableView *_profileTableView = nullptr;
    QTableView *_statusTableView = nullptr;
    QPlainTextEdit *_DBMSOutputTextView = nullptr;
    QAction *_expandMessagesAction = nullptr;
    QString m_statusString;
    quint64 m_statusObserver = 0;
    QString m_explainStatementId;
    // The run results of the batch path (the batch runner keeps them apart from the executer's).
    QList<std::shared_ptr<SQLDataset>> m_batchResultSets;
    std::atomic<bool> m_stopRequested{false};
    bool m_settingText = false;
};
