/*
 * Runs a tab that edits the source of one stored unit, with the editor above a list of compile
 * errors. Queries and runs go through runJob, whose first function works with the connection and
 * whose second brings the result back to the tab. Edits mark the tab modified and hide the error
 * list; two flags keep text set by the program from doing the same. A save checks the text, sends
 * it, binds the tab to the stored unit and fetches the errors again if the server warned. For a
 * named unit breakpoints are recorded with the server object, and the editor's markers are redrawn
 * from that record after a reload.
 */
#include "designers/source/OracleSourceDesign.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/EditorCommands.h"
#include "designers/common/SQLPreview.h"
#include "mainwindow/DebuggerStarter.h"
#include "model/KRVBreakPoint.h"
#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <Qsci/qsciscintillabase.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The error list

const QStringList &FunctionErrorListModel::columnIdentifiers()
{
    // The order is shared with the switch in data() and the widths in buildPages; the strings are
    // keys for Localized.
    static const QStringList columns = {QStringLiteral("type"), QStringLiteral("line"),
                                        QStringLiteral("position"), QStringLiteral("message")};
    return columns;
}

void FunctionErrorListModel::setErrors(const QList<FunctionError> &errors)
{
    // The whole list is replaced, so the views drop their selection along with the old rows.
    beginResetModel();
    m_errors = errors;
    endResetModel();
}

int FunctionErrorListModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_errors.size());
}

int FunctionErrorListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant FunctionErrorListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_errors.size())
        return {};
    const FunctionError &error = m_errors.at(index.row());
    switch (index.column()) {
    case 0:
        return error.type;
    case 1:
        return error.line;
    case 2:
        return error.position;
    case 3:
        return error.message;
    default:
        return QStringLiteral("");
    }
}

QVariant FunctionErrorListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // value() gives an empty key for a section out of range, where at() would assert.
    return Localized(columnIdentifiers().value(section));
}

// The designer

OracleSourceDesign::OracleSourceDesign(const QString &sourceDesignType, QObject *parent)
    : ObjectDesignerTab(parent), m_sourceDesignType(sourceDesignType)
{
    m_executeBtn = new QToolButton(bottomBarView());
    m_executeBtn->setObjectName(QStringLiteral("executeBtn"));
    m_executeBtn->setText(Localized(QStringLiteral("execute")));
    m_executeBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_executeBtn->hide();
    if (auto *bar = qobject_cast<QHBoxLayout *>(bottomBarView()->layout()))
        bar->insertWidget(0, m_executeBtn);
    // A source designer saves under the name its text gives: there is no Save As.
    saveAsBtn()->hide();
    connect(m_executeBtn, &QToolButton::clicked, this, [this] { Execute(false); });
}

OracleSourceDesign::~OracleSourceDesign()
{
    // The page of a run never shown goes with the designer.
    if (m_resultPage && !m_resultPage->parent())
        delete m_resultPage.data();
    // The breakpoint observers hold this object; left registered, they would be called after its
    // end.
    NotificationCenter::defaultCenter().removeObservers(this);
}

void OracleSourceDesign::buildPages(KRVTabView *pages)
{
    // This page has to be added first, because definitionPageShown() knows it by index 0.
    auto *definition = new QWidget;
    auto *layout = new QVBoxLayout(definition);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitView = new QSplitter(Qt::Vertical, definition);
    m_splitView->setObjectName(QStringLiteral("splitView"));
    m_editorView = new KRVQueryEditor(m_splitView);
    m_editorView->setObjectName(QStringLiteral("editorView"));
    m_editorView->setLanguageType(kServerTypeOracle);
    const auto onDefinition = [this] { return definitionPageShown(); };
    m_editorCommands =
        new EditorCommands(m_editorView, {onDefinition, onDefinition, [] { return true; }}, this);
    m_errorTableView = new QTableView(m_splitView);
    m_errorTableView->setObjectName(QStringLiteral("errorTableView"));
    m_errorTableView->setModel(&m_errorModel);
    m_errorTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_errorTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_errorTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_errorTableView->verticalHeader()->hide();
    // One width for each of the model's columns, in its order.
    const int widths[] = {60, 40, 60, 250};
    for (int c = 0; c < 4; ++c)
        SetColumnWidthShowingTitle(m_errorTableView->horizontalHeader(), c, widths[c]);
    m_errorTableView->horizontalHeader()->setStretchLastSection(true);
    AutosaveTableColumns(m_errorTableView->horizontalHeader(), QStringLiteral("errorTableView"));
    m_splitView->addWidget(m_editorView);
    m_splitView->addWidget(m_errorTableView);
    // The editor cannot be dragged shut, while the error list can.
    m_splitView->setCollapsible(0, false);
    layout->addWidget(m_splitView);
    pages->addTabViewItem(definition, Localized(QStringLiteral("Definition")));
    connect(m_errorTableView, &QTableView::doubleClicked, this, [this] { MoveSelectionToErrorPosition(); });
    // The signal also comes when the program sets the text; m_loadingSource tells textDidChange
    // the difference.
    connect(m_editorView->scintillaView(), &QsciScintilla::textChanged, this, [this] { textDidChange(); });
    connect(m_splitView, &QSplitter::splitterMoved, this, [this] {
        // An editor pane under 40 pixels is too low for the find bar.
        if (m_splitView->sizes().value(0) < 40)
            m_editorView->setShowFindBar(false);
    });
}

