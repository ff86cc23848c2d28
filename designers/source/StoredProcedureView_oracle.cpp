/*
 * Opens a stored procedure or function in a source tab and saves, runs, debugs and autosaves it.
 * Two routine objects carry the state: m_originalFunction is the routine as stored or last sent,
 * which the tab is found by, and m_modifiedFunction is its copy, which takes the editor's text
 * when the statement is built. Opening goes from the opener set by InstallSourceDesigners through
 * openDesigner to the registry, which makes, prepares and adds the tab. Running and debugging both
 * pass checkRunnable and then withRunSQL, which reads the arguments in a job, asks for input
 * values and hands on the finished block. Modified state and autosave registration move together
 * through markModified.
 */
#include "designers/source/StoredProcedureView_oracle.h"
#include "designers/source/SourceDesigners.h"

#include "Common/ObjectTypeId.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/common/SQLPreview.h"
#include "designers/source/ObjectTypeDesign.h"
#include "designers/source/PackageDesign.h"
#include "designers/source/ParameterWindow.h"
#include "designers/source/RoutineInputWindow.h"
#include "designers/source/TriggerDesign.h"
#include "mainwindow/DebuggerStarter.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/KRVBreakPoint.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
// Ties three places together: the registry request in openDesigner, the class named in the
// autosave record, and the recovery function registered in InstallSourceDesigners. It has to equal
// the Qt class name too, because the designer is registered by its meta object but asked for by
// this text.
const QString kClassName = QStringLiteral("StoredProcedureView_oracle");
} // namespace

// A routine without a type, or no routine at all, is opened as a PROCEDURE; storedUnitKind falls
// back to the same value later.
StoredProcedureView_oracle::StoredProcedureView_oracle(const std::shared_ptr<TAdmStoredProc> &routine,
                                                       QObject *parent)
    : OracleSourceDesign(routine && !routine->procedureType().isEmpty() ? routine->procedureType()
                                                                        : QStringLiteral("PROCEDURE"),
                         parent),
      m_originalFunction(routine)
{
    if (routine)
        setSQLConnection(routine->sharedConnection());
    executeBtn()->show();
    auto *debugBtn = new QToolButton(bottomBarView());
    debugBtn->setObjectName(QStringLiteral("debugBtn"));
    debugBtn->setText(Localized(QStringLiteral("debug")));
    debugBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Kept hidden: a routine is debugged from the main window's Debug command.
    debugBtn->hide();
    // Without a horizontal bar layout the button is still a child of the bar, so it is freed with
    // it and can be found by its object name.
    if (auto *bar = qobject_cast<QHBoxLayout *>(bottomBarView()->layout()))
        bar->insertWidget(1, debugBtn);
    connect(debugBtn, &QToolButton::clicked, this, [this] { Debug(); });
}

StoredProcedureView_oracle::~StoredProcedureView_oracle()
{
    // The notification center and the autosave controller were given this object as a plain
    // pointer, so both have to let go of it before it is gone.
    NotificationCenter::defaultCenter().removeObservers(this);
    AutosaveController::defaultController()->removeObject(this);
    delete m_parameterWindow;
}

bool StoredProcedureView_oracle::isEntityEqualTo(const TAdmObject *object) const
{
    // Compares the instance and not the name: another object loaded for the same routine does not
    // match. bindToStoredUnit and keepSentUnit replace the instance, and with it what this tab
    // answers to.
    return object && object == m_originalFunction.get();
}

std::shared_ptr<TAdmObjectSpace> StoredProcedureView_oracle::holder() const
{
    return m_originalFunction ? m_originalFunction->holder() : nullptr;
}

TAdmNamedObject *StoredProcedureView_oracle::designedObject() const
{
    return m_originalFunction.get();
}

int StoredProcedureView_oracle::designIconTypeId() const
{
    return storedUnitKind() == QLatin1String("FUNCTION") ? kTypeIdFunction : kTypeIdProcedure;
}

QString StoredProcedureView_oracle::documentForm() const
{
    return storedUnitKind() == QLatin1String("FUNCTION") ? QStringLiteral("FUNCTIONDESIGN")
                                                         : QStringLiteral("PROCEDUREDESIGN");
}

