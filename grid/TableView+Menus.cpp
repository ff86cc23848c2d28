// The table data window's menus: File (designers, query, import, export), Edit (the grid's commands,
// display switches, columns) and the grid's context menu, their validation, the filter wizard button
// and the cell editor's menu.

#include "access/SQLConnection.h"
#include "grid/CustomTableView.h"
#include "grid/DatasetFilterManager.h"
#include "grid/DatetimePicker.h"
#include "grid/Editor.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLDatasetView_oracle.h"
#include "grid/SQLExecuter.h"
#include "grid/SearchBarController.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/TableView.h"
#include "grid/view/GridCommands.h"
#include "grid/view/GridPickers.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TableDesignOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/TAdmMaterializedView.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabs/TabMainController.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace {

// The commands whose item is a check mark.
bool isCheckItem(const QString &action)
{
    // An action missing from this list gets no check mark: setCheckMark() has no effect on it, and
    // a handler that reads isChecked(), such as ShowTextInGrid(), would get false every time.
    return action == QLatin1String("ShowTextInGrid:") || action == QLatin1String("ShowImageInGrid:") ||
           action == QLatin1String("PreviewBFile:") || action == QLatin1String("ShowHideColumns:") ||
           action == QLatin1String("ShowHideRowID:") || action == QLatin1String("ToggleFilterWizard:");
}

} // namespace

// Returns the one QAction kept for an action name, making it on first use, and adds it to the menu
// if one is given. Sharing one action between the File, Edit, context and cell editor menus lets
// validateMenus() enable or check it in all of them at once.
QAction *TableView::addMenuItem(QMenu *menu, const char *key, const char *action)
{
    const QString name = QLatin1String(action);
    QAction *item = m_actions.value(name);
    if (!item) {
        // The title is set at creation only: a later call with another key for the same action
        // keeps the first text. The action belongs to this window, so it outlives the temporary
        // menus that show it.
        item = new QAction(Localized(QLatin1String(key)), this);
        item->setObjectName(name);
        item->setCheckable(isCheckItem(name));
        // Captures the name rather than the action, so each trigger passes through the validation
        // and the command table of performMenuAction().
        connect(item, &QAction::triggered, this, [this, name] { performMenuAction(name); });
        m_actions.insert(name, item);
    }
    if (menu)
        menu->addAction(item);
    return item;
}

void TableView::addMenuItems(QMenu *menu, std::initializer_list<MenuEntry> entries)
{
    // An entry without a key, written {}, becomes a separator. A null menu is allowed for making
    // actions alone, but then the list must hold no such entry, since the separator is added to
    // the menu directly.
    for (const MenuEntry &entry : entries) {
        if (entry.key)
            addMenuItem(menu, entry.key, entry.action);
        else
            menu->addSeparator();
    }
}

// The submenu is new on each call, but its four actions are the shared ones, so the Edit, context
// and cell editor menus show the same state.
QMenu *TableView::addSortMenu(QMenu *menu)
{
    QMenu *sort = menu->addMenu(Localized(QStringLiteral("sort")));
    addMenuItems(sort, {{"ascending", "Ascending:"},
                        {"descending", "Descending:"},
                        {"removesorting", "RemoveSorting:"},
                        {"customsort", "CustomSort:"}});
    return sort;
}

