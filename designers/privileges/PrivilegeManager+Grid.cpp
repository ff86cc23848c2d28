/*
 * Drives the privilege grid of the tree's selected row and its add, filter and save steps. A
 * selection change lists the privileges in force in m_privilegeList, turns them into columns, gets
 * the row's records and sorts their keys into m_privilegeKeys, which are the grid's rows. Cells
 * are found through these two lists, so code that adds or removes records rebuilds the keys
 * afterwards. The Save button doubles as the flag for unsaved edits: while it is enabled, or
 * m_saving is set, a move to another tree row is held back.
 */
#include "designers/privileges/PrivilegeManager.h"

#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/privileges/PrivilegeManagerRules.h"
#include "designers/privileges/PrivilegeManagerStatements.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Alert.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/OwnIcons.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

// Appends one record per privilege to both filter lists of the kind: the one in force, which the
// grid reads, and the working one, which the filter dialog edits. It appends without looking for
// earlier entries, so callers first check that the title is not in m_originalFilterPrivilegeList;
// a second call would list each privilege twice.
void PrivilegeManager::addFilterKind(const QString &title, const QList<int> &privileges)
{
    QList<SelectedPrivilege> &inForce = m_originalFilterPrivilegeList[title];
    QList<SelectedPrivilege> &working = m_filterPrivilegeList[title];
    for (int type : privileges) {
        SelectedPrivilege record;
        record.privType = type;
        record.name = GetStringFromPrivType(type, serverType());
        inForce << record;
        working << record;
    }
}

// Asks the server on the connection's worker the first time and answers from m_systemPrivileges
// after that. An empty answer is not remembered as one, so the next call asks again. Without a
// server the list is empty.
QList<int> PrivilegeManager::systemPrivileges()
{
    if (m_systemPrivileges.isEmpty() && m_server)
        ForCommandOnWorker(m_server->sharedConnection(),
                           [this] { m_systemPrivileges = m_server->GetSupportedPrivs(); });
    return m_systemPrivileges;
}

// Fills m_privilegeList with the privileges shown for the selected tree row, in the order of the
// filter list, so a reordering accepted in the filter dialog also reorders the grid's columns. The
// list is cleared first and stays empty when nothing is selected, for a group other than System,
// and for an object without supported privileges; AddPrivilege then shows an alert instead of its
// panel.
void PrivilegeManager::SetupPrivilegeList()
{
    m_privilegeList.clear();
    const PrivilegeTreeNode *node = selectedNode();
    if (!node)
        return;
    auto selectedOf = [](const QList<SelectedPrivilege> &records) {
        QList<int> types;
        for (const SelectedPrivilege &record : records)
            if (record.selected)
                types << record.privType;
        return types;
    };
    if (node->isGroup()) {
        if (node->groupId != PrivilegeGroup::System || !m_server)
            return;
        // Until the filter dialog has loaded the System kind there is no filter to apply, so the
        // full list is shown.
        const auto found = m_originalFilterPrivilegeList.constFind(QStringLiteral("System"));
        m_privilegeList =
            found == m_originalFilterPrivilegeList.cend() ? systemPrivileges() : selectedOf(*found);
        return;
    }
    const QList<int> supported = supportedPrivileges(node->object.get());
    if (supported.isEmpty())
        return;
    const QString title = GetObjectTypeString(node->object.get());
    // The first object of a kind registers that kind's filter and shows everything it supports;
    // later objects of the same kind get what the filter has selected. The kind is the type's
    // title, so one filter serves all objects with that title.
    if (!m_originalFilterPrivilegeList.contains(title)) {
        addFilterKind(title, supported);
        m_privilegeList = supported;
        return;
    }
    m_privilegeList = selectedOf(m_originalFilterPrivilegeList.value(title));
}

