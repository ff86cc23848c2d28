#include "designers/debugger/OracleDebugger.h"

#include "access/ConnectionWorker.h"

#include "access/SQLConnection.h"
#include "mainwindow/DebuggerStarter.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>

using namespace OracleDebugStatements;

namespace {

QPointer<OracleDebugger> g_debugger;

// The units the window shows are routines or package units; these read what both kinds have.
std::shared_ptr<TAdmObjectSpace> holderOf(const TAdmObject *unit)
{
    if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(unit))
        return routine->holder();
    if (const auto *source = dynamic_cast<const TAdmOracleSource *>(unit))
        return source->holder();
    return nullptr;
}

QString definitionOf(const TAdmObject *unit)
{
    if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(unit))
        return routine->definition();
    if (const auto *source = dynamic_cast<const TAdmOracleSource *>(unit))
        return source->definition();
    return QString();
}

void loadDefinition(TAdmObject *unit)
{
    if (auto *routine = dynamic_cast<TAdmStoredProc *>(unit))
        routine->obtainObjectDetail();
    else if (auto *body = dynamic_cast<TAdmPackageBody *>(unit))
        body->obtainObjectDetail();
}

} // namespace

QRect PlacedOver(const QSize &window, const QRect &owner, const QRect &available)
{
    // Centred on the window that asked, inside its screen: never the screen's corner.
    QRect placed(QPoint(0, 0), window);
    placed.moveCenter(owner.center());
    if (available.isValid()) {
        placed.moveLeft(
            std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
        placed.moveTop(
            std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
    }
    return placed;
}

void PlaceOver(QWidget *window, const QWidget *owner)
{
    if (!owner || owner == window)
        return;
    const QScreen *screen = owner->screen();
    window->move(
        PlacedOver(window->size(), owner->frameGeometry(), screen ? screen->availableGeometry() : QRect())
            .topLeft());
}

OracleDebugger::OracleDebugger(QWidget *parent) : KRVDebugger(parent)
{
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { endRunForQuit(); });
}

void OracleDebugger::endRunForQuit()
{
    // Terminate and wait with the event loop running: a stop reported meanwhile waits for this
    // thread, so the session may only be joined once its run is over. A window closed just before
    // goes once its run ends, meanwhile. Over once the session is and the window has shown its end.
    QPointer<OracleDebugger> self(this);
    const auto running = [&] { return self && self->m_session && self->debugging(); };
    if (running()) {
        if (m_session->isRunActive())
            step(kTerminate);
        QDeadlineTimer deadline(kQuitWaitMilliseconds);
        while (running() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!self || !m_session)
        return;
    if (m_session->debugging()) {
        // A server that does not answer: its threads end with the process.
        m_quitting = true;
        (void)m_session.release();
        return;
    }
    m_session.reset();
}

OracleDebugger::~OracleDebugger()
{
    lockSourceDesigners(false);
    // Still running only when the program quits: the session terminates the run and waits.
    m_session.reset();
}

OracleDebugger *OracleDebugger::shared()
{
    if (!g_debugger)
        g_debugger = new OracleDebugger;
    return g_debugger;
}

OracleDebugger *OracleDebugger::current()
{
    return g_debugger;
}

void OracleDebugger::setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection)
{
    m_connection = connection;
    m_session.reset();
    if (auto *source = dynamic_cast<SQLConnection *>(connection.get()))
        m_session = std::make_unique<OracleDebugSession>(source, this);
}

TAdmServer *OracleDebugger::server() const
{
    // A routine, a package unit or a query of the connection.
    if (auto *source = dynamic_cast<TAdmOracleSource *>(m_targetObject.get()))
        return source->serverObject();
    auto *named = dynamic_cast<TAdmNamedObject *>(m_targetObject.get());
    return named ? dynamic_cast<TAdmServer *>(named->server()) : nullptr;
}

// A routine by its kind, a package's unit by the package, a query tab's text as a block.
QString OracleDebugger::runKindWord() const
{
    if (auto *routine = dynamic_cast<const TAdmStoredProc *>(m_targetObject.get()))
        return routine->procedureType().compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("Procedure")
                   : QStringLiteral("Function");
    if (dynamic_cast<const TAdmPackage *>(m_targetObject.get()))
        return QStringLiteral("Package");
    return QStringLiteral("Block");
}

QString OracleDebugger::title(const QString &schema, const QString &object) const
{
    return UnitTitle(schema, object, m_connection.get());
}

void OracleDebugger::startTarget(const QString &block)
{
    m_currentInfo = {-1, {}, {}, {}, 0};
    m_valuesPending = false;
    // The variables of a stop are the identifiers the Oracle colouring finds in the unit.
    editorView()->setLanguageType(3, m_connection ? m_connection->version : 0);
    QList<KRVBreakPointPtr> breakPoints;
    if (TAdmServer *s = server(); s && s->breakPointList())
        breakPoints = *s->breakPointList();
    // Breakpoints disabled in the last run stay disabled in this one.
    for (const std::weak_ptr<KRVBreakPoint> &weak : std::as_const(m_disabledBreakPoints))
        if (const KRVBreakPointPtr breakPoint = weak.lock();
            breakPoint && m_session && breakPoints.contains(breakPoint))
            m_session->alterBreakPoint(breakPoint, false);
    showTargetUnit();
    lockSourceDesigners(true);
    if (!m_session || !m_session->start(block, breakPoints)) {
        appendLog(QStringLiteral("Error: %1\n").arg(Localized(QStringLiteral("debuggerrunning"))));
        stopDebug();
        lockSourceDesigners(false);
    }
}

void OracleDebugger::lockSourceDesigners(bool locked)
{
    if (locked == m_designersLocked)
        return;
    m_designersLocked = locked;
    if (TAdmServer *s = server())
        s->SetEditableForDebugEditors(!locked);
}

void OracleDebugger::step(int command)
{
    if (!m_session)
        return;
    // Terminate always reaches the session, which takes it up behind a step.
    if ((m_valuesPending && command != kTerminate) || !m_session->step(command))
        qInfo("Continue SQL is running already!");
}

void OracleDebugger::debugLog(const QString &text)
{
    RunOnMainThread([self = QPointer<OracleDebugger>(this), text] {
        if (self)
            self->appendLog(text);
    });
}

QStringList OracleDebugger::debugStopped(const Stop &stop, const QList<OracleExecutionLineInfo> &stack)
{
    QStringList names;
    if (m_quitting.load())
        return names;
    RunOnMainThreadAndWait([&] {
        m_valuesPending = true;
        m_currentInfo = stop.position;
        m_stackList = stack;
        fillStackTable();
        showCodeForCurrentObject();
        names = editorView()->getEditorIdentifiers();
        if (names.isEmpty())
            qInfo("UNABLE TO GET IDENTIFIER LIST!");
        for (const QString &watch : getWatchList())
            if (!watch.isEmpty() && !names.contains(watch))
                names << watch;
    });
    return names;
}

void OracleDebugger::debugValuesRead(const QList<QPair<QString, QString>> &values)
{
    RunOnMainThread([self = QPointer<OracleDebugger>(this), values] {
        if (!self)
            return;
        self->m_valuesPending = false;
        QHash<QString, QString> byName;
        for (const auto &[name, value] : values)
            byName.insert(name, value);
        self->m_dataList.clear();
        self->m_identifierList.clear();
        for (const QString &name : self->editorView()->getEditorIdentifiers())
            if (byName.contains(name)) {
                self->m_dataList.append({name, byName.value(name)});
                self->m_identifierList << name;
            }
        for (KRVDebuggerVariable &watch : self->m_watchList)
            watch.variableValue = byName.value(watch.variableName, QStringLiteral("NULL"));
        self->fillDataTable();
    });
}

void OracleDebugger::debugBreakPointChanged(const KRVBreakPointPtr &breakPoint)
{
    RunOnMainThread([self = QPointer<OracleDebugger>(this), breakPoint] {
        if (!self || !self->m_session)
            return;
        if (self->showsUnitOf(*breakPoint)) {
            self->editorView()->deleteBreakPointAtLine(breakPoint->lineNumber);
            // A breakpoint removed meanwhile keeps no marker.
            TAdmServer *s = self->server();
            if (s && s->breakPointList() && s->breakPointList()->contains(breakPoint)) {
                const int status = self->m_session->breakPointState(breakPoint.get()).status;
                self->editorView()->addBreakPointAtLine(breakPoint->lineNumber, status > 0 ? status : 1);
            }
        }
        self->fillBreakPointTable();
    });
}

void OracleDebugger::debugEnded()
{
    RunOnMainThread([self = QPointer<OracleDebugger>(this)] {
        if (!self)
            return;
        self->m_currentInfo = {-1, {}, {}, {}, 0};
        self->m_disabledBreakPoints.clear();
        if (TAdmServer *s = self->server(); s && s->breakPointList() && self->m_session)
            for (const KRVBreakPointPtr &breakPoint : *s->breakPointList())
                if (!self->m_session->breakPointState(breakPoint.get()).enabled)
                    self->m_disabledBreakPoints << breakPoint;
        self->stopDebug();
        self->lockSourceDesigners(false);
        if (self->m_watchListChanged) {
            if (TAdmServer *s = self->server()) {
                QVariantList names;
                for (const QString &name : self->getWatchList())
                    names << name;
                s->setWatchList(names);
            }
            self->m_watchListChanged = false;
        }
        self->finishClose();
    });
}

void OracleDebugger::debugTargetFinished(const QString &output)
{
    RunOnMainThread([self = QPointer<OracleDebugger>(this), output] {
        if (!self)
            return;
        if (!output.isEmpty())
            self->appendLog(QStringLiteral("\nDBMS Output:\n%1\n").arg(output), Qt::blue);
        // The breakpoints stay listed with what this run made of them.
        self->fillBreakPointTable();
        self->finishClose();
    });
}

void OracleDebugger::finishClose()
{
    // A window closed during a run goes when both sessions are done, whichever reports last.
    if (m_closePending && !debugging())
        deleteLater();
}

TAdmObjectPtr OracleDebugger::findUnit(const OracleExecutionLineInfo &position)
{
    TAdmServer *s = server();
    if (!s || (position.objectType != 1 && position.objectType != 2))
        return nullptr;
    TAdmObjectSpacePtr schema = s->FindDatabase(position.schemaName);
    if (!schema)
        return nullptr;
    if (position.objectType == 2) {
        // A stop in a package body: the body of the package of that name.
        auto package = std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(position.objectName));
        if (!package) {
            schema->GetPackages(false);
            package = std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(position.objectName));
        }
        return package ? package->body() : nullptr;
    }
    TAdmNamedObjectPtr unit = schema->FindStoredProc(position.objectName);
    if (!unit) {
        schema->GetStoredProcs();
        unit = schema->FindStoredProc(position.objectName);
    }
    return unit;
}

