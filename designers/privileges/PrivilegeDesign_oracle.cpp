/*
 * Supplies the Oracle side of the privilege editor: the system and object privilege pages, their
 * loading from the dictionary and the add dialog's object tree. Each page has an original and a
 * modified list; edits touch only the modified one, and GetAddChangeSQLArray hands over both to be
 * turned into statements. Dictionary rows are read on the connection's worker, and callbacks then
 * fill the lists and reload the tables. The name lists must exist before object entries are built,
 * since new entries are seeded from them. Tree nodes are made from schema objects whose lists a
 * worker job has read beforehand.
 */
#include "designers/privileges/PrivilegeDesign_oracle.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/privileges/OraclePrivilegeStatements.h"
#include "designers/privileges/PrivilegeManager.h"
#include "designers/privileges/TreeReadTold.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/TableColumnsAutosave.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
const char *const kSystemPrivilegesQuery =
    "SELECT PRIVILEGE, ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = %1";
// The join is there to learn OBJECT_TYPE. One grant comes back once for each object sharing the
// owner and name, so a package with a body gives two rows; AddObjectPrivilegeRow sorts that out.
const char *const kObjectPrivilegesQuery =
    "SELECT PRIV.OWNER, PRIV.TABLE_NAME, OBJ.OBJECT_TYPE, PRIV.PRIVILEGE, PRIV.GRANTABLE FROM SYS.DBA_TAB_PRIVS PRIV "
    "INNER JOIN SYS.DBA_OBJECTS OBJ ON PRIV.TABLE_NAME = OBJ.OBJECT_NAME AND PRIV.OWNER = OBJ.OWNER WHERE "
    "PRIV.GRANTEE = %1";
const char *const kColumnPrivilegesQuery =
    "SELECT OWNER, TABLE_NAME, COLUMN_NAME, PRIVILEGE, GRANTABLE FROM SYS.DBA_COL_PRIVS WHERE GRANTEE = %1";
constexpr uint64_t kBatch = 100;

using G = PrivilegeKindGroup;

// Some model classes report their privilege codes as strings, while preparePrivilegeNameList is
// also fed integer lists by others; this brings the strings to that form. Text that is not a
// number becomes 0.
QList<int> numbers(const QStringList &codes)
{
    QList<int> out;
    for (const QString &code : codes)
        out << code.toInt();
    return out;
}

// The groups under a schema, in the tree's order, and the keys that name every group.
const char *const kSchemaGroups[] = {"tables",   "views",     "functions", "java", "materializedviews",
                                     "packages", "sequences", "types"};

// Works on any list of smart pointers. SortByName is a three-way comparison, so only a negative
// answer counts as "less", which std::sort needs for equal names.
template <class List> void sortByName(List &list)
{
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
}

// The kinds of a schema's groups that list objects.
constexpr const char *kKindGroups[] = {"tables",   "views",     "functions", "materializedviews",
                                       "packages", "sequences", "types",     "java"};

// The schema's objects of a kind group as its lists hold them, by name.
QList<TAdmNamedObjectPtr> KindObjects(TAdmObjectSpace &schema, const QString &key)
{
    // Tables are appended one by one because their list holds table pointers, which have to be
    // converted to the named-object type. An unknown key leaves the result empty.
    QList<TAdmNamedObjectPtr> objects;
    if (key == QLatin1String("tables")) {
        for (const TAdmTablePtr &table : schema.tables())
            objects << table;
    } else if (key == QLatin1String("views"))
        objects = schema.views();
    else if (key == QLatin1String("functions"))
        objects = schema.storedprocs();
    else if (key == QLatin1String("materializedviews"))
        objects = schema.materializedviews();
    else if (key == QLatin1String("packages"))
        objects = schema.packages();
    else if (key == QLatin1String("sequences"))
        objects = schema.sequences();
    else if (key == QLatin1String("types"))
        objects = schema.types();
    else if (key == QLatin1String("java"))
        objects = schema.java();
    sortByName(objects);
    return objects;
}

// Job code: the kind's list read once, the schema activated first.
void ReadKindList(TAdmObjectSpace &schema, const QString &key)
{
    // An empty list counts as not read yet, so a kind that has no objects is asked for again on
    // the next call.
    if (!KindObjects(schema, key).isEmpty())
        return;
    if (!schema.Active())
        schema.Activate();
    if (key == QLatin1String("tables"))
        schema.GetTablesWithDetailsAndReloadCategories(false, false);
    else if (key == QLatin1String("views"))
        schema.GetViewsWithDetailsAndReloadCategories(false, false);
    else if (key == QLatin1String("functions"))
        schema.GetStoredProcsAndReloadCategories(false);
    else if (key == QLatin1String("materializedviews"))
        schema.GetMaterializedViews(false);
    else if (key == QLatin1String("packages"))
        schema.GetPackages(false);
    else if (key == QLatin1String("sequences"))
        schema.GetSequences(false);
    else if (key == QLatin1String("types"))
        schema.GetTypes(false);
    else if (key == QLatin1String("java"))
        schema.GetJava(false);
}

} // namespace

std::unique_ptr<PrivilegeDesign> CreateOraclePrivilegeDesign()
{
    return std::make_unique<PrivilegeDesign_oracle>();
}