void OracleSourceDesign::refreshDesignerView()
{
    // The errors are fetched and the subclass hook runs on the first call alone; later calls go
    // straight to the refresh below.
    if (!m_prepared) {
        m_prepared = true;
        TAdmNamedObject *unit = designedObject();
        const std::shared_ptr<TAdmObjectSpace> schema = holder();
        // The list shows once the unit's errors arrive, if it has any.
        removeErrorTableView();
        // A unit without a name was never saved, so the server has no errors for it.
        if (unit && schema && !unit->name().isEmpty())
            getCompilationError(schema->name(), unit->name(), m_sourceDesignType, [this] {
                if (!errorList().isEmpty())
                    showErrorTableView();
            });
        extraActionWhenPrepareShow();
        // Opened during a debug run: read-only like the designers open when it began, until its end.
        if (DebuggerIsRunning()) {
            setEditable(false);
            findBarAllowReplace(false);
        }
    }
    // While the flag is off removeErrorTableView() does nothing, so text put in by the refresh
    // leaves the error list on show.
    m_shouldRemoveErrorTableView = false;
    refreshDesignView();
    m_shouldRemoveErrorTableView = true;
}

void OracleSourceDesign::setSourceText(const QString &text)
{
    // The editor reports the change during setString(), so the flag has to be up around that call;
    // otherwise a loaded source would count as the user's edit.
    m_loadingSource = true;
    m_editorView->setString(text);
    m_loadingSource = false;
}

void OracleSourceDesign::textDidChange()
{
    if (m_loadingSource)
        return;
    if (!isModified())
        markModified(true);
    // The listed lines and positions belong to the text as it was compiled and no longer fit after
    // an edit.
    removeErrorTableView();
}

void OracleSourceDesign::hideFindBarAround(const std::function<void()> &change)
{
    // The bar comes back only if it was on show before the change.
    const bool findBarShown = m_editorView->showFindBar();
    if (findBarShown)
        m_editorView->setShowFindBar(false);
    change();
    if (findBarShown)
        m_editorView->setShowFindBar(true);
}

void OracleSourceDesign::removeErrorTableView()
{
    if (!m_shouldRemoveErrorTableView || !m_isErrorTableShown)
        return;
    hideFindBarAround([this] { m_errorTableView->hide(); });
    // The hidden table may have had the focus, so typing goes back to the editor.
    m_editorView->scintillaView()->setFocus();
    m_isErrorTableShown = false;
}

void OracleSourceDesign::showErrorTableView()
{
    // Resizing the panes and toggling the find bar can move the focus; whoever had it gets it
    // back, and null means no widget did.
    QWidget *focused = QApplication::focusWidget();
    hideFindBarAround([this] {
        m_errorTableView->show();
        const int total = m_splitView->height();
        // The list gets 200 pixels, or all but the handle in a low pane. A height of 600 splits
        // into 400 and 200; a height of 150 with a handle of 5 gives the list 145 and the editor
        // 5.
        const int height = std::min(200, total - m_splitView->handleWidth());
        m_splitView->setSizes({std::max(0, total - height), height});
    });
    if (focused)
        focused->setFocus();
    m_isErrorTableShown = true;
}