// Expects m_privilegeList to be set up for the selection, since each entry becomes a column.
void PrivilegeManager::DrawPrivTableViewGrid()
{
    QList<PrivilegeColumn> columns{
        {QStringLiteral("Type"), QString(), false, 20},
        {QStringLiteral("Username"), Localized(QStringLiteral("username")), false, 150}};
    // A privilege column is as wide as its header asks (0: the header's own measure).
    for (int type : m_privilegeList)
        columns.append({QString::number(type), GetStringFromPrivType(type, serverType()), false, 0});
    m_gridModel->setColumns(columns);
    // Runs before the widths are set, because the loop below reads the columns back from the model
    // and so sizes them as this call leaves them.
    ExtraDrawPrivTableViewGrid();
    // A titled column fits its title as a selected row draws it, in the header's bold.
    for (int i = 0; i < m_gridModel->columns().size(); ++i) {
        const PrivilegeColumn &column = m_gridModel->columns().at(i);
        if (column.header.isEmpty())
            m_privTableView->setColumnWidth(i, column.width);
        else
            SetColumnWidthShowingTitle(m_privTableView->horizontalHeader(), i, column.width);
    }
}

void PrivilegeManager::DrawUserTableView()
{
    m_userModel->setColumns({{QStringLiteral("Selected"), QString(), true, 25},
                             {QStringLiteral("Type"), QString(), false, 20},
                             {QStringLiteral("Grantee"), Localized(QStringLiteral("grantee")), false, 105}});
    for (int i = 0; i < 3; ++i)
        m_userTableView->setColumnWidth(i, m_userModel->columns().at(i).width);
    m_userTableView->horizontalHeader()->setStretchLastSection(true);
}

// Columns depend on the server's type and version and on whether the selected object is a catalog,
// meaning an object space that is not a schema. The identifiers set here are the ones objectValue
// and setObjectValue receive for this table.
void PrivilegeManager::DrawAddPrivTableViewGrid()
{
    const bool catalog = selectedNode() &&
                         dynamic_cast<const TAdmObjectSpace *>(selectedNode()->object.get()) &&
                         !dynamic_cast<const TAdmSchema *>(selectedNode()->object.get());
    QList<PrivilegeColumn> columns;
    for (const QString &id : PrivilegeAddColumns(serverType(), serverVersion(), catalog)) {
        if (id == QLatin1String("Privilege"))
            columns.append({id, Localized(QStringLiteral("privilege")), false, 170});
        else if (id == QLatin1String("Grant"))
            columns.append({id, Localized(QStringLiteral("grant")), true, 80});
        else
            columns.append(
                {id, id == QLatin1String("Deny") ? QStringLiteral("Deny") : QStringLiteral("Grant Option"),
                 true, 80});
    }
    m_addPrivModel->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_addPrivTableView->setColumnWidth(i, columns.at(i).width);
}

void PrivilegeManager::DrawFilterPrivTableViewGrid()
{
    m_filterModel->setColumns({{QStringLiteral("Selected"), QString(), true, 50},
                               {QStringLiteral("Privilege"), QString(), false, 170}});
    m_filterPrivTableView->setColumnWidth(0, 50);
    m_filterPrivTableView->setColumnWidth(1, 170);
}

// Takes the row order from the keys of the selected node's records, sorted by finderCompare. Grid
// callbacks turn a row number into a record through m_privilegeKeys, so this has to run after
// records are added or removed; replacing a record under its existing key needs just a reload of
// the model.
void PrivilegeManager::rebuildPrivilegeKeys()
{
    m_privilegeKeys = GetSelectedObjectPrivilegeList()->entries.keys();
    std::sort(m_privilegeKeys.begin(), m_privilegeKeys.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    m_gridModel->reload();
}

int PrivilegeManager::numberOfRows(PrivilegeManagerTable table) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        return int(m_privilegeKeys.size());
    case PrivilegeManagerTable::Users:
        return int(m_userList.size());
    case PrivilegeManagerTable::AddPrivileges:
        return int(m_privilegeList.size());
    case PrivilegeManagerTable::Filter:
        // The filter table shows the kind chosen in the type button, and has no rows while that
        // button does not exist.
        return m_privTypeButton ? int(m_filterPrivilegeList.value(m_privTypeButton->currentText()).size())
                                : 0;
    }
    return 0;
}

