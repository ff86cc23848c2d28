// The main window's toolbar: its items by identifier, the two pull-downs, the cloud account item,
// the user's own arrangement, and the validation of the main window's menu items.

#include "mainwindow/MainToolbar.h"

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "app/ApplicationFolders.h"
#include "app/RoundedImage.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/objectlist/ObjectKindButtons.h"
#include "mainwindow/window/ToolbarHover.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVSignInCells.h"
#include "ui/controls/OwnIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// This name doubles as the toolbar's object name, which SetupToolbar compares to tell that the
// toolbar is already built, and as the argument that selects the allowed, default and selectable
// identifier lists.
const QString kToolbarIdentifier = QStringLiteral("mainsheettoolbar_oracle");
// The user's arrangement is stored under this key as a map whose kIdentifiersKey entry lists the
// item identifiers from left to right. Changing either string makes existing arrangements
// unreadable, and the toolbar falls back to its defaults.
const QString kConfigurationKey = QStringLiteral("NSToolbar Configuration mainsheettoolbar_oracle");
const QString kIdentifiersKey = QStringLiteral("TB Item Identifiers");

// Gives null for a plain action and for the space items, whose default widget is a bare QWidget,
// so callers test the result before using it.
QToolButton *ButtonOf(const QAction *item)
{
    const auto *widgetItem = qobject_cast<const QWidgetAction *>(item);
    return widgetItem ? qobject_cast<QToolButton *>(widgetItem->defaultWidget()) : nullptr;
}

// Keeps the saved order and repeated entries such as separators, but drops identifiers the toolbar
// no longer allows. An empty result covers nothing saved, nothing allowed and a toolbar the user
// emptied; SetupToolbar answers all three with the default items.
QStringList SavedIdentifiers()
{
    const QVariantMap configuration = GetUserDefaultValue(1, kConfigurationKey).toMap();
    QStringList ids;
    const QStringList allowed = ToolbarAllowedItemIdentifiers(kToolbarIdentifier);
    for (const QString &id : configuration.value(kIdentifiersKey).toStringList()) {
        if (allowed.contains(id))
            ids << id;
    }
    return ids;
}

// The cloud item's label: the signed-in account's name, else the invitation to sign in.
QString CloudItemName()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    return center->isLogin() ? CloudAccountDisplayName(center->firstName())
                             : Localized(QStringLiteral("signin"));
}

} // namespace

// Creates the toolbar, its context menu and its exclusive group, then fills it from the saved or
// default identifiers. With force, an existing toolbar is thrown away and built anew; with
// rebuild, Others is made a second time once the other items are in place.
void MainToolbar::SetupToolbar(bool rebuild, bool force)
{
    // While this flag is up, toolbarInsertItem and toolbarRemoveItemAt leave Others alone. Each
    // way out of this method has to lower it again, the early return included.
    m_toolbarItems.m_settingToolbar = true;
    // Built once: later calls find the toolbar of the same identifier and change nothing.
    if (!force && m_toolbarItems.m_toolbar && m_toolbarItems.m_toolbar->objectName() == kToolbarIdentifier) {
        m_toolbarItems.m_settingToolbar = false;
        return;
    }
    // The item actions, the action group and the customize action are children of the toolbar and
    // die with it. The pointers left in m_toolBarItemList must not be followed until the list is
    // cleared below.
    delete m_toolbarItems.m_toolbar;
    m_toolbarItems.m_toolbar = new QToolBar(kToolbarIdentifier, m_main.mainWindow());
    m_toolbarItems.m_toolbar->setObjectName(kToolbarIdentifier);
    m_toolbarItems.m_toolbar->setMovable(false);
    m_toolbarItems.m_toolbar->setFloatable(false);
    m_toolbarItems.m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar's pictures are drawn at 32 pixels: shown at that size they stay sharp.
    m_toolbarItems.m_toolbar->setIconSize(QSize(32, 32));
    ClearStaleToolbarHover(m_toolbarItems.m_toolbar);
    auto *customize = new QAction(Localized(QStringLiteral("customizetoolbar")), m_toolbarItems.m_toolbar);
    QObject::connect(customize, &QAction::triggered, &m_main, [this] { customizeToolbar(); });
    // The custom policy also keeps the right click from reaching the main window, which would
    // otherwise show Qt's own menu for hiding toolbars.
    m_toolbarItems.m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_toolbarItems.m_toolbar, &QToolBar::customContextMenuRequested, &m_main,
                     [this, customize](const QPoint &at) {
                         QMenu menu;
                         menu.addAction(customize);
                         menu.exec(m_toolbarItems.m_toolbar->mapToGlobal(at));
                     });
    m_main.mainWindow()->addToolBar(m_toolbarItems.m_toolbar);
    // The group has to exist before the first item is made, because makeToolbarItem adds the
    // selectable kinds to it.
    m_toolbarItems.m_toolbarSelection = new QActionGroup(m_toolbarItems.m_toolbar);
    m_toolbarItems.m_toolbarSelection->setExclusive(true);

    QStringList ids = SavedIdentifiers();
    if (ids.isEmpty())
        ids = ToolbarDefaultItemIdentifiers(kToolbarIdentifier);
    // Cleared before any item is made, since labelling the Others item asks this list which kinds
    // the toolbar holds.
    m_toolbarItems.m_toolBarItemList.clear();
    // Items join the list one by one, so an Others item in third place is labelled knowing only
    // the first two. The rebuild after the loop makes it again against the full list.
    for (const QString &id : std::as_const(ids)) {
        if (QAction *item = toolbarItemForIdentifier(id)) {
            m_toolbarItems.m_toolBarItemList << item;
            m_toolbarItems.m_toolbar->addAction(item);
        }
    }
    if (rebuild)
        replaceOthersItems();
    selectToolbarItemForListedKind();
    m_toolbarItems.m_settingToolbar = false;
}

