/*
 * Runs the designer tab of an Oracle table: it builds the pages, carries out the field commands
 * and loads the definition. The loaded table stays the original, while edits go to a clone of it
 * whose objects also fill the row lists the grids show. A load reads into the original on the
 * connection's worker, then rebuilds the clone and hands it to the pages. Field commands keep the
 * grid's list and the clone in step, reload the model and then set the selection. While they do so
 * they raise m_errorFound, which silences the check that otherwise runs when the current row
 * changes.
 */
#include "designers/table/TableDesign.h"
#include "designers/common/SQLPreview.h"
#include "designers/table/TableDesigners.h"

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/table/FieldPropertiesPane.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableExternalPages.h"
#include "designers/table/TableKeyRules.h"
#include "designers/table/TableOptionsPage.h"
#include "designers/table/TableTriggersPage.h"
#include "grid/CellMarks.h"
#include "grid/SearchBarController.h"
#include "grid/SearchProtocol.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/TableDesignOpener.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmTableInterfaces.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlViewManager.h"

#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The type cell: an editable combo of the schema's types and "(USER-DEFINED)" that completes
// typed text.
class FieldTypeDelegate : public QStyledItemDelegate
{
public:
    FieldTypeDelegate(QStringList types, QObject *parent)
        : QStyledItemDelegate(parent), m_types(std::move(types))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("combocell"));
        // Has to come before completer() is used below: a combo box gets its line edit and its
        // completer only on becoming editable.
        combo->setEditable(true);
        combo->addItems(m_types);
        combo->setMaxVisibleItems(int(m_types.size()));
        // The list is as wide as its longest type, not as the column: the long names of the list
        // differ only in their middles, which an elided item would hide.
        QAbstractItemView *list = combo->view();
        // The column's hint covers the items alone, so both frame edges and a scroll bar are
        // added: a hint of 180 with a frame of 1 and a scroll bar of 16 gives 198 pixels.
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setEditText(index.data(Qt::EditRole).toString());
        // With the old type selected, the first key typed replaces it instead of being added to
        // it.
        combo->lineEdit()->selectAll();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Stores the text of the edit line, which need not be one of the listed types.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_types;
};

// The key cell: an image-only toggle, the key icon with its position when on and blank when off;
// a click or Space anywhere in the cell toggles it.
class FieldKeyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two steps: the style paints background, selection and focus without the
    // icon, then the icon is painted in the middle. Left to the style, the icon would sit at the
    // side where a decoration goes, with a check box beside it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QIcon icon = cell.icon;
        cell.icon = QIcon();
        // Clearing the flags as well as the icon keeps the style from leaving room for either.
        cell.features &= ~(QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator);
        QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        QRect place(QPoint(), cell.decorationSize);
        place.moveCenter(cell.rect.center());
        icon.paint(painter, place, Qt::AlignCenter);
    }

protected:
    // Handles the toggle without an editor. True tells the view that the event is used up; false
    // leaves it to the view, as for other keys or for a cell whose flags do not allow checking.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return false;
        bool toggle = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The toggle comes on release, and only if the pointer is still inside the cell.
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
            break;
        }
        case QEvent::MouseButtonDblClick:
            // Each click of the two toggled already; the double click opens no editor.
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            return false;
        }
        if (!toggle)
            return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The model has the last word: if it refuses the change, the event counts as not handled.
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

// The Length and Scale cells: the editor takes digits only (a scale may be negative), so the cell
// never shows a size other than the one stored.
class FieldNumberDelegate : public QStyledItemDelegate
{
public:
    FieldNumberDelegate(bool signedNumber, QObject *parent)
        : QStyledItemDelegate(parent), m_signed(signedNumber)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The default editor depends on the type of the cell's value, so the validator is set only
        // where that editor is a line edit. Both patterns accept empty text, so a size can be
        // cleared. Nine digits reach 999999999, which still fits a 32-bit int; the signed form
        // runs from -999 to 999.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(m_signed ? QStringLiteral("-?\\d{0,3}") : QStringLiteral("\\d{0,9}")),
                line));
        return editor;
    }

private:
    bool m_signed;
};

// The fields page's commands: object name, label key, handler, menu tag (101: a new table's only,
// as a saved table's columns keep their order).
struct FieldCommand
{
    // Serves as object name of both the button and the menu item, and is also the action name
    // given to the rule that enables them. Changing it here therefore changes what that rule and
    // commandButton() see.
    const char *name;
    const char *labelKey;
    void (TableDesign::*run)();
    int tag = 0;
};
// One table feeds both the button row and the Fields submenu, so its order is the order shown in
// both, and a command added here appears in both places.
const FieldCommand kFieldCommands[] = {
    {"addFieldButton", "addfield", &TableDesign::AddField},
    {"insertFieldButton", "insertfield", &TableDesign::InsertField},
    {"deleteFieldButton", "deletefield", &TableDesign::DeleteField},
    {"moveUpButton", "moveup", &TableDesign::MoveFieldUp, 101},
    {"moveDownButton", "movedown", &TableDesign::MoveFieldDown, 101},
    {"primaryKeyButton", "primarykey", &TableDesign::PrimaryKey},
    {"allowNullButton", "allownull", &TableDesign::AllowNullButton},
};

QString labelOfPage(const QString &identifier)
{
    for (const TableDesignPage &page : TableDesignPages())
        if (identifier == QLatin1String(page.identifier))
            return Localized(QString::fromLatin1(page.labelKey));
    // An identifier missing from the page table is shown as it is, so the tab still has a title.
    return identifier;
}

} // namespace

// The Edit menu's submenus: the tag of the page each one serves and its label key.
struct EditSubmenu
{
    // Stored as the data of the submenu's action, from which validateEditMenu() takes it back; the
    // page's buttons pass the same tag.
    int pageTag;
    const char *labelKey;
};
const EditSubmenu kFieldsSubmenu = {1, "fields"};

// The grid

void FieldsGrid::setEditHandlers(EditHandler copy, EditHandler paste)
{
    // Taken before m_copy is set, so that the header is connected at the first call only. A second
    // connection would run selectColumnOfHeader() twice for one click, and a toggle with Ctrl
    // would undo itself.
    const bool first = !m_copy;
    m_copy = std::move(copy);
    m_paste = std::move(paste);
    // Rows are what a click selects; a table view's own header selection then does nothing.
    if (first)
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FieldsGrid::selectColumnOfHeader);
}

void FieldsGrid::selectColumnOfHeader(int column)
{
    // The column is selected through its cell in row 0, so a grid without rows has nothing to
    // select from.
    if (!model() || !selectionModel() || model()->rowCount() == 0)
        return;
    QItemSelectionModel *selection = selectionModel();
    const QModelIndex top = model()->index(0, column);
    // Ctrl or Shift toggles the column within a selection of columns; a plain click takes it alone.
    const bool adding = QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Selected rows and selected columns are not mixed: if a whole row is selected, even a click
    // with Ctrl starts over with this column alone.
    if (!adding || !selection->selectedRows().isEmpty())
        selection->select(top, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Columns);
    else
        selection->select(top, (selection->isColumnSelected(column) ? QItemSelectionModel::Deselect
                                                                    : QItemSelectionModel::Select) |
                                   QItemSelectionModel::Columns);
}