QVariant PrivilegeManager::objectValue(PrivilegeManagerTable table, const QString &column, int row) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid: {
        const QString key = m_privilegeKeys.value(row);
        // The record can be null, and each column below has an answer for that: the key stands in
        // for the grantee's name, the grantor is empty and a privilege counts as not set.
        const PrivilegeRecord record =
            PrivilegeRecordAt(const_cast<PrivilegeManager *>(this)->GetSelectedObjectPrivilegeList(), key);
        if (column == QLatin1String("Type"))
            return granteeImage(record.get());
        // A grant read from the server is keyed by its grantee and grantor; the row names the grantee,
        // its grantor has a column of its own.
        if (column == QLatin1String("Username"))
            return record ? PrivilegeGranteeName(*record) : key;
        if (column == QLatin1String("Grantor"))
            return record ? record->grantor() : QStringLiteral("");
        // What is left is a privilege column, whose identifier is a number. A privilege missing
        // from the record is passed as -1, the same as for a missing record.
        const int type = column.toInt();
        return GetPrivImage(record ? record->privDict().value(type, -1) : -1);
    }
    case PrivilegeManagerTable::Users: {
        const SelectedUser &entry = m_userList.at(row);
        if (column == QLatin1String("Selected"))
            return entry.selected;
        if (column == QLatin1String("Type"))
            return GetImageFromObject(entry.user.get());
        if (column == QLatin1String("Grantee") && entry.user)
            return entry.user->name();
        return QStringLiteral("");
    }
    case PrivilegeManagerTable::AddPrivileges: {
        const int type = m_privilegeList.value(row);
        if (column == QLatin1String("Privilege"))
            return GetStringFromPrivType(type, serverType());
        // A privilege the user has not touched has no entry in m_addPrivilegeList; it is passed on
        // as no state at all, which keeps it distinct from every stored state.
        const auto state = m_addPrivilegeList.constFind(type);
        return PrivilegeAddCheckShown(
            column, state == m_addPrivilegeList.cend() ? std::nullopt : std::optional<int>(*state));
    }
    case PrivilegeManagerTable::Filter: {
        const SelectedPrivilege record =
            m_filterPrivilegeList.value(m_privTypeButton->currentText()).value(row);
        if (column == QLatin1String("Selected"))
            return record.selected;
        if (column == QLatin1String("Privilege"))
            return record.name;
        return QStringLiteral("");
    }
    }
    return {};
}

void PrivilegeManager::setObjectValue(PrivilegeManagerTable table, const QVariant &value,
                                      const QString &column, int row)
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        setExtraObjectValue(value, column, row);
        break;
    case PrivilegeManagerTable::Users:
        if (column == QLatin1String("Selected") && row < m_userList.size())
            m_userList[row].selected = value.toBool();
        break;
    case PrivilegeManagerTable::AddPrivileges:
        // Each privilege holds a single state, so a tick in one column replaces what another
        // column had set: ticking Grant and then Grant Option for a privilege leaves one entry,
        // the state given for the Grant Option tick.
        if (row < m_privilegeList.size())
            m_addPrivilegeList.insert(m_privilegeList.at(row),
                                      PrivilegeAddStateForCheck(column, value.toBool()));
        break;
    case PrivilegeManagerTable::Filter: {
        QList<SelectedPrivilege> &records = m_filterPrivilegeList[m_privTypeButton->currentText()];
        if (column == QLatin1String("Selected") && row < records.size())
            records[row].selected = value.toBool();
        break;
    }
    }
}

// The grid's identity columns are read-only and everything else in it is a privilege cell. The
// default case serves both the add and the filter table, where the name column is the one that
// cannot be edited.
bool PrivilegeManager::shouldEdit(PrivilegeManagerTable table, const QString &column) const
{
    switch (table) {
    case PrivilegeManagerTable::Grid:
        return column != QLatin1String("Type") && column != QLatin1String("Username") &&
               column != QLatin1String("Grantor");
    case PrivilegeManagerTable::Users:
        return column != QLatin1String("Type") && column != QLatin1String("Grantee");
    default:
        return column != QLatin1String("Privilege");
    }
}

