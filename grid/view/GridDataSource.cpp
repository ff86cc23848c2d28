#include "grid/view/GridDataSource.h"
#include "grid/CustomTableView.h"
#include "grid/Editor.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/view/GridEditorPane.h"
#include "grid/view/GridFinder.h"
#include "grid/view/GridKeptRows.h"
#include "grid/view/GridLargeValues.h"
#include "grid/view/GridPager.h"
#include "grid/view/GridPickers.h"
#include "grid/view/GridSaver.h"

#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>

namespace {

constexpr int kValueNull = 1, kValueBLOB = 2, kValueRAW = 3, kValueTEXT = 4, kValueCLOB = 5, kValueLONG = 6;

} // namespace

bool GridDataSource::holdsPartialText(int shownColumn, int64_t row)
{
    return row >= 0 && IsPartialText(objectValueForTableColumn(shownColumn, row).value);
}

CellValue GridDataSource::objectValueForTableColumn(int shownColumn, int64_t row)
{
    CellValue out;
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size())
        return out;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    const SQLDatasetField &f = *column.field;
    const QVariant value = m_view.getRowAtIndex(row).value(column.identifier);
    const bool primitiveString = m_view.editMode() == 1 && value.userType() == QMetaType::QString;
    if (!primitiveString) {
        if (f.typeIsBinary() && value.userType() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            out.value = m_view.dataset()->connection()->stringWithCString(bytes.constData(), bytes.size());
            return out;
        }
        if (IsNullValue(value)) {
            out.valueType = kValueNull;
            out.value = QString("");
            return out;
        }
        if (f.typeIsBLOB() && m_view.showImageInGrid()) {
            out.value = value.userType() == QMetaType::QByteArray ? value : QVariant();
            return out;
        }
        if (f.typeIsBLOB() && column.cell == CustomTableColumn::Cell::Text) {
            out.valueType = f.typeIsOracleRAW() ? kValueRAW : kValueBLOB;
            out.value = QString(f.typeIsOracleRAW() ? "[RAW]" : "[BLOB]");
            return out;
        }
        if (f.typeIsText() && !m_view.showTextInGrid() && column.cell == CustomTableColumn::Cell::Text) {
            out.valueType =
                f.typeIsOracleCLOB() ? kValueCLOB : (f.typeIsOracleLONG() ? kValueLONG : kValueTEXT);
            out.value = value;
            return out;
        }
    }
    if (column.fileFormatter && m_view.editMode() != 1) {
        out.value = FileObjectFormatter().stringForObjectValue(value);
        return out;
    }
    if (column.numberFormatter && m_view.editMode() != 1 && value.userType() == QMetaType::QString &&
        !value.toString().isEmpty()) {
        const QString number = CustomNumberFormatter::formattedNumber(value.toString());
        out.value = number.isNull() ? value : QVariant(number);
        return out;
    }
    out.value = value;
    return out;
}

bool GridDataSource::textShouldBeginEditing(int shownColumn)
{
    if (m_view.reloadSegmentIndex() < 0 ||
        (m_view.dataset() && m_view.dataset()->numberOfSourceTablesInDataset() >= 2)) {
        m_view.beep(); // a grid without reload, or rows joined from several tables, cannot be saved back
        return false;
    }
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size())
        return false;
    const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[shownColumn]].field;
    // A raw-byte value is typed as its literal while primitive values are on, where long text is typed.
    const bool rawLiteral = f.typeIsOracleRAW() && m_view.editMode() == 1;
    if (m_view.isReadOnlyGrid() || !f.iseditable || (f.typeIsBinary() && m_view.editMode() != 1) ||
        (f.typeIsBLOB() && !rawLiteral) || f.typeIsFile() ||
        ((f.typeIsText() || rawLiteral) && !m_view.showTextInGrid()))
        return false;
    return !holdsPartialText(shownColumn, m_view.selectedRow());
}