// Builds the File and Edit menus and fills m_actions, which the context and cell editor menus
// later draw from, so it has to run before them. The table, the executor and the content view
// should be set by then: they decide the designer items, the Oracle item and where the Find
// shortcut is attached.
void TableView::buildMenus()
{
    m_tableviewmenu = std::make_unique<QMenu>();
    m_tableviewmenu->setObjectName(QStringLiteral("tableviewmenu"));
    m_extraeditmenu = std::make_unique<QMenu>();
    m_extraeditmenu->setObjectName(QStringLiteral("extraeditmenu"));
    QMenu *file = m_tableviewmenu.get();
    // A table is designed and queried and takes an import; a view or materialized view has its own
    // designer only.
    if (!isViewObject()) {
        addMenuItem(file, "designtable", "DesignTable:");
        addMenuItem(file, "querytable", "QueryTable:");
    } else if (std::dynamic_pointer_cast<TAdmMaterializedView>(m_table)) {
        addMenuItem(file, "designmaterializedview", "DesignMaterializedView:");
    } else {
        addMenuItem(file, "designview", "DesignView:");
    }
    file->addSeparator();
    if (!isViewObject())
        addMenuItem(file, "import", "Import:");
    addMenuItem(file, "export", "Export:");

    QMenu *edit = m_extraeditmenu.get();
    addMenuItems(edit, {{"addrow", "AddRowButton:"},
                        {"deleterow", "DeleteRowButton:"},
                        {"applychanges", "ApplyButton:"},
                        {"cancelchanges", "CancelButton:"},
                        {"reloaddata", "ReloadDataButton:"},
                        {"stop", "StopButton:"},
                        {}});
    // Views get no transaction items. The actions are then not made at all, so lookups for them in
    // m_actions give null.
    if (!isViewObject())
        addMenuItems(edit, {{"begintransaction", "BeginTransaction:"},
                            {"commit", "Commit:"},
                            {"rollback", "Rollback:"},
                            {}});
    addMenuItems(edit, {{"findmenu", "Find:"},
                        {"findandreplace", "FindAndReplace:"},
                        {"findnext", "FindNext:"},
                        {"findprevious", "FindPrevious:"},
                        {"jumptorow", "JumpToRow:"},
                        {},
                        {"settonull", "SetNULL:"},
                        {"raw", "Raw:"},
                        {"saveblobas", "SaveLOBAs:"}});
    // Find takes the find key of the program's other Find items, while the window has the focus.
    if (QAction *find = m_actions.value(QStringLiteral("Find:"))) {
        find->setShortcut(QKeySequence::Find);
        find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut with this context works through a widget that holds the action, and it
        // answers while that widget or a child of it has the focus. Being in the menu alone would
        // not tie the key to this window's content.
        if (m_contentView)
            m_contentView->addAction(find);
    }
    QMenu *sort = addSortMenu(edit);
    addMenuItems(edit, {{"filterWizard", "ToggleFilterWizard:"},
                        {"removeAllFilters", "RemoveAllFilters:"},
                        {},
                        {"showtextingrid", "ShowTextInGrid:"},
                        {"showimageingrid", "ShowImageInGrid:"}});
    // The BFILE switch exists on Oracle alone; elsewhere setCheckMark() finds no action for it and
    // does nothing. Without an executor the item is left out too.
    if (m_sqlExecuter && m_sqlExecuter->connection()->serverType() == kServerTypeOracle)
        addMenuItems(edit, {{"previewbfile", "PreviewBFile:"}, {}});
    addMenuItems(edit, {{"showhidecolumns", "ShowHideColumns:"},
                        {},
                        {"selectall", "SelectAll:"},
                        {"deselectall", "DeselectAll:"},
                        {"setColumnWidth", "SetColumnWidth:"},
                        {"setAllColumnsWidth", "SetAllColumnsWidth:"},
                        {"setRowHeight", "SetRowHeight:"}});
    // The items the grid and its cell editor share but no menu above shows.
    addMenuItems(nullptr, {{"generateuuid", "SetNewGUID:"},
                           {"customFilter", "FilterCustomValue"},
                           {"filterIncludeFocusedValue", "FilterIncludeMatchingFocusedValue"},
                           {"filterExcludeFocusedValue", "FilterExcludeMatchingFocusedValue"}});
    // Item states are worked out as a menu opens instead of being tracked on each grid change. The
    // Sort submenu has its own connection, so opening it checks the states again.
    connect(m_tableviewmenu.get(), &QMenu::aboutToShow, this, &TableView::validateMenus);
    connect(m_extraeditmenu.get(), &QMenu::aboutToShow, this, &TableView::validateMenus);
    connect(sort, &QMenu::aboutToShow, this, &TableView::validateMenus);
}

QMenu *TableView::editMenu(bool *appendDefaultItems)
{
    // The default items are merged into the menu once; later calls find them there.
    if (m_appendedEditMenuDefaultItems && appendDefaultItems)
        *appendDefaultItems = false;
    m_appendedEditMenuDefaultItems = true;
    return m_extraeditmenu.get();
}

