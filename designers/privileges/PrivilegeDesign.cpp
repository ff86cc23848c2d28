/*
 * Runs the object-privilege page and the modal add dialog over two sets of data: the entries being
 * edited and the rows and tree of one dialog run. Table models ask the editor for counts and
 * cells, and it tells the tables apart by model pointer, passing unknown ones to the subclass
 * hooks. Clicks and menu actions change the data first, then reload the model and raise the
 * delegate's modified flag. The dialog works on its own rows and tree, which reach the edited
 * entries only after a nonzero result from its modal run.
 */
#include "designers/privileges/PrivilegeDesign.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/privileges/PrivilegeManager.h"
#include "designers/privileges/PrivilegeState.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Pairs the key of a localized group title with the letter its icon is stored under in
// m_kindImages. Letters are case-sensitive: "D" is databases while "d" is directories, and "L" is
// languages while "l" is java.
const char *const kGroupImages[][2] = {
    {"tables", "T"},      {"views", "V"},   {"functions", "F"},         {"databases", "D"},
    {"tablespaces", "B"}, {"schemas", "S"}, {"languages", "L"},         {"triggerfuncs", "R"},
    {"directories", "d"}, {"java", "l"},    {"materializedviews", "M"}, {"packages", "K"},
    {"sequences", "Q"},   {"types", "Y"},
};

// The fixed columns that describe the object. On the object page every other column identifier is
// taken as a privilege name, so a new descriptive column has to be listed here as well as handled
// in objectValue, or clicks on it would be treated as privilege changes.
QStringList kindColumns()
{
    return {QStringLiteral("Type"), QStringLiteral("Database"), QStringLiteral("Schema"),
            QStringLiteral("Name")};
}
} // namespace

// The page is built here, while virtual calls still resolve to this base class, so nothing on it
// may depend on a subclass hook at this point. The dialog waits until its first opening, when
// allowsDeny gives the subclass's answer.
PrivilegeDesign::PrivilegeDesign()
{
    // The state constants double as indexes into this four-element array, and getImageByPrivilege
    // relies on the same 0 to 3 range.
    m_stateImages[PrivilegeStateNone] = OwnIcon(QStringLiteral("OV_Revoke"));
    m_stateImages[PrivilegeStateGranted] = OwnIcon(QStringLiteral("OV_Grant"));
    m_stateImages[PrivilegeStateGrantOption] = OwnIcon(QStringLiteral("OV_Grant_Option"));
    m_stateImages[PrivilegeStateDenied] = OwnIcon(QStringLiteral("OV_Deny"));
    setKindImage(PrivilegeKind::Table, QStringLiteral("OV_Table"));
    setKindImage(PrivilegeKind::View, QStringLiteral("OV_View"));
    setKindImage(PrivilegeKind::Procedure, QStringLiteral("OV_Procedure"));
    setKindImage(PrivilegeKind::Function, QStringLiteral("OV_Function"));
    setKindImage(PrivilegeKind::Column, QStringLiteral("OV_Column"));
    buildObjectPrivilegePage();
}

// Both pointers are QPointers, so a widget already destroyed elsewhere reads as null and its
// delete does nothing. Deleting in the body also takes down the child views and their models while
// the lists those models query still exist.
PrivilegeDesign::~PrivilegeDesign()
{
    // The page may sit in a designer's tab view; the editor owns it either way.
    delete m_objectPrivilegeTabViewItem;
    delete m_addObjectPrivilegeWindow;
}

// A second call for the same kind replaces its icon. A kind without an entry yields a null icon on
// lookup.
void PrivilegeDesign::setKindImage(char kind, const QString &imageName)
{
    m_kindImages.insert(kind, OwnIcon(imageName));
}