void OracleSourceDesign::getCompilationError(const QString &schema, const QString &name, const QString &kind,
                                             std::function<void()> then)
{
    struct Read
    {
        QList<FunctionError> errors;
        QString cut; // the server's error of a read cut part-way
    };
    // The names are copied into the job, which uses nothing of the designer itself. The second
    // function runs then() even if the query failed or was cut, with an empty list, so a caller
    // waiting to finish a save is not left hanging.
    runJob<Read>(
        [schema, name, kind](SQLConnectionBase &connection) {
            Read read;
            const int version = connection.version;
            std::unique_ptr<SQLResult> result =
                connection.queryString(CompilationErrorQuery(schema, name, kind, version, &connection));
            // A failed error query lists nothing.
            if (!result || !connection.getLastErrorMessage().isEmpty())
                return read;
            // The reader takes over the result; a row is appended for each dictionary it delivers.
            RowReader reader(std::move(result));
            for (QVariantMap row; reader.nextDictionary(&row);)
                read.errors << FunctionErrorOfRow(row, kind, version);
            // A list cut part-way is no list: the rows before the cut are not all the errors.
            if (reader.outcome().isCut()) {
                read.errors.clear();
                read.cut = reader.outcome().error();
            }
            return read;
        },
        [this, then = std::move(then)](const Read &read) {
            const QList<FunctionError> &errors = read.errors;
            if (!read.cut.isEmpty())
                showErrorSheet(QStringLiteral("compileErrorsReadAlert"), read.cut);
            // The model is filled before then() runs, because the callbacks read errorList() to
            // decide whether to show the table.
            m_errorModel.setErrors(errors);
            // One height serves all rows and is taken from the list as a whole: ErrorRowLines of 2
            // gives 14 * 2 + 4 = 32 pixels.
            const int rowHeight = 14 * ErrorRowLines(errors) + 4;
            m_errorTableView->verticalHeader()->setMinimumSectionSize(rowHeight);
            m_errorTableView->verticalHeader()->setDefaultSectionSize(rowHeight);
            if (then)
                then();
        });
}

void OracleSourceDesign::MoveSelectionToErrorPosition()
{
    const QModelIndexList selected = m_errorTableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The table shows the model without a sorting proxy, so its row number is also the index in
    // the list.
    const FunctionError &error = errorList().at(selected.first().row());
    const QString text = m_editorView->string();
    // Without a value the error has no place in the present text, and the caret stays where it is.
    const std::optional<qsizetype> offset = ErrorCaretOffset(text, error.line, error.position);
    if (!offset)
        return;
    // The editor counts bytes of its UTF-8 text.
    const intptr_t at = text.left(*offset).toUtf8().size();
    // The caret after "aé" is offset 2 in the string but byte 3 here. The length of 0 sets a caret
    // without selecting text.
    m_editorView->setSelectedRange(KorvaneRange{at, 0});
    m_editorView->scintillaView()->setFocus();
}

// Saving

bool OracleSourceDesign::askOkCancel(const QString &titleKey, const QString &messageKey, const QString &name)
{
    QMessageBox ask(QMessageBox::Question, Localized(titleKey), Localized(messageKey), QMessageBox::NoButton,
                    view()->window());
    ask.setObjectName(name);
    QPushButton *ok = ask.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ask.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    ask.setDefaultButton(ok);
    RunModal(&ask);
    // Leaving the box in another way, Escape included, counts as cancel. The call blocks until
    // then, unlike showAlertSheet.
    return ask.clickedButton() == ok;
}

void OracleSourceDesign::showAlertSheet(const QString &message, const QString &informative)
{
    auto *alert = NewSheet(QMessageBox::Warning, message, message, informative, QMessageBox::NoButton,
                           view()->window());
    alert->setObjectName(QStringLiteral("sourceAlert"));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // open() returns at once, so the caller goes on while the sheet is still up.
    alert->open();
}

bool OracleSourceDesign::refuseWhileDebugging()
{
    // True means the action is refused and the user has already been told, so the caller has only
    // to return.
    if (!DebuggerIsRunning())
        return false;
    showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("debuggerrunning")));
    return true;
}