// Returns null for an identifier this toolbar does not allow or no item can be made for. The
// object name set here is what saveToolbarConfiguration later writes, so an item made any other
// way would be saved under the wrong name.
QAction *MainToolbar::toolbarItemForIdentifier(const QString &identifier)
{
    if (!ToolbarAllowedItemIdentifiers(kToolbarIdentifier).contains(identifier))
        return nullptr;
    QAction *item = makeToolbarItem(identifier);
    if (item)
        item->setObjectName(identifier);
    return item;
}

// Makes the item as a child of the current toolbar, which must therefore exist, but puts it in
// neither the toolbar nor m_toolBarItemList; that is the caller's part. Spacers and special items
// are tried first, and whatever remains must be an object kind.
QAction *MainToolbar::makeToolbarItem(const QString &identifier)
{
    if (identifier == ToolbarSeparatorIdentifier()) {
        auto *separator = new QAction(m_toolbarItems.m_toolbar);
        separator->setSeparator(true);
        return separator;
    }
    if (identifier == ToolbarSpaceIdentifier() || identifier == ToolbarFlexibleSpaceIdentifier()) {
        auto *space = new QWidgetAction(m_toolbarItems.m_toolbar);
        auto *filler = new QWidget;
        if (identifier == ToolbarSpaceIdentifier())
            filler->setFixedWidth(16);
        else
            filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        space->setDefaultWidget(filler);
        return space;
    }
    if (identifier == "Connection") {
        auto *item = new QAction(m_main.resources()->imageNamed(QStringLiteral("TB_Connection")),
                                 Localized(QStringLiteral("connection")), m_toolbarItems.m_toolbar);
        QObject::connect(item, &QAction::triggered, &m_main, [this] {
            // Asked at each click rather than when the item is made, so a dialog installed later
            // still works; without one the click does nothing.
            if (InstalledConnectionDialog())
                MainActions::NewConnection(m_main);
        });
        return item;
    }
    if (identifier == "ManageUsers")
        return makePullDownItem(identifier, kTypeIdSecurityGroup);
    if (identifier == "Others")
        return makePullDownItem(identifier, kTypeIdOthersGroup);
    if (identifier == ToolbarCloudItemIdentifier()) {
        auto *item = new QWidgetAction(m_toolbarItems.m_toolbar);
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("qcxToolbarButton"));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setIconSize(QSize(32, 32));
        // The handler sits on the button because a widget action is not triggered by clicks on the
        // widget it carries.
        QObject::connect(button, &QToolButton::clicked, &m_main, [this] { m_main.ShowQCXWindow(nullptr); });
        item->setDefaultWidget(button);
        setUpToolbarLoginItem(item);
        return item;
    }
    const std::optional<ToolbarKindItem> kind = ToolbarKindItemForIdentifier(identifier);
    if (!kind)
        return nullptr;
    auto *item = new QAction(m_main.resources()->toolbarIconForType(kind->typeId),
                             Localized(ToolbarLabelKey(identifier)), m_toolbarItems.m_toolbar);
    // The tag is how containsToolbarItem and selectToolbarItemForListedKind find a kind's item. A
    // kind without one has to be looked up by identifier, as Query is.
    if (kind->hasTag)
        SetMenuTag(item, kind->typeId);
    // Only selectable kinds become checkable and join the exclusive group; the others just run
    // their command and never look pressed.
    if (ToolbarSelectableItemIdentifiers(kToolbarIdentifier).contains(identifier)) {
        item->setCheckable(true);
        m_toolbarItems.m_toolbarSelection->addAction(item);
    }
    const int type = kind->typeId;
    QObject::connect(item, &QAction::triggered, &m_main,
                     [this, type, item] { m_main.kindButtons().ListKind(type, item); });
    return item;
}