void PrivilegeDesign::buildObjectPrivilegePage()
{
    m_objectPrivilegeTabViewItem = new QWidget;
    m_objectPrivilegeTabViewItem->setObjectName(QStringLiteral("O"));
    auto *layout = new QVBoxLayout(m_objectPrivilegeTabViewItem);
    m_objectPrivilegeTableView = new QTableView(m_objectPrivilegeTabViewItem);
    m_objectPrivilegeTableView->setObjectName(QStringLiteral("objectPrivilegeTableView"));
    m_objectPrivilegeTableModel = new PrivilegeTableModel(this, m_objectPrivilegeTableView);
    m_objectPrivilegeTableView->setModel(m_objectPrivilegeTableModel);
    m_objectPrivilegeTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In-place editors are off because a privilege cell changes on a plain click, which goes
    // through OnClickObjectPrivilegeTable.
    m_objectPrivilegeTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_objectPrivilegeTableView->verticalHeader()->hide();
    connect(m_objectPrivilegeTableView, &QTableView::clicked, this,
            [this](const QModelIndex &index) { OnClickObjectPrivilegeTable(index); });
    layout->addWidget(m_objectPrivilegeTableView);
    // The page starts empty: its button says how objects come onto it (the menu offers it too).
    auto *add =
        new QPushButton(Localized(QStringLiteral("addobjectprivilege")), m_objectPrivilegeTabViewItem);
    add->setObjectName(QStringLiteral("addObjectPrivilegeButton"));
    connect(add, &QPushButton::clicked, this, [this] { addObjectPrivilege(); });
    auto *bar = new QHBoxLayout;
    bar->addWidget(add);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_objectMenu = new QMenu(m_objectPrivilegeTableView);
    // Titles, actions and m_objectMenuItems run in parallel, and the header's accessors read fixed
    // slots: 0 grant, 1 grant option, 2 deny, 3 revoke. Reordering one means reordering all of
    // them.
    const char *const titles[] = {"grantselected", "grantoptionselected", "denyselected", "revokeselected"};
    void (PrivilegeDesign::*const actions[])(QObject *) = {
        &PrivilegeDesign::GrantSelected, &PrivilegeDesign::GrantOptionSelected,
        &PrivilegeDesign::DenySelected, &PrivilegeDesign::RevokeSelected};
    for (int i = 0; i < 4; ++i) {
        QAction *item = m_objectMenu->addAction(Localized(QString::fromLatin1(titles[i])));
        // The action passes itself as sender, which is how bulkAction learns which menu was used.
        // The member pointer is captured by value because the local array is gone by the time the
        // action fires.
        connect(item, &QAction::triggered, this,
                [this, item, action = actions[i]] { (this->*action)(item); });
        m_objectMenuItems[i] = item;
    }
    m_objectMenu->addSeparator();
    m_addObjectPrivilegeMenuItem = m_objectMenu->addAction(Localized(QStringLiteral("addobjectprivilege")));
    connect(m_addObjectPrivilegeMenuItem, &QAction::triggered, this, [this] { addObjectPrivilege(); });
    m_objectPrivilegeTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates for a scrolling view, hence the mapping
    // through the viewport and not the table itself.
    connect(m_objectPrivilegeTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_objectMenu->popup(m_objectPrivilegeTableView->viewport()->mapToGlobal(at));
    });
}

// Called once, on the first opening; later runs reuse the same window. The tree model is created
// here but not attached, since addObjectPrivilege attaches it for each run and detaches it
// afterwards.
void PrivilegeDesign::buildAddObjectPrivilegeWindow()
{
    // The dialog has no parent, so the destructor has to delete it.
    m_addObjectPrivilegeWindow = new QDialog;
    m_addObjectPrivilegeWindow->setObjectName(QStringLiteral("addObjectPrivilegeWindow"));
    m_addObjectPrivilegeWindow->setWindowTitle(Localized(QStringLiteral("addobjectprivilege")));
    m_addObjectPrivilegeWindow->resize(620, 420);
    auto *layout = new QVBoxLayout(m_addObjectPrivilegeWindow);
    auto *split = new QSplitter(m_addObjectPrivilegeWindow);
    m_addObjPrivOutlineView = new QTreeView(split);
    m_addObjPrivOutlineView->setObjectName(QStringLiteral("addObjPriv_objectOutlineView"));
    m_addObjPrivOutlineView->setHeaderHidden(true);
    m_addObjPrivOutlineView->setItemDelegate(new KRVImageAndTextCell(m_addObjPrivOutlineView));
    m_treeModel = new PrivilegeObjectTreeModel(this, m_addObjPrivOutlineView);
    m_addObjPrivTableView = new QTableView(split);
    m_addObjPrivTableView->setObjectName(QStringLiteral("addObjPriv_objectPrivilegeTableView"));
    m_addObjPrivTableView->verticalHeader()->hide();
    m_rowsModel = new PrivilegeTableModel(this, m_addObjPrivTableView);
    m_addObjPrivTableView->setModel(m_rowsModel);
    split->addWidget(m_addObjPrivOutlineView);
    split->addWidget(m_addObjPrivTableView);
    layout->addWidget(split);

    m_rowMenu = new QMenu(m_addObjPrivTableView);
    const char *const titles[] = {"grantall", "grantoptionall", "denyall", "revokeall"};
    // These are the same four handlers as on the page's menu. Only the sender differs, and it
    // makes bulkAction change every dialog row instead of the selected objects.
    void (PrivilegeDesign::*const actions[])(QObject *) = {
        &PrivilegeDesign::GrantSelected, &PrivilegeDesign::GrantOptionSelected,
        &PrivilegeDesign::DenySelected, &PrivilegeDesign::RevokeSelected};
    for (int i = 0; i < 4; ++i) {
        // Without Deny, slot 2 stays null and revoke keeps slot 3, so the accessors' fixed indexes
        // still hold. Callers of the deny accessor must then expect null.
        if (i == 2 && !allowsDeny())
            continue;
        QAction *item = m_rowMenu->addAction(Localized(QString::fromLatin1(titles[i])));
        connect(item, &QAction::triggered, this,
                [this, item, action = actions[i]] { (this->*action)(item); });
        m_rowMenuItems[i] = item;
    }
    m_addObjPrivTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_addObjPrivTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_rowMenu->popup(m_addObjPrivTableView->viewport()->mapToGlobal(at));
    });

    auto *buttons = new QDialogButtonBox(m_addObjectPrivilegeWindow);
    buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancel"));
    buttons->addButton(Localized(QStringLiteral("save")), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("Save"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PrivilegeDesign::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrivilegeDesign::Cancel);
    layout->addWidget(buttons);
}