void StoredProcedureView_oracle::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetStoredProcs();
}

void StoredProcedureView_oracle::extraActionWhenPrepareShow()
{
    // The copy takes the edits, so the original stays as loaded and getSqlToRun can compare the
    // two.
    m_modifiedFunction = m_originalFunction ? m_originalFunction->copyProc() : nullptr;
    watchBreakPointClicks();
}

void StoredProcedureView_oracle::refreshDesignView()
{
    // A routine without a name has nothing on the server to load, so its editor text stays as it
    // is. For a named one the details are loaded first; the copy and the text shown are both taken
    // from what that load brought.
    if (m_originalFunction && !m_originalFunction->name().isEmpty()) {
        onConnectionWorker([this] { m_originalFunction->obtainObjectDetail(); });
        m_modifiedFunction = m_originalFunction->copyProc();
        showReloadedSource(m_originalFunction->definition());
    }
    markModified(false);
    // The preview is rebuilt here just when it is the page on show, as its text was made from the
    // source that has been replaced.
    if (sqlPreview() && pageTabView()->currentWidget() == sqlPreview()->tabViewItem())
        sqlPreview()->refresh();
}

int StoredProcedureView_oracle::checkDefinition() const
{
    return CheckRoutineDefinition(editorView()->string());
}

bool StoredProcedureView_oracle::isNewUnit() const
{
    return m_originalFunction && m_originalFunction->isNewDesignItem();
}

QString StoredProcedureView_oracle::getSqlToRun()
{
    if (!m_modifiedFunction)
        return QString();
    // The copy does not follow the editor while the user types, so the text is put in right before
    // the statement is built from it.
    m_modifiedFunction->setDefinition(editorView()->string());
    return m_modifiedFunction->GetAddChangeSQL(m_originalFunction.get(), QString(), sqlConnection().get(),
                                               false);
}

QString StoredProcedureView_oracle::savedNameOfText() const
{
    return RoutineNameFromBody(editorView()->string());
}

bool StoredProcedureView_oracle::bindToStoredUnit(const QString &name)
{
    // Looks the routine up under the name its saved text carries, which may differ from the name
    // the tab was opened with. False means there is no schema, or it holds no stored routine of
    // that name; m_originalFunction is then unchanged.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found = schema ? std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc(name)) : nullptr;
    if (!found)
        return false;
    if (schema && m_originalFunction != found) {
        // The tab now shows the routine stored; the policy finds it under that instance.
        m_originalFunction = found;
    }
    return true;
}

void StoredProcedureView_oracle::keepSentUnit(const QString &name)
{
    // Takes the text that was sent as the new original, under the given name, so that later edits
    // are compared with it and not with the routine loaded earlier.
    if (!m_modifiedFunction)
        return;
    m_originalFunction = m_modifiedFunction->copyProc();
    m_originalFunction->setName(name);
}

QString StoredProcedureView_oracle::storedUnitKind() const
{
    return m_originalFunction && !m_originalFunction->procedureType().isEmpty()
               ? m_originalFunction->procedureType()
               : sourceDesignType();
}

void StoredProcedureView_oracle::markModified(bool modified)
{
    // The autosave list follows the flag: a tab is on it while it has unsaved edits and leaves it
    // as soon as it is saved, reloaded or filled from a template.
    setModifiedFlag(modified);
    if (modified)
        AutosaveController::defaultController()->addObject(this);
    else
        AutosaveController::defaultController()->removeObject(this);
}

void StoredProcedureView_oracle::tabWillClose()
{
    // Autosave lets go first, so no save is asked of a tab that is closing. The unregistering at
    // the end undoes the registerWindow call in openDesigner.
    AutosaveController::defaultController()->removeObject(this);
    OracleSourceDesign::tabWillClose();
    if (m_originalFunction)
        if (TAdmServer *server = m_originalFunction->serverObject())
            server->unregisterWindow(this);
}

// New routines