void FieldsGrid::copy()
{
    if (m_copy)
        m_copy();
}

void FieldsGrid::paste()
{
    if (m_paste)
        m_paste();
}

void FieldsGrid::keyPressEvent(QKeyEvent *event)
{
    // Copy and paste are taken over only when a handler is set; otherwise the keys reach the table
    // view as usual.
    if ((event->matches(QKeySequence::Copy) && m_copy) || (event->matches(QKeySequence::Paste) && m_paste)) {
        event->matches(QKeySequence::Copy) ? m_copy() : m_paste();
        return;
    }
    // Shift+Tab arrives as a key of its own, Key_Backtab, so both have to be tested.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // The Tab handler returns false when it has no step to make; the key then goes on to the table
    // view.
    if (tab && m_tab && currentIndex().isValid() &&
        m_tab(currentIndex().column(), currentIndex().row(), event->key() == Qt::Key_Backtab))
        return;
    QTableView::keyPressEvent(event);
}

bool FieldsGrid::focusNextPrevChild(bool next)
{
    // A grid being hidden (the find bar moving it) hands the focus on; Qt would walk its cells as
    // if Tab were typed and open the next cell's editor, whose commit marks the table edited.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

// Commands call this before they look at or change the rows, so that text still being typed
// counts.
void FieldsGrid::endEditing()
{
    QWidget *editor = cellEditor();
    if (!editor)
        return;
    // The commit has to come first, as closing an editor does not store its text. NoHint then
    // leaves the current cell where it is.
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Returns null when no cell is in edit. Only a visible child counts, because Qt hides a closed
// editor at once but deletes it later, so an old one can still be among the children.
QWidget *FieldsGrid::cellEditor() const
{
    if (!isEditing())
        return nullptr;
    // Editors are the viewport's shown children.
    for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

void FieldsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A grid with its own Tab walk takes the move over; the others move as a table view does, so
    // what is typed after Tab goes to the next cell instead of the one just left.
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    const bool walk = m_tab && (previous || hint == QAbstractItemDelegate::EditNextItem);
    // Read before the editor closes, so the walk starts from the cell that was in edit.
    const QModelIndex from = currentIndex();
    // When the grid's own walk follows, the base class gets NoHint; with the real hint it would
    // move too, and one Tab would make two steps.
    QTableView::closeEditor(editor, walk ? QAbstractItemDelegate::NoHint : hint);
    if (walk && from.isValid())
        m_tab(from.column(), from.row(), previous);
}

// The designer

TableDesign::TableDesign(QObject *parent)
    : ObjectDesignerTab(parent), m_nameMarks(std::make_unique<CustomTableColumnMarks>())
{
}

TableDesign::~TableDesign()
{
    // The main window shows the menu but does not own it.
    delete m_editMenu.data();
}

// Returns null without a connection or a table, and for a server that is not Oracle, so callers
// have to test the result. The table is set first; this already makes the working copy, which
// takes its connection from the table and not from the designer.
TableDesign *
TableDesign::GetTableDesignInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection,
                                             const std::shared_ptr<TAdmTable> &table)
{
    if (!connection || connection->serverType() != kServerTypeOracle || !table)
        return nullptr;
    auto *designer = new TableDesign_oracle;
    designer->setAdmTable(table);
    designer->setSQLConnection(connection);
    return designer;
}

void TableDesign::setAdmTable(const std::shared_ptr<TAdmTable> &table)
{
    m_originalTable = table;
    rebuildWorkingCopy();
}

// Replaces the clone and refills the row lists from it, so edits held only in the old clone are
// gone afterwards. Without an original, or when the clone is not an Oracle table, the lists become
// empty and the commands do nothing.
void TableDesign::rebuildWorkingCopy()
{
    m_modifiedTable = m_originalTable
                          ? std::dynamic_pointer_cast<TAdmTable_oracle>(
                                m_originalTable->cloneTableWithConnection(m_originalTable->connection()))
                          : nullptr;
    if (m_modifiedTable)
        m_modifiedTable->setTableTypeID(m_originalTable->tableTypeID());
    // This list is the grid's own and can be shorter than the clone's: a loaded field that is
    // deleted leaves the grid but stays in the clone with its mark.
    m_fielddefs = m_modifiedTable ? m_modifiedTable->GetFieldDefs() : QList<TAdmFieldDefPtr>();
    // The pages' rows are the working copy's own objects.
    m_indexdefs = m_modifiedTable ? m_modifiedTable->GetIndexDefs() : QList<TAdmIndexPtr>();
    m_foreignkeydefs = m_modifiedTable ? m_modifiedTable->GetForeignKeyDefs() : QList<TAdmForeignKeyDefPtr>();
    m_uniquedefs = m_modifiedTable ? m_modifiedTable->GetUniqueDefs() : QList<TAdmConstraintDefPtr>();
    m_checkdefs = m_modifiedTable ? m_modifiedTable->GetCheckDefs() : QList<TAdmConstraintDefPtr>();
    m_triggerdefs = m_modifiedTable ? m_modifiedTable->GetTriggerDefs() : QList<TAdmTriggerPtr>();
    // The model reads m_fielddefs through the pointer given to it in buildFieldsPage(), so it has
    // to be told after each refill.
    if (m_fieldsModel)
        m_fieldsModel->setTable(m_modifiedTable, tableTypeID() == kTableTypeExternal);
    reloadKeyPages();
    // The pane shows the new field of the selected row, not one of the copy just replaced.
    DrawAdvSetting(false);
    // Which commands are open depends on whether the working copy has a name, and the new copy may
    // differ from the old one in that.
    validateFieldCommandButtons();
}

bool TableDesign::isEntityEqualTo(const TAdmObject *object) const
{
    // Compares identity, not names: another object for the same database table is not equal.
    return object && object == m_originalTable.get();
}

std::shared_ptr<TAdmObjectSpace> TableDesign::holder() const
{
    return m_originalTable ? m_originalTable->holder() : nullptr;
}

bool TableDesign::takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                  const QString &newName)
{
    // The last known table and the working copy are separate objects with names of their own, so
    // they are handed over along with the original.
    return TakeRenamedName(m_originalTable.get(), {m_lastKnownTable.get(), m_modifiedTable.get()}, renamed,
                           oldName, newName);
}

QString TableDesign::tabTitle() const
{
    // A table not yet named gets the general title; otherwise the name comes from the working
    // copy.
    if (!m_originalTable || m_originalTable->name().isEmpty() || !m_modifiedTable)
        return ObjectDesignerTab::tabTitle();
    return DesignTabTitleBesideData(m_modifiedTable->name(), titlePlace());
}

TAdmNamedObject *TableDesign::designedObject() const
{
    return m_modifiedTable.get();
}

int TableDesign::tableTypeID() const
{
    return m_originalTable ? m_originalTable->tableTypeID() : 1;
}

void TableDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetTablesWithDetails(false);
}