void OracleSourceDesign::saveChange(const QString &invalidText, std::function<void(bool)> after)
{
    // The definition is checked even when nothing was modified. The early exits report through
    // after as well: false for a refusal or a missing connection, true when there is nothing to
    // send.
    const int check = checkDefinition();
    const QString refusal = check == kDefinitionNameChanged ? Localized(QStringLiteral("cannotchangename"))
                            : check == kDefinitionSchemaGiven
                                ? Localized(QStringLiteral("cannotchangeschema"))
                            : check == kDefinitionInvalid ? invalidText
                                                          : QString();
    if (!refusal.isEmpty()) {
        showAlertSheet(Localized(QStringLiteral("error")), refusal);
        return after(false);
    }
    // A new unit goes on even if unmodified, because its template was set without counting as an
    // edit.
    if (!isModified() && !isNewUnit())
        return after(true);
    const QString statement = getSqlToRun();
    if (statement.isEmpty())
        return after(true);
    // A server out of reach is told once, by the one box of the designers' save road.
    if (!connectForSave())
        return after(false);
    // The unit is created in the session's current schema, so the session is switched to the
    // holder's schema before the statement is sent.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // The session's schema is set on its worker, never on the GUI thread.
    if (auto *connection = dynamic_cast<SQLConnection *>(sqlConnection().get()); connection && schema)
        onConnectionWorker([connection, &schema] { connection->selectDB(schema->name()); });
    // Read before the save starts: the callbacks need the name in the text that was sent, whatever
    // the editor holds by then.
    const QString name = savedNameOfText();
    runSave(
        {statement}, name, refreshAction(), [this](const QString &saved) { return bindToStoredUnit(saved); },
        [this, name, schema, after = std::move(after)](const DesignerSaveOutcome &outcome,
                                                       const QString &warning) {
            if (outcome.result == DesignerSaveResult::StatementFailed)
                return after(false);
            // The statement went through but the list of objects could not be read, so the tab
            // keeps the unit it sent and the save goes on as done. If the list was read and the
            // name is not in it, the tab is closed instead.
            if (outcome.listUnread()) {
                keepSentUnit(name);
            } else if (outcome.result == DesignerSaveResult::NotFoundAgain) {
                reportNotFoundAndClose(QStringLiteral("fail to find `%1'").arg(name));
                return after(false);
            }
            // Without a warning the old errors are cleared. With one but no schema, the errors
            // cannot be queried, so the list is shown as it stands.
            if (warning.isEmpty() || !schema) {
                if (warning.isEmpty())
                    m_errorModel.setErrors({});
                else
                    showErrorTableView();
                return after(true);
            }
            // A warning does not undo the save: after gets true, but only once the new errors are
            // in the list.
            getCompilationError(schema->name(), name, storedUnitKind(), [this, after] {
                showErrorTableView();
                after(true);
            });
        },
        statementAfterSave());
}

QString OracleSourceDesign::invalidDefinitionText() const
{
    return Localized(QStringLiteral("invalidstoredprocsql"));
}

void OracleSourceDesign::Save()
{
    saveChange(invalidDefinitionText(), [this](bool saved) {
        if (!saved)
            return;
        // saveChange may just have opened the error list for this save; the flag keeps the refresh
        // from hiding it again.
        m_shouldRemoveErrorTableView = false;
        refreshDesignView();
        m_shouldRemoveErrorTableView = true;
        // The preview is rebuilt only while its page is in front.
        if (sqlPreview() && pageTabView()->currentWidget() == sqlPreview()->tabViewItem())
            sqlPreview()->refresh();
        refreshTitleWithDocumentEdited(false);
    });
}

std::optional<QStringList> OracleSourceDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    // The same conditions as in saveChange but without the definition check, so the preview can
    // show a text that a save would refuse.
    if (!isModified() && !isNewUnit())
        return QStringList();
    const QString statement = getSqlToRun();
    return statement.isEmpty() ? QStringList() : QStringList{statement};
}

// Edit menu

QMenu *OracleSourceDesign::editMenu(bool *appendDefaultItems)
{
    return m_editorCommands->editMenu(appendDefaultItems);
}

bool OracleSourceDesign::definitionPageShown() const
{
    // Index 0 is the page buildPages adds; before the tab view exists the answer is false.
    return pageTabView() && pageTabView()->currentIndex() == 0;
}

void OracleSourceDesign::Find()
{
    m_editorCommands->Find();
}

void OracleSourceDesign::FindNext()
{
    m_editorCommands->FindNext();
}

void OracleSourceDesign::FindPrevious()
{
    m_editorCommands->FindPrevious();
}

void OracleSourceDesign::UseSelectionToFind()
{
    m_editorCommands->UseSelectionToFind();
}