void StoredProcedureView_oracle::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema || !m_originalFunction)
        return;
    // The new routine needs its schema, server and owner name before the new action opens a
    // designer on it. PROCEDURE is a starting value; DrawBodyFramework replaces it with the kind
    // picked in the parameter window.
    const std::shared_ptr<TAdmStoredProc> fresh =
        TAdmStoredProc::GetInstanceByContext(schema->sharedConnection());
    fresh->setHolder(schema);
    fresh->setServer(schema->sharedServer());
    fresh->setDb(schema->name());
    fresh->setProcedureType(QStringLiteral("PROCEDURE"));
    fresh->performNewAction(SharedMainWindowController());
}

void StoredProcedureView_oracle::showParameterWindow()
{
    // The window is made once and kept, so a second run shows the name and parameters entered
    // before. The field types and the kind are therefore set on the first run alone.
    if (!m_parameterWindow) {
        m_parameterWindow = new ParameterWindow(view()->window());
        const auto *schema = dynamic_cast<const TAdmSchema_oracle *>(holder().get());
        m_parameterWindow->setAvailableFieldTypes(schema ? schema->getAvailableFieldTypes(true)
                                                         : QStringList());
        m_parameterWindow->setKind(storedUnitKind());
    }
    // Cancel still writes a template, just without the parameter list, so the editor of a new
    // routine does not stay empty.
    DrawBodyFramework(RunModal(m_parameterWindow) == QDialog::Accepted);
    m_parameterWindow->hide();
}

void StoredProcedureView_oracle::DrawBodyFramework(bool withParameters)
{
    if (!m_parameterWindow)
        return;
    const QString kind = m_parameterWindow->kind();
    setSourceText(RoutineTemplate(kind, m_parameterWindow->nameTextField()->text(),
                                  m_parameterWindow->model()->parameters(), withParameters,
                                  sqlConnection().get()));
    // The new routine takes the kind chosen: its icon, preview and error query follow it.
    if (m_modifiedFunction)
        m_modifiedFunction->setProcedureType(kind);
    // isNewUnit is false without an original, so the pointer can be used here. A stored routine
    // keeps its own kind.
    if (isNewUnit())
        m_originalFunction->setProcedureType(kind);
    // A template the user has not touched does not count as an edit and is not autosaved.
    markModified(false);
}

// Running

void StoredProcedureView_oracle::withRunSQL(const QString &titleKey,
                                            std::function<void(const QString &block)> then)
{
    struct Arguments
    {
        QString error;
        QList<QVariantList> rows;
    };
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    if (!connection || !m_originalFunction)
        return;
    // The routine's own schema name comes first. With db() empty and a holder named SCOTT the
    // arguments are looked up in SCOTT; with db() HR they are looked up in HR whatever the holder
    // is.
    const QString schema =
        m_originalFunction->db().isEmpty() && holder() ? holder()->name() : m_originalFunction->db();
    const QString name = m_originalFunction->name();
    // The statement is built before the job starts and travels in the capture, so the job works
    // with its own connection argument and reads no member of the designer.
    runJob<Arguments>(
        [statement = RoutineArgumentQuery(schema, name, connection.get())](SQLConnectionBase &connection) {
            Arguments read;
            std::unique_ptr<SQLResult> result = connection.queryString(statement);
            read.error = connection.getLastErrorMessage();
            if (!read.error.isEmpty() || !result)
                return read;
            RowReader reader(std::move(result));
            for (QVariantList row; reader.next(&row);)
                read.rows << row;
            // Arguments cut part-way would ask for too few values.
            if (reader.outcome().isCut()) {
                read.rows.clear();
                read.error = reader.outcome().error();
            }
            return read;
        },
        [this, schema, name, titleKey, then = std::move(then)](Arguments read) {
            if (!read.error.isEmpty()) {
                showErrorSheet(QStringLiteral("argumentErrorAlert"), read.error);
                return;
            }
            // The block needs every argument, OUT ones included, while the user is asked for the
            // input ones alone; hence the two lists.
            const QList<RoutineArgument> arguments = RoutineArgumentsOfRows(read.rows);
            const QList<RoutineArgument> inputs = RoutineInputArguments(arguments);
            QStringList values;
            // The input window can itself be cancelled, so Execute asks for a confirmation just
            // when there was no input to type. The flag has to be set before then() runs, since
            // Execute reads it there.
            m_showConfirmBox = inputs.isEmpty();
            if (!inputs.isEmpty()) {
                const std::optional<QStringList> typed =
                    RunRoutineInputWindow(inputs, titleKey, view()->window());
                // Cancelling the window ends the run quietly: then() is not called and no message
                // appears.
                if (!typed)
                    return;
                values = *typed;
            }
            const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
            const QString kind = m_originalFunction->procedureType();
            const QString block = RoutineRunBlock(schema, name, kind, arguments, values, connection.get());
            // An empty block means the kind could not be run as a procedure or a function. The
            // result area says so and then() is not reached.
            if (block.isEmpty()) {
                showResult(QStringLiteral("%1 NOT A FUNCTION NOR PROCEDURE!")
                               .arg(FormatIdent(name, connection.get())));
                return;
            }
            then(block);
        });
}