// Builds a new menu at each call: the grid's own items first, then the shared actions of this
// window. It needs buildMenus() to have run, because the lookups below return null for actions not
// yet made.
QMenu *TableView::controlClickMenu(const QModelIndex &clicked)
{
    if (!m_datasetView)
        return nullptr;
    QMenu *menu = GridCommands::gridContextMenu(*m_datasetView, clicked);
    menu->addSeparator();
    addMenuItem(menu, "settonull", "SetNULL:");
    addSortMenu(menu);
    QMenu *filter = menu->addMenu(Localized(QStringLiteral("filter")));
    filter->setObjectName(QStringLiteral("controlClickFilterMenuItem"));
    filter->addAction(m_actions.value(QStringLiteral("FilterCustomValue")));
    filter->addAction(m_actions.value(QStringLiteral("ToggleFilterWizard:")));
    filter->addSeparator();
    filter->addAction(m_actions.value(QStringLiteral("RemoveAllFilters:")));
    menu->addSeparator();
    menu->addAction(m_actions.value(QStringLiteral("ShowHideColumns:")));
    // This action exists between insertShowHideRowIDItem() and removeShowHideRowIDItem(), hence
    // the test.
    if (QAction *rowid = m_actions.value(QStringLiteral("ShowHideRowID:")))
        menu->addAction(rowid);
    // The menu is validated here because it has no aboutToShow connection as the Edit menu has.
    validateMenus();
    return menu;
}

// Names the commands whose target window nothing can open at present. The strings must equal the
// action names used as keys in m_actions, as they are handed to ValidateTableMenuItem() along with
// the action. The two transfer commands share one opener and so come and go together.
QStringList TableView::commandsWithoutOpener() const
{
    QStringList missing;
    if (!HasTableDesignOpener())
        missing << QStringLiteral("DesignTable:");
    if (!HasQueryTabOpener())
        missing << QStringLiteral("QueryTable:");
    if (!TAdmView::hasDesignViewOpener())
        missing << QStringLiteral("DesignView:");
    if (!OracleDesignerHostInstance())
        missing << QStringLiteral("DesignMaterializedView:");
    if (!HasTransferWizardOpener())
        missing << QStringLiteral("Import:") << QStringLiteral("Export:");
    return missing;
}

// Takes a snapshot of the grid's state into a TableMenuContext and leaves the verdict to
// ValidateTableMenuItem(). With no grid, every action is refused. Nothing is changed, so
// validateMenus() can call it while it walks m_actions.
bool TableView::validateMenuItem(const QString &action) const
{
    SQLDatasetView *grid = m_datasetView.get();
    if (!grid)
        return false;
    TableMenuContext c;
    // Browse and batch edit are separate flags; in any other grid state both are false.
    c.browse = grid->state() == kGridBrowse;
    c.isTable = !isViewObject();
    c.batchState = grid->state() == kGridBatchEdit;
    CustomTableView *table = grid->dbgrid();
    c.columnsSelectedOrEdited = table && !table->getSelectedTableColumns().isEmpty();
    MySQLDatasetFilterManager *filters = grid->filterManager();
    c.hasSortings = filters && !filters->sortFilters().isEmpty();
    // The filter entries the user made, turned on or not: Remove All Filters clears them all.
    c.hasFilters = filters && filters->hasFilterEntries();
    for (int s = 0; s < 4; ++s) {
        QToolButton *segment = grid->editSegment(s);
        // A segment without a button counts as disabled, so a command that depends on it is not
        // offered through the menu either.
        c.editSegmentEnabled[s] = segment && segment->isEnabled();
    }
    for (int s = 0; s < 2; ++s) {
        QToolButton *segment = grid->reloadSegment(s);
        c.reloadSegmentEnabled[s] = segment && segment->isEnabled();
    }
    c.rowSelected = grid->selectedRow() >= 0;
    c.searchBarInData = grid->GetSearchBarController() && grid->GetSearchBarController()->FindDataFlag();
    // The || binds before the ?:, so this reads as two cases. In grid view, or when there is no
    // form view, a cell must be in edit: edited column 0 or above. In form view a row must be
    // selected and searchFormControlFromFirstResponder() must find a control.
    c.setNullAllowed = grid->isGridView() || !grid->form().formView()
                           ? table && table->editedColumn() >= 0
                           : grid->selectedRow() >= 0 && grid->searchFormControlFromFirstResponder();
    // The grid's own verdict depends on the action, unlike the state gathered above it, so the
    // context holds for this one action and is not reused for the next.
    c.gridAllows = GridCommands::validateMenuItem(*grid, action);
    c.transaction = transactionContext();
    c.withoutOpener = commandsWithoutOpener();
    return ValidateTableMenuItem(action, c);
}

