// Delete, drop and duplicate of every object kind: the command passes a kind tag, the selected
// objects the tag accepts are dropped (after one confirmation) or duplicated by their model
// objects, and the kind's list is refreshed.

#include "mainwindow/EntityActions.h"

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/SecurityScopedBookmark.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatContext.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/StandardPaths.h"
#include "platform/UserDefaults.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

// Older SQLite files can only drop tables, views, triggers and indexes of their main database.
constexpr qint64 kSQLiteLastVersionWithoutDrop = 2999999;

// A package or an object type whose body the list read exists: its body alone can be dropped.
bool hasDroppableBody(const TAdmObject &object)
{
    if (const auto *package = dynamic_cast<const TAdmPackage *>(&object))
        return package->hasBody();
    if (const auto *type = dynamic_cast<const TAdmType_oracle *>(&object))
        return type->hasBody();
    return false;
}

bool dropBodyOnly(TAdmObject &object)
{
    if (auto *package = dynamic_cast<TAdmPackage *>(&object))
        return package->drop(false);
    if (auto *type = dynamic_cast<TAdmType_oracle *>(&object))
        return type->drop(false);
    return false;
}

enum class Confirmation { Cancel, Go, BodyOnly };

// What was left undone without a word of its own: a profile is a file, and its drop or copy that
// answers NO says nothing itself; an object without a body has no body to drop. Server objects show the
// server's message where they fail.
void tellNotDone(QWidget *window, const char *key, const QStringList &names)
{
    if (names.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("error")), QString(),
                    QMessageBox::NoButton, window);
    box.setObjectName(QString::fromLatin1(key));
    SetPlainAlertTexts(box, Localized(QString::fromLatin1(key)).arg(names.join(QStringLiteral(", "))),
                       QString());
    box.setDefaultButton(box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole));
    RunModal(&box);
}

// The action's answer, the name of a profile it failed on kept for telling.
bool noteFailedProfile(TAdmNamedObject &named, bool done, QStringList *failed)
{
    if (!done)
        if (auto *profile = dynamic_cast<TAdmProfile *>(&named))
            *failed << profile->displayName();
    return done;
}

// Purges the bin entries the tag covers, indexes first: a purged table takes its indexes' entries
// along, and purging those afterwards would fail. Entries of other types stay.
bool purgeBinEntries(const QList<TAdmObjectPtr> &objects, int tag)
{
    bool any = false;
    for (const QString &type : {QStringLiteral("INDEX"), QStringLiteral("TABLE")}) {
        for (const TAdmObjectPtr &object : objects) {
            auto *entry = dynamic_cast<TAdmRecycleBinObject *>(object.get());
            if (entry && entry->type() == type &&
                IsTypeAllowToPreformActionForGivenTag(GetTypeIdForEntity(entry), tag) && entry->drop())
                any = true;
        }
    }
    return any;
}

// Runs the action on every object the kind tag covers, the saved queries together in one call;
// YES when any of them answered YES.
bool actOnCoveredObjects(const QList<TAdmObjectPtr> &objects, int tag,
                         const std::function<bool(TAdmNamedObject &)> &each,
                         const std::function<bool(const QList<std::shared_ptr<TAdmQuery>> &)> &queriesAtOnce)
{
    bool any = false;
    QList<std::shared_ptr<TAdmQuery>> queries;
    for (const TAdmObjectPtr &object : objects) {
        if (!IsTypeAllowToPreformActionForGivenTag(GetTypeIdForEntity(object.get()), tag))
            continue;
        if (auto query = std::dynamic_pointer_cast<TAdmQuery>(object))
            queries << query;
        else if (auto *named = dynamic_cast<TAdmNamedObject *>(object.get()); named && each(*named))
            any = true;
    }
    if (!queries.isEmpty() && queriesAtOnce(queries))
        any = true;
    return any;
}

} // namespace

namespace {

QList<TAdmObjectPtr> entitiesForAction(KorvaneMain &main, bool requireSpaceForDiagram)
{
    const bool diagram = main.resources() && main.resources()->mainViewDiagramItem &&
                         main.resources()->mainViewDiagramItem->isChecked();
    if (diagram && (!requireSpaceForDiagram || main.GetSelectedDatabase())) {
        QList<TAdmObjectPtr> tables;
        for (const auto &table : main.selection().GetSelectedTables())
            tables << table;
        return tables;
    }
    QList<TAdmObjectPtr> objects;
    const ColorOutlineView *view = main.selection().GetSelectedOutlineView();
    if (!view)
        return objects;
    const std::unique_ptr<VisibleRows> rows = main.selection().rowsOf(view);
    for (int r = 0, n = rows->count(); r < n; ++r) {
        if (rows->isSelected(r))
            if (const TAdmObjectPtr object = rows->item(r).object)
                objects << object;
    }
    return objects;
}

} // namespace

