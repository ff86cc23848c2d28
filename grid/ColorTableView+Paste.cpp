// Pasted records become pending changes of the grid: an UPDATE for each selected row, an INSERT for
// each record beyond them when no row was selected, shown at once and saved by the grid's batch.

#include "grid/ColorTableViewPaste.h"
#include "grid/CustomTableView.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "app/TextFunctions.h"
#include "app/tools/RowToQueryWrapper.h"
#include "grid/GridTypes.h"
#include "grid/RecordClipboard.h"
#include "grid/SQLDatasetView.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

bool isText(const QVariant &value)
{
    return value.userType() == QMetaType::QString;
}

// Whether an Oracle column can be given this value of record data. An object-type or server-file
// column takes SQL text only from the grid's own editors; clipboard text would become part of the
// statement.
bool oracleColumnTakes(const SQLDatasetField &field, const QVariant &value)
{
    const bool isFileValue = value.userType() == qMetaTypeId<FileObject>();
    // Ordinary columns take any value, and a server-file column takes a FileObject, since both can
    // be bound.
    if (!field.typeIsNTY() && (!field.typeIsFile() || isFileValue))
        return true;
    if (isText(value))
        return false;
    // What is left is not text. An object-type column takes it, while a server-file column takes
    // only null: the number 5 is refused there.
    return !field.typeIsFile() || IsNullValue(value);
}

// One value of record data; false when the value would have to be written as bare SQL.
bool renderRecordDataValue(const PasteColumn &column, QVariant value, bool insert, SQLConnection *connection,
                           QString *list, GridStatement *statement)
{
    const SQLDatasetField &field = *column.field;
    // Other servers get literals and no binds. Each piece starts with a space and ends with a
    // comma, such as " 5," for an insert or " qty=5," for an update; BuildPastedStatement chops
    // the last comma.
    if (connection->serverType() != kServerTypeOracle) {
        *list += insert ? QStringLiteral(" %1,").arg(FormatValue(value, connection))
                        : QStringLiteral(" %1=%2,").arg(FormatIdent(field.name(), connection),
                                                        FormatValue(value, connection));
        return true;
    }
    const bool isFileValue = value.userType() == qMetaTypeId<FileObject>();
    // A file value going into a column that is not a server file is replaced by its insert string
    // before it is bound.
    if (isFileValue && !field.typeIsFile())
        value = value.value<FileObject>().insertString();
    const QString path = field.getUpdatePathUsingConnection(connection);
    if (!field.typeIsNTY() && (!field.typeIsFile() || isFileValue)) {
        // Binds are numbered by their place in statement->values, not by column: if the first
        // column is written as a literal, the second one still gets :1. The values, types and
        // nchars lists must grow together, as one position describes one bind.
        const qsizetype k = statement->values.size() + 1;
        *list += insert ? QStringLiteral(" :%1,").arg(k) : QStringLiteral(" %1=:%2,").arg(path).arg(k);
        statement->values.append(value);
        statement->types.append(static_cast<int>(field.getTypeIDOfAPI()));
        statement->nchars.append(field.getIsNCharType());
        return true;
    }
    if (!oracleColumnTakes(field, value))
        return false;
    // Reached only by values that oracleColumnTakes accepts but that are not bound, such as a null
    // for a server-file column.
    const QString literal = FormatValue(value, connection);
    *list += insert ? QStringLiteral(" %1,").arg(literal) : QStringLiteral(" %1=%2,").arg(path, literal);
    return true;
}

// One value of pasted text, always a literal.
QString renderTextValue(const PasteColumn &column, const QString &text, SQLConnection *connection)
{
    const QString quoted = FormatValue(text, connection);
    // In category 7 the literal gets a leading b, so a text quoted as '101' becomes b'101'.
    return GetFieldTypeCatagoryM(column.field->getType()) == 7 ? QStringLiteral("b") + quoted : quoted;
}

} // namespace

