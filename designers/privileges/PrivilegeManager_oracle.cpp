#include "designers/privileges/PrivilegeManager_oracle.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "app/CommonWindows.h"
#include "designers/privileges/PrivilegeManagerRules.h"
#include "designers/privileges/PrivilegeManagerStatements.h"
#include "designers/privileges/PrivilegeState.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/SecurityOpeners.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kUnderPrivilege = 212;
constexpr uint64_t kRowBatch = 100;

const char *const kSystemDba = "SELECT GRANTEE, PRIVILEGE, ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS";
const char *const kSystemUser = "SELECT USERNAME AS GRANTEE, PRIVILEGE, ADMIN_OPTION FROM SYS.USER_SYS_PRIVS";
const char *const kDirectories =
    "SELECT PRIV.TABLE_NAME, PRIV.GRANTOR, PRIV.GRANTEE, PRIV.PRIVILEGE, PRIV.GRANTABLE FROM SYS.%1 PRIV, "
    "SYS.ALL_DIRECTORIES DIR WHERE PRIV.TABLE_NAME = DIR.DIRECTORY_NAME";
const char *const kObjectsDba =
    "SELECT TABLE_NAME, GRANTOR, GRANTEE, PRIVILEGE, GRANTABLE FROM SYS.DBA_TAB_PRIVS WHERE OWNER = %1";
const char *const kObjectsUser =
    "SELECT TABLE_NAME, GRANTOR, GRANTEE, PRIVILEGE, GRANTABLE FROM SYS.ALL_TAB_PRIVS WHERE TABLE_SCHEMA = %1";
const char *const kColumnsDba = "SELECT TABLE_NAME, COLUMN_NAME, GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM "
                                "SYS.DBA_COL_PRIVS WHERE OWNER = %1";
const char *const kColumnsUser =
    "SELECT TABLE_NAME, COLUMN_NAME, GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM "
    "SYS.ALL_COL_PRIVS WHERE TABLE_SCHEMA = %1";

// The kinds of objects whose privileges the object lists hold, by their filter titles.
struct ObjectKind
{
    bool (*is)(const TAdmObject *);
    const char *title;
};
template <class T> bool isKind(const TAdmObject *object)
{
    return dynamic_cast<const T *>(object) != nullptr;
}
const ObjectKind kExtraKinds[] = {
    {isKind<TAdmDirectory>, "Directory"},
    {isKind<TAdmStoredProc>, "Procedure and Function"},
    {isKind<TAdmMaterializedView_oracle>, "Materialized View"},
    {isKind<TAdmPackage>, "Package"},
    {isKind<TAdmSequence>, "Sequence"},
    {isKind<TAdmType_oracle>, "Type"},
    {isKind<TAdmJava>, "Java"},
};

bool isSchemaObject(const TAdmObject *object)
{
    return isKind<TAdmTable>(object) || isKind<TAdmView>(object) || isKind<TAdmStoredProc>(object) ||
           isKind<TAdmJava>(object) || isKind<TAdmMaterializedView_oracle>(object) ||
           isKind<TAdmPackage>(object) || isKind<TAdmSequence>(object) || isKind<TAdmType_oracle>(object);
}

QString nameOf(const TAdmObject *object)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->name() : QString();
}

std::shared_ptr<PrivilegeRecordDictionary> nestedAt(PrivilegeRecordDictionary &list, const QString &key)
{
    std::shared_ptr<PrivilegeRecordDictionary> nested = PrivilegeRecordsAt(&list, key);
    if (!nested) {
        nested = std::make_shared<PrivilegeRecordDictionary>();
        list.entries.insert(key, nested);
    }
    return nested;
}

