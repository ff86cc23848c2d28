/*
 * Builds the debugger window and keeps its panes in step with a run. One table shows the
 * breakpoints or the call stack and another the variables or the watches; the selected tab decides
 * which list a row number refers to, and the table is refilled from that list after a change.
 * executeDebug enables the step commands, logs the start and calls startTarget; the toolbar and
 * the Debug menu then go through step, and stopDebug disables them when the run is over. New
 * variable values are checked here, turned into a literal and handed to setVariable. The window
 * also lends its Edit and Debug menus to the main menu bar while it is active.
 */
#include "designers/debugger/KRVDebugger.h"

#include "app/CommonWindows.h"
#include "designers/debugger/DebuggerVariableType.h"
#include "designers/debugger/SplitViewMoveButton.h"
#include "mainwindow/MainWindowServices+Menus.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableCells.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The position of a key is the command number given to step, so the order is fixed: closeEvent
// sends 5 and means "stop". The loop in prepareShow expects six entries.
const char *const kStepKeys[] = {"run", "stepover", "stepin", "stepout", "stepend", "stop"};
enum { kSegmentBreakPoints = 0, kSegmentStack = 1, kSegmentData = 0, kSegmentWatch = 1 };

// Stacks a tab control over its table. The returned box has no parent yet; the splitter it is
// added to takes it, and the table and control go with it.
QWidget *pane(QTabBar *control, QTableWidget *table)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    control->setExpanding(false);
    layout->addWidget(control, 0, Qt::AlignHCenter);
    layout->addWidget(table);
    table->verticalHeader()->hide();
    // The small system font in cells and headers, with rows to fit it.
    QFont small = table->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    table->setFont(small);
    table->horizontalHeader()->setFont(small);
    // The vertical header is hidden but still sets the height of the rows.
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    return box;
}

// The context menu of a table while its control shows the segment; its items that act on a row
// (tag 1) get the clicked row and are enabled only when there is one.
QMenu *tableMenu(QTableWidget *table, QTabBar *control, int segment, const char *name)
{
    auto *menu = new QMenu(table);
    menu->setObjectName(QString::fromLatin1(name));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context and a child of the table, so the handler goes when
    // either does. The position is in viewport coordinates, which is why indexAt takes it as it is
    // and mapToGlobal is called on the viewport.
    QObject::connect(table, &QWidget::customContextMenuRequested, menu, [=](const QPoint &position) {
        if (control->currentIndex() != segment)
            return;
        const QModelIndex clicked = table->indexAt(position);
        for (QAction *action : menu->actions())
            if (action->property("tag").toInt() == 1) {
                action->setData(clicked.isValid() ? clicked.row() : -1);
                action->setEnabled(clicked.isValid());
            }
        menu->popup(table->viewport()->mapToGlobal(position));
    });
    return menu;
}

// The row reaches the command through the action's data, which tableMenu sets just before the menu
// opens. An item added without onRow has no data, so its command gets 0 and must ignore it.
void addMenuItem(QMenu *menu, const char *key, const std::function<void(int)> &command, bool onRow = false)
{
    QAction *action = menu->addAction(Localized(QString::fromLatin1(key)));
    action->setObjectName(QString::fromLatin1(key));
    action->setProperty("tag", onRow ? 1 : 0);
    QObject::connect(action, &QAction::triggered, menu,
                     [action, command] { command(action->data().toInt()); });
}

QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

} // namespace