void EntityActions::DeleteEntitiesForTag(KorvaneMain &main, int tag)
{
    const TAdmObjectSpacePtr space = main.GetSelectedDatabase();
    const TAdmServer *spaceServer = space ? space->serverObject() : nullptr;
    if (spaceServer && spaceServer->serverType() == kServerTypeSQLite && spaceServer->sqlConnection() &&
        spaceServer->sqlConnection()->getSimplifiedServerVersion().toLongLong() <=
            kSQLiteLastVersionWithoutDrop &&
        !space->isMain() && (tag == 3002 || tag == 3003 || tag == 3026 || tag == 3027)) {
        QApplication::beep();
        return;
    }
    const QList<TAdmObjectPtr> objects = entitiesForAction(main, true);
    if (objects.isEmpty())
        return;
    const int firstType = GetTypeIdForEntity(objects.first().get());

    QString message;
    if (objects.size() == 1) {
        auto *named = dynamic_cast<TAdmNamedObject *>(objects.first().get());
        // A log carries its master table's name: the question names the log, not the table.
        message = Localized(firstType == kTypeIdMaterializedViewLog ? QStringLiteral("rusuretodeletemviewlog")
                                                                    : QStringLiteral("rusuretodeleteitem"))
                      .replace(QStringLiteral("%@"), named ? named->objectDisplayName(false) : QString());
    } else {
        message = Localized(QStringLiteral("rysuretodeleteitems"))
                      .replace(QStringLiteral("%d"), QString::number(objects.size()));
    }
    const auto covered = [tag](const TAdmObjectPtr &object) {
        return IsTypeAllowToPreformActionForGivenTag(GetTypeIdForEntity(object.get()), tag);
    };
    // Only where a body is there to drop: a collection type never has one.
    const bool offerBody = (firstType == kTypeIdType || firstType == kTypeIdPackage) && spaceServer &&
                           spaceServer->serverType() == kServerTypeOracle &&
                           std::any_of(objects.cbegin(), objects.cend(), [&](const TAdmObjectPtr &object) {
                               return covered(object) && hasDroppableBody(*object);
                           });
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), message,
                    QMessageBox::NoButton, main.mainWindow());
    box.setObjectName(QStringLiteral("deleteConfirmation"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    QPushButton *body =
        offerBody ? box.addButton(Localized(QStringLiteral("dropbodyonly")), QMessageBox::DestructiveRole)
                  : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    RunModal(&box);
    const Confirmation answer = box.clickedButton() == ok             ? Confirmation::Go
                                : body && box.clickedButton() == body ? Confirmation::BodyOnly
                                                                      : Confirmation::Cancel;
    if (answer == Confirmation::Cancel)
        return;

    // The drops run on the connection's worker, the window painting meanwhile: the list read after them
    // needs them done. Saved queries are files (and cloud calls with their own windows): not there.
    const auto connection =
        std::dynamic_pointer_cast<SQLConnectionBase>(GetContextForEntity(objects.first().get()));
    const auto onWorker = [&connection](const std::function<bool()> &drop) {
        bool dropped = false;
        ForCommandOnWorker(connection, [&] { dropped = drop(); });
        return dropped;
    };
    bool anythingDropped = false;
    QStringList notDropped, withoutBody;
    if (firstType == kTypeIdRecycleBin) {
        anythingDropped = onWorker([&] { return purgeBinEntries(objects, tag); });
    } else if (answer == Confirmation::BodyOnly) {
        // Only the objects the tag covers lose their bodies; those without one stay, and are named.
        for (const TAdmObjectPtr &object : objects) {
            if (!covered(object))
                continue;
            if (!hasDroppableBody(*object)) {
                if (auto *named = dynamic_cast<TAdmNamedObject *>(object.get()))
                    withoutBody << named->objectDisplayName(false);
            } else if (onWorker([&] { return dropBodyOnly(*object); })) {
                anythingDropped = true;
            }
        }
    } else {
        anythingDropped = actOnCoveredObjects(
            objects, tag,
            [&](TAdmNamedObject &named) {
                return noteFailedProfile(named, onWorker([&] { return named.drop(); }), &notDropped);
            },
            [&main](QList<std::shared_ptr<TAdmQuery>> queries) {
                // A row whose query has moved elsewhere since the list was read names a file that is no
                // longer this list's: it is not dropped there.
                const TAdmObjectPtr listed = main.GetSelectedDatabase()
                                                 ? TAdmObjectPtr(main.GetSelectedDatabase())
                                                 : TAdmObjectPtr(main.GetSelectedServer());
                queries.removeIf([&](const std::shared_ptr<TAdmQuery> &q) { return q->holder() != listed; });
                return !queries.isEmpty() && TAdmQuery::dropQueries(queries);
            });
    }
    tellNotDone(main.mainWindow(), "profilenotdeleted", notDropped);
    tellNotDone(main.mainWindow(), "nobodytodrop", withoutBody);
    if (anythingDropped && main.selection().GetSelectedOutlineView() == main.connectionTree() &&
        main.connectionTree()->selectionModel()->hasSelection())
        main.didSelectConnectionTree();
    // A dropped Oracle table goes to the recycle bin: a bin read before would miss it.
    const auto *schema = dynamic_cast<const TAdmSchemaAbstractInterface *>(space.get());
    if (anythingDropped && firstType == kTypeIdTable && spaceServer &&
        spaceServer->serverType() == kServerTypeOracle && schema &&
        schema->IsObjectGottenForExtraSelectedType(kTypeIdRecycleBin))
        main.RefreshKind(QStringLiteral("RefreshRecycleBin:"));
    main.refresh().RefreshByEntityId(firstType, true);
}

void EntityActions::DuplicateEntitiesForTag(KorvaneMain &main, int tag)
{
    const QList<TAdmObjectPtr> objects = entitiesForAction(main, false);
    if (objects.isEmpty())
        return;
    // A table's copy reads and writes on the connection's worker, as a drop does.
    const auto connection =
        std::dynamic_pointer_cast<SQLConnectionBase>(GetContextForEntity(objects.first().get()));
    QStringList notDuplicated;
    const bool anythingDuplicated = actOnCoveredObjects(
        objects, tag,
        [&connection, &notDuplicated](TAdmNamedObject &named) {
            // A table's copy runs on the worker; a user's or role's copy opens a designer, reading on the
            // worker itself. Run whole on the worker, the designer would be built there, off the GUI
            // thread: its privilege pages, filled by jobs handed back to the GUI thread, would stay empty
            // and its Save would grant nothing.
            if (!dynamic_cast<TAdmTable *>(&named))
                return noteFailedProfile(named, named.duplicate(), &notDuplicated);
            bool duplicated = false;
            ForCommandOnWorker(connection, [&] { duplicated = named.duplicate(); });
            return duplicated;
        },
        [](const QList<std::shared_ptr<TAdmQuery>> &queries) {
            return TAdmQuery::duplicateQueries(queries, nullptr);
        });
    tellNotDone(main.mainWindow(), "profilenotduplicated", notDuplicated);
    // The list shows what is on disk: a query copied there that the cloud did not take is there all the
    // same.
    const bool queries = std::any_of(objects.cbegin(), objects.cend(), [](const TAdmObjectPtr &object) {
        return dynamic_cast<const TAdmQuery *>(object.get()) != nullptr;
    });
    if (anythingDuplicated || queries)
        main.refresh().RefreshByEntityId(GetTypeIdForEntity(objects.first().get()));
}

bool EntityActions::DeleteOrDropByAction(KorvaneMain &main, const QString &action)
{
    const int tag = KindTagForDeleteAction(action);
    if (tag == 0)
        return false;
    DeleteEntitiesForTag(main, tag);
    return true;
}

void EntityActions::DuplicateByTypeId(KorvaneMain &main, int typeId)
{
    if (const int tag = KindTagForTypeId(typeId))
        DuplicateEntitiesForTag(main, tag);
}

void EntityActions::DeleteTable(KorvaneMain &main, QObject *)
{
    DeleteEntitiesForTag(main, 3002);
}

void EntityActions::DuplicateTable(KorvaneMain &main, QObject *)
{
    DuplicateEntitiesForTag(main, 3002);
}

void EntityActions::DuplicateTableStructure(KorvaneMain &main, QObject *)
{
    bool copied = false;
    for (const std::shared_ptr<TAdmTable> &table : main.selection().GetSelectedTables()) {
        const std::shared_ptr<TAdmSchema> schema = table->holder();
        ForCommandOnWorker(schema ? schema->sharedConnection() : nullptr,
                           [&] { copied = table->duplicateStructureOnly() || copied; });
    }
    if (copied)
        main.RefreshTable(&main);
}

namespace {

void emptyOrTruncateSelectedTables(KorvaneMain &main, bool truncate)
{
    const QList<std::shared_ptr<TAdmTable>> tables = main.selection().GetSelectedTables();
    if (tables.isEmpty())
        return;
    const bool one = tables.size() == 1;
    const QString key =
        truncate ? (one ? QStringLiteral("rusuretruncatetable") : QStringLiteral("rusuretruncatetables"))
                 : (one ? QStringLiteral("resureEmptyTable") : QStringLiteral("resureEmptyTables"));
    const QString message =
        Localized(key).replace(QStringLiteral("%@"), one ? tables.first()->name() : QString());
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), message,
                    QMessageBox::NoButton, main.mainWindow());
    box.setObjectName(QStringLiteral("emptyConfirmation"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    RunModal(&box);
    if (box.clickedButton() != ok)
        return;
    // Each table reports its own failure; the others still run.
    bool changed = false;
    for (const std::shared_ptr<TAdmTable> &table : tables) {
        const std::shared_ptr<TAdmSchema> schema = table->holder();
        ForCommandOnWorker(schema ? schema->sharedConnection() : nullptr,
                           [&] { changed = (truncate ? table->truncate() : table->empty()) || changed; });
    }
    if (changed)
        main.RefreshTable(&main);
}

} // namespace

void EntityActions::EmptyTable(KorvaneMain &main, QObject *)
{
    emptyOrTruncateSelectedTables(main, false);
}

void EntityActions::TruncateTable(KorvaneMain &main, QObject *)
{
    emptyOrTruncateSelectedTables(main, true);
}

void EntityActions::CopyNameToClipboard(KorvaneMain &main, QObject *)
{
    QStringList names;
    for (const std::shared_ptr<TAdmTable> &table : main.selection().GetSelectedTables())
        names << table->name();
    if (names.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(names.join(QLatin1Char('\n')));
}

namespace {

void tellDumpFileNotWritable(QWidget *parent, const QString &path, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("error")), QString(),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("dumpFileNotWritable"));
    SetPlainAlertTexts(
        box, QStringLiteral("%1 \n\t%2").arg(Localized(QStringLiteral("cannotOpenFileForWriting")), path),
        reason);
    box.setDefaultButton(box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole));
    RunModal(&box);
}

