// The materialized view designer's statements, saving, closing, autosave and recovery.

#include "designers/objects/MaterializedViewDesign.h"

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerRegistry.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QFileInfo>

namespace {

// The same string goes out in autosaveInfo() and into RegisterAutosaveClass() at the end, which
// ties a saved entry to recoveryWithPath(). Both uses must stay the same.
const QString kClassName = QStringLiteral("MaterializedViewDesign");

} // namespace

// Statements

bool MaterializedViewDesign::validateSaveViewName(const QString &name) const
{
    // Without a schema there is no list to compare with, so any name but the empty one passes.
    if (name.isEmpty())
        return false;
    const std::shared_ptr<TAdmSchema> schema = materializedView()->holder();
    return !(schema && schema->FindMaterializedView(name));
}

QString MaterializedViewDesign::refusedSaveNameText() const
{
    return Localized("viewnameinvalid");
}

QString MaterializedViewDesign::sqlForSaveWithViewName(const QString &name, bool isAlter)
{
    // The working copy must take in the editor text and the form first, or the statements would
    // describe the state before the latest edits.
    applyChangesToViewEntity();
    const QStringList statements =
        materializedView()->GetAddChangeSQL(isAlter ? savedMaterializedView().get() : nullptr, name);
    // Counted before the join, because the joined text no longer shows where one statement ends.
    setSqlForSaveStatementCount(statements.size());
    return statements.join(QStringLiteral("\n\n"));
}

QString MaterializedViewDesign::generateAlterSQL()
{
    return sqlForSaveWithViewName(materializedView()->name(), true);
}

// Saving

QStringList MaterializedViewDesign::statementsForSave(const QString &newName)
{
    // Reads the working copy as it stands and does not gather the form. An empty newName compares
    // with the saved copy under the current name; a given name passes no saved copy, so nothing is
    // compared.
    const auto dirty = materializedView();
    return newName.isEmpty() ? dirty->GetAddChangeSQL(savedMaterializedView().get(), dirty->name())
                             : dirty->GetAddChangeSQL(nullptr, newName);
}

void MaterializedViewDesign::runSaveStatements(const QStringList &statements,
                                               std::function<void(bool saved)> then)
{
    const QStringList sent = MaterializedViewStatementsToSend(statements);
    runStatementsOneByOne(sent, [this, sent, then = std::move(then)](qsizetype refused, QString message) {
        // A negative index means no statement was refused. Otherwise it is the position in sent of
        // the one that failed.
        if (refused < 0)
            return then(true);
        // With DROP at 0 and CREATE at 1, a refusal at 1 means the DROP already ran. A refusal at
        // 0 means the DROP itself failed, the old view still stands and the plain message is
        // enough.
        if (refused > 0 && sent.first().startsWith(QLatin1String("DROP "))) {
            // The old view is gone: the list must not offer it for a DROP on the next Save.
            message += QStringLiteral("\n\n") + Localized("mviewdroppedbeforeerror");
            if (const std::shared_ptr<TAdmSchema> schema = materializedView()->holder())
                ForCommandOnWorker(schema->sharedConnection(),
                                   [&schema] { schema->GetMaterializedViews(false); });
        }
        showScrollableSheet("saveErrorAlert", Localized("error"), message);
        then(false);
    });
}

std::shared_ptr<TAdmViewBase> MaterializedViewDesign::reloadListedView(TAdmSchema &schema,
                                                                       const QString &name)
{
    // The list is read again before the lookup, so that a view just created by the save can be
    // found. The result is null when the name is not listed or is another kind of view.
    schema.GetMaterializedViews(false);
    return std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(schema.FindMaterializedView(name));
}

// Closing

void MaterializedViewDesign::tabWillClose()
{
    // The edited mark and the autosave entry go before the base class closes the tab, so autosave
    // no longer holds a designer that is going away.
    setSqlEdited(false);
    AutosaveController::defaultController()->removeObject(this);
    QueryBuildViewBase::tabWillClose();
}

// Autosave

QVariantMap MaterializedViewDesign::autosaveInfo() const
{
    const auto view = materializedView();
    return AutosaveInfoForHolder(view->holder().get(), view->name(), kClassName);
}

QString MaterializedViewDesign::autosaveDirectory() const
{
    return SaveFolderOfHolder(materializedView()->holder().get());
}

bool MaterializedViewDesign::autosaveWithPath(const QString &path)
{
    // The folder must exist before the file is written. Mode 0600 leaves the file readable and
    // writable by its owner alone.
    CreateDirectories(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, sqlString().toUtf8(), 0600);
}

QObject *MaterializedViewDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                                  AutosaveRecoveryHost &host)
{
    // Checked before the target is opened, so an entry for another server type ends here.
    if (AutosaveServerTypeOfWord(info.value("servertype").toString()) != kServerTypeOracle)
        return nullptr;
    const QString name = info.value("name").toString();
    const std::optional<AutosaveRecoveryTarget> target = OpenAutosaveRecoveryTarget(path, info, host);
    const auto schema = target ? std::dynamic_pointer_cast<TAdmSchema>(target->space) : nullptr;
    // Only a recovery file of the kind the designer writes, in a query folder of that connection.
    if (!schema || !IsAutosaveRecoveryFilePath(path, name))
        return nullptr;
    std::shared_ptr<TAdmMaterializedView_oracle> view;
    // An empty name belongs to a view that was never saved, so a new one is built on the schema. A
    // named one is looked up in a freshly read list, and recovery ends with null if it is no
    // longer there.
    if (name.isEmpty()) {
        view = std::make_shared<TAdmMaterializedView_oracle>();
        view->initWithHolder(schema);
        view->setConnection(schema->sharedConnection());
    } else {
        schema->GetMaterializedViews(false);
        view = std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(schema->FindMaterializedView(name));
    }
    if (!view)
        return nullptr;
    view->setText(target->text);
    auto *designer = new MaterializedViewDesign(view);
    designer->view();
    TabControlViewManager::sharedInstance()->addTabByViewController(designer);
    // The definition read from the server gives way to the restored text.
    designer->setSQLEditorString(target->text);
    // viewDidLoad() clears the edited mark, so it is set last; otherwise the restored text would
    // count as unchanged.
    designer->setSqlEdited(true);
    return designer;
}

// The program's registration

void InstallMaterializedViewDesigners()
{
    DesignerRegistry::shared().registerViewDesigner(
        &MaterializedViewDesign::staticMetaObject, ShowsInstanceOf<MaterializedViewDesign>(),
        [](const OracleDesignerRequest &request) -> KRVViewController * {
            auto view = std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(request.object);
            if (!view || !request.connection || request.connection->serverType() != kServerTypeOracle)
                return nullptr;
            // A nameless object stands for a new view: only its schema is used, and
            // initWithHolder() builds the entity. A named one is opened as it is.
            if (view->name().isEmpty())
                return MaterializedViewDesign::initWithHolder(view->holder());
            return new MaterializedViewDesign(view);
        });
    RegisterAutosaveClass(kClassName, &MaterializedViewDesign::recoveryWithPath);
}
