// Find in the table designer: field names through the find bar, trigger bodies through the
// trigger editor's own bar.
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableTriggersPage.h"
#include "grid/CellMarks.h"
#include "grid/SearchBarController.h"
#include "grid/SearchProtocol.h"
#include "query/editor/KRVQueryEditor.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

// The Name column draws the find marks as every data grid does; unmarked cells as usual.
class FieldNameFindDelegate : public QStyledItemDelegate
{
public:
    // The designer is watched and not owned, so paint() has to cope with it being null. The parent
    // owns the delegate.
    FieldNameFindDelegate(const TableDesign *designer, QObject *parent)
        : QStyledItemDelegate(parent), m_designer(designer)
    {
    }

    // An unmarked cell goes to the base class as it is. A marked one is painted in two passes: the
    // style draws the cell without text, then DrawCustomTableCell adds the text with its marks.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        CellLook look;
        if (m_designer)
            m_designer->nameMarks().lookForRow(index.row(), &look);
        if (!look.highlightCell && look.highlightRange.isNone()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        // If the text stayed in, the style would draw it too and the marked text would land on top
        // of it.
        item.text.clear();
        QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        // Both bits are needed: a selected row in an inactive window does not count as focused.
        look.selectedFocused = (item.state & QStyle::State_Selected) && (item.state & QStyle::State_Active);
        DrawCustomTableCell(painter, item.rect, text, look, item.palette, item.font);
    }

private:
    // The grid may outlive its designer by a few events.
    QPointer<const TableDesign> m_designer;
};

// Gives one entry per field in list order, empty names included, because the search results use
// the position in this list as the grid row. Skipping an entry would shift the rows after it.
QStringList FindableFieldNames(const QList<TAdmFieldDefPtr> &fields)
{
    QStringList names;
    for (const TAdmFieldDefPtr &field : fields)
        names << field->name();
    return names;
}

// What the find bar asks of the designer: field names only, never column titles, and no replacing.
class FieldNameSearch : public SearchProtocol
{
public:
    // Holds a plain reference, so the designer must outlive this object; makeSearchBar() keeps it
    // in a member of that designer.
    explicit FieldNameSearch(TableDesign &designer) : m_designer(designer) {}
    bool Find(const QString &text, int mode, bool matchcase) override
    {
        return m_designer.Find(text, mode, matchcase);
    }
    bool FindColumn(const QString &, int, bool) override { return false; }
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column) override
    {
        m_designer.highlightStringInCellWithRange(start, length, row, column);
    }
    void unhighlightStringInLastCell() override { m_designer.unhighlightStringInLastCell(); }
    void highlightAllMatchedCells(const QString &text, bool matchcase) override
    {
        m_designer.highlightAllMatchedCells(text, matchcase);
    }
    void highlightAllMatchedColumnCells(const QString &, bool) override {}
    void unhighlightAllCells() override { m_designer.unhighlightAllCells(); }
    ParentKind searchParentKind() const override { return ParentKind::TableDesign; }

private:
    TableDesign &m_designer;
};

} // namespace

// Works once: a later call finds m_searchBar set and returns. A call made before the fields grid
// exists does nothing and can be repeated.
void TableDesign::makeSearchBar()
{
    if (m_searchBar || !m_fieldsgrid)
        return;
    // The protocol object is made before the bar, which is handed a raw pointer to it.
    m_fieldsSearch = std::make_unique<FieldNameSearch>(*this);
    m_searchBar = std::make_unique<SearchBarController>(m_fieldsSearch.get(), m_fieldsgrid);
    // A Qt view does not take ownership of a column delegate, so the grid is also passed as its
    // parent.
    m_fieldsgrid->setItemDelegateForColumn(FieldsGridModel::Name,
                                           new FieldNameFindDelegate(this, m_fieldsgrid));
}

// Null stands for both a page that is not built and an editor that is read-only, so callers need a
// single test.
KRVQueryEditor *TableDesign::editableTriggerEditor() const
{
    KRVQueryEditor *editor = m_triggersPage ? m_triggersPage->triggerEditorView : nullptr;
    return editor && editor->isEditable() ? editor : nullptr;
}

