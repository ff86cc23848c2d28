// The main menu bar: the File and Edit menus and further menus of the tab in front, the extra Edit,
// Debug and Format menus other windows install, and the cloud account items.

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "model/EntityKinds.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

constexpr int kEditTag = 123, kExtraEditTag = 102, kDebugTag = 255, kViewTag = 10057, kCloudItemTag = 10047;
constexpr int kCloseAllConnectionsTag = 30004;

// An Edit command goes to the focused widget when it has a slot of that name.
QAction *EditCommand(QMenu *menu, const QString &key, QKeySequence::StandardKey shortcut, const char *slot)
{
    QAction *item = menu->addAction(Localized(key));
    item->setObjectName(QString::fromLatin1(slot)); // a window that merges the item validates it by name
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(item, &QAction::triggered, item, [slot] {
        if (QWidget *focus = QApplication::focusWidget())
            QMetaObject::invokeMethod(focus, slot);
    });
    return item;
}

// A menu that already stands as the submenu of another menu, or of another entry of the bar.
bool IsSubmenuElsewhere(const QMenu *menu, const MainMenuBar &bar, const QAction *entry)
{
    for (QObject *owner : menu->menuAction()->associatedObjects()) {
        if (qobject_cast<QMenu *>(owner))
            return true;
    }
    for (QAction *item : bar.items()) {
        if (item != entry && bar.menuOf(item) == menu)
            return true;
    }
    return false;
}

QAction *NewEntry(MainMenuBar &bar, QMenu *menu, int tag)
{
    auto *entry = new QAction(&bar);
    SetMenuTag(entry, tag);
    bar.setMenuOf(entry, menu);
    return entry;
}

} // namespace

void KorvaneMain::buildMainMenuBar()
{
    m_menus.m_mainMenuBar = new MainMenuBar(this);
    // Not "edit": that key names the bottom bar's design command.
    m_menus.m_defaultEditMenu = new QMenu(Localized(QStringLiteral("editmenu")), m_window.mainsheet);
    EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("undo"), QKeySequence::Undo, "undo");
    EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("redo"), QKeySequence::Redo, "redo");
    m_menus.m_defaultEditMenu->addSeparator();
    EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("cut"), QKeySequence::Cut, "cut");
    EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("copy"), QKeySequence::Copy, "copy");
    EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("paste"), QKeySequence::Paste, "paste");
    SetMenuTag(EditCommand(m_menus.m_defaultEditMenu, QStringLiteral("selectall"), QKeySequence::SelectAll,
                           "selectAll"),
               9999);
    m_menus.extraeditmenu = new QMenu(m_window.mainsheet);
    QAction *find = m_menus.extraeditmenu->addAction(Localized(QStringLiteral("find")));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] { m_selection.Find(nullptr); });

    m_menus.menuitemfile = NewEntry(*m_menus.m_mainMenuBar, m_resources->fileMenu(), 0);
    m_menus.menuitemEdit =
        NewEntry(*m_menus.m_mainMenuBar, CopyMenu(*m_menus.m_defaultEditMenu, m_window.mainsheet), kEditTag);
    m_menus.menuitemView = NewEntry(*m_menus.m_mainMenuBar, m_resources->viewMenu(), kViewTag);
    // The connection entry: a copy of the tree's menu for no particular connection.
    QMenu *general = m_resources->GetEntityMenuByContext(nullptr, kTypeIdConnection, nullptr);
    QMenu *connections = general ? CopyMenu(*general, m_window.mainsheet) : new QMenu(m_window.mainsheet);
    connections->setTitle(Localized(QStringLiteral("connection")));
    // Its items trigger the originals, which a disabled state would stop: both are validated.
    connect(connections, &QMenu::aboutToShow, this, [this, connections, general] {
        validateMenuItems(connections);
        if (general)
            validateMenuItems(general);
    });
    m_menus.menuitemconnection = NewEntry(*m_menus.m_mainMenuBar, connections, 0);
    m_menus.menuitemTools = NewEntry(*m_menus.m_mainMenuBar, m_resources->toolsMenu(), 0);
    m_menus.menuitemHelp = NewEntry(*m_menus.m_mainMenuBar, m_resources->helpMenu(), 0);
    // About stays off while its panel is up.
    if (QMenu *help = m_resources->helpMenu())
        connect(help, &QMenu::aboutToShow, this, [this, help] { validateMenuItems(help); });
    for (QAction *entry : {m_menus.menuitemfile, m_menus.menuitemEdit, m_menus.menuitemView,
                           m_menus.menuitemconnection, m_menus.menuitemTools, m_menus.menuitemHelp})
        m_menus.m_mainMenuBar->addMainMenuItem(entry, int(m_menus.m_mainMenuBar->items().size()));

    // The cloud item of the application menu, whose items the File menu carries here (before Quit).
    if (QMenu *file = m_resources->fileMenu()) {
        m_menus.m_qcxMenuItem = new QAction(file);
        SetMenuTag(m_menus.m_qcxMenuItem, kCloudItemTag);
        m_menus.m_qcxMenuItem->setObjectName(QStringLiteral("qcxMenuItem"));
        connect(m_menus.m_qcxMenuItem, &QAction::triggered, this, [this] {
            if (QCXCenter::defaultCenter()->isLogin())
                QCXLogout();
            else
                ShowQCXWindow(nullptr);
        });
        QAction *quit = nullptr;
        for (QAction *item : file->actions()) {
            if (item->shortcut() == QKeySequence(QKeySequence::Quit))
                quit = item;
        }
        file->insertAction(quit, m_menus.m_qcxMenuItem);
        file->insertSeparator(quit);
    }
    connect(m_menus.m_mainMenuBar, &MainMenuBar::changed, this, [this] {
        TabControlViewManager::sharedInstance()->setMainMenus(m_menus.m_mainMenuBar->menus());
    });
    TabControlViewManager::sharedInstance()->setMainMenus(m_menus.m_mainMenuBar->menus());
}