// Serves both the security and the Others group: the type picks the menu's contents, tags the item
// and decides which labelling method runs at the end.
QAction *MainToolbar::makePullDownItem(const QString &identifier, int type)
{
    auto *item = new QWidgetAction(m_toolbarItems.m_toolbar);
    SetMenuTag(item, type);
    auto *button = new QToolButton;
    button->setObjectName(identifier + QStringLiteral("PullDown"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(60, 33);
    button->setIconSize(QSize(32, 32));
    // The resources' pull-down menu for the selected connection: its first item is the title, the
    // kinds follow, rebuilt as it opens so it follows the toolbar.
    const auto menuOfSelection = [this, type] {
        const TAdmServerPtr server = m_main.GetSelectedServer();
        return m_main.resources()->GetEntityMenuByContext(server ? server->sqlConnection() : nullptr, type,
                                                          nullptr);
    };
    QMenu *menu = menuOfSelection();
    // The property marks a menu that is already connected, so one handed out again for a
    // replacement item is not rebuilt twice per opening. The button does not own its menu, so
    // replacing the button leaves the menu alive.
    if (!menu->property("rebuiltOnShow").toBool()) {
        menu->setProperty("rebuiltOnShow", true);
        QObject::connect(menu, &QMenu::aboutToShow, &m_main, menuOfSelection);
    }
    button->setMenu(menu);
    // The open list holds the mouse, so the button never hears it leave: once the list is gone a
    // button the pointer is not over drops its raised look.
    QObject::connect(menu, &QMenu::aboutToHide, button, [button] {
        // The zero timer puts the check off until the event loop runs again after the list has
        // hidden. The button is the timer's context, so nothing runs if it has been deleted
        // meanwhile.
        QTimer::singleShot(0, button, [button] {
            if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
                return;
            button->setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
            button->update();
        });
    });
    // The first action is only the title: a menu of one action offers no kinds and disables the
    // button, while a title with two kinds makes three and enables it.
    button->setEnabled(menu->actions().size() > 1);
    // Must come before the labelling below, which reaches the button through the item's default
    // widget and would otherwise find none and do nothing.
    item->setDefaultWidget(button);
    if (type == kTypeIdSecurityGroup)
        setupToolbarSecurityItem(item);
    else
        setupToolbarOthersItem(item);
    return item;
}

namespace {

// Writes the same text and picture to the button and to the menu's first action, the title, so the
// two agree. An item without a button is left untouched, and a missing or empty menu is skipped.
void LabelPullDown(QAction *item, const PullDownLabel &label, const QIcon &icon)
{
    QToolButton *button = ButtonOf(item);
    if (!button)
        return;
    button->setText(Localized(label.key));
    button->setIcon(icon);
    if (QMenu *menu = button->menu(); menu && !menu->actions().isEmpty()) {
        menu->actions().first()->setText(Localized(label.key));
        menu->actions().first()->setIcon(icon);
    }
}

} // namespace

// The label depends on the listed kind and on which kinds have items of their own in the toolbar,
// so it needs refreshing when either changes.
void MainToolbar::setupToolbarOthersItem(QAction *item)
{
    const PullDownLabel label =
        OthersItemLabel(m_main.selectedType(), [this](int tag) { return containsToolbarItem(tag); });
    LabelPullDown(item, label, m_main.resources()->toolbarIconForType(label.iconType));
}

void MainToolbar::setupToolbarSecurityItem(QAction *item)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // With no connection selected, -1 is passed in place of a server type.
    const PullDownLabel label = SecurityItemLabel(m_main.selectedType(), server ? server->serverType() : -1);
    LabelPullDown(item, label, m_main.resources()->toolbarIconForType(label.iconType));
}

// Fills the cloud item for both states. Signed out, it shows the sign-in text, the default picture
// and a used quota of zero; signed in, the account's name, picture and quota. A negative quota
// figure counts as zero.
void MainToolbar::setUpToolbarLoginItem(QAction *item)
{
    QToolButton *button = ButtonOf(item);
    if (!button)
        return;
    QCXCenter *center = QCXCenter::defaultCenter();
    const QString name = CloudItemName();
    const float used = center->isLogin() ? std::max(0.0f, center->percentageOfUsedQuota()) : 0.0f;
    // The account's own picture, else the default one, with rounded corners.
    const QImage avatar = center->isLogin() ? center->avatar() : QImage();
    const QImage picture = avatar.isNull() || avatar == QCXCenter::defaultAvatar()
                               ? OwnIcon(QStringLiteral("TB_DefaultAvatar")).pixmap(32, 32).toImage()
                               : avatar.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The radius is half the picture's height, so a square avatar scaled to 32 by 32 gets a radius
    // of 16 and becomes a circle. One of 64 by 32 keeps its proportions, becomes 32 by 16 and gets
    // a radius of 8.
    button->setIcon(
        QIcon(QPixmap::fromImage(roundCornersImageCornerRadius(picture, picture.height() / 2.0))));
    button->setText(name);
    const QString tip = CloudQuotaToolTipKey(used);
    button->setToolTip(tip.isEmpty() ? QString() : Localized(tip));
    KRVLoginAvatarButtonCell::attachedTo(button)->setPercentageUsed(used);
    // The action's own text is separate from the button's: signed in it joins the cloud service's
    // name and the account's, signed out it is the sign-in text alone.
    item->setText(center->isLogin() ? FillFormat(QStringLiteral("%@ - %@"),
                                                 {Localized(QStringLiteral("korvanecloud")), name})
                                    : name);
}

bool MainToolbar::containsToolbarItem(int tag) const
{
    return m_toolbarItems.containsItemWithTag(tag);
}

QAction *MainToolbar::toolbarItemWithIdentifier(const QString &identifier) const
{
    return m_toolbarItems.itemWithIdentifier(identifier);
}

// Swaps a freshly made Others item into the same place in both the toolbar and the list, so the
// order and the saved arrangement stay as they were.
void MainToolbar::replaceOthersItems()
{
    // SetupToolbar calls this with the flag already up, so the earlier value is put back instead
    // of simply lowering it.
    const bool was = m_toolbarItems.m_settingToolbar;
    m_toolbarItems.m_settingToolbar = true;
    for (qsizetype i = 0; i < m_toolbarItems.m_toolBarItemList.size(); ++i) {
        QAction *old = m_toolbarItems.m_toolBarItemList[i];
        if (MenuTag(old) != 40)
            continue;
        QAction *fresh = toolbarItemForIdentifier(QStringLiteral("Others"));
        // The old item is the anchor for the new one's position, so it can leave the toolbar only
        // after this insertion.
        m_toolbarItems.m_toolbar->insertAction(old, fresh);
        m_toolbarItems.m_toolbar->removeAction(old);
        m_toolbarItems.m_toolBarItemList[i] = fresh;
        // Deletion waits for the event loop, so the old item outlives this call even when one of
        // its own signals led here.
        old->deleteLater();
    }
    m_toolbarItems.m_settingToolbar = was;
}

void MainToolbar::rebuildOthersKeepingTheListedKind()
{
    replaceOthersItems();
    // The fresh Others item, or the kind's own item just added, shows the listed kind pressed.
    selectToolbarItemForListedKind();
}

// Adds one item, has Others made again and saves the new arrangement. An unknown identifier
// changes and saves nothing.
void MainToolbar::toolbarInsertItem(const QString &identifier, int index)
{
    QAction *item = toolbarItemForIdentifier(identifier);
    if (!item)
        return;
    // With five items an index of 9 becomes 5; the lookup below then finds no item there, and
    // inserting before null appends to the toolbar.
    index = std::clamp(index, 0, int(m_toolbarItems.m_toolBarItemList.size()));
    // The list knows the item before the toolbar shows it, so the new "Others" leaves its kind out.
    QAction *before = m_toolbarItems.m_toolBarItemList.value(index, nullptr);
    m_toolbarItems.m_toolBarItemList.insert(index, item);
    m_toolbarItems.m_toolbar->insertAction(before, item);
    if (!m_toolbarItems.m_settingToolbar)
        rebuildOthersKeepingTheListedKind();
    saveToolbarConfiguration();
}

// Writes the items in list order, spacers included. The stored map is replaced whole, so it holds
// nothing but the identifiers.
void MainToolbar::saveToolbarConfiguration() const
{
    QStringList ids;
    for (QAction *a : std::as_const(m_toolbarItems.m_toolBarItemList))
        ids << a->objectName();
    SetUserDefaultValue(kConfigurationKey, QVariantMap{{kIdentifiersKey, ids}});
}

void MainToolbar::toolbarRemoveItemAt(int index)
{
    // Also takes care of the -1 that the customize dialog passes when no row is selected.
    if (index < 0 || index >= m_toolbarItems.m_toolBarItemList.size())
        return;
    // Taken out of the list first, so that the Others item made below no longer counts this kind
    // as present.
    QAction *item = m_toolbarItems.m_toolBarItemList.takeAt(index);
    m_toolbarItems.m_toolbar->removeAction(item);
    item->deleteLater();
    if (!m_toolbarItems.m_settingToolbar)
        rebuildOthersKeepingTheListedKind();
    saveToolbarConfiguration();
}

// Edits act on the real toolbar and are saved one at a time, so Close has nothing to commit and
// nothing to undo. The handlers hold this function's locals by reference, so the dialog has to
// finish before the function returns.
void MainToolbar::customizeToolbar()
{
    QDialog dialog(m_main.mainWindow());
    dialog.setObjectName(QStringLiteral("customizeToolbarDialog"));
    dialog.setWindowTitle(Localized(QStringLiteral("customizetoolbar")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *lists = new QHBoxLayout;
    auto *available = new QListWidget;
    auto *present = new QListWidget;
    available->setObjectName(QStringLiteral("availableItems"));
    present->setObjectName(QStringLiteral("presentItems"));
    const auto label = [](const QString &id) {
        return id == ToolbarCloudItemIdentifier() ? CloudItemName() : Localized(ToolbarPaletteLabelKey(id));
    };
    // Refills both lists from the toolbar after each change. Rows of the right-hand list match
    // m_toolBarItemList one for one, which lets the buttons pass a row number straight on as an
    // index.
    const auto fill = [&] {
        available->clear();
        present->clear();
        for (QAction *item : std::as_const(m_toolbarItems.m_toolBarItemList))
            present->addItem(label(item->objectName()));
        for (const QString &id : ToolbarAllowedItemIdentifiers(kToolbarIdentifier)) {
            const bool spacer = id == ToolbarSeparatorIdentifier() || id == ToolbarSpaceIdentifier() ||
                                id == ToolbarFlexibleSpaceIdentifier();
            // Spacers stay on offer however many are in use, while any other item is offered only
            // when the toolbar lacks it, so the dialog cannot add it twice.
            if (spacer || !toolbarItemWithIdentifier(id)) {
                auto *row = new QListWidgetItem(label(id), available);
                // The row's text is localized, so the identifier travels beside it for the add
                // button to use.
                row->setData(Qt::UserRole, id);
            }
        }
    };
    fill();
    lists->addWidget(available);
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral(">"));
    auto *remove = new QPushButton(QStringLiteral("<"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    lists->addLayout(buttons);
    lists->addWidget(present);
    layout->addLayout(lists);
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        if (QListWidgetItem *row = available->currentItem()) {
            // The new item goes after the selected row: with row 2 selected it is inserted at 3,
            // and with no selection in a toolbar of six it goes to 6, the end.
            const int at = present->currentRow() < 0 ? int(m_toolbarItems.m_toolBarItemList.size())
                                                     : present->currentRow() + 1;
            toolbarInsertItem(row->data(Qt::UserRole).toString(), at);
            fill();
        }
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        toolbarRemoveItemAt(present->currentRow());
        fill();
    });
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::RestoreDefaults);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(box->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, &dialog, [&] {
        // The saved arrangement must be cleared first, or SetupToolbar would read it back instead
        // of the defaults. Force is needed as well, because the existing toolbar has the right
        // name and would otherwise be kept.
        SetUserDefaultValue(kConfigurationKey, QVariant());
        SetupToolbar(true, true);
        fill();
    });
    layout->addWidget(box);
    RunModal(&dialog);
    SynchronizeUserDefault();
}

// Brings the toolbar in line with the kind being listed: it finds the item to press, refreshes
// both pull-down labels, then sets the pressed state of each checkable item and pull-down.
void MainToolbar::selectToolbarItemForListedKind()
{
    if (!m_toolbarItems.m_toolbar)
        return;
    const auto withTag = [this](int tag) -> QAction * {
        for (QAction *item : std::as_const(m_toolbarItems.m_toolBarItemList))
            if (MenuTag(item) == tag)
                return item;
        return nullptr;
    };
    // The listed kind's own item, else the pull-down it is chosen from; kinds of neither leave the
    // selection as it was.
    const ListedKindMarks marks = ListedKindMarksOf(m_main.selectedType());
    QAction *chosen = nullptr;
    switch (marks.kindClass) {
    case ListedKindMarks::Others:
        // A kind with its own item in the toolbar presses that item. One whose tag is zero or
        // less, or whose item the user removed, presses the Others pull-down instead, and if that
        // is missing too, nothing ends up pressed.
        chosen = marks.toolbarTag > 0 && withTag(marks.toolbarTag) ? withTag(marks.toolbarTag)
                                                                   : withTag(kTypeIdOthersGroup);
        break;
    case ListedKindMarks::Query:
        chosen = toolbarItemWithIdentifier(QStringLiteral("Query"));
        break;
    case ListedKindMarks::Security:
        chosen = withTag(kTypeIdSecurityGroup);
        break;
    case ListedKindMarks::None:
        break;
    }
    // The labels are refreshed before the return for unmarked kinds, so they follow the selection
    // even when the pressed item does not change.
    for (QAction *item : std::as_const(m_toolbarItems.m_toolBarItemList)) {
        if (MenuTag(item) == kTypeIdOthersGroup)
            setupToolbarOthersItem(item);
        if (MenuTag(item) == kTypeIdSecurityGroup)
            setupToolbarSecurityItem(item);
    }
    if (marks.kindClass == ListedKindMarks::None)
        return;
    // Exclusivity is lifted so that each action can be set on its own, including none at all when
    // a pull-down is the chosen item. It is restored at the end for the user's clicks.
    m_toolbarItems.m_toolbarSelection->setExclusive(false);
    for (QAction *item : std::as_const(m_toolbarItems.m_toolBarItemList)) {
        const int tag = MenuTag(item);
        QToolButton *pullDown =
            tag == kTypeIdOthersGroup || tag == kTypeIdSecurityGroup ? ButtonOf(item) : nullptr;
        if (pullDown) {
            // The pull-downs do not belong to the action group, so the pressed look is set on the
            // button itself, and the group never clears it.
            pullDown->setCheckable(true);
            pullDown->setChecked(item == chosen);
        } else if (item->isCheckable()) {
            // Setting the check does not emit triggered, so marking an item here does not list its
            // kind again.
            item->setChecked(item == chosen);
        }
    }
    m_toolbarItems.m_toolbarSelection->setExclusive(true);
}