PrivilegeDesign_oracle::PrivilegeDesign_oracle()
{
    m_objectMenuItems[2]->setVisible(false); // Oracle has no deny
    setKindImage(PrivilegeKind::Schema, QStringLiteral("OV_Database"));
    setKindImage(PrivilegeKind::Directory, QStringLiteral("OV_Directory"));
    setKindImage(PrivilegeKind::Sequence, QStringLiteral("OV_Sequence"));
    setKindImage(PrivilegeKind::Package, QStringLiteral("OV_Package"));
    setKindImage(PrivilegeKind::MaterializedView, QStringLiteral("OV_MaterializedView"));
    setKindImage(PrivilegeKind::Type, QStringLiteral("OV_ObjectType"));
    setKindImage(PrivilegeKind::JavaClass, QStringLiteral("OV_JavaClass"));
    setKindImage(PrivilegeKind::JavaSource, QStringLiteral("OV_JavaSource"));
    setKindImage(PrivilegeKind::JavaResource, QStringLiteral("OV_JavaResource"));

    // Made without a parent, since it is only placed in a tab view later by insertIntoTabView; the
    // destructor deletes it. The table, its model and the menu hang below it and go with it.
    m_systemPrivilegeTabViewItem = new QWidget;
    m_systemPrivilegeTabViewItem->setObjectName(QStringLiteral("S"));
    auto *layout = new QVBoxLayout(m_systemPrivilegeTabViewItem);
    m_systemPrivilegeTableView = new QTableView(m_systemPrivilegeTabViewItem);
    m_systemPrivilegeTableView->setObjectName(QStringLiteral("systemPrivilegeTableView"));
    m_systemPrivilegeTableView->verticalHeader()->hide();
    m_systemPrivilegeTableModel = new PrivilegeTableModel(this, m_systemPrivilegeTableView);
    m_systemPrivilegeTableView->setModel(m_systemPrivilegeTableModel);
    layout->addWidget(m_systemPrivilegeTableView);
    auto *menu = new QMenu(m_systemPrivilegeTableView);
    const char *const titles[] = {"grantall", "grantoptionall", "revokeall"};
    // Titles, actions and m_systemMenuItems share one index: 0 grants, 1 grants with the option, 2
    // revokes. The extra...Selected methods rely on these positions, so an item added or moved
    // here must be matched there.
    void (PrivilegeDesign::*const actions[])(QObject *) = {&PrivilegeDesign::GrantSelected,
                                                           &PrivilegeDesign::GrantOptionSelected,
                                                           &PrivilegeDesign::RevokeSelected};
    for (int i = 0; i < 3; ++i) {
        QAction *item = menu->addAction(Localized(QString::fromLatin1(titles[i])));
        // The menu item is passed as the sender, because the extra...Selected methods compare it
        // with m_systemMenuItems to tell whether the system privilege menu was used.
        connect(item, &QAction::triggered, this,
                [this, item, action = actions[i]] { (this->*action)(item); });
        m_systemMenuItems[i] = item;
    }
    m_systemPrivilegeTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_systemPrivilegeTableView, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) {
                menu->popup(m_systemPrivilegeTableView->viewport()->mapToGlobal(at));
            });
}

PrivilegeDesign_oracle::~PrivilegeDesign_oracle()
{
    delete m_systemPrivilegeTabViewItem;
}

std::shared_ptr<TAdmNamedObject> PrivilegeDesign_oracle::userObject() const
{
    return m_role ? m_role : m_user;
}

// Both members are cleared first, so at most one of user and role is set and userObject() has a
// single answer. Anything that is not a TAdmGroup, null included, ends up as the user.
void PrivilegeDesign_oracle::setUserObject(const std::shared_ptr<TAdmNamedObject> &object)
{
    m_user.reset();
    m_role.reset();
    if (std::dynamic_pointer_cast<TAdmGroup>(object))
        m_role = object;
    else
        m_user = object;
}