// The icon of a tree object, and the one it shows when someone holds privileges on it.
struct ObjectIcon
{
    const char *plain;
    const char *held;
};
ObjectIcon objectIcon(const TAdmObject *object)
{
    if (isKind<TAdmTable>(object))
        return {"OV_Table", "OV_Table_Priv"};
    if (isKind<TAdmView>(object))
        return {"OV_View", "OV_View_Priv"};
    if (auto *routine = dynamic_cast<const TAdmStoredProc *>(object))
        return routine->procedureType().compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0
                   ? ObjectIcon{"OV_Function", "OV_Function_Priv"}
                   : ObjectIcon{"OV_Procedure", "OV_Procedure_Priv"};
    if (auto *java = dynamic_cast<const TAdmJava *>(object)) {
        if (java->javaType() == QLatin1String("JAVA CLASS"))
            return {"OV_JavaClass", "OV_JavaClass_Priv"};
        if (java->javaType() == QLatin1String("JAVA SOURCE"))
            return {"OV_JavaSource", "OV_JavaSource_Priv"};
        return {"OV_JavaResource", "OV_JavaResource_Priv"};
    }
    if (isKind<TAdmMaterializedView_oracle>(object))
        return {"OV_MaterializedView", "OV_MaterializedView_Priv"};
    if (isKind<TAdmPackage>(object))
        return {"OV_Package", "OV_Package_Priv"};
    if (isKind<TAdmSequence>(object))
        return {"OV_Sequence", "OV_Sequence_Priv"};
    if (auto *type = dynamic_cast<const TAdmType_oracle *>(object))
        return type->isObjectType() ? ObjectIcon{"OV_ObjectType", "OV_ObjectType_Priv"}
                                    : ObjectIcon{"OV_CollectionType", "OV_CollectionType_Priv"};
    return {nullptr, nullptr};
}
} // namespace

PrivilegeManager *PrivilegeManager::GetInstanceByContext()
{
    return new PrivilegeManager_oracle;
}

bool PrivilegeManager_oracle::dba() const
{
    return m_server && m_server->DBAUser();
}

std::shared_ptr<TAdmNamedObject> PrivilegeManager_oracle::IsExistingUser(const QString &name) const
{
    for (const SelectedUser &entry : m_userList)
        if (entry.user && entry.user->name() == name)
            return entry.user;
    return nullptr;
}