// Brings the enabled state of all shared actions, and the check marks, into line with the window.
// Changing an action here shows in every menu that holds it.
void TableView::validateMenus()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(validateMenuItem(it.key()));
    if (m_datasetView) {
        // The marks are set from the grid, not toggled. setChecked() does not emit triggered, so
        // this does not run the commands again.
        setCheckMark("ShowTextInGrid:", m_datasetView->showTextInGrid());
        setCheckMark("ShowImageInGrid:", m_datasetView->showImageInGrid());
        setCheckMark("PreviewBFile:", m_datasetView->previewBFile());
        ShowHideColumnsController *columns = m_datasetView->showHideColumnsController();
        // The controller may not exist before the first use of Show/Hide Columns; the item is then
        // unchecked.
        setCheckMark("ShowHideColumns:", columns && columns->isShowControl());
        if (auto *oracle = dynamic_cast<SQLDatasetView_oracle *>(m_datasetView.get()))
            setCheckMark("ShowHideRowID:", oracle->isShowRowID());
    }
    setCheckMark("ToggleFilterWizard:", m_filterShouldOn);
}

void TableView::setCheckMark(const char *action, bool on)
{
    // Actions that were never made are skipped, such as the BFILE switch off Oracle or the row ID
    // item before it is inserted.
    if (QAction *item = m_actions.value(QLatin1String(action)))
        item->setChecked(on);
}