void TableDesign::buildPages(KRVTabView *pages)
{
    // The page set follows the type of the table as loaded; later pages come with their issues.
    m_pageIdentifiers = PagesForTableType(tableTypeID());
    // The preview has no page of its own here; pageIdentifiers() puts it last once it exists.
    m_pageIdentifiers.removeAll(QString::fromLatin1(TABLE_PREVIEW_ID));
    // Tabs are added in the order of m_pageIdentifiers. The tab index is later used as an index
    // into that list, so neither may be reordered without the other.
    for (const QString &identifier : m_pageIdentifiers) {
        QWidget *page = buildPage(identifier);
        page->setObjectName(QStringLiteral("page%1").arg(identifier));
        pages->addTabViewItem(page, labelOfPage(identifier));
    }
    QList<FieldsGrid *> grids = keyGrids();
    // The fields grid exists only if the table's type has that page, so it may be null here.
    if (m_fieldsgrid)
        grids.prepend(m_fieldsgrid);
    for (FieldsGrid *grid : grids)
        grid->setEditHandlers([this] { copy(); }, [this] { paste(); });
}

QWidget *TableDesign::buildPage(const QString &identifier)
{
    const auto edited = [this] { RefreshTitle(true); };
    if (identifier == QLatin1String(TABLE_FIELD_ID))
        return buildFieldsPage();
    if (identifier == QLatin1String(TABLE_INDEX_ID))
        return buildIndexesPage();
    if (identifier == QLatin1String(TABLE_FKEY_ID))
        return buildForeignKeysPage();
    if (identifier == QLatin1String(TABLE_TRIGGER_ID))
        return buildTriggersPage();
    if (identifier == QLatin1String(TABLE_UNIQUE_ID) || identifier == QLatin1String(TABLE_CHECK_ID))
        return buildConstraintsPage(identifier == QLatin1String(TABLE_CHECK_ID));
    if (identifier == QLatin1String(TABLE_OPTION_ID)) {
        // Text that is no number, or no connection at all, gives version 0.
        const int version = sqlConnection() ? sqlConnection()->getSimplifiedServerVersion().toInt() : 0;
        m_optionsPage = new TableOptionsPage(version, tableTypeID() == kTableTypeIndexOrganized);
        m_optionsPage->setEditedHandler(edited);
        return m_optionsPage;
    }
    if (identifier == QLatin1String(TABLE_COMMENT_ID)) {
        m_commentPage = new TableCommentPage;
        m_commentPage->setEditedHandler(edited);
        return m_commentPage;
    }
    if (identifier == QLatin1String(TABLE_EXTERNAL_PROPERTIES_ID)) {
        m_externalPage = new TableExternalPropertiesPage;
        m_externalPage->setEditedHandler(edited);
        return m_externalPage;
    }
    if (identifier == QLatin1String(TABLE_ACCESS_PARAMETERS_ID)) {
        m_accessParametersPage = new TableAccessParametersPage;
        m_accessParametersPage->setEditedHandler(edited);
        return m_accessParametersPage;
    }
    // An identifier without a builder still gets an empty page, so tab positions keep matching the
    // identifiers.
    return new QWidget;
}

// Reads into the original what goes beyond fields and keys: the external definition for an
// external table, the comment for the others, and for an index-organized table its own details
// too. A failed read does not stop the next one; the results are joined, so one failure makes the
// whole read count as incomplete. An unnamed table has nothing to read and counts as whole.
DefinitionRead TableDesign::readTableDetails()
{
    if (!m_originalTable || m_originalTable->name().isEmpty())
        return DefinitionRead::whole();
    const int type = tableTypeID();
    DefinitionRead read = DefinitionRead::whole();
    if (type == kTableTypeExternal)
        read &= m_originalTable->GetExternalTable();
    if (type == kTableTypeIndexOrganized)
        read &= m_originalTable->GetIndexOrganizedTable();
    if (type != kTableTypeExternal)
        read &= m_originalTable->GetTableCommentInfo();
    return read;
}

void TableDesign::readOnWorker(const std::function<void()> &reads)
{
    ForCommandOnWorker(m_originalTable ? m_originalTable->sharedConnection() : nullptr, reads);
}

TAdmServer *TableDesign::serverOfListsReadWithTable() const
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    auto *server = schema ? dynamic_cast<TAdmServer *>(schema->server()) : nullptr;
    // The lists may be read along with the table only if a refresh is due and the server uses the
    // table's own connection, since that is the connection the worker reads on. A null result
    // tells GetMembersInfo() to leave them to GetTableInfo().
    if (!m_refreshModifiedTable || !server ||
        server->sharedConnection() != m_originalTable->sharedConnection())
        return nullptr;
    return server;
}

void TableDesign::readServerLists(TAdmServer &server) const
{
    // A list is read only if the page that offers it was built.
    if (m_optionsPage)
        server.GetTablespaceNames(false);
    if (m_externalPage)
        server.GetDirectories(false);
}

// Hands the definition just read to the pages. listsRead says that the server's lists came in with
// the table, so they are not fetched a second time.
void TableDesign::GetTableInfo(bool listsRead)
{
    if (!m_originalTable)
        return;
    // Without a pending refresh the working copy stays, and with it the edits made so far.
    if (!m_refreshModifiedTable)
        return;
    const bool existing = !m_originalTable->name().isEmpty();
    // The working copy takes the details just read.
    if (existing)
        rebuildWorkingCopy();
    const std::shared_ptr<TAdmSchema> schema = m_originalTable->holder();
    auto *server = schema ? dynamic_cast<TAdmServer *>(schema->server()) : nullptr;
    const auto names = [](const QList<TAdmNamedObjectPtr> &objects) {
        QStringList out;
        for (const TAdmNamedObjectPtr &object : objects)
            out << object->name();
        return out;
    };
    if (server && !listsRead)
        readServerLists(*server);
    if (m_optionsPage && server) {
        m_optionsPage->showTable(m_modifiedTable, names(server->tablespaces()), existing);
    }
    if (m_commentPage)
        m_commentPage->showTable(m_modifiedTable);
    // A page that offers names from the server is filled only if the schema's server is known.
    if (m_externalPage && server) {
        m_externalPage->showTable(m_modifiedTable, names(server->directories()), existing);
    }
    if (m_accessParametersPage)
        m_accessParametersPage->showTable(m_modifiedTable, existing);
}