void PrivilegeManager_oracle::ExtraAwakeFromNib()
{
    // Oracle has no deny.
    for (QMenu *menu : {privilegeMenu(), addPrivilegeMenu()})
        for (QAction *item : menu->actions())
            if (item->property("tag").toInt() == 2)
                menu->removeAction(item);
    m_server->GetDBAUser(false);
    m_server->GetUsers(false);
    m_server->GetRoles(false);
    for (QList<TAdmNamedObjectPtr> list : {m_server->users(), m_server->roles()}) {
        std::sort(list.begin(), list.end(),
                  [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
        for (const TAdmNamedObjectPtr &grantee : list)
            m_userList.append({grantee, false});
    }
}

bool PrivilegeManager_oracle::ExtraSelectObjectInConnectionTree(const TAdmObjectPtr &object)
{
    if (!isKind<TAdmDirectory>(object.get()))
        return false;
    PrivilegeTreeNode *root = treeModel()->nodeOf(treeModel()->index(0, 0));
    if (!root)
        return true;
    for (auto &group : root->children) {
        if (group->groupId != PrivilegeGroup::Directories)
            continue;
        treeModel()->loadChildren(group.get(), [this, group = group.get(), object] {
            for (auto &child : group->children)
                if (nameOf(child->object.get()) == nameOf(object.get())) {
                    const QModelIndex index = treeModel()->indexOf(child.get());
                    privObjectOutlineView()->selectionModel()->setCurrentIndex(
                        index, QItemSelectionModel::ClearAndSelect);
                    privObjectOutlineView()->scrollTo(index);
                }
        });
    }
    return true;
}

void PrivilegeManager_oracle::ExtraDrawPrivTableViewGrid()
{
    const PrivilegeTreeNode *node = selectedNode();
    if (!node || m_privilegeList.isEmpty() || node->isGroup())
        return;
    QList<PrivilegeColumn> columns = gridModel()->columns();
    columns.insert(2, {QStringLiteral("Grantor"), Localized(QStringLiteral("grantor")), false, 120});
    gridModel()->setColumns(columns);
}

PrivilegeManager_oracle::Selected PrivilegeManager_oracle::selectedKind() const
{
    const PrivilegeTreeNode *node = selectedNode();
    if (!node)
        return Selected::None;
    if (node->isGroup())
        return node->groupId == PrivilegeGroup::System ? Selected::Server : Selected::Other;
    const TAdmObject *object = node->object.get();
    if (isKind<TAdmDirectory>(object))
        return Selected::Directory;
    if (isSchemaObject(object))
        return Selected::Object;
    if (isKind<TAdmFieldDef>(object))
        return Selected::Column;
    return Selected::Other;
}

QString PrivilegeManager_oracle::GetSelectedSchemaName() const
{
    return schemaNameOf(selectedNode());
}

QString PrivilegeManager_oracle::selectedObjectName() const
{
    const PrivilegeTreeNode *node = selectedNode();
    return node ? nameOf(node->object.get()) : QString();
}

QString PrivilegeManager_oracle::selectedTableName() const
{
    const PrivilegeTreeNode *node = selectedNode();
    return node && node->parent ? nameOf(node->parent->object.get()) : QString();
}

void PrivilegeManager_oracle::loadRows(
    TaskGeneration &series, const QString &sql, bool system, PrivilegeRecordDictionary &list,
    std::function<PrivilegeRecordDictionary *(const QVariantMap &)> recordsOfRow, std::function<void()> then)
{
    // None when the read failed: the list stays empty.
    using Rows = std::optional<QList<QVariantMap>>;
    RunOnConnection<Rows>(
        m_server->sqlConnection(), this, series,
        [connection = m_server->sqlConnection().get(), sql](const TaskTicket &) -> Rows {
            QVariantList all;
            // A failed read, or a list cut part-way, leaves the list empty.
            if (ReadAllRows(*connection, sql, RowForm::Dictionaries, &all, kRowBatch).isCut())
                return std::nullopt;
            QList<QVariantMap> rows;
            for (const QVariant &item : all)
                rows << item.toMap();
            return rows;
        },
        [this, system, &list, recordsOfRow = std::move(recordsOfRow),
         then = std::move(then)](const Rows &rows) {
            list.entries.clear();
            for (const QVariantMap &row : rows.value_or(QList<QVariantMap>())) {
                const int type =
                    GetTypeFromString(row.value(QStringLiteral("PRIVILEGE")), kServerTypeOracle, system);
                if (type == 0)
                    continue;
                const QString grantee = row.value(QStringLiteral("GRANTEE")).toString();
                const QString grantor = row.value(QStringLiteral("GRANTOR")).toString();
                PrivilegeRecordDictionary *records = recordsOfRow(row);
                const QString key = system ? grantee : QStringLiteral("%1@%2").arg(grantee, grantor);
                PrivilegeRecord record = PrivilegeRecordAt(records, key);
                if (!record) {
                    record = std::make_shared<TAdmObjectPrivDef>();
                    record->setGrantee(IsExistingUser(grantee));
                    // The name as reported stays with the record: a grantee the user list lacks is
                    // still named by its statements.
                    record->setGranteeName(grantee);
                    if (!system)
                        record->setGrantor(grantor);
                    records->entries.insert(key, record);
                }
                const QString option =
                    row.value(system ? QStringLiteral("ADMIN_OPTION") : QStringLiteral("GRANTABLE"))
                        .toString();
                record->privDict().insert(type, option == QLatin1String("YES") ? PrivilegeStateGrantOption
                                                                               : PrivilegeStateGranted);
            }
            then();
            rebuildPrivilegeKeys();
            // The icons follow what the server now holds.
            privObjectOutlineView()->viewport()->update();
        });
    jobStarted(series);
}

void PrivilegeManager_oracle::jobStarted(TaskGeneration &series)
{
    // No edit of the grid while a list is read: the answer replaces the edited copy.
    const auto reading = [this] {
        return m_systemLoads.isRunning() || m_directoryLoads.isRunning() || m_objectLoads.isRunning() ||
               m_columnLoads.isRunning();
    };
    if (reading())
        keepFocusFrom(privTableView());
    privTableView()->setEnabled(!reading());
    emit isProcessingChanged();
    series.whenIdle([this, reading] {
        privTableView()->setEnabled(!reading());
        returnFocusToGrid();
        emit isProcessingChanged();
    });
}

bool PrivilegeManager_oracle::isProcessing() const
{
    return m_systemLoads.isRunning() || m_directoryLoads.isRunning() || m_objectLoads.isRunning() ||
           m_columnLoads.isRunning() || m_saves.isRunning() || isLoadingTree();
}

bool PrivilegeManager_oracle::tabShouldClose(KRVTabViewItem *item)
{
    // A save on its way ends first, then the close is asked again.
    if (!MayCloseNow(m_saves, [this] { performCloseTab(); }))
        return false;
    return PrivilegeManager::tabShouldClose(item);
}

void PrivilegeManager_oracle::GetServerPrivileges()
{
    loadRows(
        m_systemLoads, QString::fromLatin1(dba() ? kSystemDba : kSystemUser), true, m_originalSystem,
        [this](const QVariantMap &) { return &m_originalSystem; },
        [this] { m_modifiedSystem = copyMutableCopy(m_originalSystem); });
}

void PrivilegeManager_oracle::GetDirectoryPrivileges()
{
    loadRows(
        m_directoryLoads, QString::fromLatin1(kDirectories).arg(dba() ? "DBA_TAB_PRIVS" : "ALL_TAB_PRIVS"),
        false, m_originalDirectory,
        [this](const QVariantMap &row) {
            return nestedAt(m_originalDirectory, row.value(QStringLiteral("TABLE_NAME")).toString()).get();
        },
        [this] { m_modifiedDirectory = copyMutableCopy(m_originalDirectory); });
}

void PrivilegeManager_oracle::GetObjectPrivileges()
{
    const QString schema = GetSelectedSchemaName();
    if (schema.isEmpty()) {
        m_objectLoads.dropAll();
        m_originalObject.entries.clear();
        m_modifiedObject = copyMutableCopy(m_originalObject);
        return;
    }
    m_currentSchema = schema;
    const QString sql = QString::fromLatin1(dba() ? kObjectsDba : kObjectsUser)
                            .arg(FormatValue(schema, m_server->sqlConnection().get()));
    loadRows(
        m_objectLoads, sql, false, m_originalObject,
        [this](const QVariantMap &row) {
            return nestedAt(m_originalObject, row.value(QStringLiteral("TABLE_NAME")).toString()).get();
        },
        [this] { m_modifiedObject = copyMutableCopy(m_originalObject); });
}

void PrivilegeManager_oracle::GetColumnPrivileges()
{
    const QString schema = GetSelectedSchemaName();
    if (schema.isEmpty()) {
        m_columnLoads.dropAll();
        m_originalColumn.entries.clear();
        m_modifiedColumn = copyMutableCopy(m_originalColumn);
        return;
    }
    m_currentSchema = schema;
    const QString sql = QString::fromLatin1(dba() ? kColumnsDba : kColumnsUser)
                            .arg(FormatValue(schema, m_server->sqlConnection().get()));
    loadRows(
        m_columnLoads, sql, false, m_originalColumn,
        [this](const QVariantMap &row) {
            auto table = nestedAt(m_originalColumn, row.value(QStringLiteral("TABLE_NAME")).toString());
            return nestedAt(*table, row.value(QStringLiteral("COLUMN_NAME")).toString()).get();
        },
        [this] { m_modifiedColumn = copyMutableCopy(m_originalColumn); });
}

void PrivilegeManager_oracle::GetAllPrivileges()
{
    GetServerPrivileges();
    GetDirectoryPrivileges();
}

void PrivilegeManager_oracle::ResetPrivileges()
{
    m_modifiedSystem = copyMutableCopy(m_originalSystem);
    m_modifiedDirectory = copyMutableCopy(m_originalDirectory);
    m_modifiedObject = copyMutableCopy(m_originalObject);
    m_modifiedColumn = copyMutableCopy(m_originalColumn);
}

void PrivilegeManager_oracle::RefreshPrivileges()
{
    switch (selectedKind()) {
    case Selected::Server:
        GetServerPrivileges();
        break;
    case Selected::Directory:
        GetDirectoryPrivileges();
        break;
    case Selected::Object:
    case Selected::Column:
        // A column's revoke runs at table level: the table's privileges may have changed too.
        GetObjectPrivileges();
        GetColumnPrivileges();
        break;
    default:
        break;
    }
    gridModel()->reload();
    // The icons follow what the server now holds.
    privObjectOutlineView()->viewport()->update();
}

void PrivilegeManager_oracle::privilegesForNewSelection()
{
    const PrivilegeTreeNode *node = selectedNode();
    const bool serverRow = !node || node->isGroup() || treeModel()->indexOf(node).parent() == QModelIndex();
    if (serverRow || GetSelectedSchemaName() == m_currentSchema) {
        ResetPrivileges();
        return;
    }
    // Another schema, whatever its row: its lists load, so that its objects' icons tell who holds
    // privileges on them.
    GetObjectPrivileges();
    GetColumnPrivileges();
}

PrivilegeRecordDictionary *PrivilegeManager_oracle::GetSelectedObjectPrivilegeList()
{
    switch (selectedKind()) {
    case Selected::Server:
        return &m_modifiedSystem;
    case Selected::Directory:
        return nestedAt(m_modifiedDirectory, selectedObjectName()).get();
    case Selected::Object:
        return nestedAt(m_modifiedObject, selectedObjectName()).get();
    case Selected::Column:
        return nestedAt(*nestedAt(m_modifiedColumn, selectedTableName()), selectedObjectName()).get();
    default:
        return PrivilegeManager::GetSelectedObjectPrivilegeList();
    }
}

void PrivilegeManager_oracle::ExtraSetupPrivTypeButton(const TAdmObject *object)
{
    const QString title = GetExtraObjectTypeString(object);
    const int index = title.isEmpty() ? -1 : privTypeButton()->findText(title);
    if (index >= 0)
        privTypeButton()->setCurrentIndex(index);
}

TAdmObjectPtr PrivilegeManager_oracle::GetExtraObjectSelectedForFilter()
{
    const QString title = privTypeButton()->currentText();
    const std::shared_ptr<SQLConnectionBase> connection = m_server->sqlConnection();
    if (title == QLatin1String("Directory")) {
        auto directory = TAdmDirectory::GetInstanceByContext(connection);
        directory->setConnection(connection);
        return directory;
    }
    if (title == QLatin1String("Materialized View")) {
        auto view = std::make_shared<TAdmMaterializedView_oracle>();
        view->setConnection(connection);
        return view;
    }
    if (title == QLatin1String("Package") || title == QLatin1String("Type")) {
        auto package = TAdmPackage::GetInstanceByContext(connection);
        package->setConnection(connection);
        if (title == QLatin1String("Package"))
            return package;
        auto type = TAdmType_oracle::GetInstanceByContext(connection);
        type->setConnection(connection);
        return type;
    }
    if (title == QLatin1String("Java")) {
        auto java = TAdmJava::GetInstanceByContext(connection);
        java->setConnection(connection);
        return java;
    }
    if (title == QLatin1String("Sequence")) {
        auto holder = TAdmSchema::GetInstanceByContext(connection);
        holder->setServer(m_server);
        auto sequence = TAdmSequence::GetInstanceByContext(connection);
        sequence->setHolder(holder);
        return sequence;
    }
    return nullptr;
}

QString PrivilegeManager_oracle::GetExtraObjectTypeString(const TAdmObject *object) const
{
    for (const ObjectKind &kind : kExtraKinds)
        if (kind.is(object))
            return QString::fromLatin1(kind.title);
    return QStringLiteral("");
}

QList<int> PrivilegeManager_oracle::supportedPrivileges(TAdmObject *object) const
{
    if (auto *directory = dynamic_cast<TAdmDirectory *>(object))
        return directory->GetSupportedPrivs();
    if (auto *java = dynamic_cast<TAdmJava *>(object))
        return java->GetSupportedPrivs();
    if (auto *package = dynamic_cast<TAdmPackage *>(object))
        return package->GetSupportedPrivs();
    if (auto *sequence = dynamic_cast<TAdmSequence *>(object))
        return sequence->GetSupportedPrivs();
    if (isKind<TAdmMaterializedView_oracle>(object))
        return TAdmMaterializedView_oracle::retrieveSupportedPrivileges(m_server->sqlConnection().get());
    if (isKind<TAdmType_oracle>(object)) {
        // Types take what packages take, and UNDER from the release that has it.
        auto package = TAdmPackage::GetInstanceByContext(m_server->sqlConnection());
        package->setConnection(m_server->sqlConnection());
        QList<int> types = package->GetSupportedPrivs();
        if (types.size() > 1)
            types << kUnderPrivilege;
        return types;
    }
    return PrivilegeManager::supportedPrivileges(object);
}

QStringList PrivilegeManager_oracle::statementsForSelection()
{
    const PrivilegeTreeNode *node = selectedNode();
    const FormatContext *format = m_server->sqlConnection().get();
    const QString name = selectedObjectName();
    switch (selectedKind()) {
    case Selected::Server:
        return OracleObjectPrivilegeStatements(&m_originalSystem, &m_modifiedSystem, QString(), format);
    case Selected::Directory:
        return OracleObjectPrivilegeStatements(PrivilegeRecordsAt(&m_originalDirectory, name).get(),
                                               PrivilegeRecordsAt(&m_modifiedDirectory, name).get(),
                                               OracleDirectoryObjectText(name, format), format);
    case Selected::Object: {
        const QString schema = GetSelectedSchemaName();
        auto *java = dynamic_cast<const TAdmJava *>(node->object.get());
        const QString text = java ? OracleJavaObjectText(java->javaType(), schema, name, format)
                                  : OracleQualifiedObjectText(schema, name, format);
        return OracleObjectPrivilegeStatements(PrivilegeRecordsAt(&m_originalObject, name).get(),
                                               PrivilegeRecordsAt(&m_modifiedObject, name).get(), text,
                                               format);
    }
    case Selected::Column: {
        const QString table = selectedTableName();
        const auto loadedTable = PrivilegeRecordsAt(&m_originalColumn, table);
        const auto editedTable = PrivilegeRecordsAt(&m_modifiedColumn, table);
        return OracleColumnPrivilegeStatements(
            PrivilegeRecordsAt(loadedTable.get(), name).get(),
            PrivilegeRecordsAt(editedTable.get(), name).get(),
            PrivilegeRecordsAt(&m_originalObject, table).get(), loadedTable.get(),
            OracleQualifiedObjectText(GetSelectedSchemaName(), table, format), FormatIdent(name, format),
            format);
    }
    default:
        return {};
    }
}

bool PrivilegeManager_oracle::saveChanges()
{
    return savePrivilegeSQL(statementsForSelection());
}

bool PrivilegeManager_oracle::savePrivilegeSQL(const QStringList &statements)
{
    if (statements.isEmpty())
        return false;
    // The log of every statement (none when all ran), and whether the link broke under them.
    struct Outcome
    {
        QString log;
        bool lost = false;
    };
    RunOnConnection<Outcome>(
        m_server->sqlConnection(), this, m_saves,
        [connection = m_server->sqlConnection().get(), statements](const TaskTicket &) {
            Outcome outcome;
            // A session lost before (the server gone, then back) is opened again; none to be had
            // is the one failure told.
            if (!connection->proveSession() && !connection->connect()) {
                outcome.log = connection->getLastErrorMessage();
                outcome.lost = true;
                return outcome;
            }
            bool failed = false;
            for (const QString &statement : statements) {
                connection->queryString(statement);
                const int32_t number = connection->getLastErrorNumber();
                const QString error = connection->getLastErrorMessage();
                failed = failed || !error.isEmpty();
                outcome.lost = outcome.lost || (!error.isEmpty() && IsLostLinkError(number));
                outcome.log = AppendPrivilegeStatementLog(outcome.log, statement, error);
            }
            if (!failed)
                outcome.log.clear();
            return outcome;
        },
        [this](const Outcome &outcome) {
            if (outcome.lost) {
                // The reads after the save would show lists the server could not give: the edits stay.
                for (TaskGeneration *loads :
                     {&m_systemLoads, &m_directoryLoads, &m_objectLoads, &m_columnLoads})
                    loads->dropAll();
            }
            if (!outcome.log.isEmpty())
                showErrorWindow(outcome.log);
            saveEnded(outcome.lost);
        });
    jobStarted(m_saves);
    return true;
}

void PrivilegeManager_oracle::setExtraObjectValue(const QVariant &, const QString &column, int row)
{
    if (column == QLatin1String("Type") || column == QLatin1String("Username") ||
        column == QLatin1String("Grantor"))
        return;
    PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
    const QString key = m_privilegeKeys.value(row);
    const PrivilegeRecord record = PrivilegeRecordAt(records, key);
    const int type = column.toInt();
    if (!record || type <= 0)
        return;
    // A copy: the loaded list keeps the record as loaded.
    auto edited = std::make_shared<TAdmObjectPrivDef>(*record);
    const auto state = edited->privDict().constFind(type);
    edited->privDict().insert(type, PrivilegeNextClickState(state == edited->privDict().cend()
                                                                ? std::nullopt
                                                                : std::optional<int>(*state)));
    records->entries.insert(key, edited);
    setSaveEnabled(true);
}

QIcon PrivilegeManager_oracle::willDisplayExtraCell(const PrivilegeTreeNode &node) const
{
    const TAdmObject *object = node.object.get();
    const QString name = nameOf(object);
    if (auto *schema = dynamic_cast<const TAdmObjectSpace *>(object))
        return OwnIcon(schema->Active() ? QStringLiteral("OV_Database")
                                        : QStringLiteral("OV_Database_Closed"));
    if (isKind<TAdmDirectory>(object))
        return OwnIcon(m_originalDirectory.entries.contains(name) ? QStringLiteral("OV_Directory_Priv")
                                                                  : QStringLiteral("OV_Directory"));
    const bool inLoadedSchema = schemaNameOf(&node) == m_currentSchema;
    if (isKind<TAdmFieldDef>(object)) {
        const QString table = node.parent ? nameOf(node.parent->object.get()) : QString();
        const auto columns = PrivilegeRecordsAt(&m_originalColumn, table);
        const bool held = inLoadedSchema && columns && columns->entries.contains(name);
        return OwnIcon(held ? QStringLiteral("OV_Column_Priv") : QStringLiteral("OV_Column"));
    }
    const ObjectIcon icon = objectIcon(object);
    if (!icon.plain)
        return {};
    const bool held = inLoadedSchema && m_originalObject.entries.contains(name);
    return OwnIcon(QString::fromLatin1(held ? icon.held : icon.plain));
}

void InstallPrivilegeManager()
{
    RegisterInstancePolicyClass<PrivilegeManager>();
    SetPrivilegeManagerOpener([](const PrivilegeManagerRequest &request) {
        if (!request.server ||
            !ShouldCreateNewInstance(&PrivilegeManager::staticMetaObject, request.server.get()))
            return false;
        PrivilegeManager *manager = PrivilegeManager::GetInstanceByContext();
        if (!manager->PrepareShow(request.server)) {
            delete manager;
            return false;
        }
        TabControlViewManager::sharedInstance()->addTabByViewControllerFromObjectTab(manager);
        if (request.select)
            manager->SelectObjectInConnectionTree(request.select);
        return true;
    });
}
