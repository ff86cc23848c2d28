#include "grid/Editor.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLDatasetView.h"

#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QHeaderView>

namespace {

constexpr int kValueNull = 1, kValueBLOB = 2, kValueRAW = 3, kValueTEXT = 4, kValueCLOB = 5, kValueLONG = 6;

} // namespace

namespace {

// A large text held by its beginning is never typed over in a cell: the value pane reads it whole.
bool holdsPartialText(SQLDatasetView &view, int shownColumn, int64_t row)
{
    return row >= 0 && IsPartialText(view.objectValueForTableColumn(shownColumn, row).value);
}

} // namespace

CellValue SQLDatasetView::objectValueForTableColumn(int shownColumn, int64_t row)
{
    CellValue out;
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size())
        return out;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    const SQLDatasetField &f = *column.field;
    const QVariant value = getRowAtIndex(row).value(column.identifier);
    const bool primitiveString = m_editMode == 1 && value.userType() == QMetaType::QString;
    if (!primitiveString) {
        if (f.typeIsBinary() && value.userType() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            out.value = m_dataset->connection()->stringWithCString(bytes.constData(), bytes.size());
            return out;
        }
        if (IsNullValue(value)) {
            out.valueType = kValueNull;
            out.value = QString("");
            return out;
        }
        if (f.typeIsBLOB() && m_display.showimageingrid) {
            out.value = value.userType() == QMetaType::QByteArray ? value : QVariant();
            return out;
        }
        if (f.typeIsBLOB() && column.cell == CustomTableColumn::Cell::Text) {
            out.valueType = f.typeIsOracleRAW() ? kValueRAW : kValueBLOB;
            out.value = QString(f.typeIsOracleRAW() ? "[RAW]" : "[BLOB]");
            return out;
        }
        if (f.typeIsText() && !m_display.showtextingrid && column.cell == CustomTableColumn::Cell::Text) {
            out.valueType =
                f.typeIsOracleCLOB() ? kValueCLOB : (f.typeIsOracleLONG() ? kValueLONG : kValueTEXT);
            out.value = value;
            return out;
        }
    }
    if (column.fileFormatter && m_editMode != 1) {
        out.value = FileObjectFormatter().stringForObjectValue(value);
        return out;
    }
    if (column.numberFormatter && m_editMode != 1 && value.userType() == QMetaType::QString &&
        !value.toString().isEmpty()) {
        const QString number = CustomNumberFormatter::formattedNumber(value.toString());
        out.value = number.isNull() ? value : QVariant(number);
        return out;
    }
    out.value = value;
    return out;
}

bool SQLDatasetView::textShouldBeginEditing(int shownColumn)
{
    if (m_outlets.reloadSegment < 0 || (m_dataset && m_dataset->numberOfSourceTablesInDataset() >= 2)) {
        beep(); // a grid without reload, or rows joined from several tables, cannot be saved back
        return false;
    }
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size())
        return false;
    const SQLDatasetField &f = *m_allTableColumns[m_shownColumns[shownColumn]].field;
    if (isReadOnlyGrid() || !f.iseditable || (f.typeIsBinary() && m_editMode != 1) || f.typeIsBLOB() ||
        f.typeIsFile() || (f.typeIsText() && !m_display.showtextingrid))
        return false;
    return !holdsPartialText(*this, shownColumn, selectedRow());
}

bool SQLDatasetView::shouldEditTableColumn(int shownColumn, int64_t row)
{
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || m_pickers.state().controlWindowOpened)
        return false;
    m_fEditingCellDirty = false;
    const SQLDatasetField &f = *m_allTableColumns[m_shownColumns[shownColumn]].field;
    if (leavesLargeValuesOut() && (f.typeIsBLOB() || f.typeIsOracleCLOB()))
        RetrieveBLOBValueFromDBAtRow(row, f);
    return !holdsPartialText(*this, shownColumn, row);
}

void SQLDatasetView::controlTextDidChange(int shownColumn)
{
    if (m_state == kGridBrowse)
        UpdateState(kGridEdit);
    if (shownColumn >= 0 && shownColumn < m_shownColumns.size())
        m_allTableColumns[m_shownColumns[shownColumn]].field->editing = true;
    m_fEditingCellDirty = true;
}

