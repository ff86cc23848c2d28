// The object-type buttons: listing a kind, laying out and enabling the bottom bar for it, and
// switching the object list (View menu, toolbar, presentation, focus) to the listed kind.

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/BottomBarEnabling.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SecurityOpeners.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/objectlist/ObjectKindButtons.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmEvent.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "platform/Task.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/PullDownButton.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

// False means that the action names no kind button, and PerformNamedAction then goes on to deletes
// and refreshes. Once a kind is found the answer is true, whatever its list turns out to hold.
bool KorvaneMainKindButtons::KindButton(const QString &action, QObject *sender)
{
    const ObjectKindButton *kind = ObjectKindButtonForAction(action);
    if (!kind)
        return false;
    // The kind's list is read on the connection's worker while the window paints.
    const WorkerWaitScope scope;
    if (kind->bringsListForward && m_main.mainTabControlView())
        m_main.mainTabControlView()->selectMainTab();
    // This has to come before the steps below: the search for the tree row, the loading and the
    // layout all read the selected type from the main window.
    if (kind->writesSelectedType())
        m_main.setSelectedType(kind->typeId);
    // An editor open on the current row is closed first, because the rows under it are about to be
    // replaced.
    if (m_main.majoroutlineview())
        m_main.majoroutlineview()->closePersistentEditor(m_main.majoroutlineview()->currentIndex());
    if (kind->shape == KindShape::A) {
        // The tree's own selection change lays out and switches the list.
        if (!ChangeSelectionOfConnectionTree()) {
            // The tree's selection did not move, so no change of selection will do this work, and
            // it is done here. The bar is prepared before the list is switched.
            m_main.listController().ButtonPrepare(*kind);
            ChangeRightCustomView(sender);
        }
        m_main.setupStatusBar(nullptr);
        return true;
    }
    // For the other shapes the bar is prepared in either case, and only the switching of the list
    // is left to the tree when its selection moves.
    m_main.listController().ButtonPrepare(*kind);
    if (kind->relabelsSecurityItem) {
        QAction *security = nullptr;
        for (QAction *item : std::as_const(m_main.mainToolbar().outlets().m_toolBarItemList)) {
            // There is no break, so if several toolbar items carried 112 as their data, the last
            // one would be relabelled.
            if (item->data().toInt() == 112)
                security = item;
        }
        if (security)
            m_main.setupToolbarSecurityItem(security);
    }
    // Exactly one side switches the list: the tree's selection change after a true, or the direct
    // call after a false. Calling both would load and lay out the kind twice.
    if (!ChangeSelectionOfConnectionTree())
        ChangeRightCustomView(sender);
    m_main.setupStatusBar(nullptr);
    return true;
}

bool KorvaneMainKindButtons::ListKind(int typeId, QObject *sender)
{
    // Functions are looked up as type 5 and so share that type's button. The button found is then
    // run by its action name, which gives this way in the same steps as a click.
    const ObjectKindButton *kind = ObjectKindButtonForType(typeId == kTypeIdFunction ? 5 : typeId);
    return kind && KindButton(kind->action, sender);
}

void KorvaneMainKindButtons::setupObjectLeftSegmentedControl()
{
    // Null when there is no main tab, when the bar has no button under this key, or when the
    // button there is of another class. The menu is then left as it is.
    auto *button =
        m_main.mainTab()
            ? qobject_cast<PullDownButton *>(m_main.mainTab()->bottomBarButtonWithKey("addWithArrow"))
            : nullptr;
    if (!button)
        return;
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // Version 0 stands for no server or no connection, so the menu items are still worked out
    // while nothing is connected.
    const int version = server && server->sqlConnection() ? server->sqlConnection()->_getVersion() : 0;
    const QList<AddMenuItem> items = AddMenuOfType(m_main.selectedType(), version);
    // Leaving before clear() means that a kind without add items keeps the entries the menu had
    // before.
    if (items.isEmpty() || !button->pullDownMenu())
        return;
    QMenu *menu = button->pullDownMenu();
    // QMenu deletes the actions it owns here, and their connections go with them, so refilling the
    // menu does not pile up handlers.
    menu->clear();
    for (const AddMenuItem &item : items) {
        // Copied so that the handler has its own name to use: the list of items is gone by the
        // time the user picks an entry.
        const QString action = item.action;
        QObject::connect(menu->addAction(Localized(item.titleKey)), &QAction::triggered, &m_main,
                         [this, action] { m_main.PerformNamedAction(action, &m_main); });
    }
}

