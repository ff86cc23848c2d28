// The Oracle resources: the per-type menus, built once with their File-menu variants, the
// maintenance submenus filled at each request from the clicked object's state, the connection
// menu's cloud entries and the validation of every item by its menu family.

#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/commands/MenuValidation.h"
#include "mainwindow/kinds/MenuFamily.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLContext.h"
#include "app/TextFunctions.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/ResourceMenus.h"
#include "mainwindow/kinds/ActionTags.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/EntityKinds.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Localized.h"
#include "ui/controls/MyColorPickerView.h"

#include <QAction>
#include <QMenu>
#include <QWidgetAction>
#include <algorithm>

namespace resources_oracle_detail {

// The type ids whose menu is built once beside the listed kinds' (the rows'); the procedures' stands
// for both routines.
constexpr int kMenuTypes[] = {kTypeIdSchema, kTypeIdImportProfile};
// The kinds whose File-menu variant is a fresh copy of the filled menu at each request.
constexpr int kRebuiltFileTypes[] = {kTypeIdTablespace,
                                     kTypeIdType,
                                     kTypeIdPackage,
                                     kTypeIdTrigger,
                                     kTypeIdIndex,
                                     kTypeIdMaterializedView,
                                     kTypeIdMaterializedViewLog,
                                     kTypeIdJava,
                                     kTypeIdXMLSchema,
                                     kTypeIdServerUser};

// Both routines share the procedures' menu, the profiles that of the import profile.
int MenuTypeOf(int typeId)
{
    if (typeId == kTypeIdFunction)
        return kTypeIdProcedure;
    return IsProfileType(typeId) ? kTypeIdImportProfile : typeId;
}

bool IsRebuiltFileType(int typeId)
{
    return std::find(std::begin(kRebuiltFileTypes), std::end(kRebuiltFileTypes), typeId) !=
           std::end(kRebuiltFileTypes);
}

// Empties the holder's submenu. A rendered holder is its submenu's own action, so the submenu stays:
// deleting it would delete the holder with it, and the item would be gone from the next menu.
void DropSubmenu(QAction *holder)
{
    QMenu *previous = holder->menu();
    if (!previous)
        return;
    previous->clear();
    for (QMenu *nested : previous->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        nested->deleteLater();
}

int VersionOf(const TAdmObject *object)
{
    const std::shared_ptr<SQLContext> context = object ? GetContextForEntity(object) : nullptr;
    return context ? context->serverVersion() : 0;
}

// Reads the item when it is of the kind; whether it is.
template <typename Kind, typename Read> bool ReadAs(TAdmObject *item, Read read)
{
    auto *typed = dynamic_cast<Kind *>(item);
    if (typed)
        read(*typed);
    return typed != nullptr;
}

// Whether the type's builder fills the maintain item for this item, and what it reads.
bool MaintenanceStateOf(int typeId, TAdmObject *item, MaintainedObjectState *state)
{
    state->version = VersionOf(item);
    switch (typeId) {
    case kTypeIdTable:
        return ReadAs<TAdmTable>(item, [state](TAdmTable &table) {
            state->tableLock = table.tableLock();
            state->rowMovement = table.rowMovement();
        });
    case kTypeIdView:
        return dynamic_cast<TAdmView *>(item);
    case kTypeIdProcedure:
    case kTypeIdFunction:
        return dynamic_cast<TAdmStoredProc *>(item);
    case kTypeIdType:
    case kTypeIdPackage:
    case kTypeIdIndex:
        // These build for any item given.
        return item != nullptr;
    case kTypeIdTablespace:
        return ReadAs<TAdmTablespace>(item, [state](TAdmTablespace &space) {
            if (auto *oracle = dynamic_cast<TAdmTablespace_oracle *>(&space))
                state->status = oracle->status();
        });
    case kTypeIdTrigger:
        return ReadAs<TAdmTrigger_oracle>(
            item, [state](TAdmTrigger_oracle &trigger) { state->enabled = trigger.enabled(); });
    case kTypeIdMaterializedView:
        return ReadAs<TAdmMaterializedView_oracle>(item, [state](TAdmMaterializedView_oracle &view) {
            state->rowMovementText = view.rowMovement();
        });
    case kTypeIdMaterializedViewLog:
        return ReadAs<TAdmMaterializedViewLog>(
            item, [state](TAdmMaterializedViewLog &log) { state->rowMovementText = log.rowMovement(); });
    case kTypeIdJava: {
        auto *java = dynamic_cast<TAdmJava *>(item);
        return java && (java->javaType() == QLatin1String("JAVA SOURCE") ||
                        java->javaType() == QLatin1String("JAVA CLASS"));
    }
    case kTypeIdXMLSchema:
        return dynamic_cast<TAdmXMLSchema *>(item);
    case kTypeIdServerUser:
        return ReadAs<TAdmUser>(item, [state](TAdmUser &user) { state->locked = user.locked(); });
    default:
        return false;
    }
}

} // namespace resources_oracle_detail

using namespace resources_oracle_detail;

KorvaneMainResources_oracle::KorvaneMainResources_oracle()
{
    QList<int> menuTypes(std::begin(kMenuTypes), std::end(kMenuTypes));
    for (const OracleObjectKind &kind : OracleObjectKindRows())
        menuTypes.append(kind.typeId);
    for (int typeId : std::as_const(menuTypes)) {
        m_contextMenus.insert(typeId, ownedMenu(QString(), TypeMenuEntries(typeId)));
        // The schema menu serves the File menu as it is.
        m_fileMenus.insert(typeId, typeId == kTypeIdSchema
                                       ? m_contextMenus.value(kTypeIdSchema)
                                       : ownedMenu(QString(), FileTypeMenuEntries(typeId)));
    }
    m_contextMenus.value(kTypeIdSchema)->setTitle(Localized(QStringLiteral("schema")));
    m_contextMenus.value(kTypeIdTable)->setTitle(Localized(QStringLiteral("table")));
    connectionmenu = ownedMenu(QStringLiteral("connection"), TypeMenuEntries(kTypeIdConnection));
    mainfileconnectionmenu = ownedMenu(QStringLiteral("connection"), TypeMenuEntries(kTypeIdConnection));
}

void KorvaneMainResources_oracle::setKorvaneMain(KorvaneMain *controller)
{
    KorvaneMainResources::setKorvaneMain(controller);
    // The colour item, followed by a separator, right before the refresh item (context menu only).
    QAction *refresh = MenuItemWithTag(connectionmenu, 106);
    auto *colour = new QWidgetAction(connectionmenu);
    colour->setText(Localized(QStringLiteral("color")));
    colour->setDefaultWidget(controller->colorPicker());
    SetMenuTag(colour, 30003);
    connectionmenu->insertAction(refresh, colour);
    connectionmenu->insertSeparator(refresh);
}

QMenu *KorvaneMainResources_oracle::typeMenu(int typeId, bool isFile) const
{
    if (typeId == kTypeIdConnection)
        return isFile ? mainfileconnectionmenu : connectionmenu;
    // Profile types 129 and 130 take the view menu's File variant.
    if (isFile && (typeId == kTypeIdViewImportProfile || typeId == kTypeIdViewExportProfile))
        return m_fileMenus.value(4);
    return (isFile ? m_fileMenus : m_contextMenus).value(MenuTypeOf(typeId));
}

namespace {

// One menu serves procedures and functions: its items name the kind of the routine they act on.
void TitleRoutineItems(QMenu *menu, const TAdmObject *item)
{
    const auto *routine = dynamic_cast<const TAdmStoredProc *>(item);
    const bool procedure =
        routine && routine->procedureType().compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0;
    static const struct
    {
        const char *action, *function, *procedure;
        bool dialog;
    } rows[] = {
        {"DesignStoredProc:", "designstoredproc", "designprocedure", true},
        {"DeleteStoredProc:", "deletestoredproc", "deleteprocedure", true},
        {"DuplicateStoredProc:", "duplicatestoredproc", "duplicateprocedure", false},
        {"ExecuteStoredProc:", "executestoredproc", "executeprocedure", true},
        {"DebugStoredProc:", "debugstoredproc", "debugprocedure", true},
    };
    for (QAction *action : menu->actions())
        for (const auto &row : rows)
            if (MenuItemAction(action) == QLatin1String(row.action)) {
                const QString text = Localized(QString::fromLatin1(procedure ? row.procedure : row.function));
                action->setText(row.dialog ? GetNeedPopupFormat(text) : text);
            }
}

} // namespace

QMenu *KorvaneMainResources_oracle::GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context,
                                                           int typeId, TAdmObject *item, bool isFile)
{
    switch (typeId) {
    case kTypeIdConnection:
        return prepareConnectionMenu(item, isFile);
    case kTypeIdProject: {
        const auto *project = dynamic_cast<TAdmProject *>(item);
        const bool owner = project && QCXCenter::defaultCenter()->uuid() == project->qcxOwnerUserUUID();
        if (QAction *quit = MenuItemWithTag(m_cloudProjectMenu, 2805))
            SetMenuItemAction(quit, owner ? QString() : QStringLiteral("QuitProject:"));
        if (QAction *remove = MenuItemWithTag(m_cloudProjectMenu, 2802))
            SetMenuItemAction(remove, owner ? QStringLiteral("DeleteProject:") : QString());
        return m_cloudProjectMenu;
    }
    default:
        break;
    }
    QMenu *menu = typeMenu(typeId, isFile);
    if (!menu)
        return KorvaneMainResources::GetEntityMenuByContext(context, typeId, item, isFile);
    const int menuType = MenuTypeOf(typeId);
    if (menuType == kTypeIdTable || menuType == kTypeIdView || menuType == kTypeIdProcedure) {
        fillMaintainItem(menu, typeId, item);
        if (menuType == kTypeIdTable)
            fillNewTableItem(menu);
        if (menuType == kTypeIdProcedure)
            TitleRoutineItems(menu, item);
        return menu;
    }
    if (!IsRebuiltFileType(menuType))
        return menu;
    fillMaintainItem(m_contextMenus.value(menuType), typeId, item);
    if (!isFile)
        return m_contextMenus.value(menuType);
    // The File variant: a fresh copy of the filled menu (made before the previous one goes, so the
    // two are never confused).
    QMenu *copy = ownedMenu(QString(), FileTypeMenuEntries(menuType));
    dropOwnedMenu(m_fileMenus.value(menuType));
    m_fileMenus.insert(menuType, copy);
    fillMaintainItem(copy, typeId, item);
    return copy;
}