std::unique_ptr<PrivilegeDesign> CreateOraclePrivilegeDesign(); // PrivilegeDesign_oracle.cpp

std::unique_ptr<PrivilegeDesign> PrivilegeDesign::GetInstanceByContext()
{
    return CreateOraclePrivilegeDesign();
}

// Example with pages A, B, C and index 1: C and then B come off, each prepended so that the saved
// list reads B, C; the new page is added and the result is A, new, B, C. A negative index puts the
// page first, and one at or beyond the count puts it last.
void InsertTabViewItem(KRVTabView *tabView, int index, QWidget *page, const QString &label)
{
    // The tab view appends only: the pages from index on come off and go back after the new one.
    QList<std::pair<QWidget *, QString>> after;
    while (tabView->numberOfTabViewItems() > std::max(index, 0)) {
        const int last = tabView->numberOfTabViewItems() - 1;
        after.prepend({tabView->widget(last), tabView->labelAt(last)});
        tabView->removeTabViewItem(last);
    }
    tabView->addTabViewItem(page, label);
    for (const auto &[widget, text] : after)
        tabView->addTabViewItem(widget, text);
}

void PrivilegeDesign::insertIntoTabView(KRVTabView *tabView, int index)
{
    InsertTabViewItem(tabView, index, m_objectPrivilegeTabViewItem,
                      Localized(QStringLiteral("objectprivileges")));
}

// Oracle is the answer until a connection is set, so privilege names can be looked up before then.
int PrivilegeDesign::serverType() const
{
    return m_connection ? m_connection->serverType() : kServerTypeOracle;
}

// Does nothing without a delegate. Comparing first spares the designer repeated notifications when
// many edits follow one another.
void PrivilegeDesign::setModifiedFlag(bool flag)
{
    if (m_delegate && m_delegate->modifiedFlag() != flag)
        m_delegate->setModifiedFlag(flag);
}

// The names are sorted after translation to display text, so the result does not follow the order
// of the given types. Duplicate types give duplicate names.
QStringList PrivilegeDesign::preparePrivilegeNameList(const QList<int> &types) const
{
    QStringList names;
    for (int type : types)
        names << PrivilegeManager::GetStringFromPrivType(type, serverType());
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    return names;
}

// A state outside 0 to 3 gives a null icon, which objectValue turns into an empty cell.
QIcon PrivilegeDesign::getImageByPrivilege(int state) const
{
    return state >= 0 && state <= 3 ? m_stateImages[state] : QIcon();
}