void KorvaneMainKindButtons::setupObjectRightSegmentedControlWithInfoView()
{
    if (m_main.mainTab())
        m_main.mainTab()->updateBottomBarButtonPosition();
}

void KorvaneMainKindButtons::ChangeRightCustomView(QObject *sender)
{
    // The list is switched first and the shown information pane reloaded after it, so that the
    // pane follows the new list. The form with the focus argument does not make this last reload.
    ChangeRightCustomView(sender, true);
    if (m_main.objectInformationView() && m_main.objectInformationView()->isShown())
        m_main.objectInformationView()->reloadInformation();
}

void KorvaneMainKindButtons::ChangeRightCustomView(QObject *sender, bool focus)
{
    // The search text and the name filter are dropped so that a filter typed for the kind listed
    // before does not hide objects of the new one.
    if (m_main.searchField())
        m_main.searchField()->clear();
    m_main.setUseNameFilter(false);

    // Load the listed kind of the selected connection, database and schema (on the connection's worker:
    // the command's wait is open).
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // Without an active server nothing is loaded, but the steps after this block still run, so the
    // list and the information pane follow the new kind even while disconnected.
    if (server && server->Active()) {
        const bool detail = m_main.resources()->mainViewDetailItem->isChecked();
        // The server, the catalog and the schema are each asked for the kind, and the tree is
        // reloaded after each one that answers true. The detail setting is passed only to the
        // catalog and the schema.
        if (server->GetSelectedTypeOfObjects(m_main.selectedType(), m_main.clickToRefreshObjectList()))
            m_main.reloadConnectionTreeItem(nullptr);
        auto catalog =
            std::dynamic_pointer_cast<TAdmCatalog>(m_main.selection().GetSelectedCatalog(false, false));
        if (catalog && catalog->Active() &&
            catalog->GetSelectedTypeOfObjects(detail, m_main.selectedType(),
                                              m_main.clickToRefreshObjectList()))
            m_main.reloadConnectionTreeItem(nullptr);
        // The cast gives null when the selected object space is not a schema, and this level is
        // then skipped.
        auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_main.GetSelectedDatabase());
        if (schema && schema->Active() &&
            schema->GetSelectedTypeOfObjects(detail, m_main.selectedType(),
                                             m_main.clickToRefreshObjectList()))
            m_main.reloadConnectionTreeItem(nullptr);
    }
    m_main.listController().markListedKind();
    // Comes after the loads above, so that the list is rebuilt from what they have just read.
    m_main.RefreshMajorOutlineView();

    if (m_main.objectInformationView() && m_main.objectInformationView()->isShown())
        m_main.objectInformationView()->drawInformationViewForType(
            m_main.selectedType(), server ? server->sqlConnection().get() : nullptr);
    // Passing false switches the list without taking the keyboard from the control that has it.
    if (focus && m_main.majoroutlineview())
        m_main.majoroutlineview()->setFocus();
    if (m_main.connectionTree() && m_main.majoroutlineview())
        QWidget::setTabOrder(m_main.connectionTree(), m_main.majoroutlineview());
    // Posted last, when the list already shows the new kind. The notification carries the sender,
    // except when the sender is the tree itself: then it carries an empty value.
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("NSOutlineViewSelectionDidChangeNotification"),
        sender == m_main.connectionTree() ? QVariant() : QVariant::fromValue(sender));
}