// The grantee only gives a plain pointer to its server; shared_from_this turns it into shared
// ownership, so a worker job that captures the result keeps the server alive. Null without a
// grantee or a server.
std::shared_ptr<TAdmServer> PrivilegeDesign_oracle::grantServer() const
{
    const std::shared_ptr<TAdmNamedObject> grantee = userObject();
    TAdmObject *server = grantee ? grantee->server() : nullptr;
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

// The name whose privileges are read. When a user is being duplicated that is the source's name,
// not the name of the object being edited.
QString PrivilegeDesign_oracle::granteeName() const
{
    if (!m_duplicateUserObjectName.isEmpty())
        return m_duplicateUserObjectName;
    const std::shared_ptr<TAdmNamedObject> grantee = userObject();
    return grantee ? grantee->name() : QString();
}

// The system rows come from the server's supported privileges, not from a grantee, so the page can
// be laid out before any grants are read. The draw methods return early once their columns exist,
// which makes a repeated call harmless to the layout.
void PrivilegeDesign_oracle::PrepareShow()
{
    SetupSystemPrivilegeList();
    drawSystemPrivilegeTableView();
    AutosaveTableColumns(m_systemPrivilegeTableView->horizontalHeader(),
                         QStringLiteral("systemPrivilegeTableView_oracle"));
    drawObjectPrivilegeTableView();
    AutosaveTableColumns(m_objectPrivilegeTableView->horizontalHeader(),
                         QStringLiteral("objectPrivilegeTableView_oracle"));
}

void PrivilegeDesign_oracle::insertIntoTabView(KRVTabView *tabView, int index)
{
    InsertTabViewItem(tabView, index, m_systemPrivilegeTabViewItem,
                      Localized(QStringLiteral("systemprivileges")));
    InsertTabViewItem(tabView, index + 1, m_objectPrivilegeTabViewItem,
                      Localized(QStringLiteral("objectprivileges")));
}

// Acts only for a duplicate, whose source privileges have to be loaded to become the new grantee's
// changes.
void PrivilegeDesign_oracle::refresh()
{
    if (m_duplicateUserObjectName.isEmpty())
        return;
    GetSystemPrivilegeList();
    GetObjectPrivilegeList();
}

// Marks both lists as unread without emptying them, so the pages go on showing their rows until
// the next read answers. The loading flags are cleared by hand because the callbacks that would do
// it have been dropped; left set, they would make the next load return at once.
void PrivilegeDesign_oracle::PrivilegeListsNeedUpdate()
{
    m_gotSystemPrivilegeList = false;
    m_gotObjectPrivilegeList = false;
    // A read on its way shows what the server held before: its answer is dropped.
    m_systemLoads.dropAll();
    m_objectLoads.dropAll();
    m_systemLoading = m_objectLoading = false;
    m_keepSystemEdits = m_keepObjectEdits = false;
}

void PrivilegeDesign_oracle::PrivilegeListsRanPartly()
{
    // The flags are saved before PrivilegeListsNeedUpdate clears them, and the keep flags are set
    // after it for the same reason. Only a list that had been loaded is read again; the other one
    // waits for its usual first load.
    const bool system = m_gotSystemPrivilegeList, object = m_gotObjectPrivilegeList;
    PrivilegeListsNeedUpdate();
    m_keepSystemEdits = system;
    m_keepObjectEdits = object;
    if (system)
        GetSystemPrivilegeList();
    if (object)
        GetObjectPrivilegeList();
}

void PrivilegeDesign_oracle::read(TaskGeneration &series, QTableView *page, const QStringList &statements,
                                  std::function<void(const Read &)> then)
{
    // No edit meanwhile: the answer replaces what the page holds.
    page->setEnabled(false);
    // The job works on its captured statements and a local result, and leaves the members to the
    // callback. The statements run in order and the first error ends the loop. The rows hold one
    // list per finished statement, so the callbacks fetch them with value(), which gives an empty
    // list for a missing one.
    RunOnConnection<Read>(
        m_connection, this, series,
        [connection = m_connection.get(), statements](const TaskTicket &) {
            Read read;
            for (const QString &sql : statements) {
                QVariantList all;
                const RowsOutcome outcome =
                    ReadAllRows(*connection, sql, RowForm::Dictionaries, &all, kBatch);
                QList<QVariantMap> rows;
                for (const QVariant &row : all)
                    rows << row.toMap();
                read.error = outcome.error();
                if (!read.error.isEmpty())
                    break;
                read.rows << rows;
            }
            return read;
        },
        std::move(then));
    emit loadingChanged();
    // The page is held through a QPointer because the view may be gone by the time this runs.
    series.whenIdle([this, page = QPointer<QTableView>(page)] {
        if (page)
            page->setEnabled(true);
        emit loadingChanged();
    });
}

void PrivilegeDesign_oracle::SetupSystemPrivilegeList()
{
    if (m_systemListSetUp)
        return;
    // Set before anything else, so the rows are appended once even though both PrepareShow and the
    // loading call this method.
    m_systemListSetUp = true;
    const std::shared_ptr<TAdmServer> server = grantServer();
    if (!server)
        return;
    QList<int> supported;
    ForCommandOnWorker(server->sharedConnection(), [&] { supported = server->GetSupportedPrivs(); });
    for (int type : supported) {
        PrivilegeMapping row;
        row.setPrivilegeName(PrivilegeManager::GetStringFromPrivType(type, kServerTypeOracle));
        // Both lists get the same rows in the same order. GetSystemPrivilegeList depends on that
        // when it copies modified[i] to original[i] by position.
        m_originalSystemPrivilegeList << row;
        m_modifiedSystemPrivilegeList << row;
    }
}

void PrivilegeDesign_oracle::drawSystemPrivilegeTableView()
{
    // Columns already present are left alone, so widths the user has changed are not reset.
    if (m_systemPrivilegeTableModel->columns().size() >= 2)
        return;
    m_systemPrivilegeTableModel->setColumns(
        {{QStringLiteral("Privilege"), Localized(QStringLiteral("privilege")), false, 200},
         {QStringLiteral("Grant"), Localized(QStringLiteral("grant")), true, 100},
         {QStringLiteral("WithGrantOption"), Localized(QStringLiteral("adminoption")), true, 100}});
    for (int i = 0; i < 3; ++i)
        SetColumnWidthShowingTitle(m_systemPrivilegeTableView->horizontalHeader(), i,
                                   m_systemPrivilegeTableModel->columns().at(i).width);
}

// Asks an empty object of each kind which privileges it supports and stores the display names
// under the kind's group. The objects serve only for the question and are dropped at the end. Each
// gets what the method sets up for it, a connection or, for routines, a holder. Groups not named
// here receive no list from this method, and a group without a list takes no part in the offered
// rows.
void PrivilegeDesign_oracle::makeNameLists()
{
    const std::shared_ptr<SQLConnectionBase> c = m_connection;
    auto directory = TAdmDirectory::GetInstanceByContext(c);
    directory->setConnection(c);
    m_nameLists[int(G::Directory)] = preparePrivilegeNameList(directory->GetSupportedPrivs());
    auto table = TAdmTable::GetInstanceByContext(c);
    table->setConnection(c);
    m_nameLists[int(G::Table)] = preparePrivilegeNameList(numbers(table->GetSupportedPrivs()));
    auto view = TAdmView::GetInstanceByContext(c);
    view->setConnection(c);
    m_nameLists[int(G::View)] = preparePrivilegeNameList(numbers(view->GetSupportedPrivs()));
    auto routine = TAdmStoredProc::GetInstanceByContext(c);
    // A routine is given its server through a schema that holds it, so an otherwise empty schema
    // is made for it.
    auto holder = TAdmSchema::GetInstanceByContext(c);
    holder->setServer(grantServer());
    routine->setHolder(holder);
    m_nameLists[int(G::StoredProc)] = preparePrivilegeNameList(numbers(routine->GetSupportedPrivs()));
    m_nameLists[int(G::MaterializedView)] =
        preparePrivilegeNameList(TAdmMaterializedView_oracle::retrieveSupportedPrivileges(c.get()));
    auto package = TAdmPackage::GetInstanceByContext(c);
    package->setConnection(c);
    m_nameLists[int(G::Package)] = preparePrivilegeNameList(package->GetSupportedPrivs());
    auto sequence = TAdmSequence::GetInstanceByContext(c);
    m_nameLists[int(G::Sequence)] = preparePrivilegeNameList(sequence->GetSupportedPrivs());
    auto type = TAdmType_oracle::GetInstanceByContext(c);
    type->setConnection(c);
    m_nameLists[int(G::Type)] = preparePrivilegeNameList(type->GetSupportedPrivs());
    auto field = TAdmFieldDef::GetInstanceByContext(c);
    m_nameLists[int(G::Column)] = preparePrivilegeNameList(field->GetSupportedPrivs());
    auto java = TAdmJava::GetInstanceByContext(c);
    java->setConnection(c);
    m_nameLists[int(G::Java)] = preparePrivilegeNameList(java->GetSupportedPrivs());
}

void PrivilegeDesign_oracle::drawObjectPrivilegeTableView()
{
    if (m_objectPrivilegeTableModel->columns().size() > 1)
        return;
    // Must come before the loop below, which reads the lists, and before any entry is loaded;
    // GetObjectPrivilegeList calls this method first for that reason.
    makeNameLists();
    QStringList privileges;
    for (G group : {G::Directory, G::Table, G::View, G::StoredProc, G::MaterializedView, G::Package,
                    G::Sequence, G::Type, G::Column, G::Java}) {
        for (const QString &name : m_nameLists[int(group)].value_or(QStringList())) {
            // The columns are the union over all kinds, so a privilege that both tables and views
            // support gets a single column.
            if (!privileges.contains(name))
                privileges << name;
        }
    }
    std::sort(privileges.begin(), privileges.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    QList<PrivilegeColumn> columns = {
        {QStringLiteral("Type"), Localized(QStringLiteral("type")), false, 30},
        {QStringLiteral("Schema"), Localized(QStringLiteral("schema")), false, 100},
        {QStringLiteral("Name"), Localized(QStringLiteral("name")), false, 150}};
    for (const QString &name : privileges)
        columns.append({name, name, false, 100});
    m_objectPrivilegeTableModel->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        SetColumnWidthShowingTitle(m_objectPrivilegeTableView->horizontalHeader(), i, columns.at(i).width);
}

void PrivilegeDesign_oracle::drawAddObjectPrivilegeTableView()
{
    // The same identifiers as on the system page, which SetPrivilegeRowValue understands; only the
    // title of the last column differs.
    if (m_rowsModel->columns().size() > 2)
        return;
    m_rowsModel->setColumns(
        {{QStringLiteral("Privilege"), Localized(QStringLiteral("privilege")), false, 100},
         {QStringLiteral("Grant"), Localized(QStringLiteral("grant")), true, 100},
         {QStringLiteral("WithGrantOption"), Localized(QStringLiteral("grantoption")), true, 100}});
    for (int i = 0; i < m_rowsModel->columns().size(); ++i)
        SetColumnWidthShowingTitle(addObjPriv_objectPrivilegeTableView()->horizontalHeader(), i,
                                   m_rowsModel->columns().at(i).width);
}

// Answers whether the read failed. An empty message hides an earlier note, shows the table and
// gives false. Missing rights replace the table with a note on the page, and any other error opens
// an alert while the table stays visible; both give true.
bool PrivilegeDesign_oracle::showLoadError(QTableView *page, const QString &message)
{
    QWidget *holder = page->parentWidget();
    // The note is found again by its object name, so repeated failures reuse one label, and a
    // later success can hide it.
    auto *note = holder->findChild<QLabel *>(QStringLiteral("unreadablePrivileges"));
    // Oracle reports ORA-00942 when a table or view does not exist or may not be seen, and
    // ORA-01031 when privileges are insufficient. An ordinary account gets these from the DBA
    // views, so they are treated as an expected state and not as a fault to alert about.
    const bool noRights =
        message.startsWith(QLatin1String("ORA-00942")) || message.startsWith(QLatin1String("ORA-01031"));
    if (noRights && !note) {
        note = new QLabel(holder);
        note->setObjectName(QStringLiteral("unreadablePrivileges"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        holder->layout()->addWidget(note);
    }
    if (note) {
        // Only the first line of the message goes into the note.
        note->setText(noRights ? LocalizedWithArguments(QStringLiteral("privilegesunreadable"),
                                                        {message.section(QLatin1Char('\n'), 0, 0)})
                               : QString());
        note->setVisible(noRights);
    }
    page->setVisible(!noRights);
    if (message.isEmpty() || noRights)
        return !message.isEmpty();
    QWidget *window = m_delegate ? m_delegate->sheetWindow() : nullptr;
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(), message,
        window);
    alert->setObjectName(QStringLiteral("privilegeLoadAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(alert.get());
    // The alert deletes itself on closing, so the unique_ptr has to give it up here; otherwise it
    // would be destroyed at the end of this method while still open.
    alert.release()->open();
    return true;
}

void PrivilegeDesign_oracle::GetSystemPrivilegeList()
{
    // Does nothing if the list is loaded or on its way, so it can be called whenever the page is
    // shown. PrivilegeListsNeedUpdate resets the flags to allow a new read.
    if (m_gotSystemPrivilegeList || m_systemLoading || !m_connection)
        return;
    SetupSystemPrivilegeList();
    m_systemLoading = true;
    // Taken now and captured by value, so the answer is handled according to the state in which
    // the question was asked.
    const bool duplicate = !m_duplicateUserObjectName.isEmpty();
    read(m_systemLoads, m_systemPrivilegeTableView,
         {QString::fromLatin1(kSystemPrivilegesQuery).arg(FormatValue(granteeName(), m_connection.get()))},
         [this, duplicate](const Read &read) {
             m_systemLoading = false;
             // Read and cleared in one step, so the request to keep edits counts for this answer
             // alone and not for a later load.
             const bool keep = std::exchange(m_keepSystemEdits, false);
             if (showLoadError(m_systemPrivilegeTableView, read.error)) {
                 // Unread under edits: they stay, against what was loaded before.
                 m_gotSystemPrivilegeList = keep;
                 return; // otherwise the page stays as it was, not loaded
             }
             // The answer is worked out on copies. Every row starts as not granted, since the
             // query returns only what the grantee holds and a missing row means no grant.
             QList<PrivilegeMapping> modified = m_modifiedSystemPrivilegeList,
                                     original = m_originalSystemPrivilegeList;
             for (QList<PrivilegeMapping> *list : {&modified, &original}) {
                 for (PrivilegeMapping &row : *list)
                     row.setGrant(false), row.setGrantOption(false);
             }
             for (const QVariantMap &row : read.rows.value(0)) {
                 const QString name =
                     OraclePrivilegeDisplayName(row.value(QStringLiteral("PRIVILEGE")).toString());
                 const bool admin = row.value(QStringLiteral("ADMIN_OPTION"))
                                        .toString()
                                        .compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
                 // Privileges without a display name, or without a row among the supported ones,
                 // are passed over.
                 for (qsizetype i = 0; !name.isEmpty() && i < modified.size(); ++i) {
                     if (modified[i].privilegeName() != name)
                         continue;
                     modified[i].setGrant(true);
                     modified[i].setGrantOption(admin);
                     // For a duplicate the original stays without grants. Everything the source
                     // holds then differs from the original, and so stands as a change for the new
                     // grantee.
                     if (!duplicate)
                         original[i] = modified[i];
                     break;
                 }
             }
             // When edits are kept, only the original side is replaced, so the edits are compared
             // with what the server holds now.
             if (!keep)
                 m_modifiedSystemPrivilegeList = modified;
             m_originalSystemPrivilegeList = original;
             m_gotSystemPrivilegeList = true;
             m_systemPrivilegeTableModel->reload();
         });
}

void PrivilegeDesign_oracle::GetObjectPrivilegeList()
{
    if (m_gotObjectPrivilegeList || m_objectLoading || !m_connection)
        return;
    // Loading may come before the page is first drawn, and drawing is what fills the name lists
    // that seed the entries below.
    if (m_objectPrivilegeTableModel->columns().size() <= 1)
        drawObjectPrivilegeTableView();
    m_objectLoading = true;
    const QString grantee = FormatValue(granteeName(), m_connection.get());
    const bool duplicate = !m_duplicateUserObjectName.isEmpty();
    // The order of the statements matters: the callback takes object grants from rows 0 and column
    // grants from rows 1.
    read(m_objectLoads, m_objectPrivilegeTableView,
         {QString::fromLatin1(kObjectPrivilegesQuery).arg(grantee),
          QString::fromLatin1(kColumnPrivilegesQuery).arg(grantee)},
         [this, duplicate](const Read &read) {
             m_objectLoading = false;
             const bool keep = std::exchange(m_keepObjectEdits, false);
             if (showLoadError(m_objectPrivilegeTableView, read.error)) {
                 m_gotObjectPrivilegeList = keep;
                 return;
             }
             QList<TAdmObjectPrivilegePtr> entries, columns;
             for (const QVariantMap &row : read.rows.value(0))
                 AddObjectPrivilegeRow(entries, row.value(QStringLiteral("OWNER")).toString(),
                                       row.value(QStringLiteral("TABLE_NAME")).toString(),
                                       row.value(QStringLiteral("OBJECT_TYPE")).toString(),
                                       row.value(QStringLiteral("PRIVILEGE")).toString(),
                                       row.value(QStringLiteral("GRANTABLE")).toString(), m_nameLists);
             for (const QVariantMap &row : read.rows.value(1))
                 AddColumnPrivilegeRow(columns, row.value(QStringLiteral("OWNER")).toString(),
                                       row.value(QStringLiteral("TABLE_NAME")).toString(),
                                       row.value(QStringLiteral("COLUMN_NAME")).toString(),
                                       row.value(QStringLiteral("PRIVILEGE")).toString(),
                                       row.value(QStringLiteral("GRANTABLE")).toString(),
                                       m_nameLists[int(G::Column)].value_or(QStringList()));
             // Columns are collected in a list of their own, so each lookup runs over its own kind
             // of entry. The sort then brings them beside their tables.
             entries += columns;
             std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
                 return SortObjectPrivilege_oracle(*a, *b);
             });
             if (keep) {
                 keepEditsOver(entries);
                 return;
             }
             m_originalObjectPrivilegeList.clear();
             for (const TAdmObjectPrivilegePtr &entry : entries) {
                 // A duplicate's entries are marked as modified and get no original, so they count
                 // as new grants; the original list stays empty.
                 if (duplicate) {
                     entry->setModified(true);
                     continue;
                 }
                 // The original must be a copy of its own, as the entry itself is edited in place.
                 // The link lets an entry find the state it was loaded with.
                 auto copy = std::make_shared<TAdmObjectPrivilege>(*entry);
                 m_originalObjectPrivilegeList << copy;
                 entry->setOriginalObjectPrivilege(copy);
             }
             m_modifiedObjectPrivilegeList = entries;
             m_gotObjectPrivilegeList = true;
             reloadObjectPrivilegeTable();
         });
}

// Used after statements ran only in part. The fresh entries become the originals, while the edited
// entries stay and are tied to their new counterparts, so the remaining difference is what has not
// reached the server. The modified list itself is neither replaced nor sorted.
void PrivilegeDesign_oracle::keepEditsOver(const QList<TAdmObjectPrivilegePtr> &held)
{
    m_originalObjectPrivilegeList.clear();
    for (const TAdmObjectPrivilegePtr &entry : held)
        m_originalObjectPrivilegeList << std::make_shared<TAdmObjectPrivilege>(*entry);
    for (const TAdmObjectPrivilegePtr &edited : m_modifiedObjectPrivilegeList) {
        // Stays null when the server holds no matching entry, and that also clears a link to an
        // original from the earlier load.
        TAdmObjectPrivilegePtr loaded;
        for (const TAdmObjectPrivilegePtr &copy : m_originalObjectPrivilegeList) {
            if (copy->isEqual(*edited)) {
                loaded = copy;
                break;
            }
        }
        edited->setOriginalObjectPrivilege(loaded);
    }
    m_gotObjectPrivilegeList = true;
    reloadObjectPrivilegeTable();
}

QStringList PrivilegeDesign_oracle::GetAddChangeSQLArray(const QString &grantee) const
{
    OraclePrivilegeLists lists;
    // The loaded flags go along with the lists, because a list that was never read says nothing
    // about what the grantee holds.
    lists.gotSystemPrivilegeList = m_gotSystemPrivilegeList;
    lists.originalSystemPrivilegeList = m_originalSystemPrivilegeList;
    lists.modifiedSystemPrivilegeList = m_modifiedSystemPrivilegeList;
    lists.gotObjectPrivilegeList = m_gotObjectPrivilegeList;
    lists.modifiedObjectPrivilegeList = m_modifiedObjectPrivilegeList;
    lists.originalObjectPrivilegeList = m_originalObjectPrivilegeList;
    lists.columnPrivilegeNameList = m_nameLists[int(G::Column)].value_or(QStringList());
    const std::shared_ptr<TAdmNamedObject> object = userObject();
    // A name passed in wins over that of the edited object. The duplicate's source name is not
    // used here: privileges are read from it, but not granted to it.
    const QString name = !grantee.isEmpty() ? grantee : object ? object->name() : QString();
    return OracleGrantRevokeStatements(lists, name, m_connection.get());
}

QString PrivilegeDesign_oracle::GetAddChangeSQL(const QString &grantee) const
{
    return JoinGrantRevokeStatements(GetAddChangeSQLArray(grantee));
}

void PrivilegeDesign_oracle::setObjectValue(PrivilegeTableModel *table, const QVariant &value,
                                            const QString &column, int row)
{
    if (table == m_objectPrivilegeTableModel) {
        const TAdmObjectPrivilegePtr entry = m_modifiedObjectPrivilegeList.value(row);
        if (!entry || column == QLatin1String("Type") || column == QLatin1String("Schema") ||
            column == QLatin1String("Name"))
            return;
        // A negative state leaves the cell alone, without marking the entry or the editor as
        // modified.
        const int state = entry->privilege(column);
        if (state < 0)
            return;
        // Each change steps through none, granted and with grant option: 0 becomes 1, 1 becomes 2,
        // and (2 + 1) % 3 returns to 0. The value passed in plays no part. A state above 2 is not
        // cycled.
        if (state <= 2)
            entry->setPrivilege(column, (state + 1) % 3, false);
        entry->setModified(true);
        setModifiedFlag(true);
        reloadObjectPrivilegeTable();
        return;
    }
    if (table == m_rowsModel) {
        // The add dialog's rows follow the generic rules of the base class.
        PrivilegeDesign::setObjectValue(table, value, column, row);
        return;
    }
    if (table == m_systemPrivilegeTableModel && row >= 0 && row < m_modifiedSystemPrivilegeList.size()) {
        // The last argument turns the deny rules off. The helper also keeps Grant and the admin
        // option consistent, so one click can change two cells, and the reload shows both.
        SetPrivilegeRowValue(m_modifiedSystemPrivilegeList[row], column, value.toBool(), false);
        setModifiedFlag(true);
        m_systemPrivilegeTableModel->reload();
    }
}

void PrivilegeDesign_oracle::extraGrantSelected(QObject *sender)
{
    // A sender other than the system menu's own item means the action was meant for another table,
    // so the system list stays as it is. The two methods below check in the same way.
    if (sender != m_systemMenuItems[0])
        return;
    bool changed = false;
    for (PrivilegeMapping &row : m_modifiedSystemPrivilegeList) {
        // Rows already granted are skipped, which keeps their admin option and leaves the editor
        // unmodified when there was nothing to do.
        if (!row.grant())
            row.setGrant(true), changed = true;
    }
    if (changed)
        m_systemPrivilegeTableModel->reload(), setModifiedFlag(true);
}

void PrivilegeDesign_oracle::extraGrantOptionSelected(QObject *sender)
{
    if (sender != m_systemMenuItems[1])
        return;
    bool changed = false;
    for (PrivilegeMapping &row : m_modifiedSystemPrivilegeList) {
        // A row counts as done only with both flags set. The grant is set along with the option,
        // because the option cannot stand without it.
        if (!row.grant() || !row.grantOption())
            row.setGrant(true), row.setGrantOption(true), changed = true;
    }
    if (changed)
        m_systemPrivilegeTableModel->reload(), setModifiedFlag(true);
}

void PrivilegeDesign_oracle::extraRevokeSelected(QObject *sender)
{
    if (sender != m_systemMenuItems[2])
        return;
    bool changed = false;
    for (PrivilegeMapping &row : m_modifiedSystemPrivilegeList) {
        // Testing the grant alone is enough, since the editing rules here never leave an admin
        // option without a grant.
        if (row.grant())
            row.setGrant(false), row.setGrantOption(false), changed = true;
    }
    if (changed)
        m_systemPrivilegeTableModel->reload(), setModifiedFlag(true);
}

int PrivilegeDesign_oracle::extraNumberOfRowsInTableView(const PrivilegeTableModel *table) const
{
    // The two lists have equal length; the page shows the modified one, so edits are visible at
    // once.
    return table == m_systemPrivilegeTableModel ? static_cast<int>(m_modifiedSystemPrivilegeList.size()) : 0;
}

QVariant PrivilegeDesign_oracle::extraObjectValue(const PrivilegeTableModel *table, const QString &column,
                                                  int row) const
{
    if (table != m_systemPrivilegeTableModel || row < 0 || row >= m_modifiedSystemPrivilegeList.size())
        return {};
    const PrivilegeMapping &mapping = m_modifiedSystemPrivilegeList.at(row);
    if (column == QLatin1String("Privilege"))
        return mapping.privilegeName();
    if (column == QLatin1String("Grant"))
        return mapping.grant();
    if (column == QLatin1String("WithGrantOption"))
        return mapping.grantOption();
    return {};
}

bool PrivilegeDesign_oracle::extraShouldEditTableColumn(const PrivilegeTableModel *table,
                                                        const QString &column, int) const
{
    // Only the name column of the system page is locked. Other tables get true here, as this
    // method has no say about them.
    return table != m_systemPrivilegeTableModel || column != QLatin1String("Privilege");
}

// ---- the add dialog's tree ----

TAdmObjectTreeNodePtr PrivilegeDesign_oracle::shared(TAdmObjectTreeNode *node) const
{
    if (!node)
        return nullptr;
    // The tree model hands out plain pointers, but a weak reference for the worker callback needs
    // the shared one. It is found among the node's siblings, so the node must still exist when
    // this is called. Null means that it is not in the tree.
    const TAdmObjectTreeNodePtr parent = node->parent();
    const QList<TAdmObjectTreeNodePtr> &siblings = parent ? *parent->children() : m_newPrivObjectTree;
    for (const TAdmObjectTreeNodePtr &sibling : siblings) {
        if (sibling.get() == node)
            return sibling;
    }
    return nullptr;
}

// Tells whether the object page already has an entry for this object. Its node is then shown
// ticked and disabled, and AddPrivsWithArray, which takes only enabled nodes, makes no second
// entry for it.
bool PrivilegeDesign_oracle::heldOnPage(char kind, const QString &schema, const QString &object,
                                        const QString &column) const
{
    return std::any_of(m_modifiedObjectPrivilegeList.cbegin(), m_modifiedObjectPrivilegeList.cend(),
                       [&](const TAdmObjectPrivilegePtr &e) {
                           // A directory has no schema of its own (the dictionary names SYS).
                           const bool sameSchema =
                               kind == PrivilegeKind::Directory || e->schemaName() == schema;
                           return e->type() == kind && sameSchema && e->objectName() == object &&
                                  (kind != PrivilegeKind::Column || e->columnName() == column);
                       });
}

int PrivilegeDesign_oracle::outlineViewNumberOfChildren(TAdmObjectTreeNode *node)
{
    if (!node) {
        // The two top groups are made once, on the first question about the root, whichever model
        // method asks it.
        if (!m_treeMade) {
            m_treeMade = true;
            m_newPrivObjectTree.clear();
            for (const char *key : {"schemas", "directories"}) {
                auto group = TAdmObjectTreeNode::GetInstanceByContext();
                group->setType(PrivilegeKind::Group);
                // Group nodes carry no key, only this localized name. buildChildren and childReads
                // recognise them by localizing the same key again, so a key renamed here must be
                // renamed there too.
                group->setName(Localized(QString::fromLatin1(key)));
                group->setGrantable(false);
                m_newPrivObjectTree << group;
            }
        }
        return static_cast<int>(m_newPrivObjectTree.size());
    }
    // Counts only what has been read and never starts a read; the model asks for that through
    // fetchMore.
    return node->children() ? static_cast<int>(node->children()->size()) : 0;
}

// An absent list means unread, whereas an empty one was read and found nothing. Only these three
// kinds have children, so other nodes never start a read.
bool PrivilegeDesign_oracle::childrenUnread(const TAdmObjectTreeNode &node) const
{
    return !node.children() && (node.type() == PrivilegeKind::Table || node.type() == PrivilegeKind::Schema ||
                                node.type() == PrivilegeKind::Group);
}

void PrivilegeDesign_oracle::readChildren(TAdmObjectTreeNode *node, ChildrenRead done)
{
    const TAdmObjectTreeNodePtr self = shared(node);
    if (!self)
        return done(std::nullopt);
    // Worked out before the job starts, because finding the schema object may add to
    // m_databaseDict, which belongs to the main thread. The job then needs only what the returned
    // function captured.
    const std::function<void()> reads = childReads(self);
    // With nothing to read, or no connection to read on, the children are built at once and done
    // runs before this method returns.
    if (!reads || !m_connection)
        return done(buildChildren(self));
    // The lists come on the connection's worker; the nodes are made on the main thread from them, while
    // the node is still in the tree (a closed dialog drops it).
    RunOnConnectionBeside<bool>(
        m_connection, this, m_treeLoads,
        [reads, connection = m_connection](const TaskTicket &) {
            return ReadTreeRowsTellingFailure(*connection, [&reads] {
                reads();
                return true;
            });
        },
        [this, asked = std::weak_ptr<TAdmObjectTreeNode>(self), done = std::move(done)](bool whole) {
            const TAdmObjectTreeNodePtr still = asked.lock();
            if (still && !whole) {
                // Told already; the node stays unread for the next expansion.
                still->setReadingChildren(false);
                return done(std::nullopt);
            }
            done(still ? std::optional<QList<TAdmObjectTreeNodePtr>>(buildChildren(still)) : std::nullopt);
        });
}

// Makes nodes only from lists already in memory and asks the server nothing; childReads must have
// run first for the kinds that need it. The kind is checked before the name, so a schema or table
// that happens to be named like a group is not mistaken for one.
QList<TAdmObjectTreeNodePtr> PrivilegeDesign_oracle::buildChildren(const TAdmObjectTreeNodePtr &node)
{
    const auto child = [&node](char kind, const QString &name, bool grantable) {
        auto n = TAdmObjectTreeNode::GetInstanceByContext();
        n->setType(kind);
        n->setName(name);
        n->setGrantable(grantable);
        n->setParent(node);
        return n;
    };
    QList<TAdmObjectTreeNodePtr> children;
    if (node->type() == PrivilegeKind::Schema) {
        for (const char *key : kSchemaGroups)
            children << child(PrivilegeKind::Group, Localized(QString::fromLatin1(key)), false);
        return children;
    }
    if (node->type() == PrivilegeKind::Table)
        return columnNodes(node);
    const std::shared_ptr<TAdmServer> server = grantServer();
    if (node->name() == Localized(QStringLiteral("schemas"))) {
        if (!server)
            return {};
        // Sorting works on a copy, so the server's own list keeps its order.
        QList<TAdmObjectSpacePtr> schemas = server->databases();
        sortByName(schemas);
        // A schema is not grantable here and serves only as a way to its objects, so it shows no
        // check box.
        for (const TAdmObjectSpacePtr &schema : schemas)
            children << child(PrivilegeKind::Schema, schema->name(), false);
        return children;
    }
    if (node->name() == Localized(QStringLiteral("directories"))) {
        if (!server)
            return {};
        QList<TAdmNamedObjectPtr> directories = server->directories();
        sortByName(directories);
        for (const TAdmNamedObjectPtr &directory : directories) {
            auto n = child(PrivilegeKind::Directory, directory->name(), true);
            if (heldOnPage(PrivilegeKind::Directory, QString(), directory->name(), QString()))
                n->setSelected(true), n->setEnabled(false);
            children << n;
        }
        return children;
    }
    for (const char *key : kKindGroups) {
        if (node->name() == Localized(QString::fromLatin1(key)))
            return objectNodes(node, QString::fromLatin1(key));
    }
    return {};
}

// Returns the read that a node's children depend on, or null when there is none or its schema or
// server cannot be found. The function runs on the worker, so it captures shared pointers and
// names and no tree nodes.
std::function<void()> PrivilegeDesign_oracle::childReads(const TAdmObjectTreeNodePtr &node)
{
    if (node->type() == PrivilegeKind::Schema)
        return nullptr; // its groups ask nothing
    if (node->type() == PrivilegeKind::Table) {
        // A table lies two levels below its schema, with the "tables" group in between.
        const TAdmObjectTreeNodePtr group = node->parent();
        const TAdmObjectTreeNodePtr schemaNode = group ? group->parent() : nullptr;
        const std::shared_ptr<TAdmObjectSpace> schema =
            schemaNode ? schemaObject(schemaNode->name()) : nullptr;
        if (!schema)
            return nullptr;
        return [schema, name = node->name()] {
            // The table can only be found once the schema's tables are loaded. Each step is
            // skipped if its list is already filled, so opening the same table again costs no
            // query.
            if (schema->tables().isEmpty())
                schema->GetTablesWithDetailsAndReloadCategories(false, false);
            const TAdmTablePtr table = schema->FindTable(name);
            if (table && table->GetFieldDefs().isEmpty())
                table->GetFieldsInfo();
        };
    }
    const std::shared_ptr<TAdmServer> server = grantServer();
    if (node->name() == Localized(QStringLiteral("schemas")))
        return server ? std::function<void()>([server] {
            if (server->databases().isEmpty())
                server->GetDatabases(false);
        })
                      : nullptr;
    if (node->name() == Localized(QStringLiteral("directories")))
        return server ? std::function<void()>([server] {
            if (server->directories().isEmpty())
                server->GetDirectories(false);
        })
                      : nullptr;
    const TAdmObjectTreeNodePtr schemaNode = node->parent();
    const std::shared_ptr<TAdmObjectSpace> schema = schemaNode ? schemaObject(schemaNode->name()) : nullptr;
    // For these groups the direct parent is the schema node. The key is copied into a QString for
    // the job, which hands it to ReadKindList.
    for (const char *key : kKindGroups)
        if (schema && node->name() == Localized(QString::fromLatin1(key)))
            return [schema, key = QString::fromLatin1(key)] { ReadKindList(*schema, key); };
    return nullptr;
}

// Keeps one schema object per name, so lists read for one group are there again for the next and
// for building the nodes. It is a separate object on the editor's own connection, not the one in
// the server's list. A name the server does not know gives null and is not remembered.
std::shared_ptr<TAdmObjectSpace> PrivilegeDesign_oracle::schemaObject(const QString &name)
{
    if (const auto found = m_databaseDict.find(name); found != m_databaseDict.end())
        return *found;
    const std::shared_ptr<TAdmServer> server = grantServer();
    if (!server || !server->FindDatabase(name))
        return nullptr;
    std::shared_ptr<TAdmSchema> schema = TAdmSchema::GetInstanceByContext(m_connection);
    schema->setServer(server);
    schema->setName(name);
    m_databaseDict.insert(name, schema);
    return schema;
}

QList<TAdmObjectTreeNodePtr> PrivilegeDesign_oracle::objectNodes(const TAdmObjectTreeNodePtr &group,
                                                                 const QString &key)
{
    const TAdmObjectTreeNodePtr schemaNode = group->parent();
    const std::shared_ptr<TAdmObjectSpace> schema = schemaNode ? schemaObject(schemaNode->name()) : nullptr;
    if (!schema)
        return {};
    // Must use the same key and the same schema object as ReadKindList did in the job, since the
    // objects are taken from the lists it filled.
    const QList<TAdmNamedObjectPtr> objects = KindObjects(*schema, key);
    QList<TAdmObjectTreeNodePtr> nodes;
    for (const TAdmNamedObjectPtr &object : objects) {
        char kind = PrivilegeKind::Unknown;
        if (key == QLatin1String("tables"))
            kind = PrivilegeKind::Table;
        else if (key == QLatin1String("views"))
            kind = PrivilegeKind::View;
        else if (key == QLatin1String("functions")) {
            const auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(object);
            // Procedures and functions share one list and are told apart by their type, ignoring
            // case. Whatever is not a procedure counts as a function.
            kind = routine && routine->procedureType().compare(QLatin1String("PROCEDURE"),
                                                               Qt::CaseInsensitive) == 0
                       ? PrivilegeKind::Procedure
                       : PrivilegeKind::Function;
        } else if (key == QLatin1String("materializedviews"))
            kind = PrivilegeKind::MaterializedView;
        else if (key == QLatin1String("packages"))
            kind = PrivilegeKind::Package;
        else if (key == QLatin1String("sequences"))
            kind = PrivilegeKind::Sequence;
        else if (key == QLatin1String("types"))
            kind = PrivilegeKind::Type;
        else if (const auto java = std::dynamic_pointer_cast<TAdmJava>(object)) {
            // The Java group mixes three kinds, and each object names its own. An unrecognised
            // type stays Unknown.
            kind = java->javaType() == QLatin1String("JAVA SOURCE")     ? PrivilegeKind::JavaSource
                   : java->javaType() == QLatin1String("JAVA RESOURCE") ? PrivilegeKind::JavaResource
                   : java->javaType() == QLatin1String("JAVA CLASS")    ? PrivilegeKind::JavaClass
                                                                        : PrivilegeKind::Unknown;
        }
        auto n = TAdmObjectTreeNode::GetInstanceByContext();
        n->setType(kind);
        n->setName(object->name());
        n->setParent(group);
        if (heldOnPage(kind, schemaNode->name(), object->name(), QString()))
            n->setSelected(true), n->setEnabled(false);
        nodes << n;
    }
    return nodes;
}

// Climbs from the table over its group to the schema. If the schema or the table cannot be found,
// the answer is an empty list and not an error.
QList<TAdmObjectTreeNodePtr> PrivilegeDesign_oracle::columnNodes(const TAdmObjectTreeNodePtr &tableNode)
{
    const TAdmObjectTreeNodePtr group = tableNode->parent();
    const TAdmObjectTreeNodePtr schemaNode = group ? group->parent() : nullptr;
    const std::shared_ptr<TAdmObjectSpace> schema = schemaNode ? schemaObject(schemaNode->name()) : nullptr;
    if (!schema)
        return {};
    const TAdmTablePtr table = schema->FindTable(tableNode->name());
    if (!table)
        return {};
    // A copy again, so sorting by name does not disturb the column order held by the table.
    QList<TAdmFieldDefPtr> fields = table->GetFieldDefs();
    sortByName(fields);
    QList<TAdmObjectTreeNodePtr> nodes;
    for (const TAdmFieldDefPtr &field : fields) {
        auto n = TAdmObjectTreeNode::GetInstanceByContext();
        n->setType(PrivilegeKind::Column);
        n->setName(field->name());
        n->setParent(tableNode);
        // Checked with the column's own name, so one column can be locked as already held while
        // its neighbours stay free to be ticked.
        if (heldOnPage(PrivilegeKind::Column, schemaNode->name(), tableNode->name(), field->name()))
            n->setSelected(true), n->setEnabled(false);
        nodes << n;
    }
    return nodes;
}