// The save panel of a dump, with the choice of naming the schema in the statements as the Data
// Transfer window offers it (the saved choice of that kind of dump, stored with the folder once the
// file is known to be writable); an existing file is kept, a new one is created empty (*made says so: the
// dump removes it again when it writes nothing there).
QString askDumpFile(QWidget *parent, const QString &suggested, bool tables, bool *made)
{
    *made = false;
    // In the folder of the last dump while it is there, else the user's home (never wherever the program
    // was started from).
    const QString kLastFolder = QStringLiteral("dumpFileFolder");
    const QString last = UserDefaults::standard().value(kLastFolder).toString();
    QFileDialog panel(parent, Localized(QStringLiteral("dumptofile")),
                      !last.isEmpty() && QFileInfo(last).isDir() ? last : UserHomeFolder(),
                      QStringLiteral("SQL (*.sql)"));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.selectFile(suggested);
    auto *schemaName = new QCheckBox(Localized(QStringLiteral("datatransferoptschemaname")), &panel);
    schemaName->setObjectName(QStringLiteral("includeSchemaName"));
    schemaName->setChecked(TAdmObjectSpace::DumpIncludesSchemaName(tables));
    if (auto *grid = qobject_cast<QGridLayout *>(panel.layout()))
        grid->addWidget(schemaName, grid->rowCount(), 0, 1, -1);
    if (RunModal(&panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return QString();
    const QString path = panel.selectedFiles().constFirst();
    if (path.isEmpty())
        return path;
    // A file that cannot be written is told here, before any run starts; the folder and the choice
    // are kept only for a dump that goes ahead.
    QFile file(path);
    const bool existed = file.exists();
    if (existed ? !QFileInfo(path).isWritable() : !file.open(QIODevice::WriteOnly)) {
        tellDumpFileNotWritable(parent, path, existed ? QString() : file.errorString());
        return QString();
    }
    *made = !existed;
    TAdmObjectSpace::SetDumpIncludesSchemaName(tables, schemaName->isChecked());
    UserDefaults::standard().setValue(kLastFolder, QFileInfo(path).absolutePath());
    return path;
}

// Menu items tagged 239 (tables) or 135 (a schema) dump the rows too.
bool senderAsksForData(QObject *sender, int dataTag)
{
    auto *item = qobject_cast<QAction *>(sender);
    return item && item->data().toInt() == dataTag;
}

} // namespace

void EntityActions::DumpTableSQLFile(KorvaneMain &main, QObject *sender)
{
    const QList<std::shared_ptr<TAdmTable>> tables = main.selection().GetSelectedTables();
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(main.GetSelectedDatabase());
    if (tables.isEmpty() || !schema)
        return;
    bool made = false;
    const QString path = askDumpFile(main.mainWindow(), DumpFileName(tables, *schema), true, &made);
    if (!path.isEmpty())
        DumpTablesToFile(schema, tables, path, senderAsksForData(sender, 239), made);
}

bool EntityActions::DumpTablesToFile(const std::shared_ptr<TAdmSchema> &schema,
                                     const QList<std::shared_ptr<TAdmTable>> &tables, const QString &path,
                                     bool includingData, bool fileMadeForDump)
{
    QList<TAdmTablePtr> list;
    for (const std::shared_ptr<TAdmTable> &table : tables)
        list << table;
    return schema->DumpTables(list, SecurityScopedBookmark(QUrl::fromLocalFile(path)), includingData,
                              fileMadeForDump);
}

void EntityActions::FindInSchema(KorvaneMain &main, QObject *)
{
    main.openers().openDatabaseFind(std::dynamic_pointer_cast<TAdmSchema>(main.GetSelectedDatabase()));
}

// On the selected schema; on a connection row, on the schema the user last chose on it (the
// session's current schema), else on the login user's own.
void EntityActions::FindInDatabase(KorvaneMain &main, QObject *)
{
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(main.GetSelectedDatabase());
    const TAdmServerPtr server = main.GetSelectedServer();
    if (!schema && server && server->Active() && server->sqlConnection()) {
        const QString login = server->sqlConnection()->address()->login();
        // An unquoted login names the upper-case schema.
        for (const QString &name : {server->sqlConnection()->getDefaultSchema(), login, login.toUpper()})
            if (!schema && !name.isEmpty())
                schema = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase(name));
    }
    if (!schema && server && !server->Active()) {
        main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                       QStringLiteral("msgOpenConnectionFirst"),
                                       QStringLiteral("selectionPrompt"));
        return;
    }
    main.openers().openDatabaseFind(schema);
}

