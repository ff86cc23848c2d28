#pragma once

// The PL/SQL debugger window: the run and step commands, the unit being debugged with its breakpoint
// markers and the current line, the menu of the units shown so far, the breakpoints or the call
// stack, the frame's variables or the watch list, and the log. One window at a time; the Oracle
// debugger (OracleDebugger) talks to the server, this class holds what does not.

#include "designers/debugger/OracleExecutionLineInfo.h"
#include "model/TAdmObject.h"
#include "query/editor/KRVQueryEditor.h"

#include <QMainWindow>
#include <QPair>
#include <QStringList>
#include <optional>

class KRVQueryViewer;
class QAction;
class QComboBox;
class QMenu;
class SplitViewMoveButton;
class TextFieldAndButtonCell;
class QTabBar;
class QTableWidget;
class QTextEdit;
class SQLConnectionBase;

struct KRVDebuggerVariable
{
    QString variableName;
    QString variableValue;
};

class KRVDebugger : public QMainWindow, public KRVQueryeditorDelegate
{
    Q_OBJECT
public:
    // The narrowest the breakpoint and stack pane gets by its divider.
    static constexpr int kMinimumBreakPointPaneWidth = 150;

    explicit KRVDebugger(QWidget *parent = nullptr);
    ~KRVDebugger() override;

    // The start sequence: a new run of the block with the connection and the unit whose connection
    // object keeps the breakpoints.
    void clearDebugger();
    virtual void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection) = 0;
    void setTargetObject(const TAdmObjectPtr &object) { m_targetObject = object; }
    void executeDebug(const QString &block);
    virtual bool debugging() const = 0;
    void appendLog(const QString &text, const QColor &color = Qt::black);
    QStringList getWatchList() const;
    bool isValidVariable(const QString &name) const;

    // The toolbar's commands: 0 Continue, 1 Step Over, 2 Step Into, 3 Step Out, 4 Step to the end,
    // 5 Terminate.
    QAction *stepAction(int command) const { return m_stepActions.value(command); }
    KRVQueryViewer *editorView() const { return m_editorView; }
    QComboBox *editorPopupButton() const { return m_editorPopupButton; }
    QTableWidget *breakPointAndStackTableView() const { return m_breakPointAndStackTableView; }
    QTableWidget *dataAndWatchTableView() const { return m_dataAndWatchTableView; }
    QTabBar *breakPointAndStackControl() const { return m_breakPointAndStackControl; }
    QTabBar *dataAndWatchControl() const { return m_dataAndWatchControl; }
    QTextEdit *logTextView() const { return m_logTextView; }
    SplitViewMoveButton *splitViewMoveButton() const { return m_splitViewMoveButton; }
    const QList<KRVDebuggerVariable> &dataList() const { return m_dataList; }
    const QList<KRVDebuggerVariable> &watchList() const { return m_watchList; }

    // Watch list commands: a new watch row whose name the user types, the editor's selected name, a
    // row removed.
    void AddWatch();
    void AddWatchWithString(const QString &name);
    void DeleteWatch(int row);
    QMenu *watchMenu() const { return m_watchMenu; }
    QAction *addToWatchListAction() const { return m_addToWatchListAction; }
    // The breakpoint table's menu: the clicked row's breakpoint removed, every breakpoint of the
    // connection enabled or disabled.
    void DeleteBreakpoint(int row);
    void setAllBreakpoints(bool enable);
    QMenu *breakPointMenu() const { return m_breakPointMenu; }
    // What the main window shows while this window is key: the editor's zoom and find items in its
    // Edit menu, and the run and step commands as its Debug menu.
    QMenu *extraEditMenu() const { return m_extraEditMenu; }
    QMenu *debugMenu() const { return m_debugMenu; }

    // The value cell's button on a row of the list shown: the input box, during a run only.
    void showInputBoxForSettingVariableValueOnDataAndWatchTableView(int row);
    // The answer as the input box gives it (nothing: cancelled).
    void setValueOfRow(int row, const std::optional<QString> &answer);
    TextFieldAndButtonCell *valueCell() const { return m_valueCell; }
    // The call tip over a word of the editor at rest.
    QString queryEditorCallTipStringForString(KRVQueryEditor *editor, const QString &word,
                                              int64_t style) override;

    // A window-modal alert with the localised message of the key (its object name).
    void showAlert(const QString &messageKey);