bool PrivilegeManager::cellEnabled(PrivilegeManagerTable table, const QString &column, int row) const
{
    if (table != PrivilegeManagerTable::Users || column != QLatin1String("Selected"))
        return true;
    // A grantee that has a row already (under its name, or from any grantor) is not offered again:
    // a second row of the same grantee would hide which of them Save writes.
    const SelectedUser &entry = m_userList.at(row);
    if (!entry.user)
        return true;
    const PrivilegeRecordDictionary *records =
        const_cast<PrivilegeManager *>(this)->GetSelectedObjectPrivilegeList();
    // Two tests are needed because keys come in two forms. A row added by AddPrivilege is keyed by
    // the plain grantee name, while one read from the server is keyed by grantee and grantor, so
    // there the name has to come from the record.
    for (auto it = records->entries.cbegin(); it != records->entries.cend(); ++it) {
        const PrivilegeRecord record = PrivilegeRecordAt(records, it.key());
        if (it.key() == entry.user->name() || (record && PrivilegeGranteeName(*record) == entry.user->name()))
            return false;
    }
    return true;
}

// Reorders the working filter list by dragging. The grid's columns follow once the filter dialog
// is accepted, and a cancelled dialog restores the old order.
bool PrivilegeManager::acceptDrop(int from, int to)
{
    QList<SelectedPrivilege> &records = m_filterPrivilegeList[m_privTypeButton->currentText()];
    const std::optional<int> target = PrivilegeDropIndex(from, to);
    if (!target || from >= records.size())
        return false;
    // The row is taken out before it is inserted, so the target counts positions in the shortened
    // list: taking A from A, B, C, D and inserting it at 2 gives B, C, A, D.
    records.insert(*target, records.takeAt(from));
    m_filterModel->reload();
    return true;
}

// A click is handed on as an edit with an empty value, leaving setExtraObjectValue to work out the
// change from the column and row.
void PrivilegeManager::OnClickPrivTable(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    setObjectValue(PrivilegeManagerTable::Grid, QStringLiteral(""), m_gridModel->identifierAt(index.column()),
                   index.row());
    m_gridModel->reload();
    // Selected after the reload, so the clicked row ends up selected whatever the reload did to
    // the selection.
    m_privTableView->selectRow(index.row());
}

// The button's enabled state is what mayLeaveSelection and outlineViewSelectionDidChange read as
// "there are unsaved edits", so code that changes a record has to pass true here.
void PrivilegeManager::setSaveEnabled(bool enabled)
{
    // Has to come before the button is disabled: Qt takes the focus from a widget that gets
    // disabled, and hasFocus would then no longer tell that it was here.
    if (!enabled)
        keepFocusFrom(m_saveButton);
    m_saveButton->setEnabled(enabled);
    refreshTitleWithDocumentEdited(enabled);
}