QMenu *KorvaneMainResources_oracle::setSubmenu(QAction *holder, QMenu *parent,
                                               const std::vector<MenuEntry> &entries)
{
    QMenu *submenu = holder->menu();
    if (submenu) {
        DropSubmenu(holder);
    } else {
        submenu = new QMenu(parent);
        holder->setMenu(submenu);
    }
    AddMenuEntries(submenu, entries, dispatcher());
    return submenu;
}

void KorvaneMainResources_oracle::fillMaintainItem(QMenu *menu, int typeId, TAdmObject *item)
{
    QAction *maintain = MenuItemWithTag(menu, kMaintainTag);
    if (!maintain)
        return;
    DropSubmenu(maintain);
    MaintainedObjectState state;
    if (!MaintenanceStateOf(typeId, item, &state)) {
        maintain->setEnabled(false);
        return;
    }
    validateOnShow(setSubmenu(maintain, menu, MaintenanceEntries(typeId, state)));
    maintain->setEnabled(true);
}

void KorvaneMainResources_oracle::fillNewTableItem(QMenu *menu)
{
    QAction *newTable = MenuItemWithTag(menu, kTagNewTable);
    if (!newTable)
        return;
    DropSubmenu(newTable);
    const TAdmObjectSpacePtr schema = m_korvanemain ? m_korvanemain->GetSelectedDatabase() : nullptr;
    if (!schema || !schema->Active())
        return;
    const std::shared_ptr<SQLConnectionBase> connection = schema->sqlConnection();
    validateOnShow(setSubmenu(newTable, menu, NewTableEntries(connection ? connection->serverVersion() : 0)));
}