QWidget *TableDesign::buildFieldsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_fieldsgrid = new FieldsGrid(page);
    m_fieldsgrid->setObjectName(QStringLiteral("fieldsgrid"));
    // The model gets the address of the list, not a copy, so changes to m_fielddefs reach the grid
    // with a reload().
    m_fieldsModel = new FieldsGridModel(&m_fielddefs, this);
    m_fieldsModel->setTable(m_modifiedTable, tableTypeID() == kTableTypeExternal);
    m_fieldsModel->setServerType(sqlConnection() ? sqlConnection()->serverType() : kServerTypeOracle);
    // An edit in the grid can change what the pane below shows, so the pane is drawn again as
    // well.
    m_fieldsModel->setEditedHandler([this] {
        RefreshTitle(true);
        DrawAdvSetting(false);
    });
    m_fieldsgrid->setModel(m_fieldsModel);
    m_fieldsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fieldsgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_fieldsgrid->verticalHeader()->hide();
    m_fieldsgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_fieldsgrid->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < m_fieldsModel->columnCount(); ++column) {
        const int width =
            m_fieldsModel->headerData(column, Qt::Horizontal, Qt::SizeHintRole).toSize().width();
        // The key column has no title to make room for: it is as wide as its image.
        if (column == FieldsGridModel::PrimaryKey) {
            QHeaderView *header = m_fieldsgrid->horizontalHeader();
            // The header's minimum is only ever lowered: with a minimum of 30 and an image column
            // of 24 it becomes 24, with a column of 40 it stays 30.
            header->setMinimumSectionSize(std::min(header->minimumSectionSize(), width));
            header->resizeSection(column, width);
        } else
            SetColumnWidthShowingTitle(m_fieldsgrid->horizontalHeader(), column, width);
    }
    AutosaveTableColumns(m_fieldsgrid->horizontalHeader(), QStringLiteral("fieldsgrid_oracle"));
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    QStringList types = schema ? schema->getAvailableFieldTypes() : QStringList();
    types << QStringLiteral("(USER-DEFINED)");
    m_fieldsgrid->setItemDelegateForColumn(FieldsGridModel::Type, new FieldTypeDelegate(types, m_fieldsgrid));
    m_fieldsgrid->setItemDelegateForColumn(FieldsGridModel::Length,
                                           new FieldNumberDelegate(false, m_fieldsgrid));
    m_fieldsgrid->setItemDelegateForColumn(FieldsGridModel::Scale,
                                           new FieldNumberDelegate(true, m_fieldsgrid));
    m_fieldsgrid->setItemDelegateForColumn(FieldsGridModel::PrimaryKey, new FieldKeyDelegate(m_fieldsgrid));
    m_fieldsgrid->setTabHandler(
        [this](int column, int row, bool backwards) { return handleTab(column, row, backwards); });
    // These connections need the selection model that setModel() created; a later setModel() would
    // replace it and the signals would no longer arrive.
    connect(m_fieldsgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { gridSelectionChanged(); });
    connect(m_fieldsgrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { DrawAdvSetting(true); });
    // A reset loses the current cell and the selection, so they are noted before and put back
    // after. The view was connected to the reset by setModel() above, so it has finished its own
    // reset when restoreGridPlace() runs.
    connect(m_fieldsModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keepGridPlace(); });
    connect(m_fieldsModel, &QAbstractItemModel::modelReset, this, [this] { restoreGridPlace(); });
    layout->addWidget(m_fieldsgrid, 1);
    makeSearchBar();

    m_fieldPane = new FieldPropertiesPane(page);
    FieldPropertiesPane::Sources sources;
    sources.serverVersion = sqlConnection() ? sqlConnection()->version : 0;
    const std::shared_ptr<TAdmServer> server = schema ? schema->sharedServer() : nullptr;
    // The lambda holds the server by shared pointer, so the pane can ask for names at any later
    // time. The schemas are read at each call, so the pane sees the list as it is then.
    sources.schemaNames = [server] {
        QStringList names;
        for (const TAdmObjectSpacePtr &space : server ? server->schemas() : QList<TAdmObjectSpacePtr>())
            names << space->name();
        names.sort();
        return names;
    };
    sources.typeNames = [server](const QString &name) {
        QStringList names;
        const TAdmObjectSpacePtr space = server ? server->FindDatabase(name) : nullptr;
        if (!space)
            return names;
        // A schema that is not open is opened for the reading and closed again, which leaves it as
        // it was found. An unknown schema, or one that cannot be opened, gives an empty list.
        const bool active = space->Active();
        if (!active && !space->Activate())
            return names;
        space->GetTypes(false);
        for (const TAdmNamedObjectPtr &type : space->types())
            names << type->name();
        if (!active)
            space->Close();
        return names;
    };
    m_fieldPane->setSources(std::move(sources));
    // before is the mark the field had ahead of the edit; the new mark is derived from it. The
    // title is refreshed only by the first change to an unchanged field.
    m_fieldPane->setEditedHandler([this](TAdmFieldDef &field, int before) {
        field.setChangeStatus(FieldMark(before));
        if (before == kDefinitionUnchanged)
            RefreshTitle(true);
    });
    layout->addWidget(m_fieldPane);

    auto *buttons = new QHBoxLayout;
    for (const FieldCommand &command : kFieldCommands) {
        auto *button = new QPushButton(Localized(QString::fromLatin1(command.labelKey)), page);
        button->setObjectName(QString::fromLatin1(command.name));
        button->setAutoDefault(false);
        // Read back in validateFieldCommandButtons(), where it plays the part the action's data
        // plays for the menu item.
        button->setProperty("tag", command.tag);
        connect(button, &QPushButton::clicked, this, [this, run = command.run] { (this->*run)(); });
        buttons->addWidget(button);
        m_commandButtons << button;
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    validateFieldCommandButtons();
    // The model asks each time whether moving is allowed, so the answer follows the table's
    // present state and not the one at building time.
    m_fieldsModel->setReorder([this] { return CanReorderField(); },
                              [this](int from, int to) { return reorderField(from, to); });
    m_fieldsgrid->setDragEnabled(true);
    m_fieldsgrid->setAcceptDrops(true);
    m_fieldsgrid->setDropIndicatorShown(true);
    m_fieldsgrid->setDragDropMode(QAbstractItemView::DragDrop);
    m_fieldsgrid->setDefaultDropAction(Qt::MoveAction);
    // Without overwrite mode a drop goes between rows instead of onto one, which is what moving a
    // field needs.
    m_fieldsgrid->setDragDropOverwriteMode(false);
    if (CanReorderField())
        m_fieldsgrid->setToolTip(QStringLiteral("Drag fields into the order you prefer."));
    return page;
}

QPushButton *TableDesign::commandButton(const QString &name) const
{
    for (QPushButton *button : m_commandButtons)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

void TableDesign::refreshDesignerView()
{
    extraPrepareShow();
    GetMembersInfo();
    // Cleared only after the load, because GetTableInfo() rebuilds the copy while it is set. From
    // here on, a further call of that method leaves the user's edits alone.
    m_refreshModifiedTable = false;
    if (m_fieldsModel)
        m_fieldsModel->setTable(m_modifiedTable, tableTypeID() == kTableTypeExternal);
    SetupStatusBar();
}

void TableDesign::RefreshTitle(bool edited)
{
    // Repeated edits stop here once the tab is marked as modified; false always goes through and
    // clears the mark.
    if (edited && isModified())
        return;
    setModifiedFlag(edited);
}

// Lists the pages in tab order. The preview is last and counts only while it exists, so the list
// must be asked for anew and not kept.
QStringList TableDesign::pageIdentifiers() const
{
    QStringList shown = m_pageIdentifiers;
    if (sqlPreview())
        shown << QString::fromLatin1(TABLE_PREVIEW_ID);
    return shown;
}

QString TableDesign::selectedPageIdentifier() const
{
    // Before the tab control exists the first page counts as selected. No current tab gives -1 and
    // so an empty identifier.
    const int index = tabViewSegmentedControl() ? tabViewSegmentedControl()->currentIndex() : 0;
    const QStringList shown = pageIdentifiers();
    return index >= 0 && index < shown.size() ? shown[index] : QString();
}

QString TableDesign::documentSubform() const
{
    return HelpSubnameOfPage(selectedPageIdentifier());
}

void TableDesign::selectPage(const QString &identifier)
{
    const qsizetype index = pageIdentifiers().indexOf(identifier);
    // A page this table type does not have is passed over silently, and selecting the current page
    // again does nothing.
    if (index >= 0 && tabViewSegmentedControl() && tabViewSegmentedControl()->currentIndex() != index)
        tabViewSegmentedControl()->setCurrentIndex(int(index));
}

QString TableDesign::statusString() const
{
    const QString page = selectedPageIdentifier();
    const qsizetype count = page == QLatin1String(TABLE_INDEX_ID)     ? m_indexdefs.size()
                            : page == QLatin1String(TABLE_FKEY_ID)    ? m_foreignkeydefs.size()
                            : page == QLatin1String(TABLE_UNIQUE_ID)  ? m_uniquedefs.size()
                            : page == QLatin1String(TABLE_CHECK_ID)   ? m_checkdefs.size()
                            : page == QLatin1String(TABLE_TRIGGER_ID) ? m_triggerdefs.size()
                                                                      : m_fielddefs.size();
    return StatusTextForPage(page, count);
}

void TableDesign::SetupStatusBar()
{
    refreshStatusString();
}

void TableDesign::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    ObjectDesignerTab::tabViewDidSelectTabViewItem(tabView, index);
    // The fields may have changed since the options page was last shown, so its column list is set
    // up again on each visit.
    if (m_optionsPage && selectedPageIdentifier() == QLatin1String(TABLE_OPTION_ID))
        m_optionsPage->setupLastIndexColumnComboBox();
    SetupStatusBar();
}