// The single way from a menu item or shortcut to its command. Returns false when there is no grid,
// when the action is not allowed now or when the name is unknown, and true once the command has
// been called. The true says nothing about the command's own outcome.
bool TableView::performMenuAction(const QString &action)
{
    SQLDatasetView *grid = m_datasetView.get();
    // Checked again at the moment of use: the item's enabled state dates from the last
    // validateMenus(), and the Find key or a direct call can come without a menu having been
    // opened since.
    if (!grid || !validateMenuItem(action))
        return false;
    // Handed to the check item commands, which read their new value from it. It is null for an
    // action never made, and those handlers then return without a change.
    QAction *sender = m_actions.value(action);
    using Command = std::function<void()>;
    // The keys must match the names given to addMenuItem(), colon included. A name absent here
    // yields an empty function below, and the command is reported as not done.
    const QHash<QString, Command> commands = {
        {QStringLiteral("AddRowButton:"), [grid] { grid->rows().AddRow(); }},
        {QStringLiteral("DeleteRowButton:"), [grid] { grid->rows().DeleteRow(); }},
        {QStringLiteral("ApplyButton:"), [grid] { grid->Post(); }},
        {QStringLiteral("CancelButton:"), [grid] { grid->Cancel(); }},
        {QStringLiteral("ReloadDataButton:"), [grid] { grid->Refresh(); }},
        {QStringLiteral("StopButton:"), [grid] { GridCommands::StopButton(*grid); }},
        {QStringLiteral("SaveLOBAs:"), [grid] { grid->largeValues().SaveLOBAs(); }},
        {QStringLiteral("SetNULL:"), [grid] { GridCommands::SetNULL(*grid); }},
        {QStringLiteral("SetNewGUID:"), [grid] { GridCommands::SetNewGUID(*grid); }},
        {QStringLiteral("Ascending:"), [grid] { GridCommands::SortColumn(*grid, 1, true); }},
        {QStringLiteral("Descending:"), [grid] { GridCommands::SortColumn(*grid, 2, true); }},
        {QStringLiteral("RemoveSorting:"), [grid] { GridCommands::RemoveAllSortingsDoRefresh(*grid, true); }},
        {QStringLiteral("CustomSort:"), [grid] { GridCommands::CustomSortDoRefresh(*grid, true); }},
        {QStringLiteral("Find:"), [grid] { grid->SearchBarFind(); }},
        {QStringLiteral("FindNext:"), [grid] { grid->SearchBarFindNext(); }},
        {QStringLiteral("FindPrevious:"), [grid] { grid->SearchBarFindPrevious(); }},
        {QStringLiteral("FindAndReplace:"), [grid] { grid->SearchBarFindAndReplace(); }},
        {QStringLiteral("JumpToRow:"), [grid] { GridCommands::JumpToRow(*grid); }},
        {QStringLiteral("Raw:"), [grid] { GridCommands::TogglePrimitiveValues(*grid); }},
        {QStringLiteral("SelectAll:"), [grid] { GridCommands::SelectAll(*grid); }},
        {QStringLiteral("DeselectAll:"), [grid] { GridCommands::DeselectAll(*grid); }},
        {QStringLiteral("SetColumnWidth:"), [grid] { GridCommands::SetColumnWidth(*grid); }},
        {QStringLiteral("SetAllColumnsWidth:"), [grid] { GridCommands::SetAllColumnsWidth(*grid); }},
        {QStringLiteral("SetRowHeight:"), [grid] { GridCommands::SetRowHeight(*grid); }},
        {QStringLiteral("RemoveAllFilters:"),
         [grid] {
             // Clearing the entry list applies the empty filter.
             if (MySQLDatasetFilterManager *filters = grid->filterManager())
                 filters->DeleteAllRows();
         }},
        {QStringLiteral("BeginTransaction:"), [this] { BeginTransaction(); }},
        {QStringLiteral("Commit:"), [this] { Commit(); }},
        {QStringLiteral("Rollback:"), [this] { Rollback(); }},
        {QStringLiteral("Import:"), [this] { Import(); }},
        {QStringLiteral("Export:"), [this] { Export(); }},
        {QStringLiteral("ShowTextInGrid:"), [this, sender] { ShowTextInGrid(sender); }},
        {QStringLiteral("ShowImageInGrid:"), [this, sender] { ShowImageInGrid(sender); }},
        {QStringLiteral("PreviewBFile:"), [this, sender] { PreviewBFile(sender); }},
        {QStringLiteral("ToggleFilterWizard:"), [this] { ToggleFilterWizard(); }},
        {QStringLiteral("ShowHideColumns:"), [this] { ShowHideColumns(); }},
        {QStringLiteral("ShowHideRowID:"), [this] { ShowHideRowID(); }},
        {QStringLiteral("DesignTable:"), [this] { DesignTable(); }},
        {QStringLiteral("QueryTable:"), [this] { QueryTable(); }},
        {QStringLiteral("DesignView:"), [this] { DesignView(); }},
        {QStringLiteral("DesignMaterializedView:"), [this] { DesignMaterializedView(); }},
        {QStringLiteral("FilterIncludeMatchingFocusedValue"),
         [grid] { grid->filterManager()->tellsFilterIncludeMatchingFocusedValue(); }},
        {QStringLiteral("FilterExcludeMatchingFocusedValue"),
         [grid] { grid->filterManager()->tellsFilterExcludeMatchingFocusedValue(); }},
        {QStringLiteral("FilterCustomValue"), [this] { FilterCustomValue(); }},
    };
    const Command command = commands.value(action);
    if (!command)
        return false;
    command();
    // A command can change what is allowed next, for instance a begun transaction or an added row,
    // so the shared actions are refreshed without waiting for the next menu.
    validateMenus();
    return true;
}

// The new value is the menu item's check mark after the click; the grid and the item keep it.
void TableView::ShowTextInGrid(QObject *sender)
{
    // Qt flips a checkable action before it emits triggered: an unchecked item that is clicked
    // reads as checked here, and true goes to the grid. Reloading the model then makes the cells
    // use the new setting.
    auto *item = qobject_cast<QAction *>(sender);
    if (!item || !m_datasetView)
        return;
    m_datasetView->setShowTextInGrid(item->isChecked());
    if (m_datasetView->tableModel())
        m_datasetView->tableModel()->reloadData();
}

void TableView::ShowImageInGrid(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item || !m_datasetView)
        return;
    m_datasetView->setShowImageInGrid(item->isChecked());
    // The image switch redraws the whole grid, where the text switch reloads the model.
    m_datasetView->RedrawDBGrid();
}

void TableView::PreviewBFile(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item || !m_datasetView)
        return;
    // The flag is just stored; unlike the two switches above, nothing is redrawn here.
    m_datasetView->setPreviewBFile(item->isChecked());
}