// Ordinary kinds are looked up directly and groupName is ignored. A group node carries only its
// localized title, so the title is compared with each localized key: a title equal to the text for
// "tables" leads to the letter T and the icon stored under it. An empty or unknown title, or a
// letter with no registered icon, gives a null icon.
QIcon PrivilegeDesign::getImageByType(char kind, const QString &groupName) const
{
    if (kind != PrivilegeKind::Group)
        return m_kindImages.value(kind);
    if (groupName.isEmpty())
        return {};
    for (const auto &row : kGroupImages) {
        if (Localized(QString::fromLatin1(row[0])) == groupName)
            return m_kindImages.value(row[1][0]);
    }
    return {};
}

void PrivilegeDesign::reloadObjectPrivilegeTable()
{
    m_objectPrivilegeTableModel->reload();
}

// Chooses the target by searching for sender in the two menus' action arrays. Page actions set
// state on the selected entries, dialog actions apply rowRule to all rows, and any other sender,
// null included, goes to the subclass through extra.
void PrivilegeDesign::bulkAction(QObject *sender, int state, void (*rowRule)(PrivilegeMapping &),
                                 void (PrivilegeDesign::*extra)(QObject *))
{
    const bool objectMenu = std::find(std::begin(m_objectMenuItems), std::end(m_objectMenuItems), sender) !=
                            std::end(m_objectMenuItems);
    // The null test matters because this array holds null slots before the dialog is built, and
    // slot 2 stays null without Deny. A null sender would otherwise match one of them.
    const bool rowMenu = sender && std::find(std::begin(m_rowMenuItems), std::end(m_rowMenuItems), sender) !=
                                       std::end(m_rowMenuItems);
    if (objectMenu && sender) {
        QList<TAdmObjectPrivilegePtr> selected;
        QModelIndexList rows = m_objectPrivilegeTableView->selectionModel()->selectedRows();
        // The selection model promises no row order, so sorting makes the entries change from top
        // to bottom.
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        bool changed = false;
        for (const QModelIndex &row : rows) {
            // value() gives a null pointer for a row beyond the list, and the next test skips it.
            // Only entries whose state really changed are marked, so an action without effect
            // leaves the modified flag alone.
            const TAdmObjectPrivilegePtr entry = m_modifiedObjectPrivilegeList.value(row.row());
            if (entry && SetEntriesPrivilegeState({entry}, state)) {
                markDBObjectModified(*entry);
                changed = true;
            }
        }
        if (changed) {
            reloadObjectPrivilegeTable();
            setModifiedFlag(true);
        }
    } else if (rowMenu) {
        // These rows are still a draft, so the modified flag stays untouched until the dialog is
        // saved and its rows become entries.
        for (PrivilegeMapping &row : m_newPrivPrivileges)
            rowRule(row);
        m_rowsModel->reload();
    } else {
        (this->*extra)(sender);
    }
}

// For dialog rows the rule sets grant and clears deny but leaves the grant option as it is: a row
// with grant and option both on keeps both.
void PrivilegeDesign::GrantSelected(QObject *sender)
{
    bulkAction(
        sender, PrivilegeStateGranted, [](PrivilegeMapping &r) { r.setGrant(true), r.setDeny(false); },
        &PrivilegeDesign::extraGrantSelected);
}

// For dialog rows the option implies the grant, so both are set, and deny is cleared because it
// excludes them.
void PrivilegeDesign::GrantOptionSelected(QObject *sender)
{
    bulkAction(
        sender, PrivilegeStateGrantOption,
        [](PrivilegeMapping &r) { r.setGrant(true), r.setGrantOption(true), r.setDeny(false); },
        &PrivilegeDesign::extraGrantOptionSelected);
}

void PrivilegeDesign::DenySelected(QObject *sender)
{
    bulkAction(
        sender, PrivilegeStateDenied,
        [](PrivilegeMapping &r) { r.setGrant(false), r.setGrantOption(false), r.setDeny(true); },
        &PrivilegeDesign::extraDenySelected);
}

void PrivilegeDesign::RevokeSelected(QObject *sender)
{
    bulkAction(
        sender, PrivilegeStateNone,
        [](PrivilegeMapping &r) { r.setGrant(false), r.setGrantOption(false), r.setDeny(false); },
        &PrivilegeDesign::extraRevokeSelected);
}

