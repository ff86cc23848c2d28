#include "grid/CustomTableView.h"
#include "grid/view/GridCommands.h"
#include "grid/view/GridCommandsHost.h"
#include "grid/view/GridRowCache.h"
#include "grid/view/GridSaver.h"

#include "access/FileObject.h"
#include "grid/GridFormatters.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>

namespace GridCommands {

CopyAsSelection copyAsSelection(const GridCommandsHost &grid)
{
    CopyAsSelection selection;
    if (!grid.dbgrid() || !grid.dbgrid()->selectionModel())
        return selection;
    const QItemSelectionModel *model = grid.dbgrid()->selectionModel();
    for (const QModelIndex &c : model->selectedColumns())
        selection.columns.append(c.column());
    QHeaderView *header = grid.dbgrid()->horizontalHeader();
    std::sort(selection.columns.begin(), selection.columns.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    // Cells outside whole selected columns make their rows the selected rows.
    const QSet<int> wholeColumns(selection.columns.cbegin(), selection.columns.cend());
    QSet<int64_t> rows;
    for (const QModelIndex &i : model->selectedIndexes())
        if (!wholeColumns.contains(i.column()))
            rows.insert(i.row());
    selection.rows = QList<int64_t>(rows.cbegin(), rows.cend());
    std::sort(selection.rows.begin(), selection.rows.end());
    return selection;
}

bool validateCopyAs(const GridCommandsHost &grid)
{
    if (grid.resultViewType() != kResultViewTableData && grid.resultViewType() != kResultViewQuery &&
        grid.resultViewType() != kResultViewDesignPreview)
        return false;
    const CopyAsSelection selection = copyAsSelection(grid);
    return !selection.rows.isEmpty() || !selection.columns.isEmpty();
}

QString copyAsStatementsText(GridCommandsHost &grid, bool insert)
{
    const CopyAsSelection selection = copyAsSelection(grid);
    QList<int64_t> rows = selection.rows;
    if (rows.isEmpty() && !selection.columns.isEmpty())
        for (int64_t i = 0; i < grid.numberOfRows(); ++i)
            rows.append(i);
    grid.readWholeTexts(rows);
    QStringList statements;
    for (int64_t row : rows)
        statements.append((insert ? grid.saver().getInsertStatementForRow(row)
                                  : grid.saver().getUpdateStatementForRow(row)) +
                          u';');
    return statements.join(u'\n');
}

QString copyAsValuesText(GridCommandsHost &grid, bool withData, bool withFieldName)
{
    const CopyAsSelection selection = copyAsSelection(grid);
    QList<int> allColumns;
    if (grid.dbgrid())
        for (int visual = 0; visual < grid.dbgrid()->horizontalHeader()->count(); ++visual)
            allColumns.append(grid.dbgrid()->horizontalHeader()->logicalIndex(visual));
    const bool byRows = !selection.rows.isEmpty();
    const QList<int> columns = byRows ? allColumns : selection.columns;
    const auto columnOf = [&grid](int shown) -> const CustomTableColumn & {
        return grid.allTableColumns()[grid.shownColumns()[shown]];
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
            for (int64_t i = 0; i < grid.numberOfRows(); ++i)
                rows.append(i);
        grid.readWholeTexts(rows);
        const FileObjectFormatter files;
        for (int64_t r : rows) {
            const QVariantMap row = grid.rowCache().getRowAtIndex(r);
            QStringList fields;
            for (int c : columns) {
                const CustomTableColumn &column = columnOf(c);
                const QVariant v = row.value(column.identifier);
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

void copyAs(GridCommandsHost &grid, bool insert)
{
    QApplication::clipboard()->setText(copyAsStatementsText(grid, insert));
}

void copyAsValues(GridCommandsHost &grid, bool withData, bool withFieldName)
{
    QApplication::clipboard()->setText(copyAsValuesText(grid, withData, withFieldName));
}

} // namespace GridCommands