void OracleDebugger::showTargetUnit()
{
    // The unit the run starts in is shown before its first stop: the user places breakpoints in its
    // margin while it runs, and a run without one still shows what ran.
    clearEditor();
    TAdmObjectPtr unit = m_targetObject;
    if (const auto package = std::dynamic_pointer_cast<TAdmPackage>(unit))
        unit = package->body(); // the package's executable lines are its body's
    auto *named = dynamic_cast<TAdmNamedObject *>(unit.get());
    const std::shared_ptr<TAdmObjectSpace> schema = holderOf(named);
    if (!named || !schema || named->name().isEmpty() || definitionOf(named).isEmpty())
        return;
    editorPopupButton()->addItem(title(schema->name(), named->name()));
    m_editorObjectList.append(unit);
    editorPopupButton()->setCurrentIndex(0);
    showUnit(0);
}

TAdmObjectPtr OracleDebugger::readUnitOnWorker(const OracleExecutionLineInfo &position)
{
    TAdmObjectPtr unit;
    TAdmServer *s = server();
    // The stop's unit and its source come over the browsing session, never the debugged ones.
    ForCommandOnWorker(s ? s->sharedConnection() : nullptr, [&] {
        unit = findUnit(position);
        if (unit)
            loadDefinition(unit.get());
    });
    return unit;
}