// Blocks until the dialog closes. The tree, rows and counters are reset before the run and cleared
// after it, while m_nameLists is kept for later openings.
int PrivilegeDesign::addObjectPrivilege()
{
    if (!m_addObjectPrivilegeWindow)
        buildAddObjectPrivilegeWindow();
    drawAddObjectPrivilegeTableView();
    AutosaveTableColumns(m_addObjPrivTableView->horizontalHeader(),
                         QStringLiteral("addObjPriv_objectOutlineView"));
    m_newPrivObjectTree.clear();
    m_treeMade = false;
    m_newPrivPrivileges.clear();
    m_counters = {};
    // Attached only after the old nodes are cleared and m_treeMade is false, so the view starts
    // from a fresh tree.
    m_addObjPrivOutlineView->setModel(m_treeModel);
    m_rowsModel->reload();
    // RunModal does not return until the dialog closes, so the signal is queued to fire from the
    // event loop that runs meanwhile. The visibility test drops it if the dialog has already gone.
    QTimer::singleShot(0, this, [this] {
        if (m_addObjectPrivilegeWindow && m_addObjectPrivilegeWindow->isVisible())
            emit addObjectPrivilegeWindowShown();
    });
    const int code = RunModal(m_addObjectPrivilegeWindow);
    // On cancel this block is skipped and the edited entries stay as they were, because ticks and
    // row edits touched only the dialog's own data.
    if (code != 0) {
        // Rows with neither grant nor deny ask for nothing and are dropped before the entries are
        // made. The grant option alone does not keep a row.
        m_newPrivPrivileges.erase(
            std::remove_if(m_newPrivPrivileges.begin(), m_newPrivPrivileges.end(),
                           [](const PrivilegeMapping &r) { return !r.grant() && !r.deny(); }),
            m_newPrivPrivileges.end());
        addPrivsWithArray(m_newPrivObjectTree);
        reloadObjectPrivilegeTable();
    }
    // The view lets go of the model before the nodes are released, so it holds no indexes into a
    // tree that is being cleared.
    m_addObjPrivOutlineView->setModel(nullptr);
    m_newPrivObjectTree.clear();
    m_treeMade = false;
    m_newPrivPrivileges.clear();
    m_rowsModel->reload();
    m_addObjectPrivilegeWindow->hide();
    return code;
}

// Focus is cleared before done() so that a value still being typed reaches the rows;
// addObjectPrivilege reads them as soon as the modal run ends.
void PrivilegeDesign::Save()
{
    if (QWidget *editor = m_addObjPrivTableView->focusWidget())
        editor->clearFocus(); // ends editing in the rows
    m_addObjectPrivilegeWindow->done(1);
}

void PrivilegeDesign::Cancel()
{
    m_addObjectPrivilegeWindow->done(0);
}

// Entries from the old size onward are treated as the new ones. With 5 entries before and 7 after,
// indexes 5 and 6 are marked modified and given their grant-option setting. The modified flag
// follows the returned result and not the growth of the list.
void PrivilegeDesign::addPrivsWithArray(const QList<TAdmObjectTreeNodePtr> &nodes)
{
    const qsizetype before = m_modifiedObjectPrivilegeList.size();
    const bool applied = AddPrivsWithArray(nodes, m_newPrivPrivileges, m_nameLists, serverType(),
                                           m_modifiedObjectPrivilegeList, false);
    for (qsizetype i = before; i < m_modifiedObjectPrivilegeList.size(); ++i) {
        markDBObjectModified(*m_modifiedObjectPrivilegeList[i]);
        setObjPrivAllowGrantOption(*m_modifiedObjectPrivilegeList[i]);
    }
    if (applied)
        setModifiedFlag(true);
}

// Recomputes which privileges the current counters allow and brings the rows into line with them,
// so m_counters has to be up to date before this is called.
void PrivilegeDesign::updateAddObjPrivTableView()
{
    UpdatePrivilegeRows(m_newPrivPrivileges, OfferedPrivilegeNames(m_counters, m_nameLists));
    m_rowsModel->reload();
}

// The rows are rebuilt only when TickPrivilegeNode returns true, after it has been given the
// counters to update.
void PrivilegeDesign::setNodeTicked(TAdmObjectTreeNode &node, bool ticked)
{
    if (TickPrivilegeNode(node, ticked, m_counters))
        updateAddObjPrivTableView();
}

void PrivilegeDesign::OnClickObjectPrivilegeTable(const QModelIndex &index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return;
    // The value argument is not read for this table: the column names the privilege and the entry
    // works out its next state itself.
    setObjectValue(m_objectPrivilegeTableModel, QStringLiteral(""),
                   m_objectPrivilegeTableModel->identifierAt(index.column()), index.row());
    reloadObjectPrivilegeTable();
}