void OracleSourceDesign::JumpToSelection()
{
    m_editorCommands->JumpToSelection();
}

void OracleSourceDesign::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    if (sqlPreview() && sqlPreview()->type() != 0)
        sqlPreview()->setType(0);
    ObjectDesignerTab::tabViewDidSelectTabViewItem(tabView, index);
}

// Running

void OracleSourceDesign::showResult(const QString &text)
{
    // The page is built at the first run and reused, each run replacing the text of the last.
    if (!m_resultPage) {
        m_resultPage = new QWidget;
        auto *layout = new QVBoxLayout(m_resultPage);
        layout->setContentsMargins(0, 0, 0, 0);
        m_resultTextView = new QPlainTextEdit(m_resultPage);
        m_resultTextView->setObjectName(QStringLiteral("resultTextView"));
        m_resultTextView->setReadOnly(true);
        layout->addWidget(m_resultTextView);
    }
    KRVTabView *pages = pageTabView();
    // The page may be new or may have been taken out of the tabs since, so it is added whenever it
    // is not found there.
    int index = pages->indexOf(m_resultPage);
    if (index < 0)
        index = pages->addTabViewItem(m_resultPage, Localized(QStringLiteral("result")));
    m_resultTextView->setPlainText(text);
    pages->selectTabViewItemAtIndex(index);
    // The segmented control is set separately to keep it in step with the page selected above.
    tabViewSegmentedControl()->setCurrentIndex(index);
}

void OracleSourceDesign::runAndShowResult(const QString &block)
{
    if (!sqlConnection())
        return;
    runJob<QString>(
        [block](SQLConnectionBase &connection) {
            // Has to come before the block: DBMS_OUTPUT discards lines written while it is
            // disabled.
            connection.enableDBMSOutput();
            connection.queryString(block);
            // Read straight after the block, before a further call on the connection can replace
            // it.
            const QString error = connection.getLastErrorMessage();
            // An error takes the place of the output, so lines printed before the failure are not
            // shown. The output is switched off again in either case.
            const QString text = error.isEmpty() ? connection.getDBMSOutput() : error;
            connection.disableDBMSOutput();
            return text;
        },
        [this](QString text) { showResult(text); });
}

// Rebuilds a tab from an autosaved text: unitOf finds or makes the unit the text belongs to, and
// open gives it a designer. Null comes back when the target, its schema, the unit or the designer
// is not to be had.
QObject *
RecoverSourceDesign(const QString &path, const QVariantMap &info, AutosaveRecoveryHost &host,
                    const std::function<std::shared_ptr<TAdmObject>(const AutosaveRecoveryTarget &target,
                                                                    const QString &name)> &unitOf,
                    const std::function<OracleSourceDesign *(const std::shared_ptr<TAdmObject> &unit)> &open)
{
    const std::optional<AutosaveRecoveryTarget> target = OpenAutosaveRecoveryTarget(path, info, host);
    if (!target || !target->space)
        return nullptr;
    const std::shared_ptr<TAdmObject> unit = unitOf(*target, info.value(QStringLiteral("name")).toString());
    OracleSourceDesign *designer = unit ? open(unit) : nullptr;
    // Set on the editor directly and not through setSourceText, so the change counts as an edit
    // and the recovered text is treated as unsaved.
    if (designer)
        designer->editorView()->setString(target->text);
    return designer;
}

// Breakpoints

void OracleSourceDesign::watchBreakPointClicks()
{
    editorView()->setEnableBreakPoint(true);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // One observer each for adding and deleting; the loop's flag is copied into the callback to
    // tell them apart.
    for (const bool add : {true, false}) {
        center.addObserver(add ? KRVQueryEditorWillAddBreakPointNotification
                               : KRVQueryEditorWillDeleteBreakPointNotification,
                           this, [this, add](const Notification &note) {
                               // The center delivers the clicks of every editor, so those of other
                               // tabs are passed over.
                               if (note.object.value<QObject *>() == editorView())
                                   breakPointClicked(note.userInfo.value(QStringLiteral("line")).toLongLong(),
                                                     add);
                           });
    }
}