void OracleDebugger::showCodeForCurrentObject()
{
    if (m_currentInfo.lineNumber < 0 && m_currentInfo.objectName.isEmpty())
        return;
    const QString entry = title(m_currentInfo.schemaName, m_currentInfo.objectName);
    const int existing = editorPopupButton()->findText(entry);
    if (existing >= 0) {
        if (existing != editorPopupButton()->currentIndex()) {
            editorPopupButton()->setCurrentIndex(existing);
            showUnit(existing);
        }
    } else {
        editorPopupButton()->addItem(entry);
        const TAdmObjectPtr unit = readUnitOnWorker(m_currentInfo);
        // Titles and units stay aligned: a unit without source keeps its entry, with an empty editor.
        m_editorObjectList.append(unit);
        if (!unit)
            appendLog(QStringLiteral("%1: no source\n").arg(entry));
        editorPopupButton()->setCurrentIndex(editorPopupButton()->count() - 1);
        showUnit(editorPopupButton()->count() - 1);
    }
    editorView()->setDebugLine(m_currentInfo.lineNumber);
}

void OracleDebugger::showUnit(int index)
{
    if (index < 0 || index >= m_editorObjectList.size())
        return;
    auto *unit = dynamic_cast<TAdmNamedObject *>(m_editorObjectList[index].get());
    editorView()->removeAllBreakPoint();
    editorView()->setDebugLine(-1);
    editorView()->setString(definitionOf(unit));
    editorView()->forceColorise();
    const std::shared_ptr<TAdmObjectSpace> schema = holderOf(unit);
    if (!unit || !schema)
        return;
    markBreakPoints(schema->name(), unit->name());
    if (unit->name() == m_currentInfo.objectName && schema->name() == m_currentInfo.schemaName)
        editorView()->setDebugLine(m_currentInfo.lineNumber);
}