QMenu *KorvaneMainResources_oracle::prepareConnectionMenu(TAdmObject *item, bool isFile)
{
    if (auto *server = dynamic_cast<TAdmServer *>(item)) {
        if (QAction *refresh = MenuItemWithTag(connectionmenu, 106))
            refresh->setText(Localized(QStringLiteral("refreshconnection")));
        fillCloudSubmenus(*server);
        // The picker shows the row's colour.
        if (m_korvanemain) {
            MyColorPickerView *picker = m_korvanemain->colorPicker();
            picker->resetTrackedColorCellID();
            picker->selectedColor =
                server->color().isValid() ? PickerColor::fromQColor(server->color()) : PickerColor::clear();
        }
        return isFile ? mainfileconnectionmenu : connectionmenu;
    }
    const auto *named = dynamic_cast<TAdmNamedObject *>(item);
    if (named && named->name() == Localized(QStringLiteral("korvanecloud")))
        return m_collaborationMenu;
    return m_generalConnectionMenu;
}

void KorvaneMainResources_oracle::fillCloudSubmenus(const TAdmServer &server)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    const bool signedIn = center->isLogin();
    for (QMenu *menu : {connectionmenu, mainfileconnectionmenu}) {
        const QList<QAction *> items = menu->actions();
        const qsizetype after109 = items.indexOf(MenuItemWithTag(menu, 109)) + 1;
        for (QAction *item : items) {
            const int tag = MenuTag(item);
            if (tag == 1110 || tag == 1111 || (after109 > 0 && item == items.value(after109)))
                item->setVisible(signedIn);
        }
    }
    if (!signedIn)
        return;
    QList<TAdmProjectPtr> projects = TAdmProject::projects();
    std::stable_sort(projects.begin(), projects.end(), [](const TAdmProjectPtr &a, const TAdmProjectPtr &b) {
        return SortProject(a.get(), b.get(), 0) < 0;
    });
    CloudTargetFacts facts;
    facts.synchronised = server.qcxSync();
    facts.connectionProject = server.qcxProjectUUID();
    facts.userUUID = center->uuid();
    for (const TAdmProjectPtr &project : projects)
        facts.projects.push_back({project->name(), project->qcxProjectUUID(), project->qcxOwnerUserUUID(),
                                  project->qcxOwnerKorvaneID()});
    for (int tag : {1111, 1110}) {
        for (QMenu *menu : {connectionmenu, mainfileconnectionmenu}) {
            QAction *item = MenuItemWithTag(menu, tag);
            if (!item)
                continue;
            setSubmenu(item, menu, CloudTargetEntries(facts, tag == 1111));
        }
    }
}