bool StoredProcedureView_oracle::checkRunnable(const QString &titleKey)
{
    if (resultTextView())
        resultTextView()->clear();
    // The block calls the routine stored on the server, so unsaved edits would not take part in
    // the run. This is checked before validity, because a new routine has no stored state to
    // judge.
    if (isModified() || isNewUnit()) {
        showAlertSheet(Localized(titleKey), Localized(QStringLiteral("msgSaveProcFirst")));
        return false;
    }
    if (!m_originalFunction || !m_originalFunction->valid()) {
        showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("procinvalid")));
        return false;
    }
    return true;
}

void StoredProcedureView_oracle::Debug()
{
    // The debugging check stands first: when it refuses, checkRunnable is not reached and the last
    // result stays on screen.
    if (refuseWhileDebugging() || !checkRunnable(QStringLiteral("debug")))
        return;
    withRunSQL(QStringLiteral("debug"), [this](const QString &block) {
        StartDebugger({sqlConnection(), m_originalFunction, block});
    });
}

bool StoredProcedureView_oracle::canRunShownEntity(const TAdmObject *object, bool debug) const
{
    return debug && isEntityEqualTo(object);
}

void StoredProcedureView_oracle::runShownEntity(bool debug, QObject *)
{
    if (debug)
        Debug();
}

void StoredProcedureView_oracle::Execute(bool fromMainWindow)
{
    if (!checkRunnable(QStringLiteral("execute")))
        return;
    withRunSQL(QStringLiteral("execute"), [this, fromMainWindow](const QString &block) {
        // Both conditions must hold for the question. A call from the main window for a routine
        // without inputs asks; with one input the typed values stand in for it; a call from the
        // tab's own button, with fromMainWindow false, runs at once.
        if (m_showConfirmBox && fromMainWindow &&
            !askOkCancel(QStringLiteral("execute"), QStringLiteral("executeProcFunc"),
                         QStringLiteral("executeConfirm")))
            return;
        runAndShowResult(block);
    });
}

// Autosave

QVariantMap StoredProcedureView_oracle::autosaveInfo() const
{
    // The name is empty for a routine not stored yet, and recoveryWithPath takes that as the sign
    // to build a fresh routine instead of looking one up.
    return AutosaveInfoForHolder(holder().get(), m_originalFunction ? m_originalFunction->name() : QString(),
                                 kClassName);
}

QString StoredProcedureView_oracle::autosaveDirectory() const
{
    return SaveFolderOfHolder(holder().get());
}

bool StoredProcedureView_oracle::autosaveWithPath(const QString &path)
{
    // The folder has to exist before the file is written. Mode 0600 lets the owner alone read and
    // write the saved source.
    CreateDirectories(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, editorView()->string().toUtf8(), 0600);
}