bool GridDataSource::shouldEditTableColumn(int shownColumn, int64_t row)
{
    // While a save runs its row is on its way: an edit begun now would be overwritten by the read-back.
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() ||
        m_view.pickers().state().controlWindowOpened || m_view.saver().state().threadIsRunning)
        return false;
    if (m_fShowFirstTimeEditWarning > 0) {
        m_fShowFirstTimeEditWarning = 0;
        warnOfAMissingKey(row);
    }
    m_fEditingCellDirty = false;
    const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[shownColumn]].field;
    // A click is no command that may wait for the server: a binary value is read on the worker and
    // shown in the value pane when it comes (its cell takes no typing). A text is typed over in the
    // cell, so the editor waits for it.
    if (m_view.leavesLargeValuesOut() && (f.typeIsBLOB() || f.typeIsOracleCLOB()))
        m_view.largeValues().RetrieveBLOBValueFromDBAtRow(row, f, !f.typeIsOracleCLOB());
    return !holdsPartialText(shownColumn, row);
}

void GridDataSource::warnOfAMissingKey(int64_t row)
{
    if (!PreferenceFlag(GetPreferencesDictionary(), "fShowPrimaryKeyWarning") || !m_view.dataset() ||
        !m_view.isTableView() || m_view.dataset()->numberOfSourceTablesInDataset() > 1 || row < 0)
        return;
    // A ROWID tells the rows apart as the table's whole key does.
    const QVariantMap values = m_view.getRowAtIndex(row);
    if (m_view.saver().identifiesOneRowOnly(&values))
        return;
    QWidget *window = m_view.callbackViewWindow();
    if (!window)
        return;
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("noUpdateKeyWarning")), QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("noUpdateKeyWarning"));
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->open(); // editing goes on
}

void GridDataSource::controlTextDidChange(int shownColumn)
{
    if (m_view.state() == kGridBrowse)
        m_view.UpdateState(kGridEdit);
    if (shownColumn >= 0 && shownColumn < m_view.shownColumns().size())
        m_view.allTableColumns()[m_view.shownColumns()[shownColumn]].field->editing = true;
    m_fEditingCellDirty = true;
}

void GridDataSource::setObjectValue(const QVariant &typed, int shownColumn, int64_t row)
{
    if (m_view.keptRows().setRowIndex != -1) {
        m_view.setRowAtIndex(m_view.keptRows().storedRow, m_view.keptRows().setRowIndex);
        m_view.keptRows().setRowIndex = -1;
    }
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() || !m_view.dataset())
        return;
    if (typed.userType() == QMetaType::QString && typed.toString() == kGridNullMark && !m_fEditingCellDirty)
        return; // the null mark shown in the cell, not a value
    if (row != m_view.selectedRow())
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    SQLDatasetField &f = *column.field;
    if (m_view.isReadOnlyGrid() || !f.iseditable || !f.editing)
        return;
    if (f.typeIsBinary() && m_view.editMode() != 1)
        return;
    if ((f.typeIsBLOB() && !f.typeIsOracleRAW()) || f.typeIsFile())
        return;
    if (m_view.isGridView() && (f.typeIsText() || f.typeIsOracleRAW()) && !m_view.showTextInGrid())
        return;
    QVariant value = typed;
    // The null mark typed into a number column is NULL, as the column shows NULL: no number reads so.
    if (f.typeIsNumeric() && m_view.editMode() != 1 && value.userType() == QMetaType::QString &&
        value.toString() == kGridNullMark)
        value = KNullValue();
    if (!value.isValid() ||
        (value.userType() == QMetaType::QString && value.toString().isEmpty() && f.typeIsNumeric())) {
        if (!f.typeIsNumeric())
            return;
        value = f.oldvalue.userType() == QMetaType::QString ? QVariant(QString("")) : KNullValue();
    }
    QVariantMap current = m_view.getCurrentRow();
    if (m_view.editMode() == 1) {
        if (current.value(column.identifier) != value) {
            f.edited = true;
            f.newvalue = value;
            f.editing = false;
            m_view.saver().state().sqlTextCells[row].insert(column.identifier);
        }
    } else if (value == f.oldvalue) {
        f.edited = false;
    } else {
        f.edited = true;
        f.newvalue = value;
        f.editing = false;
    }
    m_view.putIntoCurrentRow(column.identifier, value, row);
    if (m_view.state() == kGridBatchEdit)
        m_view.saver().noteCellEditedInBatch(row, column.identifier);
    else
        m_view.dataset()->getEditedCellInGrid().append(
            QVariantMap{{QStringLiteral("rowIndex"), QVariant::fromValue<qlonglong>(row)},
                        {QStringLiteral("colIdent"), column.identifier}});
    if (!m_view.saver().state().isCancel)
        m_view.finder().cellValueChanged(f.oldvalue, value, shownColumn, row);
}