// Builds the SQL text, the row as the grid will show it and the bound form in one pass over the
// columns. Columns A, B and C with the values 1 and 2 give "insert into T( A, B, C) values ( 1, 2,
// NULL)" when written as literals. On false, out is left untouched.
bool BuildPastedStatement(const PasteStatementInput &in, PastedStatement *out)
{
    SQLConnection *connection = in.connection;
    const QString table = FormatIdent2(in.table, connection);
    QString list = in.insert ? QStringLiteral("(") : QString();
    // An update starts from the row's present values, so columns that are not pasted keep theirs;
    // an insert starts empty.
    QVariantMap row = in.insert ? QVariantMap() : in.row;
    GridStatement statement;
    qsizetype used = 0;
    // Columns and values pair up by position, and a column that is not kept still uses up its
    // value. With an unkept id before name, the values 7 and x put x into name. Values beyond the
    // last column are ignored.
    for (qsizetype c = 0; c < in.columns.size() && c < in.values.size(); ++c, ++used) {
        const PasteColumn &column = in.columns[c];
        if (!column.kept)
            continue;
        const QVariant &value = in.values[c];
        if (in.fromRecordData) {
            if (!renderRecordDataValue(column, value, in.insert, connection, &list, &statement))
                return false;
        } else {
            const QString literal = renderTextValue(column, value.toString(), connection);
            list += in.insert ? QStringLiteral(" %1,").arg(literal)
                              : QStringLiteral(" %1=%2,").arg(FormatIdent(column.field->name(), connection),
                                                              literal);
        }
        row.insert(column.field->composedName, value);
    }
    if (in.insert) {
        // An insert names every kept column, so those the record was too short for need an
        // explicit NULL to match the column list. An update leaves such columns alone.
        for (qsizetype c = used; c < in.columns.size(); ++c) {
            if (!in.columns[c].kept)
                continue;
            list += QStringLiteral(" NULL,");
            row.insert(in.columns[c].field->composedName, KNullValue());
        }
    }
    if (!list.isEmpty())
        list.chop(1);
    if (!in.insert && list.isEmpty())
        return false; // nothing to set
    QString columnList = QStringLiteral("(");
    for (const PasteColumn &column : in.columns)
        if (column.kept)
            columnList += QStringLiteral(" %1,").arg(FormatIdent(column.field->name(), connection));
    columnList.chop(1);
    // The arguments go into one arg call, which replaces all the markers in a single pass. Chained
    // calls would take a "%2" inside a pasted value for a marker.
    out->sql = in.insert ? QStringLiteral("insert into %1%2) values %3)").arg(table, columnList, list)
                         : QStringLiteral("update %1 set %2 %3").arg(table, list, in.where);
    out->row = row;
    statement.text = out->sql;
    out->bound = statement;
    return true;
}

void ColorTableView::setRecordValues(const QString &text)
{
    pasteRecords(RecordsOfPastedText(text), false);
}

void ColorTableView::setRecordData(const QByteArray &data)
{
    QList<QVariantList> records;
    if (!DecodeRecordData(data, &records))
        return;
    // True for an empty list as well, so a paste without a single value ends here silently.
    if (std::all_of(records.cbegin(), records.cend(), [](const QVariantList &r) { return r.isEmpty(); }))
        return;
    pasteRecords(records, true);
}