// Chooses the target by the selected page; on other pages the command does nothing. The trigger
// action is a plain function pointer, so the lambdas passed here cannot capture anything.
void TableDesign::routeFind(void (SearchBarController::*onFields)(), void (*onTriggers)(KRVQueryEditor &))
{
    const QString page = selectedPageIdentifier();
    if (page == QLatin1String(TABLE_FIELD_ID)) {
        if (m_searchBar)
            (m_searchBar.get()->*onFields)();
    } else if (page == QLatin1String(TABLE_TRIGGER_ID)) {
        if (KRVQueryEditor *editor = editableTriggerEditor())
            onTriggers(*editor);
    }
}

void TableDesign::Find()
{
    routeFind(&SearchBarController::ShowSearchBar,
              [](KRVQueryEditor &editor) { editor.setShowFindBar(true); });
}

void TableDesign::FindNext()
{
    routeFind(&SearchBarController::FindNext, [](KRVQueryEditor &editor) { editor.performFindNext(); });
}

void TableDesign::FindPrevious()
{
    routeFind(&SearchBarController::FindPrevious, [](KRVQueryEditor &editor) { editor.performFindPrev(); });
}

// Falls back to column 0 when there is no model or no column has that identifier.
int TableDesign::nameColumn() const
{
    int found = 0;
    for (int column = 0; m_fieldsModel && column < m_fieldsModel->columnCount(); ++column)
        if (FieldsGridModel::identifierOf(column) == QLatin1String("Name"))
            found = column;
    return found;
}

// The search starts at the current row if it is selected, otherwise at the last entry of the
// selection. With rows 2 and 5 selected and 2 current, it starts at 2. Without a selection, a cell
// being edited gives its row, and failing that the search starts at row 0.
int TableDesign::findStartRow() const
{
    const QModelIndexList selected = m_fieldsgrid->selectionModel()->selectedRows();
    const QModelIndex current = m_fieldsgrid->currentIndex();
    if (!selected.isEmpty()) {
        for (const QModelIndex &index : selected)
            if (index.row() == current.row())
                return current.row();
        return selected.last().row();
    }
    if (m_fieldsgrid->isEditing() && current.isValid())
        return current.row();
    return 0;
}

// The names are collected again for each search, so unsaved renames are found. A miss returns
// false and leaves the selection and the marks alone.
bool TableDesign::Find(const QString &text, int mode, bool matchcase)
{
    const std::optional<FieldNameMatch> match =
        FindFieldName(FindableFieldNames(m_fielddefs), findStartRow(), text, mode, matchcase);
    if (!match)
        return false;
    highlightStringInCellWithRange(match->location, match->length, match->row, nameColumn());
    return true;
}

// Makes the hit the current row, which is also where findStartRow() begins the next search. A row
// or column outside the model changes nothing.
void TableDesign::highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column)
{
    const QModelIndex index = m_fieldsModel->index(static_cast<int>(row), column);
    if (!index.isValid())
        return;
    m_fieldsgrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    m_fieldsgrid->scrollTo(index);
    m_nameMarks->highlightRangeAtRow(CellRange{start, length}, row);
    // The marks are kept outside the model, which therefore signals no change; the repaint has to
    // be asked for.
    m_fieldsgrid->viewport()->update();
}

void TableDesign::highlightAllMatchedCells(const QString &text, bool matchcase)
{
    // Marks from an earlier search text go first, or they would mix with the new ones.
    m_nameMarks->unhighlightAllCells();
    for (int row : RowsMatchingFieldName(FindableFieldNames(m_fielddefs), text, matchcase))
        m_nameMarks->highlightCellAtRow(row);
    m_fieldsgrid->viewport()->update();
}

// The whole-cell marks only, as the grid's: the bar clears them after a hit with highlight-all off,
// which keeps the hit's own mark.
void TableDesign::unhighlightAllCells()
{
    m_nameMarks->unhighlightAllCells();
    m_fieldsgrid->viewport()->update();
}

// The last hit's mark, which the bar clears when nothing matches.
void TableDesign::unhighlightStringInLastCell()
{
    m_nameMarks->unhighlightRange();
    m_fieldsgrid->viewport()->update();
}