void OracleSourceDesign::breakPointClicked(int64_t line, bool add)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    TAdmServer *server = schema ? schema->serverObject() : nullptr;
    const TAdmNamedObject *unit = designedObject();
    if (!server || !unit)
        return;
    if (unit->name().isEmpty()) {
        // Nothing of a unit never saved is on the server: the marker alone, which the first save's
        // reload records with the connection.
        if (add)
            editorView()->addBreakPointAtLine(line, 1);
        return;
    }
    // A type and its body share one name, so the object type has to be part of what identifies a
    // breakpoint.
    const QString type = OracleBreakPointObjectType(unit);
    if (add) {
        editorView()->addBreakPointAtLine(line, 1);
        // Schema, unit, type and line are stored together; recordedBreakPoints() compares the
        // first three to find the unit's lines again.
        server->addBreakPoint(
            std::make_shared<KRVBreakPoint>(KRVBreakPoint{schema->name(), unit->name(), type, line}));
    } else {
        // Looked up by the same four values it was recorded with.
        server->removeBreakPoint(server->FindBreakPoint(line, schema->name(), unit->name(), type));
    }
}

QList<int64_t> OracleSourceDesign::recordedBreakPoints() const
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    TAdmServer *server = schema ? schema->serverObject() : nullptr;
    const TAdmNamedObject *unit = designedObject();
    QList<int64_t> lines;
    // The server may have no list at all yet, which means the same as no breakpoints.
    if (!server || !unit || !server->breakPointList())
        return lines;
    const QString type = OracleBreakPointObjectType(unit);
    for (const KRVBreakPointPtr &breakPoint : *server->breakPointList())
        if (breakPoint->schemaName == schema->name() && breakPoint->objectName == unit->name() &&
            breakPoint->objectType == type)
            lines << breakPoint->lineNumber;
    return lines;
}

void OracleSourceDesign::markRecordedBreakPoints()
{
    // Runs over a copy of the lines, not over the server's own list.
    for (const int64_t line : recordedBreakPoints())
        editorView()->addBreakPointAtLine(line, 1);
}

void OracleSourceDesign::addBreakPointMarker(int64_t line, int status)
{
    // Removed first so that the line does not keep the marker of its former status beside the new
    // one.
    editorView()->deleteBreakPointAtLine(line);
    editorView()->addBreakPointAtLine(line, status);
}

void OracleSourceDesign::removeBreakPointMarker(int64_t line)
{
    editorView()->deleteBreakPointAtLine(line);
}

void OracleSourceDesign::setEditable(bool editable)
{
    editorView()->setEditable(editable);
}

void OracleSourceDesign::findBarAllowReplace(bool allow)
{
    editorView()->setAllowReplace(allow);
}

QStringList OracleSourceDesign::getIdentifiers() const
{
    return editorView()->getEditorIdentifiers();
}

QStringList OracleSourceDesign::getIdentifiersAtLine(int64_t line) const
{
    return editorView()->getEditorIdentifiersAtLine(line);
}

QList<int64_t> OracleSourceDesign::markedBreakPointLines() const
{
    // The breakpoint markers are the statuses 1 to 4.
    constexpr long kBreakPointMarkers = 0x1E;
    // In the mask 0x1E, binary 11110, bits 1 to 4 are set and bit 0 is not. SCI_MARKERNEXT gives
    // the first marked line at or after its start and -1 when there is none. Each search therefore
    // starts one line further, or it would find the same line for ever.
    QsciScintillaBase *view = editorView()->scintillaView();
    QList<int64_t> lines;
    for (long line = view->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, kBreakPointMarkers);
         line >= 0; line = view->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT,
                                               static_cast<unsigned long>(line + 1), kBreakPointMarkers))
        lines << line;
    return lines;
}

void OracleSourceDesign::showReloadedSource(const QString &text)
{
    // Collected before the text is replaced, because afterwards the markers no longer stand on
    // their lines.
    const QList<int64_t> marked = markedBreakPointLines();
    setSourceText(text);
    // Replacing the text leaves the markers of the lines it removed on the first line.
    editorView()->removeAllBreakPoint();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    TAdmServer *server = schema ? schema->serverObject() : nullptr;
    TAdmNamedObject *unit = designedObject();
    if (server && unit && !unit->name().isEmpty() && !marked.isEmpty()) {
        server->RefreshBreakPointList(marked, unit);
        // Every designer of the unit was marked anew, this one too when the tabs list it.
        editorView()->removeAllBreakPoint();
    }
    // The markers are drawn anew from the record alone, so without a server object the editor ends
    // up with none.
    markRecordedBreakPoints();
}