// The field check

bool TableDesign::FieldDefChecking(int skip)
{
    QList<FieldRowFacts> rows;
    for (const TAdmFieldDefPtr &field : m_fielddefs)
        rows << FieldRowFacts{field->name(), field->type()};
    const std::optional<IncompleteRow> incomplete = FirstIncompleteField(rows, skip);
    if (!incomplete)
        return true;
    const int column =
        incomplete->column == QLatin1String("Type") ? FieldsGridModel::Type : FieldsGridModel::Name;
    showRowCheckAlert("fieldnamemustenter", QString::fromLatin1(TABLE_FIELD_ID), m_fieldsgrid,
                      incomplete->row, column, "fieldCheckAlert");
    return false;
}

// The server refuses a VARCHAR2, NVARCHAR2 or RAW column without its size (ORA-00906).
bool TableDesign::FieldSizeChecking()
{
    // An empty fault lets the row pass. For a bad one the fault is a function giving the column to
    // go to, here the length. Checking starts with no row exempt.
    return checkRows(m_fieldsgrid, m_fielddefs.size(), -1, "fieldlengthmustenter", TABLE_FIELD_ID,
                     [this](int row) -> RowFault {
                         const TAdmFieldDefPtr &field = m_fielddefs[row];
                         if (!FieldKindNeedsSize(field->GetOracleFieldNumber()) || field->getLength() != 0)
                             return {};
                         return [] { return int(FieldsGridModel::Length); };
                     });
}

void TableDesign::gridSelectionChanged()
{
    // Set while code, not the user, moves the selection; without this test a reload or a command
    // would raise the alert in the middle of its work.
    if (m_errorFound)
        return;
    const int row = m_fieldsgrid->currentIndex().row();
    // The row just entered is the one left out, as the user is about to fill it in; an incomplete
    // row left behind is reported.
    FieldDefChecking(row);
}

void TableDesign::DrawAdvSetting(bool)
{
    if (!m_fieldPane)
        return;
    // Only whole selected rows count, so selecting a column by its header empties the pane. With
    // several rows selected the current one is shown, and value() gives null if that row is
    // outside the list.
    const QModelIndexList rows = m_fieldsgrid->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : m_fieldsgrid->currentIndex().row();
    m_fieldPane->showField(row >= 0 ? m_fielddefs.value(row) : nullptr);
}

void TableDesign::keepGridPlace()
{
    const QModelIndex current = m_fieldsgrid->currentIndex();
    m_gridPlace = {current.row(), current.column(), selectedRowsOf(m_fieldsgrid)};
}

void TableDesign::restoreGridPlace()
{
    // Taking the place also empties it, so an old place cannot be restored twice.
    const GridPlace place = std::exchange(m_gridPlace, GridPlace{});
    const int rows = m_fieldsModel->rowCount();
    // Invalid if the noted row is gone; the current cell is then left unset.
    const QModelIndex current = m_fieldsModel->index(place.row, place.column);
    // Taking the place back is no move to another row: the field check stays quiet.
    const bool found = m_errorFound;
    m_errorFound = true;
    QItemSelectionModel *selection = m_fieldsgrid->selectionModel();
    // NoUpdate moves the current cell alone, as the selection is rebuilt as a whole below.
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    QItemSelection kept;
    // Rows beyond the new end are dropped: with rows 2 and 4 noted and four rows left, 0 to 3,
    // only row 2 is selected again.
    for (int row : place.selected)
        if (row < rows)
            kept.select(m_fieldsModel->index(row, 0),
                        m_fieldsModel->index(row, m_fieldsModel->columnCount() - 1));
    selection->select(kept, QItemSelectionModel::ClearAndSelect);
    m_errorFound = found;
    DrawAdvSetting(false);
}

void TableDesign::selectRowQuietly(int row, int column)
{
    // The row the check or a command selects is not itself checked again.
    const bool found = m_errorFound;
    // The old value is put back afterwards instead of false, so this also works inside a caller
    // that has already silenced the check.
    m_errorFound = true;
    m_fieldsgrid->selectionModel()->setCurrentIndex(
        m_fieldsModel->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_errorFound = found;
}

// Selects the row without a check and opens the cell's editor. A cell that cannot be edited only
// brings the focus to the grid, and one outside the grid changes nothing.
void TableDesign::editCell(int row, int column)
{
    const QModelIndex cell = m_fieldsModel->index(row, column);
    if (!cell.isValid())
        return;
    selectRowQuietly(row, column);
    if (cell.flags() & Qt::ItemIsEditable)
        m_fieldsgrid->edit(cell);
    else
        m_fieldsgrid->setFocus();
}

int TableDesign::selectedFieldRow() const
{
    const QModelIndexList rows = m_fieldsgrid->selectionModel()->selectedRows();
    // Moving needs exactly one row, so none and several both give -1.
    return rows.size() == 1 ? rows.first().row() : -1;
}

// The commands

TAdmFieldDefPtr TableDesign::newField() const
{
    TAdmFieldDefPtr field = TAdmFieldDef::GetInstanceByContext(sqlConnection());
    field->setDefaultValue(QString(), false);
    field->setAllowNull(true);
    // The mark tells a field the database does not have yet; deletion relies on it to drop the
    // field entirely.
    field->setChangeStatus(kDefinitionNew);
    return field;
}

// Puts a new field into the grid's list and the working copy at matching places. Say the grid
// shows A and C while the copy holds A, deleted B and C. Inserting at row 1 makes the grid A, new,
// C; the field after it is C, at 2 in the copy, so the copy becomes A, B, new, C. A field added at
// the grid's end goes to the very end of the copy.
void TableDesign::addFieldAt(int row)
{
    const TAdmFieldDefPtr field = newField();
    m_fielddefs.insert(row, field);
    // In the working copy, which also holds deleted fields, the new one goes before the field
    // that now follows it in the grid.
    const qsizetype next = row + 1 < m_fielddefs.size()
                               ? m_modifiedTable->GetFieldDefs().indexOf(m_fielddefs[row + 1])
                               : m_modifiedTable->GetFieldDefs().size();
    m_modifiedTable->insertField(next, field);
    RefreshTitle(true);
    SetupStatusBar();
    // The model has to know the new row before editCell() can find and open its name cell.
    m_fieldsModel->reload();
    editCell(row, FieldsGridModel::Name);
}

void TableDesign::AddField()
{
    if (!m_modifiedTable)
        return;
    selectPage(QString::fromLatin1(TABLE_FIELD_ID));
    // Typed text is committed before the check, which would otherwise still see the old name or
    // type. All rows are checked here, the current one too, so a second empty field cannot be
    // added after the first.
    m_fieldsgrid->endEditing();
    m_fieldsgrid->setFocus();
    if (!FieldDefChecking(-1))
        return;
    addFieldAt(int(m_fielddefs.size()));
}

void TableDesign::InsertField()
{
    if (!m_modifiedTable || selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID))
        return;
    m_fieldsgrid->endEditing();
    m_fieldsgrid->setFocus();
    if (!FieldDefChecking(-1))
        return;
    // The new field takes the current row's place and pushes that row down. With no current row,
    // as in an empty grid, nothing is inserted.
    const int row = m_fieldsgrid->currentIndex().row();
    if (row < 0)
        return;
    addFieldAt(row);
}