void OracleDebugger::markBreakPoints(const QString &schema, const QString &object)
{
    TAdmServer *s = server();
    if (!s || !s->breakPointList())
        return;
    for (const KRVBreakPointPtr &breakPoint : *s->breakPointList())
        if (breakPoint->schemaName == schema && breakPoint->objectName == object) {
            const int status = m_session ? m_session->breakPointState(breakPoint.get()).status : -1;
            editorView()->addBreakPointAtLine(breakPoint->lineNumber, status > 0 ? status : 1);
        }
}

void OracleDebugger::EditorObjectChanged()
{
    showUnit(editorPopupButton()->currentIndex());
}

void OracleDebugger::StackTableViewDoubleClick(int row)
{
    if (row < 0 || row >= m_stackList.size())
        return;
    const OracleExecutionLineInfo &frame = m_stackList[m_stackList.size() - 1 - row];
    const int index = editorPopupButton()->findText(title(frame.schemaName, frame.objectName));
    if (index < 0)
        return;
    editorPopupButton()->setCurrentIndex(index);
    showUnit(index);
    // The frame's line is selected; the current-line marker stays with the stop.
    editorView()->setSelectedLine(frame.lineNumber);
    editorView()->scrollToCaret();
}

TAdmNamedObject *OracleDebugger::shownUnit() const
{
    const int index = editorPopupButton()->currentIndex();
    if (index < 0 || index >= m_editorObjectList.size())
        return nullptr;
    auto *unit = dynamic_cast<TAdmNamedObject *>(m_editorObjectList[index].get());
    return unit && holderOf(unit) ? unit : nullptr;
}