// Works in stages: check that the grid can be edited, settle the target rows and columns, build
// all the statements, and only then queue them and change the shown rows. Keep the building and
// queueing apart, since a refusal while building returns before any change is queued.
void ColorTableView::pasteRecords(const QList<QVariantList> &records, bool fromRecordData)
{
    if (m_isReadOnly)
        return;
    SQLDatasetView *grid = m_grid;
    const std::shared_ptr<SQLDataset> dataset = grid ? grid->dataset() : nullptr;
    // The statements name exactly one table, so a result without a table name or with two or more
    // source tables is refused.
    if (!dataset || dataset->tablePath().numComponents() == 0 ||
        dataset->tablePath().lastPathComponent().isEmpty() || dataset->numberOfSourceTablesInDataset() >= 2) {
        QApplication::beep();
        return;
    }
    if (grid->resultViewType() != kResultViewQuery && grid->resultViewType() != kResultViewTableData) {
        if (fromRecordData)
            QApplication::beep();
        return;
    }
    // A query result needs a primary key field among its columns; table data is let through
    // without one.
    if (grid->resultViewType() != kResultViewTableData) {
        const auto &fields = dataset->fieldsInOrder();
        if (std::none_of(fields.cbegin(), fields.cend(),
                         [](const DatasetFieldRef &f) { return f->primarykey; }))
            return;
    }
    SQLConnection *connection = dataset->connection();

    QList<QVariantMap> &all = dataset->getAllValues();
    all.clear();
    for (int64_t r = 0; r < grid->numberOfRows(); ++r)
        all.append(grid->getRowAtIndex(r));
    // The index the first appended row will get.
    int64_t firstInserted = grid->numberOfRows();

    QList<int> targets = selectedRowIndexes();
    bool insertMode = targets.isEmpty();
    // The selected last row is the new one still being entered. It is removed and the records are
    // inserted in its place: with 10 rows and row 9 in entry, firstInserted goes from 10 to 9 and
    // no update targets remain.
    if (!targets.isEmpty() && targets.first() == firstInserted - 1 && grid->state() == kGridInsert) {
        grid->removeLastRow();
        grid->tableModel()->reloadData();
        grid->UpdateState(kGridBrowse);
        firstInserted = targets.takeFirst();
        insertMode = true;
    }

    // Columns are matched by their field, never by the header text; the hidden columns never take part.
    // Text pasted over a row goes into its current cell and on across: the values were not copied
    // from whole records, whose first value is the first column's.
    QList<int> columns = selectedTableColumns();
    if (columns.isEmpty()) {
        const QModelIndex current = currentIndex();
        // The walk follows the order on screen, since columns can be moved. If logical columns 2,
        // 0, 1 are shown in that order and the current cell is in column 0, text goes into columns
        // 0 and 1.
        const int from = !fromRecordData && current.isValid() && targets.contains(current.row())
                             ? horizontalHeader()->visualIndex(current.column())
                             : 0;
        for (int visual = std::max(from, 0); visual < horizontalHeader()->count(); ++visual)
            columns.append(horizontalHeader()->logicalIndex(visual));
    }
    if (m_iLimitNumFields >= 1 && columns.size() > m_iLimitNumFields)
        columns = columns.mid(0, m_iLimitNumFields);
    QList<PasteColumn> pasteColumns;
    bool cancelled = false;
    for (int c : columns) {
        const CustomTableColumn *tableColumn = grid->tableColumnAt(c);
        PasteColumn column;
        // A column without a field is not added at all and so uses up no value, unlike one with
        // kept set to false, which stays in the list and swallows its value.
        column.field = tableColumn ? dataset->fieldNamed(tableColumn->identifier) : nullptr;
        if (!column.field)
            continue;
        // Oracle's ROWID and ROWNUM cannot be written, but they stay in the list so that the
        // values after them keep their places.
        column.kept = column.field->composedName != OracleExtraColumn_ROWID &&
                      column.field->composedName != OracleExtraColumn_ROWNUM;
        if (column.kept && column.field->autoincrement) {
            QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                            Localized(QStringLiteral("skipautoincfields")), QMessageBox::NoButton, window());
            QPushButton *skip = box.addButton(Localized(QStringLiteral("skip")), QMessageBox::AcceptRole);
            QPushButton *keep = box.addButton(Localized(QStringLiteral("dontskip")), QMessageBox::NoRole);
            box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
            box.setDefaultButton(skip);
            RunModal(&box);
            // Closing the box by any other way than the skip and keep buttons counts as cancelling
            // the paste.
            if (box.clickedButton() == skip)
                column.kept = false;
            else if (box.clickedButton() != keep)
                cancelled = true;
        }
        pasteColumns.append(column);
    }

    // A column that can take none of the pasted values is left out, and the user told why, so that
    // the other columns are still pasted.
    if (fromRecordData && connection->serverType() == kServerTypeOracle && !cancelled) {
        QStringList leftOut;
        for (qsizetype c = 0; c < pasteColumns.size(); ++c) {
            PasteColumn &column = pasteColumns[c];
            // One refused value is enough to leave the column out for every record, even if other
            // records hold values it could take. Records too short to reach the column do not
            // count against it.
            if (column.kept && std::any_of(records.cbegin(), records.cend(), [&](const QVariantList &r) {
                    return c < r.size() && !oracleColumnTakes(*column.field, r[c]);
                })) {
                column.kept = false;
                leftOut << column.field->name();
            }
        }
        if (!leftOut.isEmpty()) {
            auto *box =
                NewSheet(QMessageBox::Information, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("pasteleftoutcolumns")).arg(leftOut.join(", ")),
                         Localized(QStringLiteral("pasteleftoutcolumnsinfo")), QMessageBox::Ok, window());
            box->setObjectName(QStringLiteral("pasteLeftOutAlert"));
            // open() returns at once, so the paste goes on behind the message.
            box->open();
        }
    }

    // Checked before anything is queued: a refused record leaves the grid as it was.
    QList<PasteStatementInput> inputs;
    // Runs parallel to inputs: the same index means the same record in both.
    QList<PastedStatement> statements;
    qsizetype nextTarget = 0;
    // A cancelled paste walks an empty list, so nothing is queued below.
    for (const QVariantList &record : cancelled ? QList<QVariantList>() : records) {
        PasteStatementInput in;
        in.connection = connection;
        in.table = dataset->tablePath();
        in.columns = pasteColumns;
        in.fromRecordData = fromRecordData;
        // Records are dealt to the selected rows in order. Three records over two selected rows
        // make two updates and the third is dropped; with no row selected all three are inserted.
        // Selected rows beyond the last record stay unchanged.
        if (nextTarget < targets.size()) {
            in.insert = false;
            in.index = targets[nextTarget++];
            // The condition and the old row are taken here, before setRowAtIndex puts the pasted
            // values into the grid.
            in.where = grid->GetWhereStringAtIndex(in.index);
            in.row = grid->getRowAtIndex(in.index);
        } else if (!insertMode) {
            break;
        } else {
            in.insert = true;
        }
        in.values = m_iLimitNumFields != -1 && m_iLimitNumFields < record.size()
                        ? record.mid(0, m_iLimitNumFields)
                        : record;
        PastedStatement statement;
        if (!BuildPastedStatement(in, &statement)) {
            // Pasted text fails only for an update with nothing to set, and that record is passed
            // over. Record data ends the whole paste instead, before anything is queued.
            if (in.insert || fromRecordData) {
                QApplication::beep();
                return;
            }
            continue;
        }
        inputs.append(in);
        statements.append(statement);
    }

    int updated = 0, inserted = 0;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const PasteStatementInput &in = inputs[i];
        const PastedStatement &statement = statements[i];
        QVariantMap entry{{QStringLiteral("sql"), statement.sql}, {QStringLiteral("insert"), in.insert}};
        int64_t row = in.index;
        if (in.insert) {
            // Read before addRow, so it is the index of the row about to be appended.
            row = grid->numberOfRows();
            entry.insert(QStringLiteral("index"), QVariant::fromValue<qlonglong>(row));
        } else {
            entry.insert(QStringLiteral("index"), QVariant::fromValue<qlonglong>(row));
            // The row as it was before the paste; the grid itself is given statement.row.
            entry.insert(QStringLiteral("dict"), in.row);
        }
        // Statements made only of literals carry no "bindsql" entry.
        if (statement.bound.hasBinds())
            entry.insert(QStringLiteral("bindsql"), QVariant::fromValue(statement.bound));
        dataset->getContentForBatchUpdate().append(entry);
        if (in.insert) {
            grid->rows().addRow(statement.row);
            ++inserted;
        } else {
            grid->setRowAtIndex(statement.row, row);
            // The selected row's copy kept for its editors would still show the old values.
            if (grid->keptRows().lastSelectedRowIndex == row) {
                grid->keptRows().lastSelectedRow.clear();
                grid->keptRows().lastSelectedRowIndex = -1;
            }
            ++updated;
        }
        // Marks the row's cell in every shown column as edited, not just the pasted ones.
        for (int c : grid->shownColumns())
            dataset->getEditedCellInGrid().append(
                QVariantMap{{QStringLiteral("rowIndex"), QVariant::fromValue<qlonglong>(row)},
                            {QStringLiteral("colIdent"), grid->allTableColumns()[c].identifier}});
        grid->UpdateState(kGridBatchEdit);
    }
    // Applies to Oracle when autocommit is off or the grid has a transaction despite autocommit.
    // UpdateState gets the unchanged state, and runs after the flag so that it sees the new value.
    if (connection->serverType() == kServerTypeOracle && !statements.isEmpty() &&
        (!connection->isAutoCommit() || grid->transactionInAutoCommit())) {
        grid->setNeedCommit(true);
        grid->UpdateState(grid->state());
    }

    // Noted before the reload and the clearing, which would lose the selection. Updates went to
    // the selected rows from the first on, so the first updated entries are the rows to select
    // again.
    const QList<int> noted = selectedRowIndexes();
    reloadData();
    clearSelection();
    QItemSelection reselect;
    for (int i = 0; i < updated && i < noted.size(); ++i)
        reselect.select(model()->index(noted[i], 0), model()->index(noted[i], model()->columnCount() - 1));
    if (inserted > 0 && firstInserted < grid->numberOfRows()) {
        scrollTo(model()->index(static_cast<int>(firstInserted), 0));
        // The last inserted row, held within the grid: three rows from index 9 end at 9 + 3 - 1 =
        // 11.
        const int last =
            static_cast<int>(std::min<int64_t>(firstInserted + inserted, grid->numberOfRows())) - 1;
        reselect.select(model()->index(static_cast<int>(firstInserted), 0),
                        model()->index(last, model()->columnCount() - 1));
    }
    if (!reselect.isEmpty() && selectionModel()) {
        // The current cell moves first and without touching the selection; select then replaces
        // the selection in one step. The first range is an updated row if there is one, otherwise
        // the inserted block.
        selectionModel()->setCurrentIndex(reselect.first().topLeft(), QItemSelectionModel::NoUpdate);
        selectionModel()->select(reselect, QItemSelectionModel::ClearAndSelect);
    }
}