protected:
    virtual void startTarget(const QString &block) = 0;
    virtual void step(int command) = 0;
    virtual void addBreakPointAtLine(int64_t line) = 0;
    virtual void deleteBreakPointAtLine(int64_t line) = 0;
    virtual void setVariable(const QString &name, const QString &value) = 0;
    // The input box's title for a new value.
    virtual QString variableInputBoxTitle() const = 0;
    // What the run's log calls the unit that runs ("Procedure", "Function", ...).
    virtual QString runKindWord() const = 0;
    virtual void alterBreakPoint(bool enable, int row) = 0;
    virtual void EditorObjectChanged() = 0;
    virtual void StackTableViewDoubleClick(int row) = 0;
    virtual void BreakPointTableViewDoubleClick(int row) = 0;
    virtual void deleteBreakPointOfRow(int row) = 0;
    virtual int numberOfBreakPoints() const = 0;
    virtual void fillBreakPointTable() = 0;

    // The run ended: the log line, the empty editor, the commands off.
    void stopDebug();
    void clearEditor();
    void fillStackTable();
    void fillDataTable();
    // A changed value of a name, in both lists.
    void variableChanged(const QString &name, const QString &value);
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    // The owner's menus lose this window's.
    void removeMainMenus();

    TAdmObjectPtr m_targetObject;
    QList<TAdmObjectPtr> m_editorObjectList;
    QList<OracleExecutionLineInfo> m_stackList;
    QList<KRVDebuggerVariable> m_dataList, m_watchList;
    QStringList m_identifierList;
    bool m_watchListChanged = false;
    bool m_closePending = false;
    // From the start of a run until the window has shown its end (main thread).
    bool m_runShown = false;
    QString m_runKind = QStringLiteral("Block"); // the started run's, kept for its end

private:
    void prepareShow();
    void StepCommand(int command);
    void prepareWatchMenu();
    void prepareBreakPointMenu();
    void prepareMainMenus();
    void installMainMenuBar();

    QList<QAction *> m_stepActions;
    KRVQueryViewer *m_editorView = nullptr;
    QComboBox *m_editorPopupButton = nullptr;
    QTabBar *m_breakPointAndStackControl = nullptr, *m_dataAndWatchControl = nullptr;
    QTableWidget *m_breakPointAndStackTableView = nullptr, *m_dataAndWatchTableView = nullptr;
    QTextEdit *m_logTextView = nullptr;
    SplitViewMoveButton *m_splitViewMoveButton = nullptr;
    QMenu *m_watchMenu = nullptr, *m_breakPointMenu = nullptr, *m_extraEditMenu = nullptr,
          *m_debugMenu = nullptr;
    QAction *m_addToWatchListAction = nullptr;
    TextFieldAndButtonCell *m_valueCell = nullptr;
    bool m_fillingWatch = false;
};

// "name := value" for the word when it names a variable of the frame, else of the watch list
// (ignoring case); a null string for none, and for styles other than 0 and 7 (plain text and
// identifiers).
QString DebuggerCallTip(const QList<KRVDebuggerVariable> &data, const QList<KRVDebuggerVariable> &watch,
                        const QString &word, int64_t style);

// The literal a typed new value assigns, or nothing when it cannot be one: NULL; a number, signed or
// decimal, as typed; a text in single quotes with its inner quotes doubled, as typed; anything else
// (a text, a date as the session writes it) becomes one quoted text, whose conversion the
// variable's type decides on the server. No typed value reaches the assignment but as one literal.
std::optional<QString> DebuggerValueLiteral(const QString &typed);