// Moves the focus off a widget about to be disabled, and does nothing when the widget does not
// have it. The grid is preferred; if the grid itself is leaving or is disabled, the tree takes the
// focus and m_gridFocusOnTree records that it is on loan.
void PrivilegeManager::keepFocusFrom(QWidget *leaving)
{
    if (!leaving->hasFocus())
        return;
    if (leaving != m_privTableView && m_privTableView->isEnabled()) {
        m_privTableView->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_privObjectOutlineView->setFocus(Qt::OtherFocusReason);
    m_gridFocusOnTree = true;
}

void PrivilegeManager::returnFocusToGrid()
{
    // The focus goes back only if it is still on the tree. If the user has moved it elsewhere
    // meanwhile, it is left there.
    if (m_gridFocusOnTree && m_privObjectOutlineView->hasFocus() && m_privTableView->isEnabled())
        m_privTableView->setFocus(Qt::OtherFocusReason);
    // The loan lasts while the grid is disabled and ends once it is enabled, even if the focus was
    // not returned, so a later call cannot pull it from a tree the user chose.
    m_gridFocusOnTree = m_gridFocusOnTree && !m_privTableView->isEnabled();
}

// Adds one record for each ticked grantee, all with the privilege states set in the panel. The new
// records live in the selected node's dictionary until Save writes them.
void PrivilegeManager::AddPrivilege()
{
    if (m_privilegeList.isEmpty()) {
        auto *alert = NewSheet(
            QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
            Localized(QStringLiteral("noprivilegeavailable")), QMessageBox::NoButton, view()->window());
        alert->setObjectName(QStringLiteral("noprivilegeavailable"));
        alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    m_addPrivilegePanel->setWindowTitle(Localized(QStringLiteral("addprivilege")));
    DrawAddPrivTableViewGrid();
    m_addPrivilegeList.clear();
    // Ticks survive in m_userList from an earlier use of the panel. A grantee that has gained a
    // row since then is shown disabled, so its tick is removed here; otherwise the loop after the
    // dialog would replace the existing record kept under that name.
    for (SelectedUser &entry : m_userList)
        if (!cellEnabled(PrivilegeManagerTable::Users, QStringLiteral("Selected"),
                         int(&entry - m_userList.data())))
            entry.selected = false;
    m_addPrivModel->reload();
    m_userModel->reload();
    if (RunModal(m_addPrivilegePanel) == 1) {
        PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
        for (const SelectedUser &entry : m_userList) {
            if (!entry.selected || !entry.user)
                continue;
            auto record = std::make_shared<TAdmObjectPrivDef>();
            record->setGrantee(entry.user);
            record->setGranteeName(entry.user->name());
            record->setPrivDict(m_addPrivilegeList);
            records->entries.insert(entry.user->name(), record);
        }
        rebuildPrivilegeKeys();
        setSaveEnabled(true);
    }
    m_addPrivilegePanel->hide();
}

// Gives every privilege in the add panel the same state. Clearing first drops any entry for a
// privilege that is not listed now.
void PrivilegeManager::setPrivilegeOnAddPrivTable(int state)
{
    m_addPrivilegeList.clear();
    for (int type : m_privilegeList)
        m_addPrivilegeList.insert(type, state);
    m_addPrivModel->reload();
}

void PrivilegeManager::DeletePrivilege()
{
    const QModelIndexList rows = m_privTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The rows are translated through m_privilegeKeys, which stays unchanged during the loop, so
    // removing one record does not shift the rows still to be handled. The rebuild comes after the
    // last removal for that reason.
    PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
    for (const QModelIndex &row : rows)
        records->entries.remove(m_privilegeKeys.value(row.row()));
    rebuildPrivilegeKeys();
    setSaveEnabled(true);
}

// Replaces the privileges of each selected row with one state for all the privileges listed in the
// grid. Rows without a record are skipped.
void PrivilegeManager::setPrivilegeForSelectedRow(int state)
{
    const QModelIndexList rows = m_privTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    PrivilegeRecordDictionary *records = GetSelectedObjectPrivilegeList();
    for (const QModelIndex &row : rows) {
        const QString key = m_privilegeKeys.value(row.row());
        const PrivilegeRecord record = PrivilegeRecordAt(records, key);
        if (!record)
            continue;
        // A copy: the loaded lists keep their own records.
        auto edited = std::make_shared<TAdmObjectPrivDef>(*record);
        edited->privDict().clear();
        for (int type : m_privilegeList)
            edited->privDict().insert(type, state);
        records->entries.insert(key, edited);
    }
    // The records were replaced under their old keys, so the row order still holds and the keys
    // need no rebuild.
    m_gridModel->reload();
    setSaveEnabled(true);
}

// Opens the filter dialog on the kind of the selected object. The dialog edits the working lists;
// accepting copies them over the lists in force and redraws the grid, and cancelling copies the
// lists in force back over the working ones.
void PrivilegeManager::FilterPrivilege()
{
    m_privTypeButton->setCurrentIndex(0);
    const PrivilegeTreeNode *node = selectedNode();
    if (node && node->object) {
        const QString title = GetObjectTypeString(node->object.get());
        const int index = m_privTypeButton->findText(title);
        // Titles outside these five, and titles the button does not offer, are left to
        // ExtraSetupPrivTypeButton.
        if (index >= 0 && QStringList{"Catalog", "Schema", "Table", "View", "Column"}.contains(title))
            m_privTypeButton->setCurrentIndex(index);
        else
            ExtraSetupPrivTypeButton(node->object.get());
    }
    // Called directly because a combo box does not signal a change when it is set to the index it
    // already has, and the chosen kind may still have to be loaded.
    FilterPrivilegeTypeChanged();
    if (RunModal(m_filterPrivilegePanel) == 1) {
        for (auto it = m_filterPrivilegeList.cbegin(); it != m_filterPrivilegeList.cend(); ++it)
            m_originalFilterPrivilegeList.insert(it.key(), it.value());
        // The columns are drawn from m_privilegeList, so the list is set up first.
        SetupPrivilegeList();
        DrawPrivTableViewGrid();
        m_gridModel->reload();
    } else {
        for (auto it = m_originalFilterPrivilegeList.cbegin(); it != m_originalFilterPrivilegeList.cend();
             ++it)
            m_filterPrivilegeList.insert(it.key(), it.value());
    }
    m_filterPrivilegePanel->hide();
}

// Loads the privileges of the chosen kind the first time it is shown. Supported privileges are
// asked of an object, so an empty instance for the connection stands in for the kind. A kind that
// yields none is not registered and is asked for again next time.
void PrivilegeManager::FilterPrivilegeTypeChanged()
{
    const QString title = m_privTypeButton->currentText();
    if (!m_originalFilterPrivilegeList.contains(title) && m_server) {
        const std::shared_ptr<SQLConnectionBase> connection = m_server->sqlConnection();
        QList<int> privileges;
        if (title == QLatin1String("System")) {
            privileges = systemPrivileges();
        } else if (title == QLatin1String("Table")) {
            auto table = TAdmTable::GetInstanceByContext(connection);
            table->setConnection(connection);
            privileges = supportedPrivileges(table.get());
        } else if (title == QLatin1String("View")) {
            auto view = TAdmView::GetInstanceByContext(connection);
            view->setConnection(connection);
            privileges = supportedPrivileges(view.get());
        } else if (title == QLatin1String("Column")) {
            privileges = supportedPrivileges(TAdmFieldDef::GetInstanceByContext(connection).get());
        } else if (QStringList{"Stored Routine", "Function", "Procedure and Function", "Stored Procedure"}
                       .contains(title)) {
            auto routine = TAdmStoredProc::GetInstanceByContext(connection);
            // The routine itself is given no connection; it gets a holder schema tied to the
            // server instead.
            auto holder = TAdmSchema::GetInstanceByContext(connection);
            holder->setServer(m_server);
            routine->setHolder(holder);
            privileges = supportedPrivileges(routine.get());
        } else if (const TAdmObjectPtr prototype = GetExtraObjectSelectedForFilter()) {
            privileges = supportedPrivileges(prototype.get());
        }
        if (!privileges.isEmpty())
            addFilterKind(title, privileges);
    }
    m_filterModel->reload();
}

void PrivilegeManager::setAllPrivilegeSelection(bool flag)
{
    for (SelectedPrivilege &record : m_filterPrivilegeList[m_privTypeButton->currentText()])
        record.selected = flag;
    m_filterModel->reload();
}

// Writes the edits. When saveChanges returns true, m_saving stays set until saveEnded and holds
// the tree on this row. The button is disabled in both cases, which marks the edits as no longer
// pending.
void PrivilegeManager::SaveButton()
{
    if (saveChanges()) {
        m_saving = true;
        RefreshPrivileges();
        rebuildPrivilegeKeys();
    }
    setSaveEnabled(false);
}

// Ends a save and then runs the move that was waiting for it. When the save was lost that move is
// dropped, so the selection stays on the row with the edits.
void PrivilegeManager::saveEnded(bool lost)
{
    m_saving = false;
    // Taken out of the member before it is run, because the move can lead to another save that
    // sets m_afterSave anew.
    std::function<void()> next = std::move(m_afterSave);
    m_afterSave = nullptr;
    if (lost) {
        // Nothing says what reached the server: the edits stay on screen for another Save.
        setSaveEnabled(true);
        return;
    }
    if (next)
        next();
}

// Asks what to do with unsaved edits before the selection moves. With the button disabled or
// absent there are none, and the move goes ahead without a question.
PrivilegeManager::Leave PrivilegeManager::mayLeaveSelection()
{
    if (!m_saveButton || !m_saveButton->isEnabled())
        return Leave::Go;
    // The question names the row whose privileges were edited: there is no record to speak of.
    const QString row = m_treeModel->indexOf(m_selected).data().toString();
    QMessageBox box(QMessageBox::Question, Localized(QStringLiteral("privilegemanager")),
                    LocalizedWithArguments(QStringLiteral("wanttosaveprivileges"), {row}),
                    QMessageBox::NoButton, view()->window());
    box.setObjectName(QStringLiteral("wanttosave"));
    // The row's name is shown as it is; automatic format detection could read a name containing
    // tags as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(Localized(QStringLiteral("save")), QMessageBox::AcceptRole);
    QPushButton *discard =
        box.addButton(Localized(QStringLiteral("donotsave")), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    RunModal(&box);
    if (box.clickedButton() == save)
        return Leave::SaveFirst;
    // Anything but Save or the discard button means staying, so closing the box with Escape keeps
    // the edits.
    return box.clickedButton() == discard ? Leave::Go : Leave::Stay;
}

// Saves the current row and moves to the target once the save is in. A null target means that no
// row is to be selected afterwards.
void PrivilegeManager::saveThenSelect(const PrivilegeTreeNode *target)
{
    // The node may be gone by the time the save ends. The weak pointer to its life marker tells so
    // without touching the node, and the move is then skipped.
    std::weak_ptr<int> alive = target ? std::weak_ptr<int>(target->life) : std::weak_ptr<int>();
    m_afterSave = [this, target, alive] {
        if (target && !alive.expired())
            selectNode(target);
    };
    SaveButton();
    if (!m_saving) {
        // Nothing to write: the edits equal what was loaded.
        std::function<void()> next = std::move(m_afterSave);
        m_afterSave = nullptr;
        next();
    }
}

// Lets a selection change through at once when nothing is unsaved, and otherwise settles the edits
// first. m_selected is the row the grid stands for, while selectedNode gives the tree's current
// row; the two differ between the click and the end of this method.
void PrivilegeManager::outlineViewSelectionDidChange()
{
    // The selectNode calls below change the selection themselves; the flag stops those changes
    // from coming through here again.
    if (m_restoringSelection)
        return;
    const PrivilegeTreeNode *now = selectedNode();
    if (now == m_selected)
        return;
    if (m_saving || (m_saveButton && m_saveButton->isEnabled())) {
        // The grid reads the records of the tree's current row: while the question is open the tree
        // is back on the row the edits belong to, so the grid behind it keeps showing them. They stay
        // (Cancel) or are saved with that row and the move follows once the save is in; the selection
        // stays on a row whose edits are being saved until the save ended.
        m_restoringSelection = true;
        selectNode(m_selected);
        const Leave leave = m_saving ? Leave::Stay : mayLeaveSelection();
        // The edits are discarded, so the tree goes to the new row while the flag is still set,
        // and the rest of this call loads it.
        if (leave == Leave::Go)
            selectNode(now);
        m_restoringSelection = false;
        // Started after the flag is cleared, since the move that follows the save has to pass
        // through this method in full to load its row.
        if (leave == Leave::SaveFirst)
            saveThenSelect(now);
        if (leave != Leave::Go)
            return;
    }
    // The order matters: the privilege list reads the new selection, the columns read that list,
    // and the keys are rebuilt after privilegesForNewSelection has run for the row. Disabling Save
    // comes last, so the new row starts without unsaved edits.
    m_selected = now;
    SetupPrivilegeList();
    DrawPrivTableViewGrid();
    privilegesForNewSelection();
    rebuildPrivilegeKeys();
    setSaveEnabled(false);
}