int PrivilegeDesign::numberOfRowsInTableView(const PrivilegeTableModel *table) const
{
    if (table == m_objectPrivilegeTableModel)
        return static_cast<int>(m_modifiedObjectPrivilegeList.size());
    if (table == m_rowsModel)
        return static_cast<int>(m_newPrivPrivileges.size());
    return extraNumberOfRowsInTableView(table);
}

// Returns one cell for whichever table asks. On the object page the descriptive columns are
// handled first, and any other column is looked up as a privilege and shown as a state icon. A row
// out of range gives an empty variant.
QVariant PrivilegeDesign::objectValue(const PrivilegeTableModel *table, const QString &column, int row) const
{
    if (table == m_objectPrivilegeTableModel) {
        const TAdmObjectPrivilegePtr entry = m_modifiedObjectPrivilegeList.value(row);
        if (!entry)
            return {};
        const char kind = entry->type();
        if (column == QLatin1String("Type"))
            return getImageByType(kind, QString());
        if (column == QLatin1String("Database"))
            return kind == PrivilegeKind::Tablespace ? QStringLiteral("") : entry->databaseName();
        // The schema cell is blank for databases, tablespaces, directories and languages, matching
        // the letters in kGroupImages.
        if (column == QLatin1String("Schema"))
            return QByteArray("DBdL").contains(kind) ? QStringLiteral("") : entry->schemaName();
        if (column == QLatin1String("Name")) {
            if (kind == PrivilegeKind::Column)
                return QStringLiteral("%1 (%2)").arg(entry->objectName(), entry->columnName());
            // For these two kinds the object is already named by the Database or Schema column, so
            // Name stays blank.
            if (kind == PrivilegeKind::Database || kind == PrivilegeKind::Schema)
                return QStringLiteral("");
            // Only the listed letters show an object name. A new kind has to be added here, or its
            // Name cell stays empty.
            return QByteArray("BFJKLMPQRTVYdjl").contains(kind) ? QVariant(entry->objectName()) : QVariant();
        }
        const QIcon image = getImageByPrivilege(entry->privilege(column));
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (table == m_rowsModel) {
        if (row < 0 || row >= m_newPrivPrivileges.size())
            return {};
        const PrivilegeMapping &mapping = m_newPrivPrivileges.at(row);
        if (column == QLatin1String("Permission") || column == QLatin1String("Privilege"))
            return mapping.privilegeName();
        if (column == QLatin1String("Grant"))
            return mapping.grant();
        if (column == QLatin1String("WithGrantOption"))
            return mapping.grantOption();
        if (column == QLatin1String("Deny"))
            return mapping.deny();
        return {};
    }
    return extraObjectValue(table, column, row);
}

// The object page accepts changes in privilege columns only, and the dialog rows in everything
// except the privilege's name.
bool PrivilegeDesign::shouldEditTableColumn(const PrivilegeTableModel *table, const QString &column,
                                            int row) const
{
    if (table == m_objectPrivilegeTableModel)
        return !kindColumns().contains(column);
    if (table == m_rowsModel)
        return column != QLatin1String("Permission") && column != QLatin1String("Privilege");
    return extraShouldEditTableColumn(table, column, row);
}

// For the object page, value is ignored and the call advances the entry's state. For the dialog
// rows, value is the new setting of the named column. Tables other than these two are left alone,
// so a subclass with its own tables has to override this.
void PrivilegeDesign::setObjectValue(PrivilegeTableModel *table, const QVariant &value, const QString &column,
                                     int row)
{
    if (table == m_objectPrivilegeTableModel) {
        const TAdmObjectPrivilegePtr entry = m_modifiedObjectPrivilegeList.value(row);
        // A negative state marks a privilege that cannot be set on this entry, so a click there
        // changes nothing and leaves the modified flag alone.
        if (!entry || kindColumns().contains(column) || entry->privilege(column) < 0)
            return;
        entry->setPrivilegeOnClick(column);
        setModifiedFlag(true);
        markDBObjectModified(*entry);
        return;
    }
    if (table == m_rowsModel) {
        // allowsDeny is passed along so that the row rule knows whether Deny exists on this
        // server. The reload refreshes the whole table, so other columns altered by the same
        // change are redrawn too.
        if (row >= 0 && row < m_newPrivPrivileges.size())
            SetPrivilegeRowValue(m_newPrivPrivileges[row], column, value.toBool(), allowsDeny());
        m_rowsModel->reload();
    }
}