MenuFamily KorvaneMainResources_oracle::familyOfMenu(const QMenu *menu) const
{
    for (MenuFamily family : MenuFamilyOrder()) {
        const int typeId = MenuFamilyTypeId(family);
        for (bool isFile : {false, true}) {
            // The schema family is its context menu only.
            if (isFile && family == MenuFamily::Schema)
                continue;
            if (IsSubmenuOf(typeMenu(typeId, isFile), menu))
                return family;
        }
    }
    return MenuFamily::None;
}

MenuSelectionSnapshot KorvaneMainResources_oracle::selectionSnapshot(MenuFamily family) const
{
    MenuSelectionSnapshot s;
    if (!m_korvanemain)
        return s;
    const KorvaneMain &m = *m_korvanemain;
    s.listedType = m.selectedType();
    const TAdmServerPtr server = m.GetSelectedServer();
    s.connection = server != nullptr;
    s.connectionOpen = server && server->Active();
    if (server && server->sqlConnection())
        s.connectionVersion = server->sqlConnection()->serverVersion();
    const TAdmObjectSpacePtr database = m.GetSelectedDatabase();
    s.databaseSelected = database != nullptr;
    s.databaseOpen = database && database->Active();
    s.schemaSelected = std::dynamic_pointer_cast<TAdmSchema>(database) != nullptr;
    if (database && database->sqlConnection())
        s.schemaVersion = database->sqlConnection()->serverVersion();
    const TAdmObjectSpacePtr current = server ? server->currentSchema() : nullptr;
    s.currentSchema = current && database && current->name() == database->name();
    const int typeId = MenuFamilyTypeId(family);
    TAdmObjectPtr object;
    switch (family) {
    case MenuFamily::Table:
        object = m.selection().GetSelectedTable();
        break;
    case MenuFamily::View:
        object = m.selection().GetSelectedView();
        break;
    case MenuFamily::Routine:
        object = m.selection().GetSelectedStoredProc(false);
        break;
    case MenuFamily::Query:
        object = m.selection().GetSelectedQuery();
        break;
    case MenuFamily::Connection:
    case MenuFamily::Schema:
    case MenuFamily::None:
        break;
    default:
        object = m.selection().GetSelectedAdmObjectOfType(typeId);
        break;
    }
    s.object = object != nullptr;
    if (const auto *java = dynamic_cast<const TAdmJava *>(object.get()))
        s.javaType = java->javaType();
    if (const auto *entry = dynamic_cast<const TAdmRecycleBinObject *>(object.get()))
        s.binType = entry->type();
    if (const auto *type = dynamic_cast<const TAdmType_oracle *>(object.get()))
        s.typeBodyPossible = type->canHaveBody();
    if (const auto *xml = dynamic_cast<const TAdmXMLSchema *>(object.get())) {
        // A global XML schema that a local one of the same URL hides is not the one to change. The
        // search is by URL alone: by identifier it would find the schema itself.
        const TAdmNamedObjectPtr local =
            !xml->local() && database ? database->FindXMLSchema(xml->name(), true, QString()) : nullptr;
        s.xmlSchemaMatch = local && local.get() != xml;
        const TAdmObjectSpacePtr holder = xml->holder();
        const auto *holderServer = holder ? dynamic_cast<const TAdmServer *>(holder->server()) : nullptr;
        const TAdmObjectSpacePtr holderCurrent = holderServer ? holderServer->currentSchema() : nullptr;
        s.xmlSchemaOfCurrent = holderCurrent && database && holderCurrent->name() == database->name();
    }
    return s;
}