void GridDataSource::setCurrentRowValue(const QString &identifier, const QVariant &value)
{
    const int64_t row = m_view.selectedRow();
    if (row < 0)
        return;
    QVariantMap current = m_view.getCurrentRow();
    current.insert(identifier, value);
    m_view.keptRows().lastSelectedRow = current;
    m_view.keptRows().lastRow = current;
    m_view.keptRows().lastRowIndex = row;
    m_view.keptRows().storedRow = current;
    m_view.keptRows().setRowIndex = row;
}

// Leaving an edited or new row saves it first; the save runs on a thread, so the selection moves
// when it has succeeded (to the row noted by noteClickedCell) and stays when it fails.
bool GridDataSource::selectionShouldChange()
{
    if (m_view.saver().state().threadIsRunning)
        return false;
    if (m_view.dbgrid())
        m_view.dbgrid()->commitEditing();
    if (m_view.state() == kGridInsert)
        m_view.InsertTable();
    else if (m_view.state() == kGridEdit) {
        if (m_view.editMode() == 1)
            m_view.Post();
        else
            m_view.UpdateTable();
    }
    return m_view.state() == kGridBrowse || m_view.state() == kGridBatchEdit;
}

// Up on the first row saves and stays; Down on the last row, and Tab in the last column of the last
// row, save and go on in a new row; with primitive values Tab past the last column and Shift-Tab
// before the first end the edit. The save runs on a thread: the new row comes when it has ended.
bool GridDataSource::doCommandBySelector(CellEditCommand command, int64_t row, int column)
{
    CustomTableView *grid = m_view.dbgrid();
    if (!m_view.isGridView() || !grid || !m_view.dataset() || row < 0 || m_view.isReadOnlyGrid())
        return false;
    const bool lastRow = row >= m_view.numberOfRows() - 1;
    QHeaderView *header = grid->horizontalHeader();
    if (command == CellEditCommand::InsertBacktab) {
        // Primitive values leave the row at its first column rather than moving to the row above.
        if (m_view.editMode() != 1 || header->visualIndex(column) != 0)
            return false;
        m_view.endEditing();
        m_view.makeGridFirstResponder();
        return true;
    }
    if (command == CellEditCommand::InsertTab) {
        if (header->visualIndex(column) != header->count() - 1)
            return false;
        if (m_view.editMode() == 1) {
            m_view.endEditing();
            m_view.makeGridFirstResponder();
            return true;
        }
        if (!lastRow)
            return false; // the table moves on to the next row
        column = header->logicalIndex(0);
    } else if (command == CellEditCommand::MoveDown ? !lastRow : row > 0) {
        return editInRow(command == CellEditCommand::MoveDown ? row + 1 : row - 1, column);
    }
    const bool batch = m_view.state() == kGridBatchEdit;
    const int64_t to = command == CellEditCommand::MoveUp ? row : m_view.numberOfRows();
    const int goOnColumn = command == CellEditCommand::MoveUp ? -1 : column;
    m_view.endEditing();
    if (batch) {
        m_view.keptRows().lastClickedRow = to;
        m_view.keptRows().lastClickedColumn = goOnColumn;
        m_view.updateSQLInBatchUpdate();
    } else {
        m_view.noteClickedCell(to, goOnColumn);
    }
    m_view.Post();
    // Nothing was sent (nothing was edited, or the edit changed nothing): the new row comes at once.
    if (m_view.state() == kGridBrowse && command != CellEditCommand::MoveUp) {
        m_view._addAndSelectRow();
        editColumnOfSelectedRow(column);
    }
    return true;
}