void KorvaneMain::validateMenuItems(QMenu *menu) const
{
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator() && !item->menu())
            item->setEnabled(validateMenuItem(item));
    }
}

void KorvaneMain::setCloseAllConnectionsItemHidden(bool hidden)
{
    QList<QMenu *> menus{m_resources->GetEntityMenuByContext(nullptr, kTypeIdConnection, nullptr)};
    if (m_menus.m_mainMenuBar && m_menus.menuitemconnection)
        menus << m_menus.m_mainMenuBar->menuOf(m_menus.menuitemconnection);
    for (QMenu *menu : menus) {
        for (QAction *item : menu ? menu->actions() : QList<QAction *>()) {
            if (MenuTag(item) == kCloseAllConnectionsTag)
                item->setVisible(!hidden);
        }
    }
}

void KorvaneMain::SetupMainMenu()
{
    if (QMenu *file = m_resources->fileMenu())
        file->setTitle(Localized(QStringLiteral("file")));
    buildMainMenuBar();
    updateQCXMenuItem();
}

void KorvaneMain::refreshMainMenu()
{
    auto *source = dynamic_cast<KorvaneMainMenuSource *>(m_menus._mainMenuSource);
    if (!source) {
        SetupFileMenuTo(nullptr);
        setupEditMenu(nullptr);
        setupOtherMenus({});
        return;
    }
    QMenu *file = source->fileMenu();
    bool appendDefaults = true;
    QMenu *edit = source->editMenu(&appendDefaults);
    if (edit && appendDefaults)
        MergeMenuWithEditMenuDefaultItems(edit, CopyMenuItems(*m_menus.m_defaultEditMenu, edit));
    const QList<QMenu *> others = source->otherMenus();
    SetupFileMenuTo(file);
    setupEditMenu(edit);
    setupOtherMenus(others);
}

void KorvaneMain::SetupFileMenuTo(QMenu *menu)
{
    if (m_state.m_SSHTempDisableSetupMenu || !m_menus.m_mainMenuBar)
        return;
    if (!menu)
        menu = m_resources->fileMenu();
    if (!menu || m_menus.m_mainMenuBar->menuOf(m_menus.menuitemfile) == menu)
        return;
    if (IsSubmenuElsewhere(menu, *m_menus.m_mainMenuBar, m_menus.menuitemfile)) {
        SystemLog(QStringLiteral(
            "Warning - SetupFileMenuTo: Menu to be set as submenu is already a submenu of some menu."));
        return;
    }
    RunOnMainThreadAndWait([this, menu] {
        menu->setTitle(Localized(QStringLiteral("file")));
        m_menus.m_mainMenuBar->setMenuOf(m_menus.menuitemfile, menu);
    });
}

void KorvaneMain::SetupFileMenu()
{
    // The tree's and the list's own File menu, only while the object list is in front of the main
    // window; otherwise the menu of whatever is in front stays.
    if (QMenu *menu = fileMenu())
        SetupFileMenuTo(menu);
}