void OracleDebugger::addBreakPointAtLine(int64_t line)
{
    TAdmServer *s = server();
    TAdmNamedObject *unit = shownUnit();
    if (!s || !unit)
        return;
    editorView()->deleteBreakPointAtLine(line);
    const QString type = OracleBreakPointObjectType(unit);
    const QString schema = holderOf(unit)->name();
    if (s->FindBreakPoint(line, schema, unit->name(), type))
        return;
    auto breakPoint = std::make_shared<KRVBreakPoint>(KRVBreakPoint{schema, unit->name(), type, line});
    s->addBreakPoint(breakPoint);
    markInOpenDesigners(breakPoint, true);
    editorView()->addBreakPointAtLine(line, 1);
    if (m_session && m_session->isRunActive())
        m_session->setBreakPoint(breakPoint);
    fillBreakPointTable();
}

void OracleDebugger::deleteBreakPointAtLine(int64_t line)
{
    TAdmServer *s = server();
    TAdmNamedObject *unit = shownUnit();
    if (!s || !unit)
        return;
    const KRVBreakPointPtr breakPoint =
        s->FindBreakPoint(line, holderOf(unit)->name(), unit->name(), OracleBreakPointObjectType(unit));
    if (!breakPoint)
        return;
    s->removeBreakPoint(breakPoint);
    markInOpenDesigners(breakPoint, false);
    if (m_session && m_session->isRunActive())
        m_session->unsetBreakPoint(breakPoint);
    fillBreakPointTable();
}

void OracleDebugger::alterBreakPoint(bool enable, int row)
{
    if (const KRVBreakPointPtr breakPoint = breakPointOfRow(row))
        m_session->alterBreakPoint(breakPoint, enable);
}

KRVBreakPointPtr OracleDebugger::breakPointOfRow(int row) const
{
    TAdmServer *s = server();
    if (!m_session || row < 0 || row >= numberOfBreakPoints())
        return nullptr;
    return s->breakPointList()->at(row);
}

void OracleDebugger::markInOpenDesigners(const KRVBreakPointPtr &breakPoint, bool marked)
{
    // The source designers of the unit show what the connection records: their markers follow
    // the statements at their next reload.
    if (auto *oracle = dynamic_cast<TAdmServer_oracle *>(server()))
        oracle->setBreakPoint(breakPoint, !marked);
}

int OracleDebugger::numberOfBreakPoints() const
{
    // The connection keeps its breakpoints between runs, and the table keeps showing them.
    TAdmServer *s = server();
    return s && s->breakPointList() ? int(s->breakPointList()->size()) : 0;
}

bool OracleDebugger::showsUnitOf(const KRVBreakPoint &breakPoint) const
{
    TAdmNamedObject *unit = shownUnit();
    return unit && holderOf(unit)->name() == breakPoint.schemaName && unit->name() == breakPoint.objectName;
}

void OracleDebugger::deleteBreakPointOfRow(int row)
{
    const KRVBreakPointPtr breakPoint = breakPointOfRow(row);
    if (!breakPoint)
        return;
    if (showsUnitOf(*breakPoint))
        editorView()->deleteBreakPointAtLine(breakPoint->lineNumber);
    server()->removeBreakPoint(breakPoint);
    markInOpenDesigners(breakPoint, false);
    m_session->unsetBreakPoint(breakPoint);
    fillBreakPointTable();
}

void OracleDebugger::BreakPointTableViewDoubleClick(int row)
{
    const KRVBreakPointPtr breakPoint = breakPointOfRow(row);
    if (!breakPoint)
        return;
    const int index = editorPopupButton()->findText(title(breakPoint->schemaName, breakPoint->objectName));
    if (index < 0)
        return;
    editorPopupButton()->setCurrentIndex(index);
    showUnit(index);
    editorView()->setSelectedLine(breakPoint->lineNumber);
    editorView()->scrollToCaret();
}