// The value editors and the filter wizard share the pane below the grid: one switches the other off.
void TableView::ToggleFilterWizard()
{
    // While the grid is processing, the click is ignored and no flag or button changes.
    if (!m_datasetView || m_datasetView->isProcessing())
        return;
    m_editorShouldOn = false;
    if (m_editorButton)
        m_editorButton->setChecked(false);
    // Toggling the kind that already shows hides it, which clears the pane for the filter view. A
    // state below kEditorImage is left alone.
    if (m_datasetView->editorPane().editorState() >= kEditorImage)
        m_datasetView->editorPane().ToggleEditor(m_datasetView->editorPane().editorState());
    m_filterShouldOn = !m_filterShouldOn;
    if (m_filterButton)
        m_filterButton->setChecked(m_filterShouldOn);
    // The flag and the button are set before the view is swapped, so the toolbar validation that
    // follows sees the new state.
    ToggleFilter();
    validateToolbarItems(); // the entries' buttons are made with the first showing
    // A redraw, not a new model: the selection, and the row a delete takes, stay.
    if (m_datasetView->tableModel())
        m_datasetView->tableModel()->refreshValues();
    setCheckMark("ToggleFilterWizard:", m_filterShouldOn);
}

void TableView::refreshMainMenuWhenKey()
{
    // Several data windows can be open: one that is not the key window leaves the main menu alone,
    // as the menu then belongs to another window.
    if (!window()->isKeyWindow())
        return;
    if (TabMainController *main = TabControlViewManager::sharedInstance()->mainController())
        main->refreshMainMenu();
}

void TableView::ShowHideColumns()
{
    if (!m_datasetView)
        return;
    // The controller is made on demand here, while validateMenus() asks for an existing one and
    // accepts null.
    ShowHideColumnsController *columns = m_datasetView->constructShowHideColumnsController();
    columns->toggleShowHideColumns();
    // The mark follows the controller after the toggle, not the click, so the item shows what the
    // controller really did.
    setCheckMark("ShowHideColumns:", columns->isShowControl());
    refreshMainMenuWhenKey();
}

void TableView::ShowHideRowID()
{
    // For a grid that is not the Oracle one the cast gives null and the command does nothing.
    auto *oracle = dynamic_cast<SQLDatasetView_oracle *>(m_datasetView.get());
    if (!oracle)
        return;
    oracle->ShowHideRowID();
    setCheckMark("ShowHideRowID:", oracle->isShowRowID());
    refreshMainMenuWhenKey();
}

// The ROWID item follows the Show/Hide Columns item of the Edit menu, while the grid has the column.
void TableView::insertShowHideRowIDItem()
{
    // A second call finds the action and returns, so the item cannot appear twice. It also needs
    // the Edit menu from buildMenus().
    if (m_actions.contains(QStringLiteral("ShowHideRowID:")) || !m_extraeditmenu)
        return;
    QAction *columns = m_actions.value(QStringLiteral("ShowHideColumns:"));
    QAction *rowid = addMenuItem(nullptr, "showhiderowid", "ShowHideRowID:");
    const QList<QAction *> items = m_extraeditmenu->actions();
    const qsizetype at = items.indexOf(columns);
    // insertAction() places an item before the one it is given, so the successor is passed. With
    // Show/Hide Columns at index 20, the new item goes before the old item 21 and lands at 21. If
    // that item is last or not found, the new one is appended.
    if (at >= 0 && at + 1 < items.size())
        m_extraeditmenu->insertAction(items[at + 1], rowid);
    else
        m_extraeditmenu->addAction(rowid);
    refreshMainMenuWhenKey();
}

void TableView::removeShowHideRowIDItem()
{
    // Taken out of the map before it is deleted, so that validateMenus() and later lookups never
    // meet a dangling pointer. A later insert makes a fresh action. When there is none, nothing
    // happens.
    QAction *rowid = m_actions.take(QStringLiteral("ShowHideRowID:"));
    if (!rowid)
        return;
    delete rowid; // leaves every menu that shows it
    refreshMainMenuWhenKey();
}

void TableView::DesignTable()
{
    auto table = std::dynamic_pointer_cast<TAdmTable>(m_table);
    // ShouldCreateNewInstance() is asked before a designer is opened; if it says no, the command
    // ends without a message.
    if (!table || !ShouldCreateNewInstance(QStringLiteral("TableDesign"), table.get()))
        return;
    if (!OpenTableDesign(table, false))
        showWindowNotAvailable();
}