// Moves the tree's selection to the node of the listed kind under the selected database. True
// means that the selection moved there and the tree's own handling does the layout; false means
// that the caller must do it.
bool KorvaneMainKindButtons::ChangeSelectionOfConnectionTree()
{
    const TAdmObjectSpacePtr database = m_main.GetSelectedDatabase();
    if (!database || !m_main.connectionTree() || m_main.connectionTree()->numberOfRows() == 0)
        return false;
    // Marks the rows that belong to the selected database: set on its row and cleared at the next
    // object space. Take the rows schema A, Tables, schema B, Tables with B selected: the first
    // Tables row is passed over and the second one is chosen.
    bool below = false;
    for (int r = 0; r < m_main.connectionTree()->numberOfRows(); ++r) {
        const ConnectionTreeItem item =
            m_main.connectionTreeModel()->itemForIndex(m_main.connectionTree()->indexForRow(r));
        if (item.object == database) {
            // For the type of all objects, with nothing selected in the list, the database's own
            // row is the target. The answer is false although the selection may have moved, so the
            // caller still switches the list itself.
            if (m_main.selectedType() == kTypeIdAll && m_main.majoroutlineview()->selectedRow() < 0) {
                m_main.connectionTree()->selectRowAlone(r);
                m_main.connectionTree()->scrollTo(m_main.connectionTree()->indexForRow(r));
                return false;
            }
            below = true;
        } else if (std::dynamic_pointer_cast<TAdmObjectSpace>(item.object)) {
            // This test must come after the comparison with the selected database, which is an
            // object space too and would otherwise clear its own mark.
            below = false;
        }
        if (!below || item.kind != ConnectionTreeItem::Node || !item.node)
            continue;
        const int type = item.node->type();
        // A function node also serves when procedures are the listed kind; any other node must
        // match the type exactly.
        if (type != m_main.selectedType() &&
            !(type == kTypeIdFunction && m_main.selectedType() == kTypeIdProcedure))
            continue;
        m_main.connectionTree()->scrollTo(m_main.connectionTree()->indexForRow(r));
        // Selecting the row that is already selected would cause no change for the tree to react
        // to, so false hands the layout back to the caller.
        if (m_main.connectionTree()->selectedRow() == r)
            return false;
        m_main.connectionTree()->selectRowAlone(r);
        return true;
    }
    return false;
}

namespace {

TAdmObjectPtr SharedOf(TAdmObject *object)
{
    // shared_from_this needs an object that a shared pointer already owns; without an owner it
    // throws. A null pointer stays null.
    return object ? object->shared_from_this() : nullptr;
}

// Finds the object whose connected state decides about the bottom bar. The result is null when
// nothing fitting is selected, which holderActive reads as not connected.
TAdmObjectPtr holderFor(const KorvaneMain &m, BottomBarHolder holder)
{
    switch (holder) {
    case BottomBarHolder::Schema: {
        const TAdmObjectSpacePtr space = m.GetSelectedDatabase();
        return std::dynamic_pointer_cast<TAdmSchema>(space);
    }
    case BottomBarHolder::Server:
        return m.GetSelectedServer();
    case BottomBarHolder::Database:
        return SharedOf(GetDatabaseOnly(m.GetSelectedDatabase().get()));
    case BottomBarHolder::Catalog:
        return m.selection().GetSelectedCatalog(true, false);
    case BottomBarHolder::SchemaOrCatalog:
        return SharedOf(WrapToCatalogIfSupported(m.GetSelectedDatabase().get()));
    case BottomBarHolder::SchemaOrServer: {
        const TAdmObjectSpacePtr space = m.GetSelectedDatabase();
        // The selected space comes first, and the server answers only when no space is selected,
        // for example when just a connection is picked in the tree.
        if (space)
            return space;
        return m.GetSelectedServer();
    }
    case BottomBarHolder::None:
        break;
    }
    return nullptr;
}

// A null holder fails both casts and ends at false, so callers need no check of their own. The
// same goes for an object that is neither a space nor a server.
bool holderActive(const TAdmObjectPtr &holder)
{
    if (auto *space = dynamic_cast<TAdmObjectSpace *>(holder.get()))
        return space->Active();
    if (auto *server = dynamic_cast<TAdmServer *>(holder.get()))
        return server->Active();
    return false;
}

} // namespace