void KorvaneMain::setupEditMenu(QMenu *menu)
{
    if (m_state.m_SSHTempDisableSetupMenu || !m_menus.m_mainMenuBar)
        return;
    QMenu *made = nullptr;
    if (!menu) {
        // The copy of the defaults installed last serves again.
        if (m_menus.m_defaultEditCopy &&
            m_menus.m_mainMenuBar->menuOf(m_menus.menuitemEdit) == m_menus.m_defaultEditCopy.data())
            return;
        menu = made = CopyMenu(*m_menus.m_defaultEditMenu, m_window.mainsheet);
    }
    if (m_menus.m_mainMenuBar->menuOf(m_menus.menuitemEdit) == menu)
        return;
    if (IsSubmenuElsewhere(menu, *m_menus.m_mainMenuBar, m_menus.menuitemEdit)) {
        SystemLog(QStringLiteral(
            "Warning - SetupExtraEditMenu: Menu to be set as submenu is already a submenu of some menu."));
        delete made;
        return;
    }
    RunOnMainThreadAndWait([this, menu, made] {
        menu->setTitle(m_menus.m_defaultEditMenu->title());
        m_menus.m_mainMenuBar->setMenuOf(m_menus.menuitemEdit, menu);
        SetMenuTag(m_menus.menuitemEdit, kEditTag);
        keepMadeEditMenu(made);
        m_menus.m_defaultEditCopy = made;
    });
}

void KorvaneMain::keepMadeEditMenu(QMenu *made)
{
    // Only the Edit menu this controller made last is kept: the one before is no longer on the bar and
    // is freed, so a window that installs its menu on every activation piles no copies up.
    if (m_menus.m_madeEditMenu && m_menus.m_madeEditMenu.data() != made)
        m_menus.m_madeEditMenu->deleteLater();
    m_menus.m_madeEditMenu = made;
}

void KorvaneMain::setupOtherMenus(const QList<QMenu *> &menus)
{
    if (!m_menus.m_mainMenuBar)
        return;
    RunOnMainThreadAndWait([this, menus] {
        for (QAction *item : std::as_const(m_menus._mainMenuOtherMenuItems)) {
            m_menus.m_mainMenuBar->removeMainMenuItem(item);
            item->deleteLater();
        }
        m_menus._mainMenuOtherMenuItems.clear();
        const int file = m_menus.m_mainMenuBar->indexOf(m_menus.menuitemfile);
        for (qsizetype i = 0; i < menus.size(); ++i) {
            QAction *item = NewEntry(*m_menus.m_mainMenuBar, menus[i], 0);
            m_menus.m_mainMenuBar->addMainMenuItem(item, file + int(i) + 3);
            m_menus._mainMenuOtherMenuItems << item;
        }
    });
}

void KorvaneMain::SetupExtraEditMenu(QMenu *menu)
{
    if (m_state.m_SSHTempDisableSetupMenu || !m_menus.m_mainMenuBar)
        return;
    QMenu *edit = NewExtraEditMenu(*m_menus.m_defaultEditMenu, menu, m_window.mainsheet);
    RunOnMainThreadAndWait([this, edit] {
        edit->setTitle(m_menus.m_defaultEditMenu->title());
        m_menus.m_mainMenuBar->setMenuOf(m_menus.menuitemEdit, edit);
        SetMenuTag(m_menus.menuitemEdit, kExtraEditTag);
        keepMadeEditMenu(edit);
        m_menus.m_defaultEditCopy = nullptr;
    });
}

void KorvaneMain::SetupDebugMenu(QMenu *menu)
{
    if (!m_menus.m_mainMenuBar)
        return;
    if (!menu) {
        if (m_menus.menuitemDebug) {
            m_menus.m_mainMenuBar->removeMainMenuItem(m_menus.menuitemDebug);
            m_menus.menuitemDebug->deleteLater();
            m_menus.menuitemDebug = nullptr;
        }
        return;
    }
    if (IsSubmenuElsewhere(menu, *m_menus.m_mainMenuBar, m_menus.menuitemDebug)) {
        SystemLog(QStringLiteral(
            "Warning - SetupDebugMenu: Menu to be set as submenu is already a submenu of some menu."));
        return;
    }
    if (!m_menus.menuitemDebug) {
        m_menus.menuitemDebug = NewEntry(*m_menus.m_mainMenuBar, nullptr, kDebugTag);
        menu->setTitle(Localized(QStringLiteral("debug")));
        m_menus.m_mainMenuBar->addMainMenuItem(
            m_menus.menuitemDebug,
            m_menus.m_mainMenuBar->indexOf(m_menus.m_mainMenuBar->itemWithTag(kViewTag)) + 1);
    }
    m_menus.m_mainMenuBar->setMenuOf(m_menus.menuitemDebug, menu);
}