bool KorvaneMainResources_oracle::validateMenuItem(const QAction *item) const
{
    if (!item)
        return false;
    QMenu *menu = nullptr;
    for (QObject *owner : item->associatedObjects())
        if ((menu = qobject_cast<QMenu *>(owner)) && menu->menuAction() != item)
            break;
    const MenuFamily family = familyOfMenu(menu);
    if (family == MenuFamily::None)
        return KorvaneMainResources::validateMenuItem(item);
    return ValidateMenuItem(family, MenuTag(item), selectionSnapshot(family));
}

QMenu *KorvaneMainResources_oracle::refillPullDown(QMenu *menu, std::vector<MenuEntry> entries)
{
    while (menu->actions().size() > 1)
        delete menu->actions().value(1);
    for (MenuEntry &entry : entries)
        if (!entry.separator)
            entry.icon = toolbarIconForType(entry.tag);
    AddMenuEntries(menu, entries, dispatcher());
    // The title item names the pull-down's button; its list shows only the kinds.
    if (!menu->actions().isEmpty())
        menu->actions().first()->setVisible(false);
    return menu;
}

QMenu *KorvaneMainResources_oracle::GetSecurityMenu()
{
    return refillPullDown(m_securitymenu, SecurityMenuEntries());
}

QMenu *KorvaneMainResources_oracle::GetOthersMenu()
{
    KorvaneMain *controller = m_korvanemain;
    return refillPullDown(m_othersmenu, OthersMenuEntries([controller](int typeId) {
                              return controller && controller->containsToolbarItem(typeId);
                          }));
}