void TableView::QueryTable()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    // The name is read through TAdmNamedObject, so the query does not depend on the object being a
    // TAdmTable.
    auto *named = dynamic_cast<const TAdmNamedObject *>(m_table.get());
    if (!schema || !named || !m_sqlExecuter)
        return;
    auto query = std::make_shared<TAdmQuery>();
    query->init();
    query->setHolder(schema);
    // The query starts with an empty name and the table's schema as its holder. The tab gets the
    // statement separately, in the request.
    query->setName(QString());
    QueryTabRequest request;
    request.query = query;
    // The name goes through FormatIdent() with the connection, so it is written as that server
    // expects an identifier instead of being pasted in raw.
    request.sql =
        QStringLiteral("select * from %1;").arg(FormatIdent(named->name(), m_sqlExecuter->connection()));
    OpenQueryTab(request);
}

void TableView::DesignView()
{
    auto view = std::dynamic_pointer_cast<TAdmView>(m_table);
    // Materialized views are turned away here because DesignMaterializedView() handles them.
    if (!view || std::dynamic_pointer_cast<TAdmMaterializedView>(m_table))
        return;
    if (ShouldCreateNewInstance(QStringLiteral("ViewDesign"), view.get()))
        TAdmView::openDesignViewWithEntity(view->copyAsViewBase());
}

void TableView::DesignMaterializedView()
{
    // The cast serves as a type test; the action itself runs on m_table.
    if (std::dynamic_pointer_cast<TAdmMaterializedView>(m_table))
        m_table->performDesignAction(nullptr);
}

// Gives a cell editor of the grid its own context menu. It does so only when the column still has
// a field that the current dataset knows by its composed name; otherwise the editor keeps its
// standard menu.
void TableView::windowWillReturnFieldEditor(QLineEdit *editor, int shownColumn)
{
    if (!m_datasetView || !editor)
        return;
    const CustomTableColumn *column = m_datasetView->tableColumnAt(shownColumn);
    if (!column || !column->field || !m_datasetView->dataset() ||
        !m_datasetView->dataset()->fieldNamed(column->field->composedName))
        return;
    const DatasetFieldRef field = column->field;
    // With this policy Qt emits customContextMenuRequested instead of opening the line edit's own
    // menu; the connection below would otherwise never fire.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up and goes once it is hidden, after its item ran. An item that opens a dialog
    // (Custom Sort, Custom Filter, Save As) takes the focus, and the grid then closes and deletes the
    // editor while the item still runs: neither the menu nor a handler waiting on it may be the editor's.
    connect(editor, &QWidget::customContextMenuRequested, editor, [this, editor, field](const QPoint &at) {
        QMenu *menu = menuForFieldEditor(editor, *field);
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        // popup() returns at once, so the menu has to live on the heap past this handler.
        menu->popup(editor->mapToGlobal(at));
    });
}