void KorvaneMain::SetupFormatMenu(QMenu *menu)
{
    if (!m_menus.m_mainMenuBar)
        return;
    if (!menu) {
        if (m_menus.menuitemFormat) {
            m_menus.m_mainMenuBar->removeMainMenuItem(m_menus.menuitemFormat);
            m_menus.menuitemFormat->deleteLater();
            m_menus.menuitemFormat = nullptr;
        }
        return;
    }
    if (m_menus.menuitemFormat)
        return;
    RunOnMainThreadAndWait([this, menu] {
        QMenu *copy = CopyMenu(*menu, m_window.mainsheet);
        copy->setTitle(Localized(QStringLiteral("format")));
        m_menus.menuitemFormat = NewEntry(*m_menus.m_mainMenuBar, copy, 0);
        m_menus.m_mainMenuBar->addMainMenuItem(m_menus.menuitemFormat,
                                               m_menus.m_mainMenuBar->indexOf(m_menus.menuitemfile) + 2);
    });
}

void KorvaneMain::updateQCXMenuItem()
{
    if (!m_menus.m_qcxMenuItem)
        return;
    QMenu *menu = qobject_cast<QMenu *>(m_menus.m_qcxMenuItem->parent());
    QCXCenter *center = QCXCenter::defaultCenter();
    const bool signedIn = center->isLogin();
    m_menus.m_qcxMenuItem->setText(
        signedIn ? Localized(QStringLiteral("korvanecloudsignout"))
                 : FillFormat(QStringLiteral("%@\u2026"), {Localized(QStringLiteral("korvanecloudsignin"))}));
    const QList<QAction *> items = menu->actions();
    const qsizetype at = items.indexOf(m_menus.m_qcxMenuItem);
    QAction *before = at > 0 ? items[at - 1] : nullptr;
    const bool hasAccountItem = before && before->text().contains(Localized(QStringLiteral("viewmyaccount")));
    if (!signedIn && hasAccountItem) {
        menu->removeAction(before);
        before->deleteLater();
    } else if (signedIn && !hasAccountItem) {
        auto *account =
            new QAction(FillFormat(QStringLiteral("%@ (%@)\u2026"),
                                   {Localized(QStringLiteral("viewmyaccount")), center->korvaneID()}),
                        menu);
        account->setObjectName(QStringLiteral("qcxAccountItem"));
        connect(account, &QAction::triggered, this, [this] { ShowQCXWindow(nullptr); });
        menu->insertAction(m_menus.m_qcxMenuItem, account);
    }
}

QMenu *KorvaneMain::fileMenu()
{
    // While the object list is in front the File menu is that of the selected row's kind, or of
    // the listed kind; it keeps the application's own items at its end.
    if (!m_window.mainsheet || !m_window.mainsheet->isActiveWindow() ||
        !m_selection.isKorvaneMainObjectListTabSelected())
        return nullptr;
    const TAdmServerPtr server = GetSelectedServer();
    const std::shared_ptr<SQLContext> context = server ? server->sqlConnection() : nullptr;
    const TAdmObjectPtr object =
        m_window.m_majoroutlineview ? m_objectList.model->objectAt(m_window.m_majoroutlineview->selectedRow())
                                    : nullptr;
    QMenu *menu = object ? m_resources->GetEntityMenuByContext(context, GetTypeIdForEntity(object.get()),
                                                               object.get(), true)
                         : m_resources->GetEntityMenuByContext(
                               context, ObjectListKindOf(m_objectList.selectedType), nullptr, true);
    if (menu)
        m_resources->appendApplicationItems(menu);
    return menu;
}

void KorvaneMain::finishFileMenu(QMenu *menu)
{
    m_resources->appendApplicationItems(menu);
}

QMenu *KorvaneMain::editMenu(bool *appendDefaultItems)
{
    if (m_menus._appendedEditMenuDefaultItems && appendDefaultItems)
        *appendDefaultItems = false;
    m_menus._appendedEditMenuDefaultItems = true;
    return m_menus.extraeditmenu;
}