// Looks through the variables first and the watches second, and the first match wins. The name is
// compared without case, since the code may spell it otherwise than the list: the word "v_sum"
// finds V_SUM with value 12 and gives "V_SUM := 12". An empty result means there is nothing to
// show. Both texts go into one arg call, so a value that itself contains "%2" is not expanded.
QString DebuggerCallTip(const QList<KRVDebuggerVariable> &data, const QList<KRVDebuggerVariable> &watch,
                        const QString &word, int64_t style)
{
    // A plain identifier, or one the editor's completion knows (a declared variable once the code
    // model has read the unit): both are names a variable may have.
    if ((style != KorvaneSQLLexer::Default && style != KorvaneSQLLexer::Identifier &&
         style != KorvaneSQLLexer::KnownIdentifier) ||
        word.isEmpty())
        return QString();
    for (const QList<KRVDebuggerVariable> *list : {&data, &watch})
        for (const KRVDebuggerVariable &v : *list)
            if (v.variableName.compare(word, Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 := %2").arg(v.variableName, v.variableValue);
    return QString();
}

QString KRVDebugger::queryEditorCallTipStringForString(KRVQueryEditor *, const QString &word, int64_t style)
{
    return DebuggerCallTip(m_dataList, m_watchList, word, style);
}

// Turns what the user typed into a literal, or returns nothing when it starts as a quoted text but
// is not a complete one. null becomes NULL, +5 becomes 5, and 'it''s' stays as it is, while 'it's'
// is refused because its inner quote is not doubled. Anything else is taken as plain text and
// quoted: O'Brien becomes 'O''Brien'.
std::optional<QString> DebuggerValueLiteral(const QString &typed)
{
    static const QRegularExpression quoted(
        QRegularExpression::anchoredPattern(QStringLiteral("'([^']|'')*'")));
    const QString trimmed = typed.trimmed();
    if (trimmed.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    if (IsNumberValue(trimmed))
        return trimmed.startsWith(QLatin1Char('+')) ? trimmed.mid(1) : trimmed;
    if (trimmed.startsWith(QLatin1Char('\''))) {
        if (quoted.match(trimmed).hasMatch())
            return trimmed;
        return std::nullopt;
    }
    // The untrimmed text is used here, so the spaces around a plain text are kept as part of the
    // value.
    return QStringLiteral("'%1'").arg(QString(typed).replace(QLatin1Char('\''), QStringLiteral("''")));
}

KRVDebugger::KRVDebugger(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("debuggerWindow"));
    setWindowTitle(Localized(QStringLiteral("debugger")));
    // Closing deletes the window, which is why closeEvent refuses the close while a run is active.
    setAttribute(Qt::WA_DeleteOnClose);
    prepareShow();
}

KRVDebugger::~KRVDebugger()
{
    // The editor is a child widget and is destroyed after this body has run, so it must no longer
    // call back into the debugger. The notification center outlives the window, and its observers
    // hold this pointer.
    m_editorView->setDelegate(nullptr);
    NotificationCenter::defaultCenter().removeObservers(this);
}

// Builds the whole window once, from the constructor. The order matters: the step actions must
// exist before prepareMainMenus puts them in the Debug menu, and the tables and tab controls
// before the context menus are attached to them.
void KRVDebugger::prepareShow()
{
    auto *toolbar = addToolBar(QStringLiteral("debuggertoolbar"));
    toolbar->setObjectName(QStringLiteral("debuggertoolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int command = 0; command < 6; ++command) {
        QAction *action = toolbar->addAction(Localized(QString::fromLatin1(kStepKeys[command])));
        action->setObjectName(QString::fromLatin1(kStepKeys[command]));
        // The commands stay disabled until executeDebug starts a run.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, command] { StepCommand(command); });
        m_stepActions << action;
    }

    m_breakPointAndStackControl = new QTabBar;
    m_breakPointAndStackControl->setObjectName(QStringLiteral("breakPointAndStackControl"));
    m_breakPointAndStackControl->addTab(Localized(QStringLiteral("breakpoints")));
    m_breakPointAndStackControl->addTab(Localized(QStringLiteral("callstack")));
    m_breakPointAndStackTableView = new QTableWidget;
    m_breakPointAndStackTableView->setObjectName(QStringLiteral("breakPointAndStackTableView"));
    m_dataAndWatchControl = new QTabBar;
    m_dataAndWatchControl->setObjectName(QStringLiteral("dataAndWatchControl"));
    m_dataAndWatchControl->addTab(Localized(QStringLiteral("data")));
    m_dataAndWatchControl->addTab(Localized(QStringLiteral("watch")));
    m_dataAndWatchTableView = new QTableWidget;
    m_dataAndWatchTableView->setObjectName(QStringLiteral("dataAndWatchTableView"));

    auto *top = new QSplitter(Qt::Horizontal);
    top->setObjectName(QStringLiteral("splitView_top"));
    QWidget *breakPointPane = pane(m_breakPointAndStackControl, m_breakPointAndStackTableView);
    top->addWidget(breakPointPane);
    top->addWidget(pane(m_dataAndWatchControl, m_dataAndWatchTableView));
    top->setSizes({380, 380});
    // The breakpoint pane's divider stops 150 points from the left.
    breakPointPane->setMinimumWidth(kMinimumBreakPointPaneWidth);
    // The minimum width alone would still let the user drag the pane shut, since a splitter
    // collapses its children by default.
    top->setCollapsible(0, false);

    auto *source = new QWidget;
    auto *sourceLayout = new QVBoxLayout(source);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    m_editorPopupButton = new QComboBox;
    m_editorPopupButton->setObjectName(QStringLiteral("editorPopupButton"));
    m_editorPopupButton->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sourceLayout->addWidget(m_editorPopupButton, 0, Qt::AlignLeft);
    m_editorView = new KRVQueryViewer;
    m_editorView->setObjectName(QStringLiteral("editorView"));
    m_editorView->setEnableBreakPoint(true);
    m_editorView->setDelegate(this);
    m_editorView->setMouseDwellTime(1000);
    m_addToWatchListAction =
        m_editorView->contextMenu()->addAction(Localized(QStringLiteral("addtowatchlist")));
    m_addToWatchListAction->setObjectName(QStringLiteral("addtowatchlist"));
    connect(m_addToWatchListAction, &QAction::triggered, this,
            [this] { AddWatchWithString(m_editorView->selectedString().trimmed()); });
    sourceLayout->addWidget(m_editorView);

    m_logTextView = new QTextEdit;
    m_logTextView->setObjectName(QStringLiteral("logTextView"));
    m_logTextView->setReadOnly(true);
    m_logTextView->setAcceptRichText(false);

    auto *middle = new QSplitter(Qt::Vertical);
    middle->setObjectName(QStringLiteral("splitView_middle"));
    middle->addWidget(top);
    middle->addWidget(source);
    middle->addWidget(m_logTextView);
    middle->setSizes({200, 400, 120});
    setCentralWidget(middle);
    m_splitViewMoveButton = new SplitViewMoveButton(top, middle, breakPointPane);
    resize(800, 760);

    connect(m_editorPopupButton, &QComboBox::activated, this, [this] { EditorObjectChanged(); });
    // Both segments share one table, so a change of tab has to rebuild its columns and rows.
    connect(m_breakPointAndStackControl, &QTabBar::currentChanged, this, [this](int segment) {
        if (segment == kSegmentStack)
            fillStackTable();
        else
            fillBreakPointTable();
    });
    connect(m_dataAndWatchControl, &QTabBar::currentChanged, this, [this] { fillDataTable(); });
    connect(m_breakPointAndStackTableView, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (m_breakPointAndStackControl->currentIndex() == kSegmentStack)
            StackTableViewDoubleClick(row);
        else
            BreakPointTableViewDoubleClick(row);
    });
    // itemChanged comes for changes of every kind, so only a checkable item in the first column of
    // the breakpoint segment counts as a switch of a breakpoint.
    connect(m_breakPointAndStackTableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_breakPointAndStackControl->currentIndex() == kSegmentBreakPoints && item->column() == 0 &&
            item->flags().testFlag(Qt::ItemIsUserCheckable))
            alterBreakPoint(item->checkState() == Qt::Checked, item->row());
    });
    // The value cell's button, in the selected row; a double click on the value does the same.
    m_valueCell = new TextFieldAndButtonCell(m_dataAndWatchTableView);
    m_dataAndWatchTableView->setItemDelegateForColumn(1, m_valueCell);
    connect(m_valueCell, &TextFieldAndButtonCell::buttonClicked, this, [this](const QModelIndex &index) {
        showInputBoxForSettingVariableValueOnDataAndWatchTableView(index.row());
    });
    connect(m_dataAndWatchTableView, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1)
            showInputBoxForSettingVariableValueOnDataAndWatchTableView(row);
    });
    // Takes the name the user typed into a watch. A declared variable gives the watch its name and
    // current value; an empty or unknown name removes the watch and shows an alert. m_fillingWatch
    // keeps the refill's own changes from being taken for an edit.
    connect(m_dataAndWatchTableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_fillingWatch || m_dataAndWatchControl->currentIndex() != kSegmentWatch || item->column() != 0)
            return;
        const int row = item->row();
        if (row >= m_watchList.size())
            return;
        const QString name = item->text();
        if (!name.isEmpty() && isValidVariable(name)) {
            m_watchList[row].variableName = name;
            for (const KRVDebuggerVariable &v : m_dataList)
                if (v.variableName == name)
                    m_watchList[row].variableValue = v.variableValue;
            m_watchListChanged = true;
            // Queued because the refill deletes the table's items, among them the one whose change
            // is being handled here.
            QMetaObject::invokeMethod(
                this, [this] { fillDataTable(); }, Qt::QueuedConnection);
        } else {
            m_watchList.removeAt(row);
            QMetaObject::invokeMethod(
                this, [this] { fillDataTable(); }, Qt::QueuedConnection);
            showAlert(QStringLiteral("variablenotdeclared"));
        }
    });

    prepareWatchMenu();
    prepareBreakPointMenu();
    prepareMainMenus();

    // The editor's margin clicks.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The center is shared, so a notification from another editor arrives here too and is dropped
    // by comparing the sender with this window's editor. A negative line is no line and is
    // ignored.
    for (const bool add : {true, false})
        center.addObserver(add ? KRVQueryEditorWillAddBreakPointNotification
                               : KRVQueryEditorWillDeleteBreakPointNotification,
                           this, [this, add](const Notification &note) {
                               if (note.object.value<QObject *>() != m_editorView)
                                   return;
                               const int64_t line = note.userInfo.value(QStringLiteral("line")).toLongLong();
                               if (line < 0)
                                   return;
                               if (add)
                                   addBreakPointAtLine(line);
                               else
                                   deleteBreakPointAtLine(line);
                           });
    fillDataTable();
    fillStackTable();
    m_breakPointAndStackControl->setCurrentIndex(kSegmentBreakPoints);
}