// Up and Down in a middle row go on editing the same column in the row above or below. The row left
// is saved first; its save runs on a thread and goes on there when it has succeeded.
bool GridDataSource::editInRow(int64_t to, int column)
{
    CustomTableView *grid = m_view.dbgrid();
    const bool batch = m_view.state() == kGridBatchEdit;
    m_view.endEditing();
    if (batch) {
        m_view.keptRows().lastClickedRow = to;
        m_view.keptRows().lastClickedColumn = column;
    } else {
        m_view.noteClickedCell(to, column);
    }
    if (!selectionShouldChange())
        return true;
    if (m_view.selectedRow() != to) {
        const QModelIndex cell = m_view.tableModel()->index(static_cast<int>(to), column);
        grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        grid->scrollTo(cell);
    }
    if (batch) {
        m_view.updateSQLInBatchUpdate();
        if (m_view.saver().determinePost(to))
            return true; // the batch is saved, and editing goes on where it ends
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
    }
    editColumnOfSelectedRow(column);
    return true;
}

void GridDataSource::editColumnOfSelectedRow(int column)
{
    CustomTableView *grid = m_view.dbgrid();
    const int64_t row = m_view.selectedRow();
    if (!grid || row < 0 || column < 0 || !shouldEditTableColumn(column, row) ||
        !textShouldBeginEditing(column))
        return;
    const QModelIndex cell = m_view.tableModel()->index(static_cast<int>(row), column);
    grid->edit(cell);
    if (auto *line = qobject_cast<QLineEdit *>(grid->indexWidget(cell)))
        line->selectAll();
}

void GridDataSource::selectionDidChange()
{
    m_view.keptRows().rowAtSelectionChange = m_view.selectedRow();
    m_view.NotifyEditorToEndEditing();
    ResetFields();
    m_view.pager().RefreshPageTextField();
    m_view.setRowButtons();
    if (!m_view.isGridView()) {
        m_view.updateForm();
        m_view.editorPane().refreshEditorAfterRowDidChangeInFormView();
    } else {
        m_view.editorPane().refreshEditorForCurrentCell();
    }
}

void GridDataSource::ResetFields()
{
    if ((m_view.state() != kGridBrowse && m_view.state() != kGridInsert) || !m_view.dataset() ||
        m_view.selectedRow() < 0)
        return;
    m_view.finder().forgetCellChange(); // the row's values are the old values now
    const QVariantMap row = m_view.getCurrentRow();
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
        f->edited = false;
        f->editing = false;
        QVariant value = row.value(f->composedName);
        if (value.userType() == QMetaType::QByteArray) // a copy: the old value outlives the row's storage
            value = QByteArray(value.toByteArray().constData(), value.toByteArray().size());
        f->oldvalue = value;
    }
}

double GridDataSource::GetColumnWidth(const QString &identifier) const
{
    if (m_fieldwidth.contains(identifier))
        return m_fieldwidth.value(identifier);
    return DefaultWidthForColumn(identifier, m_defaultcolumnwidth);
}

void GridDataSource::getDefaultColumnWidth()
{
    m_defaultcolumnwidth = PreferredDefaultColumnWidth();
}

void GridDataSource::columnDidResize()
{
    if (!m_view.dbgrid())
        return;
    // A width the header shows rounded stays as it was given.
    const GridColumnWidths given = m_fieldwidth;
    m_fieldwidth.clear();
    QHeaderView *header = m_view.dbgrid()->horizontalHeader();
    for (int i = 0; i < m_view.shownColumns().size(); ++i) {
        const QString &identifier = m_view.allTableColumns()[m_view.shownColumns()[i]].identifier;
        const auto kept = given.constFind(identifier);
        const int shown = header->sectionSize(i);
        m_fieldwidth.insert(identifier, kept != given.cend() && qRound(*kept) == shown ? *kept : shown);
    }
}

QString GridDataSource::GetWhereStringAtIndex(int64_t row)
{
    return m_view.dataset() ? m_view.dataset()->GetWhereStringForRow(m_view.getRowAtIndex(row)) : QString();
}