void SQLDatasetView::setObjectValue(const QVariant &typed, int shownColumn, int64_t row)
{
    if (m_rows.setRowIndex != -1) {
        setRowAtIndex(m_rows.storedRow, m_rows.setRowIndex);
        m_rows.setRowIndex = -1;
    }
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || !m_dataset)
        return;
    if (typed.userType() == QMetaType::QString && typed.toString() == kGridNullMark && !m_fEditingCellDirty)
        return; // the null mark shown in the cell, not a value
    if (row != selectedRow())
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    SQLDatasetField &f = *column.field;
    if (isReadOnlyGrid() || !f.iseditable || !f.editing)
        return;
    if (f.typeIsBinary() && m_editMode != 1)
        return;
    if ((f.typeIsBLOB() && !f.typeIsOracleRAW()) || f.typeIsFile())
        return;
    if (m_isGridView && (f.typeIsText() || f.typeIsOracleRAW()) && !m_display.showtextingrid)
        return;
    QVariant value = typed;
    if (!value.isValid() ||
        (value.userType() == QMetaType::QString && value.toString().isEmpty() && f.typeIsNumeric())) {
        if (!f.typeIsNumeric())
            return;
        value = f.oldvalue.userType() == QMetaType::QString ? QVariant(QString("")) : KNullValue();
    }
    QVariantMap current = getCurrentRow();
    if (m_editMode == 1) {
        if (current.value(column.identifier) != value) {
            f.edited = true;
            f.newvalue = value;
            f.editing = false;
        }
    } else if (value == f.oldvalue) {
        f.edited = false;
    } else {
        f.edited = true;
        f.newvalue = value;
        f.editing = false;
    }
    putIntoCurrentRow(column.identifier, value, row);
    if (m_state != kGridBatchEdit)
        m_dataset->getEditedCellInGrid().append(
            QVariantMap{{QStringLiteral("rowIndex"), QVariant::fromValue<qlonglong>(row)},
                        {QStringLiteral("colIdent"), column.identifier}});
}

void SQLDatasetView::setCurrentRowValue(const QString &identifier, const QVariant &value)
{
    const int64_t row = selectedRow();
    if (row < 0)
        return;
    QVariantMap current = getCurrentRow();
    current.insert(identifier, value);
    m_rows.lastSelectedRow = current;
    m_rows.lastRow = current;
    m_rows.lastRowIndex = row;
    m_rows.storedRow = current;
    m_rows.setRowIndex = row;
}

// Leaving an edited or new row saves it first; the save runs on a thread, so the selection moves
// when it has succeeded (to the row noted by noteClickedCell) and stays when it fails.
bool SQLDatasetView::selectionShouldChange()
{
    if (m_saver.state().threadIsRunning)
        return false;
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->commitEditing();
    if (m_state == kGridInsert)
        InsertTable();
    else if (m_state == kGridEdit) {
        if (m_editMode == 1)
            Post();
        else
            UpdateTable();
    }
    return m_state == kGridBrowse || m_state == kGridBatchEdit;
}

void SQLDatasetView::selectionDidChange()
{
    m_rows.rowAtSelectionChange = selectedRow();
    NotifyEditorToEndEditing();
    ResetFields();
    RefreshPageTextField();
    setRowButtons();
    if (!m_isGridView) {
        updateForm();
        refreshEditorAfterRowDidChangeInFormView();
    } else {
        m_editorPane.refreshEditorForCurrentCell();
    }
}

void SQLDatasetView::ResetFields()
{
    if ((m_state != kGridBrowse && m_state != kGridInsert) || !m_dataset || selectedRow() < 0)
        return;
    const QVariantMap row = getCurrentRow();
    for (const DatasetFieldRef &f : m_dataset->fieldsInOrder()) {
        f->edited = false;
        f->editing = false;
        QVariant value = row.value(f->composedName);
        if (value.userType() == QMetaType::QByteArray) // a copy: the old value outlives the row's storage
            value = QByteArray(value.toByteArray().constData(), value.toByteArray().size());
        f->oldvalue = value;
    }
}

double SQLDatasetView::GetColumnWidth(const QString &identifier) const
{
    if (m_fieldwidth.contains(identifier))
        return m_fieldwidth.value(identifier);
    return DefaultWidthForColumn(identifier, m_defaultcolumnwidth);
}

void SQLDatasetView::getDefaultColumnWidth()
{
    m_defaultcolumnwidth = PreferredDefaultColumnWidth();
}

void SQLDatasetView::columnDidResize()
{
    if (!m_outlets.dbgrid)
        return;
    // A width the header shows rounded stays as it was given.
    const GridColumnWidths given = m_fieldwidth;
    m_fieldwidth.clear();
    QHeaderView *header = m_outlets.dbgrid->horizontalHeader();
    for (int i = 0; i < m_shownColumns.size(); ++i) {
        const QString &identifier = m_allTableColumns[m_shownColumns[i]].identifier;
        const auto kept = given.constFind(identifier);
        const int shown = header->sectionSize(i);
        m_fieldwidth.insert(identifier, kept != given.cend() && qRound(*kept) == shown ? *kept : shown);
    }
}

QString SQLDatasetView::GetWhereStringAtIndex(int64_t row)
{
    return m_dataset ? m_dataset->GetWhereStringForRow(getRowAtIndex(row)) : QString();
}