// Deleting needs a clicked row, while adding works on the empty part of the table as well.
void KRVDebugger::prepareWatchMenu()
{
    m_watchMenu = tableMenu(m_dataAndWatchTableView, m_dataAndWatchControl, kSegmentWatch, "watchMenu");
    addMenuItem(m_watchMenu, "addwatch", [this](int) { AddWatch(); });
    addMenuItem(
        m_watchMenu, "deletewatch", [this](int row) { DeleteWatch(row); }, true);
}

void KRVDebugger::prepareBreakPointMenu()
{
    m_breakPointMenu = tableMenu(m_breakPointAndStackTableView, m_breakPointAndStackControl,
                                 kSegmentBreakPoints, "breakPointMenu");
    addMenuItem(
        m_breakPointMenu, "deletebreakpoint", [this](int row) { DeleteBreakpoint(row); }, true);
    m_breakPointMenu->addSeparator();
    addMenuItem(m_breakPointMenu, "enableallbreakpoints", [this](int) { setAllBreakpoints(true); });
    addMenuItem(m_breakPointMenu, "disableallbreakpoints", [this](int) { setAllBreakpoints(false); });
}

// Builds the two menus that event hands over when the window becomes active. The Edit commands act
// on this window's own editor, and the Debug menu holds the very actions of the toolbar, so
// enabling them in executeDebug and stopDebug covers both places.
void KRVDebugger::prepareMainMenus()
{
    m_extraEditMenu = new QMenu(Localized(QStringLiteral("edit")), this);
    m_extraEditMenu->setObjectName(QStringLiteral("extraEditMenu"));
    KRVQueryViewer *editor = m_editorView;
    // Adds one item whose key serves as the object name and as the key of the localized title.
    const auto add = [this](QMenu *menu, const char *key, const QKeySequence &keys,
                            std::function<void()> act) {
        QAction *action = menu->addAction(Localized(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, std::move(act));
    };
    add(m_extraEditMenu, "zoomin", QKeySequence::ZoomIn, [editor] { editor->performZoomIn(); });
    add(m_extraEditMenu, "zoomout", QKeySequence::ZoomOut, [editor] { editor->performZoomOut(); });
    add(m_extraEditMenu, "actualsize", QKeySequence(Qt::CTRL | Qt::Key_0),
        [editor] { editor->performResetZoomLevel(); });
    QMenu *find = m_extraEditMenu->addMenu(Localized(QStringLiteral("find")));
    add(find, "findmenu", QKeySequence::Find, [editor] { editor->setShowFindBar(true); });
    add(find, "findnext", QKeySequence::FindNext, [editor] { editor->performFindNext(); });
    add(find, "findprevious", QKeySequence::FindPrevious, [editor] { editor->performFindPrev(); });
    add(find, "useselectionforfind", QKeySequence(Qt::CTRL | Qt::Key_E), [editor] {
        editor->setShowFindBar(true);
        editor->setFindBarString(editor->selectedString());
    });
    add(find, "jumptoselection", QKeySequence(Qt::CTRL | Qt::Key_J), [editor] { editor->scrollToCaret(); });

    // The toolbar's own commands: enabled exactly while a run is active.
    m_debugMenu = new QMenu(Localized(QStringLiteral("debug")), this);
    m_debugMenu->setObjectName(QStringLiteral("debugMenu"));
    m_debugMenu->addActions(m_stepActions);

    // The main menu bar shows in this window too, as in the tab windows.
    connect(TabControlViewManager::sharedInstance(), &TabControlViewManager::mainMenusChanged, this,
            [this] { installMainMenuBar(); });
    installMainMenuBar();
}

// Runs at the start and whenever the main menus change. The bar does not own the menus added to
// it, so clear() removes only their entries and the same menus can be added again.
void KRVDebugger::installMainMenuBar()
{
    menuBar()->clear();
    for (QMenu *menu : TabControlViewManager::sharedInstance()->mainMenus())
        menuBar()->addMenu(menu);
}

// Swaps the menus with the window's activation and then passes the event on, so that the normal
// handling still takes place. The menu services may be absent, and then nothing is swapped.
bool KRVDebugger::event(QEvent *event)
{
    if (MainWindowMenuServices *owner = MainWindowMenuServices::shared()) {
        if (event->type() == QEvent::WindowActivate) {
            owner->SetupExtraEditMenu(m_extraEditMenu);
            owner->SetupDebugMenu(m_debugMenu);
        } else if (event->type() == QEvent::WindowDeactivate) {
            removeMainMenus();
        }
    }
    return QMainWindow::event(event);
}

// Called on deactivation and again before a real close, so that the main menus do not keep the
// menus of a window about to be deleted.
void KRVDebugger::removeMainMenus()
{
    // The Edit menu goes back to what the main window's current tab supplies.
    if (MainWindowMenuServices *owner = MainWindowMenuServices::shared()) {
        owner->SetupDebugMenu(nullptr);
        owner->refreshMainMenu();
    }
}

void KRVDebugger::DeleteBreakpoint(int row)
{
    if (row >= 0 && row < numberOfBreakPoints())
        deleteBreakPointOfRow(row);
}

// The rows are altered one by one, and the table is rebuilt once at the end to show the new state
// of them all.
void KRVDebugger::setAllBreakpoints(bool enable)
{
    for (int row = 0; row < numberOfBreakPoints(); ++row)
        alterBreakPoint(enable, row);
    fillBreakPointTable();
}

// Forgets the target and everything learned from it, the user's watches included. stopDebug is
// milder: it empties only the stack and the identifiers and leaves the variables and watches in
// view.
void KRVDebugger::clearDebugger()
{
    m_targetObject.reset();
    m_dataList.clear();
    m_watchList.clear();
    m_stackList.clear();
    m_identifierList.clear();
    fillDataTable();
    fillStackTable();
}

void KRVDebugger::executeDebug(const QString &block)
{
    m_runShown = true;
    for (QAction *action : m_stepActions)
        action->setEnabled(true);
    // The word is kept for the whole run, so that the finish line in stopDebug names the same kind
    // as the start line.
    m_runKind = runKindWord();
    appendLog(m_runKind + QStringLiteral(" Debug Started\n"));
    startTarget(block);
    fillBreakPointTable();
}

void KRVDebugger::StepCommand(int command)
{
    step(command);
}

void KRVDebugger::stopDebug()
{
    m_runShown = false;
    appendLog(m_runKind + QStringLiteral(" Debug Finished\n----------------------------------\n\n"));
    // The units stay shown, their margins open for the next run's breakpoints; the next run starts
    // with an empty editor.
    m_editorView->setDebugLine(-1);
    // The Debug menu shares these actions, so its items go grey as well.
    for (QAction *action : m_stepActions)
        action->setEnabled(false);
    m_stackList.clear();
    m_identifierList.clear();
    fillStackTable();
    fillBreakPointTable();
}

// Empties the list of units together with its pop-up, so that no entry is left without its unit,
// and takes the current line and the breakpoint marks out of the margin before the text goes.
void KRVDebugger::clearEditor()
{
    m_editorPopupButton->clear();
    m_editorObjectList.clear();
    m_editorView->setDebugLine(-1);
    m_editorView->removeAllBreakPoint();
    m_editorView->setString(QString());
}

// Writes through a cursor of its own at the end of the document, so the user's selection in the
// log is left alone. "done" is stored as "done\n", while "done\n" gets no second line end. The
// view then scrolls to the newest entry.
void KRVDebugger::appendLog(const QString &text, const QColor &color)
{
    QTextCursor cursor(m_logTextView->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(color);
    // Server texts are plain text; every entry ends its line, a server message too.
    cursor.insertText(text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'), format);
    m_logTextView->verticalScrollBar()->setValue(m_logTextView->verticalScrollBar()->maximum());
}

QStringList KRVDebugger::getWatchList() const
{
    QStringList names;
    for (const KRVDebuggerVariable &v : m_watchList)
        names << v.variableName;
    return names;
}

// A name counts as declared only when it is in the current variable list, spelled in the same
// case; the call tip is more lenient.
bool KRVDebugger::isValidVariable(const QString &name) const
{
    for (const KRVDebuggerVariable &v : m_dataList)
        if (v.variableName == name)
            return true;
    return false;
}

// Opens a new watch for typing. The switch to the watch tab comes first, because it refills the
// table with the watches and only then does a row match an index in m_watchList. With three named
// watches the new one is row 3; if one of them is still unnamed, its row is opened again with a
// beep. The typed name is judged by the itemChanged handler.
void KRVDebugger::AddWatch()
{
    QTableWidget *t = m_dataAndWatchTableView;
    if (m_dataAndWatchControl->currentIndex() != kSegmentWatch)
        m_dataAndWatchControl->setCurrentIndex(kSegmentWatch);
    // One unnamed watch at a time: the user names it first.
    int row = -1;
    for (int i = 0; i < m_watchList.size() && row < 0; ++i)
        if (m_watchList[i].variableName.isEmpty())
            row = i;
    if (row >= 0) {
        QApplication::beep();
    } else {
        m_watchList.append(KRVDebuggerVariable{});
        m_watchListChanged = true;
        fillDataTable();
        row = int(m_watchList.size()) - 1;
    }
    t->selectRow(row);
    t->setCurrentCell(row, 0);
    t->editItem(t->item(row, 0));
}

// Used by the editor's context menu with the selected text. The name must match a variable of the
// current list exactly, and the watch starts with that variable's value.
void KRVDebugger::AddWatchWithString(const QString &name)
{
    if (name.isEmpty() || !isValidVariable(name)) {
        showAlert(QStringLiteral("variablenotdeclared"));
        return;
    }
    QString value;
    for (const KRVDebuggerVariable &v : m_dataList)
        if (v.variableName == name)
            value = v.variableValue;
    m_watchList.append({name, value});
    m_watchListChanged = true;
    fillDataTable();
}

void KRVDebugger::DeleteWatch(int row)
{
    if (row < 0 || row >= m_watchList.size())
        return;
    m_watchList.removeAt(row);
    m_watchListChanged = true;
    fillDataTable();
}

// Works for either segment, since the row refers to whichever list the table shows. Outside a run
// there is nothing to set, and the call ends without a message.
void KRVDebugger::showInputBoxForSettingVariableValueOnDataAndWatchTableView(int row)
{
    const QList<KRVDebuggerVariable> &list =
        m_dataAndWatchControl->currentIndex() == kSegmentWatch ? m_watchList : m_dataList;
    if (!debugging() || row < 0 || row >= list.size())
        return;
    // A copy, because the lists may be refreshed while the box is open.
    const KRVDebuggerVariable variable = list[row];
    // Asked over the debugger, which is key again after it, with its Debug menu in the bar.
    setValueOfRow(row,
                  InputBox(variableInputBoxTitle(), variable.variableName, variable.variableValue, this));
}

// Checks the answer and passes it on. The run and the row are tested again, as the run may have
// ended while the user was typing. For a NUMBER variable "abc" stops at the numeric check, and
// NULL passes it; for a text variable "abc" goes on as 'abc', and an unclosed 'abc is refused as
// no literal. The lists are not touched here: variableChanged stores a new value.
void KRVDebugger::setValueOfRow(int row, const std::optional<QString> &answer)
{
    const QList<KRVDebuggerVariable> &list =
        m_dataAndWatchControl->currentIndex() == kSegmentWatch ? m_watchList : m_dataList;
    if (!debugging() || !answer || row < 0 || row >= list.size())
        return;
    if (answer->isEmpty())
        return showAlert(QStringLiteral("noinputvalue"));
    // A number variable told a text would only hear the server's refusal.
    if (DeclaredAsNumber(editorView()->string(), list[row].variableName) && !IsNumberValue(*answer))
        return showAlert(QStringLiteral("inputnotnumerical"));
    const std::optional<QString> literal = DebuggerValueLiteral(*answer);
    if (!literal)
        return showAlert(QStringLiteral("inputnotliteral"));
    setVariable(list[row].variableName, *literal);
}

// Writes the value into both lists, so that a watch and its variable show the same, and then
// refills the table.
void KRVDebugger::variableChanged(const QString &name, const QString &value)
{
    for (auto *list : {&m_dataList, &m_watchList})
        for (KRVDebuggerVariable &v : *list)
            if (v.variableName == name)
                v.variableValue = value;
    fillDataTable();
}

// The key gives both the message and the object name. open() returns at once, so a caller goes on
// while the alert is still showing.
void KRVDebugger::showAlert(const QString &messageKey)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(messageKey),
                           QString(), QMessageBox::NoButton, this);
    alert->setObjectName(messageKey);
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->open();
}

// Does nothing while the breakpoints are shown, since the table is then theirs; a later switch to
// the stack tab calls this again.
void KRVDebugger::fillStackTable()
{
    if (m_breakPointAndStackControl->currentIndex() != kSegmentStack)
        return;
    QTableWidget *t = m_breakPointAndStackTableView;
    t->clear();
    t->setColumnCount(1);
    t->setHorizontalHeaderLabels({Localized(QStringLiteral("procedure"))});
    t->setRowCount(int(m_stackList.size()));
    for (int row = 0; row < m_stackList.size(); ++row) {
        const OracleExecutionLineInfo &frame = m_stackList[m_stackList.size() - 1 - row];
        t->setItem(row, 0,
                   cell(QStringLiteral("%1.%2%3 (Line %4)")
                            .arg(frame.schemaName, frame.objectName,
                                 frame.dbLinkName.isEmpty() ? QString() : QLatin1Char('@') + frame.dbLinkName)
                            .arg(frame.lineNumber + 1)));
    }
}

// Rebuilds the table from the list of the selected segment. Row n is always entry n of that list,
// and the handlers for editing, deleting and setting values depend on it. The flag stays set until
// the last change is made, so that itemChanged ignores the refill.
void KRVDebugger::fillDataTable()
{
    const bool watch = m_dataAndWatchControl->currentIndex() == kSegmentWatch;
    const QList<KRVDebuggerVariable> &list = watch ? m_watchList : m_dataList;
    QTableWidget *t = m_dataAndWatchTableView;
    m_fillingWatch = true;
    t->clear();
    t->setColumnCount(2);
    t->setHorizontalHeaderLabels(
        {Localized(QStringLiteral("variablename")), Localized(QStringLiteral("value"))});
    SetColumnWidthShowingTitle(t->horizontalHeader(), 0, 150);
    t->setRowCount(int(list.size()));
    for (int row = 0; row < list.size(); ++row) {
        QTableWidgetItem *name = cell(list[row].variableName);
        if (watch)
            name->setFlags(name->flags() | Qt::ItemIsEditable);
        t->setItem(row, 0, name);
        t->setItem(row, 1, cell(list[row].variableValue));
    }
    t->setEditTriggers(watch ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
    m_fillingWatch = false;
}

// During a run the close is refused and the window only hidden, because an accepted close would
// delete it while the run still uses it. m_closePending records that the user wanted it gone, and
// step(5) asks the run to stop.
void KRVDebugger::closeEvent(QCloseEvent *event)
{
    // The run ends first; the window goes once its threads are done.
    if (debugging()) {
        m_closePending = true;
        step(5);
        hide();
        event->ignore();
        return;
    }
    removeMainMenus();
    QMainWindow::closeEvent(event);
}