void TableDesign::DeleteField()
{
    if (!m_modifiedTable || selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID))
        return;
    m_fieldsgrid->endEditing();
    m_fieldsgrid->setFocus();
    const QModelIndexList rows = m_fieldsgrid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int last = int(m_fielddefs.size()) - 1;
    const TAdmFieldDefPtr only = rows.size() == 1 ? m_fielddefs.value(rows.first().row()) : nullptr;
    // A new, still unnamed field in the last row holds little to lose, so it goes without a
    // question, and the row now last is selected.
    if (only && rows.first().row() == last && only->getChangeStatus() == kDefinitionNew &&
        only->name().isEmpty()) {
        deleteSelectedFields();
        if (!m_fielddefs.isEmpty())
            selectRowQuietly(int(m_fielddefs.size()) - 1, FieldsGridModel::Name);
        return;
    }
    auto *ask = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("warning")), Localized(QStringLiteral("rusuredelfield")),
                         QMessageBox::NoButton, view()->window());
    ask->setObjectName(QStringLiteral("deleteFieldAlert"));
    QPushButton *ok = ask->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ask->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    ask->setDefaultButton(ok);
    // open() returns at once, so the deletion waits for the answer. The rows are read from the
    // selection at that moment, not when the question was asked.
    connect(ask, &QMessageBox::finished, this, [this, ask, ok] {
        if (ask->clickedButton() == ok)
            deleteSelectedFields();
    });
    ask->open();
}