void KorvaneMainKindButtons::setEnableButtons()
{
    if (m_main.maincustomview())
        m_main.maincustomview()->update();
    if (!m_main.mainTab())
        return;
    // The facts are gathered first and BottomBarEnabling decides from them alone. Whatever cannot
    // be found out keeps the default value of its field.
    BottomBarFacts facts;
    facts.listedType = m_main.selectedType();
    const TAdmObjectPtr holder = holderFor(m_main, BottomBarHolderOfType(m_main.selectedType()));
    facts.connected = holderActive(holder);
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // The connection counts only when a holder was found too; a selected server without a fitting
    // holder leaves the server type and version at their defaults.
    if (const auto connection = holder && server ? server->sqlConnection() : nullptr) {
        facts.serverType = connection->serverType();
        facts.serverVersion = connection->_getVersion();
    }
    if (auto *schema = dynamic_cast<TAdmSchema *>(holder.get())) {
        const TAdmObjectSpacePtr current = server ? server->currentSchema() : nullptr;
        // Names are compared and not pointers, so two separate objects standing for the same
        // schema still match.
        facts.holderIsCurrentSchema = current && current->name() == schema->name();
    }
    // A profile is told apart by direction, and every other selected object counts simply as an
    // object. With nothing selected, the selection and the object kind keep their defaults.
    if (const TAdmObjectPtr object = m_main.listController().bottomBarSelectedObject()) {
        if (auto *profile = dynamic_cast<const TAdmProfile *>(object.get()))
            facts.selection =
                profile->isExportProfile() ? BottomBarFacts::ExportProfile : BottomBarFacts::ImportProfile;
        else
            facts.selection = BottomBarFacts::Object;
        // The kinds whose buttons depend on what the object is.
        if (auto *java = dynamic_cast<const TAdmJava *>(object.get()))
            facts.objectKind = java->javaType();
        else if (auto *dropped = dynamic_cast<const TAdmRecycleBinObject *>(object.get()))
            facts.objectKind = dropped->type();
    }
    const QMap<QString, bool> states = BottomBarEnabling(facts);
    // A key without a button on the present bar is passed over, and a button that the result does
    // not mention keeps its state.
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (QWidget *button = m_main.mainTab()->bottomBarButtonWithKey(it.key()))
            button->setEnabled(it.value());
    }
}

void KorvaneMain::ObjectLeftSegmentedControlAction(QObject *sender)
{
    // The check for null is needed by the comparisons below: looking up a key that the bar does
    // not have gives null, and a null sender would match it.
    if (!sender || !m_mainTab)
        return;
    const LeftControlActions actions = LeftControlActionsOfType(m_objectList.selectedType);
    const auto is = [this, sender](const char *key) {
        return sender == m_mainTab->bottomBarButtonWithKey(key);
    };
    // The three buttons share the kind's add action, so what flashback runs is whatever the listed
    // kind gives as its add action. The keyboard goes to the list before the action starts.
    if (is("add") || is("addWithArrow") || is("flashback")) {
        if (m_window.m_majoroutlineview)
            m_window.m_majoroutlineview->setFocus();
        if (!actions.add.isEmpty())
            PerformNamedAction(actions.add, sender);
    } else if (is("remove") || is("purge")) {
        // Purge runs the kind's remove action. An empty name means that the listed kind has no
        // such command, and the click does nothing.
        if (!actions.remove.isEmpty())
            PerformNamedAction(actions.remove, sender);
    } else if (is("edit")) {
        if (!actions.edit.isEmpty())
            PerformNamedAction(actions.edit, sender);
    }
}