void EntityActions::ServerMonitorButton(KorvaneMain &main, QObject *)
{
    if (!HasServerMonitorOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    OpenServerMonitor();
}

void EntityActions::ImportIntoModel(KorvaneMain &main, QObject *)
{
    if (!HasModelImportWizardOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    OpenModelImportWizard();
}

void EntityActions::DataTransferButton(KorvaneMain &main, QObject *)
{
    if (!HasDataTransferOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    const TAdmObjectSpacePtr space = main.GetSelectedDatabase();
    OpenDataTransfer({main.GetSelectedServer(), space ? space->name() : QString()});
}

void EntityActions::DataSynchronizeButton(KorvaneMain &main, QObject *)
{
    if (!HasDataSynchronizeOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    const TAdmObjectSpacePtr space = main.GetSelectedDatabase();
    OpenDataSynchronize({main.GetSelectedServer(), space ? space->name() : QString()});
}

void EntityActions::StructureSynchronizeButton(KorvaneMain &main, QObject *)
{
    if (!HasStructureSynchronizeOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    const TAdmObjectSpacePtr space = main.GetSelectedDatabase();
    OpenStructureSynchronize({main.GetSelectedServer(), space ? space->name() : QString()});
}

void EntityActions::DumpDatabaseToSQLFile(KorvaneMain &main, QObject *sender)
{
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(main.GetSelectedDatabase());
    if (!schema)
        return;
    bool made = false;
    const QString path =
        askDumpFile(main.mainWindow(), schema->name() + QStringLiteral(".sql"), false, &made);
    if (!path.isEmpty())
        schema->DumpToFileSSB(SecurityScopedBookmark(QUrl::fromLocalFile(path)),
                              senderAsksForData(sender, 135), made);
}