// The editor's own items below the value commands: Save As, Set to NULL, Raw (not on Oracle) and the
// sort commands; Generate UUID before Raw for a UUID column.
QMenu *TableView::menuForFieldEditor(QLineEdit *editor, const SQLDatasetField &field)
{
    const bool oracle = m_sqlExecuter && m_sqlExecuter->connection()->serverType() == kServerTypeOracle;
    QMenu *own = editor->createStandardContextMenu();
    // The grid's, not the editor's: the editor may go while the menu's item runs.
    auto *menu = new QMenu(m_datasetView ? m_datasetView->dbgrid() : nullptr);
    menu->setObjectName(QStringLiteral("fieldEditorMenu"));
    if (TakesDatetimePicker(field)) {
        // The picker opens on what is being typed: the text goes into the row first.
        const int column = editor->property("korvaneColumn").toInt();
        const int64_t row = editor->property("korvaneRow").toLongLong();
        QAction *pick = menu->addAction(Localized(QStringLiteral("pickdatetime")));
        pick->setObjectName(QStringLiteral("setDatetime:"));
        SQLDatasetView *grid = m_datasetView.get();
        connect(pick, &QAction::triggered, grid, [grid, column, row] {
            grid->dbgrid()->commitEditing();
            grid->pickers().setDatetime(column, row);
        });
        menu->addSeparator();
    }
    // A null menu fetches the shared action without adding it. The entry shown is a separate one,
    // because it carries an ellipsis and, on Oracle, another title, while changing the shared
    // action's text would alter the Edit menu too.
    QAction *save = addMenuItem(nullptr, "saveblobas", "SaveLOBAs:");
    auto *saveItem =
        new QAction(QStringLiteral("%1…").arg(
                        Localized(oracle ? QStringLiteral("saveblobbfileas") : QStringLiteral("saveblobas"))),
                    menu);
    saveItem->setObjectName(save->objectName());
    saveItem->setEnabled(save->isEnabled());
    // The stand-alone entry forwards to the shared action and so ends in performMenuAction() like
    // the rest. Triggering a disabled action does nothing.
    connect(saveItem, &QAction::triggered, save, &QAction::trigger);
    menu->addAction(saveItem);
    menu->addSeparator();
    addMenuItem(menu, "settonull", "SetNULL:");
    if (!oracle) {
        // Oracle gets neither of these two items, even for a UUID column.
        if (field.typeIsUUID())
            addMenuItem(menu, "generateuuid", "SetNewGUID:");
        addMenuItem(menu, "raw", "Raw:");
    }
    menu->addSeparator();
    addSortMenu(menu);
    addFilterByValueMenu(menu);
    menu->addSeparator();
    for (QAction *item : own->actions()) {
        // The standard actions belong to the menu that Qt made for the editor. They change parent
        // before that menu is deleted; otherwise they would be destroyed with it and vanish from
        // this one.
        item->setParent(menu);
        menu->addAction(item);
    }
    delete own;
    validateMenus();
    // validateMenus() covers the actions in m_actions, and this entry is not one of them. Its
    // state is copied again, as the shared action may just have changed.
    saveItem->setEnabled(save->isEnabled());
    return menu;
}

// Filtering by the edited value: contains, does not contain, a relation, or a condition typed in.
void TableView::addFilterByValueMenu(QMenu *menu)
{
    QMenu *filter = menu->addMenu(Localized(QStringLiteral("filter")));
    filter->setObjectName(QStringLiteral("filterByValueMenu"));
    filter->addAction(m_actions.value(QStringLiteral("FilterIncludeMatchingFocusedValue")));
    filter->addAction(m_actions.value(QStringLiteral("FilterExcludeMatchingFocusedValue")));
    // All four items carry the same object name, so one validation rule decides for all of them;
    // the text is what tells the relations apart.
    for (const char *relation : {"equals", "notEqualTo", "moreThan", "lessThan"}) {
        QAction *item = filter->addAction(Localized(QLatin1String(relation)));
        item->setObjectName(QStringLiteral("FilterForMiscRelationsWithFocusedValue:"));
        // These items are not in m_actions, so validateMenus() does not reach them; their state is
        // set once, as the menu is built.
        item->setEnabled(validateMenuItem(item->objectName()));
        connect(item, &QAction::triggered, this,
                [this, item] { FilterForMiscRelationsWithFocusedValue(item); });
    }
    filter->addSeparator();
    filter->addAction(m_actions.value(QStringLiteral("FilterCustomValue")));
}

void TableView::FilterForMiscRelationsWithFocusedValue(QAction *sender)
{
    // Validated again because the grid may have changed since the menu was built. The item's shown
    // text is passed on as the relation.
    if (m_datasetView && m_datasetView->filterManager() && validateMenuItem(sender->objectName()))
        m_datasetView->filterManager()->addFilterForFocusedValue(sender->text());
}

// A condition in the server's own SQL, added as a custom entry of the filter.
void TableView::FilterCustomValue()
{
    // Nothing is asked when there is no grid or no filter manager to take the condition.
    MySQLDatasetFilterManager *filters = m_datasetView ? m_datasetView->filterManager() : nullptr;
    if (!filters)
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(contentView(), Localized(QStringLiteral("customFilter")),
                                               Localized(QStringLiteral("filterCustomSQL")),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancel and a text of blanks add nothing. The trimming is for this test alone: the condition
    // is passed on exactly as typed.
    if (ok && !text.trimmed().isEmpty())
        filters->addCustomFilterForValue(text);
}