void KorvaneMain::ObjectRightSegmentedControlAction(QObject *sender)
{
    if (!sender || !m_mainTab)
        return;
    const auto is = [this, sender](const char *key) {
        return sender == m_mainTab->bottomBarButtonWithKey(key);
    };
    // Left without a value on purpose of the chain below: each branch either sets it or returns,
    // so it is set before it is read. Execute and schedule both count as Other.
    RightControl control;
    if (is("open"))
        control = RightControl::Open;
    else if (is("import"))
        control = RightControl::Import;
    else if (is("export"))
        control = RightControl::Export;
    else if (is("execute") || is("schedule"))
        control = RightControl::Other;
    else
        return;
    // A saved export profile selected at the top level of the focused list (or in the tree).
    bool profileSelected = false;
    if (ColorOutlineView *view = m_selection.GetSelectedOutlineView()) {
        const int row = view->selectedRow();
        TAdmObjectPtr object;
        // In the tree the current item is taken. In the list a row of -1 means that nothing is
        // selected, and a row with a parent is passed over, so only a top-level entry can count as
        // a profile.
        if (view == m_window.connectiontree)
            object = m_treeModel->itemForIndex(m_window.connectiontree->currentIndex()).object;
        else if (row >= 0 && !view->indexForRow(row).parent().isValid())
            object = m_objectList.model->objectAt(row);
        profileSelected = std::dynamic_pointer_cast<TAdmProfile>(object) != nullptr;
    }
    const QString action = RightControlActionOfType(m_objectList.selectedType, control, profileSelected);
    if (!action.isEmpty())
        PerformNamedAction(action, sender);
}

void KorvaneMain::ObjectRefreshSegmentedControlAction(QObject *)
{
    // A type of 0 means that the listed kind has nothing to refresh, and the click is ignored.
    if (const int typeId = RefreshControlTypeOfType(m_objectList.selectedType))
        m_refresh.RefreshByEntityId(typeId);
}

void KorvaneMainKindButtons::SetCaseForSearch(QAction *item)
{
    if (!item)
        return;
    item->setChecked(!item->isChecked());
    // A checked item means that case is ignored. The setting is stored before refiltering, so that
    // the new pass over the list works with it.
    m_main.setIgnoreCase(item->isChecked());
    m_main.listController().refilterObjectList();
}

void KorvaneMainKindButtons::SetSearchOption(QAction *item)
{
    if (!item)
        return;
    if (QMenu *menu = qobject_cast<QMenu *>(item->parent())) {
        // Entries after the one with data 101 exclude each other; that entry and those before it
        // keep their check marks. With entries 100, 101, 1 and 2, choosing 2 unchecks 1 and 2 and
        // leaves 100 and 101 alone. The flag is tested before it is set, which is what spares 101
        // itself.
        bool passed = false;
        for (QAction *entry : menu->actions()) {
            if (passed)
                entry->setChecked(false);
            if (entry->data().toInt() == 101)
                passed = true;
        }
    }
    // Must follow the loop, which has just unchecked the chosen item along with its neighbours.
    item->setChecked(true);
    m_main.setSearchOption(item->data().toInt());
    m_main.listController().refilterObjectList();
}

QString KorvaneMainKindButtons::getDocumentURL() const
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // Without a selected Oracle server there is no default page, and the caller gets an empty
    // string.
    if (!server || server->serverType() != kServerTypeOracle)
        return QString();
    return Localized(QStringLiteral("DEFAULT_ORA"));
}

void KorvaneMainKindButtons::OpenOnlineDocument(QObject *)
{
    // The selected tab's controller of a tab window in front, else the front window, may know its page.
    QString address;
    QObject *answering = QApplication::activeWindow();
    // A window of tabs does not answer for itself: the controller held as the selected tab's
    // identifier is asked instead. If there is no strip or no selected tab, nobody is asked and
    // the default page is used.
    if (qobject_cast<TabControlEnclosingWindow *>(answering)) {
        TabControlView *strip = TabControlViewManager::sharedInstance()->currentTabControlView();
        KRVTabViewItem *tab = strip && strip->tabView() ? strip->tabView()->selectedTabViewItem() : nullptr;
        answering = tab ? tab->identifier() : nullptr;
    }
    // The method is called by name, so a window or controller needs no common base class, only an
    // invokable getDocumentURL without arguments that returns a QString. Where there is none, the
    // call fails and the address stays empty. The direct connection makes the call finish before
    // the address is read below.
    if (answering && answering != &m_main)
        QMetaObject::invokeMethod(answering, "getDocumentURL", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, address));
    if (!IsWebAddress(address)) {
        qInfo("no http url: '%s' and opened default", qPrintable(address));
        address = getDocumentURL();
    }
    // Tested again because the default can be empty too, and then nothing is opened.
    if (IsWebAddress(address))
        OpenAddressOrSay(QUrl(address), m_main.mainWindow());
}