void TableDesign::deleteSelectedFields()
{
    QList<int> rows;
    for (const QModelIndex &index : m_fieldsgrid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    // The fields are gathered before any is removed, because row numbers shift: with rows 1 and 2
    // selected, removing row 1 turns the old row 2 into row 1.
    QList<TAdmFieldDefPtr> gone;
    for (int row : rows)
        gone << m_fielddefs.value(row);
    for (const TAdmFieldDefPtr &field : gone) {
        if (!field)
            continue;
        // Done while the field is still part of the table, so the primary key does not keep a
        // field that is going away.
        RemoveFieldFromPrimaryKey(*m_modifiedTable, *field);
        // A field added here leaves no trace; one loaded stays for the model to drop.
        if (field->getChangeStatus() == kDefinitionNew)
            m_modifiedTable->removeField(field);
        else
            field->setChangeStatus(kDefinitionDeleted);
        // The grid loses the field in both cases, also when the working copy keeps it as deleted.
        m_fielddefs.removeOne(field);
    }
    RefreshTitle(true);
    SetupStatusBar();
    // Reloading and clearing the selection can change the current row, which must not set off the
    // field check.
    const bool found = m_errorFound;
    m_errorFound = true;
    m_fieldsModel->reload();
    m_fieldsgrid->clearSelection();
    m_errorFound = found;
}

void TableDesign::MoveFieldUp()
{
    moveField(-1);
}

void TableDesign::MoveFieldDown()
{
    moveField(1);
}

void TableDesign::moveField(int by)
{
    // Order can be changed only while the table has no name yet.
    if (!m_modifiedTable || !m_modifiedTable->name().isEmpty())
        return;
    m_fieldsgrid->endEditing();
    const int row = selectedFieldRow();
    const int to = row + by;
    // Covers no single selected row as well as a step above the first or below the last field.
    if (row < 0 || to < 0 || to >= m_fielddefs.size())
        return;
    const TAdmFieldDefPtr field = m_fielddefs[row];
    const TAdmFieldDefPtr neighbour = m_fielddefs[to];
    field->setChangeStatus(FieldMark(field->getChangeStatus()));
    m_fielddefs.swapItemsAt(row, to);
    // The copy may hold deleted fields in between, so the move is given relative to the neighbour
    // and not as an index. Moving b down in a, b, c makes the grid a, c, b, and the copy puts b
    // after c.
    m_modifiedTable->moveField(field, neighbour, by > 0);
    const bool found = m_errorFound;
    m_errorFound = true;
    m_fieldsModel->reload();
    m_fieldsgrid->selectionModel()->setCurrentIndex(
        m_fieldsModel->index(to, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_errorFound = found;
    RefreshTitle(true);
}

bool TableDesign::reorderField(int from, int to)
{
    // The drop position is turned into the index the field has after the move; no value means the
    // drop moves nothing. False is returned before anything has changed.
    const std::optional<int> at = FieldDropIndex(from, to);
    if (!CanReorderField() || !at || from < 0 || from >= m_fielddefs.size() || *at >= m_fielddefs.size())
        return false;
    const TAdmFieldDefPtr field = m_fielddefs[from];
    field->setChangeStatus(FieldMark(field->getChangeStatus()));
    m_fielddefs.move(from, *at);
    // The working copy also holds deleted fields: the field goes next to its new grid neighbour.
    if (*at > 0)
        m_modifiedTable->moveField(field, m_fielddefs[*at - 1], true);
    else if (m_fielddefs.size() > 1)
        m_modifiedTable->moveField(field, m_fielddefs[1], false);
    const bool found = m_errorFound;
    m_errorFound = true;
    m_fieldsModel->reload();
    m_fieldsgrid->selectionModel()->setCurrentIndex(
        m_fieldsModel->index(*at, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_errorFound = found;
    RefreshTitle(true);
    return true;
}

void TableDesign::PrimaryKey()
{
    if (!m_modifiedTable || selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID) ||
        tableTypeID() == kTableTypeExternal)
        return;
    const int row = m_fieldsgrid->currentIndex().row();
    // Without a current row the index is -1, for which value() returns null.
    const TAdmFieldDefPtr field = m_fielddefs.value(row);
    if (!field)
        return;
    // Unlike the grid's toggle, the command leaves NULL and the virtual flag alone.
    if (field->primaryKeyOrder() > 0)
        RemoveFieldFromPrimaryKey(*m_modifiedTable, *field);
    else
        AddFieldToPrimaryKey(*m_modifiedTable, *field);
    RefreshTitle(true);
    // The whole grid is reloaded because the key cells of other rows show positions too.
    m_fieldsModel->reload();
}

void TableDesign::AllowNullButton()
{
    if (!m_modifiedTable || selectedPageIdentifier() != QLatin1String(TABLE_FIELD_ID))
        return;
    const int row = m_fieldsgrid->currentIndex().row();
    const TAdmFieldDefPtr field = m_fielddefs.value(row);
    if (!field) {
        QApplication::beep();
        return;
    }
    // The earlier mark is kept because it is needed twice: for the new mark and for deciding
    // whether the title is refreshed.
    const int before = field->getChangeStatus();
    field->setAllowNull(!field->isAllowNull());
    field->setChangeStatus(FieldMark(before));
    if (before == kDefinitionNew || before == kDefinitionUnchanged)
        RefreshTitle(true);
    m_fieldsModel->reload();
}

// Carries out the step that FieldsGridTabStep() works out from the grid's size. True means the key
// is dealt with, even if no move was made; false leaves it to the grid.
bool TableDesign::handleTab(int column, int row, bool backwards)
{
    const TabStep step =
        FieldsGridTabStep({row, column}, m_fieldsModel->columnCount(), m_fieldsModel->rowCount(), backwards);
    switch (step.kind) {
    case TabStep::None:
        return false;
    case TabStep::AddRow:
        // AddField() runs its own check over all rows, so an incomplete row stops this case
        // without a further test here.
        AddField();
        return true;
    case TabStep::Move:
        if (step.target.row != row) {
            // Leaving a row checks the others, with the target row left out. If one is incomplete
            // the alert is shown and the move is dropped, but Tab still counts as used, so the
            // grid does not move on by itself.
            if (!m_errorFound && !FieldDefChecking(step.target.row))
                return true;
        }
        editCell(step.target.row, step.target.column);
        return true;
    }
    return false;
}

// Menus

QMenu *TableDesign::fileMenu()
{
    QMenu *menu = ObjectDesignerTab::fileMenu();
    // The base class's menu is extended once; the stored action shows that this has been done.
    if (menu && !m_openTableAction) {
        const QList<QAction *> items = menu->actions();
        m_openTableAction = new QAction(Localized(QStringLiteral("opentable")), menu);
        m_openTableAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        connect(m_openTableAction, &QAction::triggered, this, [this] { OpenTable(); });
        // Goes in as the second item. With fewer than two items value(1) is null, and
        // insertAction() then appends.
        menu->insertAction(items.value(1), m_openTableAction);
    }
    return menu;
}

QMenu *TableDesign::editMenu(bool *appendDefaultItems)
{
    if (!m_editMenu) {
        // The main window titles it as its own Edit menu.
        m_editMenu = new QMenu;
        m_editMenu->setObjectName(QStringLiteral("tableDesignEditMenu"));
        auto *fields = new QMenu(Localized(QString::fromLatin1(kFieldsSubmenu.labelKey)), m_editMenu);
        fields->setObjectName(QStringLiteral("tableDesignFieldsMenu"));
        QAction *hanger = m_editMenu->addMenu(fields);
        // The page tag sits on the action that opens the submenu, where validateEditMenu() reads
        // it for all items inside.
        hanger->setData(kFieldsSubmenu.pageTag);
        for (const FieldCommand &command : kFieldCommands) {
            QAction *action = fields->addAction(Localized(QString::fromLatin1(command.labelKey)));
            action->setObjectName(QString::fromLatin1(command.name));
            action->setData(command.tag);
            connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        }
        // Find works on the fields and triggers pages; the commands route by page.
        QMenu *find = m_editMenu->addMenu(Localized(QStringLiteral("find")));
        find->setObjectName(QStringLiteral("tableDesignFindMenu"));
        const struct
        {
            const char *labelKey;
            const char *action;
            QKeySequence::StandardKey keys;
            void (TableDesign::*run)();
        } findCommands[] = {
            {"findmenu", "Find:", QKeySequence::Find, &TableDesign::Find},
            {"findnext", "FindNext:", QKeySequence::FindNext, &TableDesign::FindNext},
            {"findprevious", "FindPrevious:", QKeySequence::FindPrevious, &TableDesign::FindPrevious}};
        for (const auto &command : findCommands) {
            QAction *action = find->addAction(Localized(QString::fromLatin1(command.labelKey)));
            action->setObjectName(QString::fromLatin1(command.action));
            action->setShortcut(command.keys);
            connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        }
        const struct
        {
            const char *labelKey;
            const char *action;
            QKeySequence keys;
            void (TableDesign::*run)();
        } zoomCommands[] = {
            {"zoomin", "ZoomIn:", QKeySequence::ZoomIn, &TableDesign::ZoomIn},
            {"zoomout", "ZoomOut:", QKeySequence::ZoomOut, &TableDesign::ZoomOut},
            {"actualsize", "ZoomReset:", QKeySequence(Qt::CTRL | Qt::Key_0), &TableDesign::ZoomReset}};
        // These actions stand directly in the Edit menu, outside a submenu, so validateEditMenu()
        // does not touch them. On a page without the editor they simply do nothing.
        for (const auto &command : zoomCommands) {
            QAction *action = m_editMenu->addAction(Localized(QString::fromLatin1(command.labelKey)));
            action->setObjectName(QString::fromLatin1(command.action));
            action->setShortcut(command.keys);
            connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        }
        // The submenu is connected as well, so its items are brought up to date even when it is
        // opened without the Edit menu.
        connect(m_editMenu, &QMenu::aboutToShow, this, [this] { validateEditMenu(); });
        connect(fields, &QMenu::aboutToShow, this, [this] { validateEditMenu(); });
    }
    // The main window adds its default items once.
    if (appendDefaultItems) {
        // The first call leaves the flag as the caller set it; later calls turn it off, or the
        // default items would be added to the same menu again.
        if (m_editDefaultsAdded)
            *appendDefaultItems = false;
        m_editDefaultsAdded = true;
    }
    return m_editMenu;
}

// The trigger editor, while the triggers page is shown.
static KRVQueryEditor *zoomedEditor(const TableDesign &designer, TableTriggersPage *page)
{
    // Null on the other pages, which makes the zoom commands do nothing there.
    return page && designer.selectedPageIdentifier() == QLatin1String(TABLE_TRIGGER_ID)
               ? page->triggerEditorView
               : nullptr;
}

void TableDesign::ZoomIn()
{
    if (KRVQueryEditor *editor = zoomedEditor(*this, m_triggersPage))
        editor->performZoomIn();
}

void TableDesign::ZoomOut()
{
    if (KRVQueryEditor *editor = zoomedEditor(*this, m_triggersPage))
        editor->performZoomOut();
}

void TableDesign::ZoomReset()
{
    if (KRVQueryEditor *editor = zoomedEditor(*this, m_triggersPage))
        editor->performResetZoomLevel();
}

void TableDesign::validateEditMenu()
{
    if (!m_editMenu)
        return;
    // Enabling goes by submenu: the page tag comes from the action that opens it, the item's tag
    // and name from the item itself. Actions without a submenu are skipped.
    for (QAction *hanger : m_editMenu->actions()) {
        QMenu *submenu = hanger->menu();
        if (!submenu)
            continue;
        for (QAction *item : submenu->actions())
            item->setEnabled(ValidateTableDesignMenuItem(editItemFacts(
                item->data().toInt(), item->objectName(), hanger->data().toInt(), selectedPageIdentifier())));
    }
}

MenuItemFacts TableDesign::editItemFacts(int tag, const QString &action, int editItemTag,
                                         const QString &page) const
{
    MenuItemFacts facts;
    facts.tag = tag;
    facts.action = action;
    // With no pages built value(0) is empty, so an empty page name then counts as the first page.
    facts.firstPageSelected = page == pageIdentifiers().value(0);
    facts.inEditMenu = true;
    facts.editItemTag = editItemTag;
    // The find submenu's action carries no data, and toInt() of an empty value is 0, so its items
    // arrive with tag 0.
    facts.onEditItemTagged0 = editItemTag == 0;
    facts.tableHasName = m_modifiedTable && !m_modifiedTable->name().isEmpty();
    facts.externalTable = tableTypeID() == kTableTypeExternal;
    facts.selectedPage = page;
    return facts;
}

void TableDesign::validateFieldCommandButtons()
{
    // A button of the fields page follows the rule of its Edit > Fields item while its page shows.
    for (QPushButton *button : m_commandButtons)
        button->setEnabled(ValidateTableDesignMenuItem(
            editItemFacts(button->property("tag").toInt(), button->objectName(), kFieldsSubmenu.pageTag,
                          QString::fromLatin1(TABLE_FIELD_ID))));
}

void TableDesign::OpenTable()
{
    // A table never saved has no rows to show.
    if (!m_modifiedTable || m_modifiedTable->name().isEmpty() || !m_originalTable ||
        m_originalTable->name().isEmpty()) {
        auto *alert = NewSheet(
            QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
            Localized(QStringLiteral("msgSaveTableFirst")), QMessageBox::NoButton, view()->window());
        alert->setObjectName(QStringLiteral("saveTableFirstAlert"));
        alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    // Opens the original, whose name is the one the database knows; edits in the working copy play
    // no part in it.
    if (!OpenTableData(m_originalTable))
        QApplication::beep();
}

bool TableDesign::tabViewShouldSelectTabViewItem(KRVTabView *tabView, int index)
{
    // An invalid design keeps its page and shows why.
    if (sqlPreview() && tabView->widget(index) == sqlPreview()->tabViewItem())
        return BeforeSaveChecking();
    return true;
}

// The Oracle class

bool TableDesign_oracle::CanReorderField() const
{
    // An unnamed working copy is a table still to be created, and only there is the order of
    // fields open.
    return m_modifiedTable && m_modifiedTable->name().isEmpty();
}

// Loads the definition into the original, then lets GetTableInfo() rebuild the working copy from
// it. For a new table the reads of fields and keys are left out, but the server's lists may still
// be read.
void TableDesign_oracle::GetMembersInfo()
{
    if (!m_originalTable)
        return;
    const bool existing = !m_originalTable->name().isEmpty();
    const bool external = tableTypeID() == kTableTypeExternal;
    TAdmServer *listsServer = serverOfListsReadWithTable();
    // A read that fails keeps the last table known: the next Save compares with what the server had,
    // never with a table the failed read emptied.
    auto *oracle = dynamic_cast<TAdmTable_oracle *>(m_originalTable.get());
    // The copy is taken before the reads start, since they write into the original itself. An
    // earlier last known table is preferred, as the original may already hold later content.
    const std::shared_ptr<TAdmTable> last = m_lastKnownTable ? m_lastKnownTable : m_originalTable;
    m_lastKnownTable.reset();
    const std::shared_ptr<TAdmTable_oracle> known =
        oracle && last ? std::dynamic_pointer_cast<TAdmTable_oracle>(
                             last->cloneTableWithConnection(last->sharedConnection()))
                       : nullptr;
    // The lines after this call use what the reads fetched, so it has to be done with them when it
    // returns. The raw oracle pointer is valid meanwhile because m_originalTable holds the object.
    readOnWorker([this, existing, external, listsServer, oracle, known] {
        DefinitionRead read = DefinitionRead::whole();
        if (existing) {
            read &= m_originalTable->GetFieldsInfo();
            // The primary key's own index is not listed; an external table has none.
            if (!external)
                read &= m_originalTable->GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
            // The key positions of the fields come with the table's constraints.
            read &= m_originalTable->GetForeignKeysInfo();
            if (!external)
                read &= m_originalTable->GetTriggersInfo();
        }
        read &= readTableDetails();
        // One incomplete read is enough to put back the whole former definition, so the original
        // never mixes new parts with old ones.
        if (!read.isWhole() && known)
            oracle->takeDefinitionOf(*known);
        if (listsServer)
            readServerLists(*listsServer);
    });
    if (existing && !external)
        NameLoadedIndexColumns(m_originalTable->GetIndexDefs());
    // Tells GetTableInfo() whether the worker has already read the lists.
    GetTableInfo(listsServer != nullptr);
}

// Opens a second designer for a new, unnamed table of the same type in the same schema; this tab
// and its table stay as they are.
void TableDesign_oracle::NewButton()
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    if (!schema)
        return;
    std::shared_ptr<TAdmTable> table = TAdmTable::GetInstanceByContext(schema->sharedConnection());
    table->setHolder(schema);
    table->setConnection(schema->sharedConnection());
    table->setTableTypeID(tableTypeID());
    OpenTableDesign(table, true);
}

// Connects the designer to the rest of the program: the registry gets a function that makes the
// tab for a request, and the opener gets one that shows a table, existing or new. Either one is of
// no use before this has run.
void InstallTableDesigner()
{
    DesignerRegistry::shared().registerDesigner(
        &TableDesign::staticMetaObject, [](const OracleDesignerRequest &request) {
            // An object that is no table becomes null here, and the factory then returns no
            // designer.
            auto table = std::dynamic_pointer_cast<TAdmTable>(request.object);
            return static_cast<ObjectDesignerTab *>(
                TableDesign::GetTableDesignInstanceByContext(request.connection, table));
        });
    SetTableDesignOpener([](const std::shared_ptr<TAdmTable> &table, bool newTable) {
        if (!table ||
            !OpenOracleDesigner({QStringLiteral("TableDesign"), table, table->sharedConnection(), {}}))
            return false;
        if (!newTable)
            return true;
        // A new table starts with its first field, the name in edit.
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *designer = qobject_cast<TableDesign *>(item->identifier()))
                if (designer->isEntityEqualTo(table.get())) {
                    designer->AddField();
                    // AddField() marks the tab as modified; the mark is taken back so that a new
                    // table nobody has touched does not count as edited.
                    designer->setModifiedFlag(false);
                }
        return true;
    });
}
