/*
 * Turns the grid's selection into text for the clipboard, either as INSERT or UPDATE statements or
 * as tab-separated values. Both text builders start from copyAsSelection(), where selected rows
 * take precedence and whole columns without rows stand for every row of the grid. The builders
 * return the text, and copyAs() and copyAsValues() only place it on the clipboard. Long texts are
 * read in before the rows are used.
 */
#include "grid/SQLDatasetView.h"

#include "access/FileObject.h"
#include "grid/GridFormatters.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>

CopyAsSelection SQLDatasetViewCommands::copyAsSelection() const
{
    CopyAsSelection selection;
    if (!m_view.dbgrid() || !m_view.dbgrid()->selectionModel())
        return selection;
    const QItemSelectionModel *model = m_view.dbgrid()->selectionModel();
    for (const QModelIndex &c : model->selectedColumns())
        selection.columns.append(c.column());
    QHeaderView *header = m_view.dbgrid()->horizontalHeader();
    // Sorted by place on the screen, not by model number: if the user has dragged column 3 in
    // front of column 1, the order is 3, 1.
    std::sort(selection.columns.begin(), selection.columns.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    // Cells outside whole selected columns make their rows the selected rows.
    const QSet<int> wholeColumns(selection.columns.cbegin(), selection.columns.cend());
    // A row turns up once for each of its selected cells, so a set removes the repeats; it has no
    // order, hence the sort. With column 2 selected whole and one more cell at row 7, column 4,
    // the result is column 2 and row 7.
    QSet<int64_t> rows;
    for (const QModelIndex &i : model->selectedIndexes())
        if (!wholeColumns.contains(i.column()))
            rows.insert(i.row());
    selection.rows = QList<int64_t>(rows.cbegin(), rows.cend());
    std::sort(selection.rows.begin(), selection.rows.end());
    return selection;
}

bool SQLDatasetViewCommands::validateCopyAs() const
{
    if (m_view.resultViewType() != kResultViewTableData && m_view.resultViewType() != kResultViewQuery &&
        m_view.resultViewType() != kResultViewDesignPreview)
        return false;
    const CopyAsSelection selection = copyAsSelection();
    return !selection.rows.isEmpty() || !selection.columns.isEmpty();
}

QString SQLDatasetViewCommands::copyAsStatementsText(bool insert)
{
    const CopyAsSelection selection = copyAsSelection();
    QList<int64_t> rows = selection.rows;
    // Selected columns only widen the choice to every row; they do not narrow the statements to
    // those columns. Select All ends up here, since all its cells lie in whole columns.
    if (rows.isEmpty() && !selection.columns.isEmpty())
        for (int64_t i = 0; i < m_view.numberOfRows(); ++i)
            rows.append(i);
    // Must precede the loop, which builds the statements from the values held at that time.
    m_view.largeValues().readWholeTexts(rows);
    QStringList statements;
    for (int64_t row : rows)
        statements.append(
            (insert ? m_view.getInsertStatementForRow(row) : m_view.getUpdateStatementForRow(row)) + u';');
    return statements.join(u'\n');
}

QString SQLDatasetViewCommands::copyAsValuesText(bool withData, bool withFieldName)
{
    const CopyAsSelection selection = copyAsSelection();
    QList<int> allColumns;
    // Walks the positions on screen and takes the model column at each, so the output follows the
    // order the user sees.
    if (m_view.dbgrid())
        for (int visual = 0; visual < m_view.dbgrid()->horizontalHeader()->count(); ++visual)
            allColumns.append(m_view.dbgrid()->horizontalHeader()->logicalIndex(visual));
    // With any selected row the copy takes all columns, even if whole columns are selected as
    // well.
    const bool byRows = !selection.rows.isEmpty();
    const QList<int> columns = byRows ? allColumns : selection.columns;
    const auto columnOf = [this](int shown) -> const CustomTableColumn & {
        return m_view.allTableColumns()[m_view.shownColumns()[shown]];
    };
    QStringList lines;
    if (withFieldName && !columns.isEmpty()) {
        QStringList names;
        for (int c : columns)
            names.append(columnOf(c).identifier);
        lines.append(names.join(u'\t'));
    }
    if (withData && !columns.isEmpty()) {
        QList<int64_t> rows = selection.rows;
        if (!byRows)
            for (int64_t i = 0; i < m_view.numberOfRows(); ++i)
                rows.append(i);
        m_view.largeValues().readWholeTexts(rows);
        const FileObjectFormatter files;
        for (int64_t r : rows) {
            const QVariantMap row = m_view.getRowAtIndex(r);
            QStringList fields;
            for (int c : columns) {
                const CustomTableColumn &column = columnOf(c);
                const QVariant v = row.value(column.identifier);
                // Tested before the null check, so a binary column gives this marker whatever it
                // holds. In other columns a null leaves an empty field, which keeps later values
                // in place: 7, null and x become 7, two tabs and x.
                if (column.field->typeIsBinary() || column.field->typeIsBLOB())
                    fields.append(QStringLiteral("(BLOB)"));
                else if (!v.isValid() || IsNullValue(v))
                    fields.append(QString());
                else if (v.userType() == qMetaTypeId<FileObject>())
                    fields.append(files.stringForObjectValue(v));
                else
                    fields.append(v.toString());
            }
            lines.append(fields.join(u'\t'));
        }
    }
    return lines.join(u'\n');
}

void SQLDatasetViewCommands::copyAs(bool insert)
{
    QApplication::clipboard()->setText(copyAsStatementsText(insert));
}

void SQLDatasetViewCommands::copyAsValues(bool withData, bool withFieldName)
{
    QApplication::clipboard()->setText(copyAsValuesText(withData, withFieldName));
}