void KorvaneMainKindButtons::PrivilegeManagerButton(QObject *)
{
    // Without a sender the tag is 0, so the target is whatever PrivilegeTargetOfTag gives for 0.
    SetPrivilegeButton(nullptr);
}

void KorvaneMainKindButtons::SetPrivilegeButton(QObject *sender)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (!server)
        return;
    TAdmObjectPtr select;
    // A menu item carries its tag as its data; a button made for a double click as a property.
    const auto *item = qobject_cast<const QAction *>(sender);
    // A menu action is read through MenuTag, any other sender through its "tag" property, and no
    // sender at all gives 0. The button that DoubleClickMajorView makes is read in the second way.
    const int tag = item ? MenuTag(item) : sender ? sender->property("tag").toInt() : 0;
    const PrivilegeTarget target = PrivilegeTargetOfTag(tag);
    // Each selection lookup may come back null, and so may the cast to a schema. The manager is
    // then opened for the server with no object named.
    switch (target.accessor) {
    case PrivilegeTarget::Database:
        select = m_main.GetSelectedDatabase();
        break;
    case PrivilegeTarget::Table:
        select = m_main.selection().GetSelectedTable();
        break;
    case PrivilegeTarget::View:
        select = m_main.selection().GetSelectedView();
        break;
    case PrivilegeTarget::StoredProc:
        select = m_main.selection().GetSelectedStoredProc(false);
        break;
    case PrivilegeTarget::Schema:
        select = std::dynamic_pointer_cast<TAdmSchema>(m_main.GetSelectedDatabase());
        break;
    case PrivilegeTarget::OfType:
        select = m_main.selection().GetSelectedAdmObjectOfType(target.typeId);
        break;
    case PrivilegeTarget::None:
        break;
    }
    // One manager per connection: the opener brings an open one forward, and selects nothing in it.
    if (!HasPrivilegeManagerOpener()) {
        m_main.openers().showWindowNotBuilt();
        return;
    }
    OpenPrivilegeManager({server, select});
}

void KorvaneMainKindButtons::ConsoleButton(QObject *sender, const std::shared_ptr<SQLConnectionBase> &passed)
{
    std::shared_ptr<SQLConnectionBase> connection = passed;
    if (!connection) {
        const TAdmServerPtr server = m_main.GetSelectedServer();
        if (!server) {
            // The title is the sender's own "text" property, which menu actions and buttons both
            // have, so the message is headed by the command that was chosen.
            QMessageBox box(QMessageBox::NoIcon, sender ? sender->property("text").toString() : QString(),
                            Localized(QStringLiteral("msgSelectConnFirst")), QMessageBox::Ok,
                            m_main.mainWindow());
            // Plain text keeps Qt from reading anything in the message as markup.
            box.setTextFormat(Qt::PlainText);
            RunModal(&box);
            return;
        }
        const TAdmObjectSpacePtr space = m_main.GetSelectedDatabase(true, false);
        // The connection of the selected space is preferred, and the server's own is used when
        // there is no space or the space has none.
        connection = space && space->sharedConnection() ? space->sharedConnection() : server->sqlConnection();
        // The name is put on the address only for a connection found here; one passed in by the
        // caller keeps the name it came with.
        if (connection && connection->address())
            connection->address()->setConnectionName(server->name());
    }
    // For other server types, or when no connection was found, the command ends without a message.
    if (connection && connection->serverType() == kServerTypeOracle)
        m_main.runSQLPlus(connection);
}