namespace {

// Makes, prepares and shows the designer of the routine as the registry shows every designer.
StoredProcedureView_oracle *openDesigner(const std::shared_ptr<TAdmStoredProc> &routine)
{
    DesignerRegistry &registry = DesignerRegistry::shared();
    const std::shared_ptr<OracleDesignerTab> made =
        registry.makeDesigner({kClassName, routine, routine->sharedConnection(), routine->procedureType()});
    if (!made)
        return nullptr;
    // A tab that could not be prepared is closed before it reaches the registry's tabs or the
    // server's window list, so neither keeps a dead entry.
    if (!made->PrepareShow()) {
        made->performCloseTab();
        return nullptr;
    }
    registry.addTab(made);
    // The lookup goes by the routine instance, which matches because isEntityEqualTo compares
    // pointers. It can come back null, so the window is registered after the check.
    auto *designer = qobject_cast<StoredProcedureView_oracle *>(
        findDesignViewOfEntity(&StoredProcedureView_oracle::staticMetaObject, routine.get()));
    if (designer && routine->serverObject())
        routine->serverObject()->registerWindow(designer);
    return designer;
}

} // namespace

QObject *StoredProcedureView_oracle::recoveryWithPath(const QString &path, const QVariantMap &info,
                                                      AutosaveRecoveryHost &host)
{
    // Finds or makes the unit that a recovered text belongs to. With a name, the schema's routines
    // are loaded first and the result is null when the routine no longer exists; without one, a
    // new procedure is bound to the schema.
    const auto unitOf = [](const AutosaveRecoveryTarget &target, const QString &name) -> TAdmObjectPtr {
        const std::shared_ptr<TAdmObjectSpace> schema = target.space;
        if (!name.isEmpty()) {
            schema->GetStoredProcs();
            return std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc(name));
        }
        // Not a new design item: no parameter window runs over the recovered text.
        const std::shared_ptr<TAdmStoredProc> routine =
            TAdmStoredProc::GetInstanceByContext(schema->sharedConnection());
        routine->setHolder(schema);
        routine->setServer(target.server);
        routine->setDb(schema->name());
        routine->setProcedureType(QStringLiteral("PROCEDURE"));
        return routine;
    };
    // The static cast holds because unitOf returns nothing but stored routines or null.
    return RecoverSourceDesign(path, info, host, unitOf, [](const TAdmObjectPtr &unit) {
        return openDesigner(std::static_pointer_cast<TAdmStoredProc>(unit));
    });
}

void InstallSourceDesigners()
{
    // The factory refuses what it cannot show: an object that is no stored routine, a request
    // without a connection, or a server other than Oracle.
    DesignerRegistry::shared().registerDesigner(
        &StoredProcedureView_oracle::staticMetaObject,
        [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
            auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(request.object);
            if (!routine || !request.connection || request.connection->serverType() != kServerTypeOracle)
                return nullptr;
            return new StoredProcedureView_oracle(routine);
        });
    RegisterAutosaveClass(kClassName, &StoredProcedureView_oracle::recoveryWithPath);
    InstallPackageDesigners();
    InstallObjectTypeDesigners();
    InstallTriggerDesigner();
    TAdmStoredProc::setDesignerOpener([](const std::shared_ptr<TAdmStoredProc> &routine,
                                         TAdmStoredProc::DesignerRun run) -> QObject * {
        if (!routine)
            return nullptr;
        const QMetaObject *cls = &StoredProcedureView_oracle::staticMetaObject;
        const bool isNew = routine->isNewDesignItem();
        StoredProcedureView_oracle *designer = nullptr;
        // A stored routine that already has a tab is brought back through the lookup. A new one
        // gets its own designer each time, since no open tab can be showing it.
        if (!isNew && !ShouldCreateNewInstance(cls, routine.get()))
            designer = qobject_cast<StoredProcedureView_oracle *>(findDesignViewOfEntity(cls, routine.get()));
        else
            designer = openDesigner(routine);
        if (!designer)
            return nullptr;
        // A new routine starts with the parameter window whatever run was asked for, as there is
        // nothing stored to execute or debug yet.
        if (isNew)
            designer->showParameterWindow();
        else if (run == TAdmStoredProc::DesignerRun::Execute)
            designer->Execute(true);
        else if (run == TAdmStoredProc::DesignerRun::Debug)
            designer->Debug();
        return designer;
    });
}