QString OracleDebugger::getDocumentURL() const
{
    return OnlineDocument::urlOfDocument(m_connection.get(), QStringLiteral("DEBUGGER"),
                                         QStringLiteral("GENERAL"));
}

QString OracleDebugger::variableInputBoxTitle() const
{
    return QStringLiteral("%1.%2").arg(m_currentInfo.schemaName, m_currentInfo.objectName);
}

void OracleDebugger::setVariable(const QString &name, const QString &value)
{
    if (!m_session)
        return;
    m_session->setVariable(name, value,
                           [self = QPointer<OracleDebugger>(this), name](bool ok, const QString &now) {
                               RunOnMainThread([self, name, ok, now] {
                                   if (!self)
                                       return;
                                   if (ok)
                                       self->variableChanged(name, now);
                                   else
                                       self->showAlert(QStringLiteral("unabletosetvariable"));
                               });
                           });
}

void OracleDebugger::fillBreakPointTable()
{
    if (breakPointAndStackControl()->currentIndex() != 0)
        return;
    QTableWidget *t = breakPointAndStackTableView();
    const QSignalBlocker blocker(t);
    t->clear();
    const QStringList keys = {"enable", "owner", "object", "line", "status"};
    QStringList titles;
    for (const QString &key : keys)
        titles << Localized(key);
    t->setColumnCount(int(keys.size()));
    t->setHorizontalHeaderLabels(titles);
    for (const auto &[column, width] : {std::pair{0, 40}, {1, 100}, {2, 100}, {3, 70}, {4, 60}})
        SetColumnWidthShowingTitle(t->horizontalHeader(), column, width);
    TAdmServer *s = server();
    const QList<KRVBreakPointPtr> list =
        s && s->breakPointList() ? *s->breakPointList() : QList<KRVBreakPointPtr>();
    t->setRowCount(int(list.size()));
    for (int row = 0; row < list.size(); ++row) {
        const KRVBreakPointPtr &b = list[row];
        const OracleBreakPointState state =
            m_session ? m_session->breakPointState(b.get()) : OracleBreakPointState{};
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(state.enabled ? Qt::Checked : Qt::Unchecked);
        t->setItem(row, 0, check);
        t->setItem(row, 1, new QTableWidgetItem(b->schemaName));
        t->setItem(row, 2, new QTableWidgetItem(b->objectName));
        t->setItem(row, 3, new QTableWidgetItem(QString::number(b->lineNumber + 1)));
        // A breakpoint no run has placed yet has no outcome to show.
        const QString outcome = state.number == -1  ? QString()
                                : state.number >= 1 ? QStringLiteral("Succeed")
                                                    : QStringLiteral("Failed");
        t->setItem(row, 4, new QTableWidgetItem(outcome));
    }
}

void InstallDebugger()
{
    SetDebuggerStarter([](const DebugRunRequest &request) {
        OracleDebugger *debugger = OracleDebugger::shared();
        // The window the command came from; a question it asked first may have taken the focus
        // with it, leaving the program's main window.
        QWidget *caller = QApplication::activeWindow();
        if (!caller || caller == debugger || !caller->isVisible() || caller->isModal())
            caller = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!caller && top != debugger && top->isVisible() && qobject_cast<QMainWindow *>(top))
                caller = top;
        if (!debugger->isVisible())
            PlaceOver(debugger, caller);
        debugger->show();
        debugger->raise();
        debugger->activateWindow();
        if (debugger->debugging()) {
            debugger->showAlert(QStringLiteral("debuggerrunning"));
            return false;
        }
        debugger->clearDebugger();
        debugger->setSQLConnection(request.connection);
        debugger->setTargetObject(request.target);
        debugger->executeDebug(request.block);
        return true;
    });
    SetDebuggerRunningProbe([] {
        const OracleDebugger *debugger = OracleDebugger::current();
        return debugger && debugger->debugging();
    });
}
