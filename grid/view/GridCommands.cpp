/*
 * Carries out the grid's menu, tool bar and button commands and builds the context menu. Value
 * commands find their column through commandColumn, for the edited cell as for the focused form
 * control, and write through setCommandValue, which keeps field, row and visible editor in step.
 * Width and height commands end the open edit, ask for a number and apply it to the table. Column
 * numbers are places among the shown columns; shownColumns leads from them to the table column.
 */
#include "grid/view/GridCommands.h"

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "grid/CustomTableView.h"
#include "grid/DatetimePicker.h"
#include "grid/FormControls.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridCommandsHost.h"
#include "grid/view/GridFinder.h"
#include "grid/view/GridPickers.h"
#include "grid/view/GridRowCache.h"
#include "grid/view/GridSaver.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QUuid>

namespace GridCommands {

// In the grid a column counts only while a cell is edited and a row is selected, and formControl
// stays null. A grid without a form view takes this path too. A result of 0 or more therefore
// comes with either a control or a table, and callers rely on that.
int commandColumn(const GridCommandsHost &grid, QWidget **formControl)
{
    *formControl = nullptr;
    if (grid.isGridView() || !grid.formView()) {
        if (!grid.dbgrid() || grid.dbgrid()->editedColumn() < 0 || grid.selectedRow() < 0)
            return -1;
        return grid.dbgrid()->editedColumn();
    }
    *formControl = grid.searchFormControlFromFirstResponder();
    return *formControl ? grid.searchTableColumnFromControl(*formControl) : -1;
}

// Takes the text as it stands in an open editor, even if it is not stored yet, and otherwise the
// field's newvalue, or oldvalue when newvalue is invalid. On false neither output is written.
bool focusedValueForFilter(const GridCommandsHost &grid, QString *identifier, QString *value)
{
    QWidget *control = nullptr;
    const int shownColumn = grid.selectedRow() < 0 ? -1 : commandColumn(grid, &control);
    if (shownColumn < 0 || shownColumn >= grid.shownColumns().size() ||
        dynamic_cast<SelectableImageView *>(control))
        return false;
    const CustomTableColumn &column = grid.allTableColumns()[grid.shownColumns()[shownColumn]];
    // Without a control the column came from the table, so dbgrid() is set here. A cell without an
    // editor widget gives null, all the casts fail and the field's value is used.
    QWidget *editor = control ? control : grid.dbgrid()->indexWidget(grid.dbgrid()->currentIndex());
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        *value = line->text();
    else if (auto *box = qobject_cast<QComboBox *>(editor))
        *value = box->currentText();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        *value = text->toPlainText();
    else if (column.field)
        *value =
            (column.field->newvalue.isValid() ? column.field->newvalue : column.field->oldvalue).toString();
    *identifier = column.identifier;
    return true;
}

namespace {

// Stores value in the field and the selected row, then displays shown, which may differ from it: a
// null value is displayed as a mark or a word. The column is looked up again here, and with none
// nothing changes.
void setCommandValue(GridCommandsHost &grid, const QVariant &value, const QString &shown)
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(grid, &control);
    if (shownColumn < 0 || shownColumn >= grid.shownColumns().size() || !grid.dataset())
        return;
    const CustomTableColumn &column = grid.allTableColumns()[grid.shownColumns()[shownColumn]];
    SQLDatasetField &f = *column.field;
    f.edited = true;
    f.newvalue = value;
    f.editing = false;
    grid.rowCache().putIntoCurrentRow(column.identifier, value, grid.selectedRow());
    // Only a browsing grid changes to editing; an insert or a batch edit goes on in its own state.
    if (grid.state() == kGridBrowse)
        grid.UpdateState(kGridEdit);
    grid.NotifyEditorToChangeWithData(value);
    grid.setEditingCellDirty(false);
    // The form is refilled first: filling shows NULL as a mark behind an empty field, and the value
    // shown selected must be the last word, so that typing replaces it.
    if (control)
        grid.updateForm();
    QWidget *editor =
        control ? control
                : (grid.dbgrid() ? grid.dbgrid()->indexWidget(grid.dbgrid()->currentIndex()) : nullptr);
    // A combo box and a text view hand every change of their text to the row: the text shown here is
    // no typed value. A line edit hands over only what was typed.
    const bool handsOverEveryChange = qobject_cast<QComboBox *>(editor) ||
                                      qobject_cast<QPlainTextEdit *>(editor) ||
                                      qobject_cast<QTextEdit *>(editor);
    // The combo box itself is blocked before its line edit takes its place in editor, so the box
    // stays silent while its text is replaced. Otherwise shown would be handed to the row over
    // value. With a null pointer the blocker does nothing.
    const QSignalBlocker quiet(handsOverEveryChange ? editor : nullptr);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        editor = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(shown);
        line->selectAll();
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        text->setPlainText(shown);
        text->selectAll();
    } else if (auto *rich = qobject_cast<QTextEdit *>(editor)) {
        rich->setPlainText(shown);
        rich->selectAll();
    }
}

} // namespace

void SetNULL(GridCommandsHost &grid)
{
    // With primitive values the cell holds SQL literals, so the word NULL is displayed, and the
    // grid's null mark otherwise. The stored value is the same in both cases.
    setCommandValue(grid, KNullValue(), grid.editMode() == 1 ? QStringLiteral("NULL") : kGridNullMark);
}

void SetNewGUID(GridCommandsHost &grid)
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(grid, &control);
    if (shownColumn < 0 || shownColumn >= grid.shownColumns().size())
        return;
    if (!grid.allTableColumns()[grid.shownColumns()[shownColumn]].field->typeIsUUID())
        return;
    const int type =
        grid.dataset() && grid.dataset()->connection() ? grid.dataset()->connection()->serverType() : 0;
    // SQL Server gets a call to its own generator as text. For any other type a UUID is made here:
    // 36 characters in upper case, with hyphens but without braces.
    const QString guid = type == kServerTypeSQLServer
                             ? QStringLiteral("NewID()")
                             : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    setCommandValue(grid, guid, guid);
}

void EditSegmentedPressed(GridCommandsHost &grid, int segment)
{
    if (!grid.dataset())
        return;
    if (segment == grid.addSegment()) {
        grid.AddRow();
    } else if (segment == grid.deleteSegment()) {
        grid.DeleteRow();
    } else if (segment == grid.postSegment()) {
        // The open edit is ended before the batch's SQL is updated, and Post comes last, so that
        // it works on the finished batch.
        grid.endEditing();
        grid.rowCache().kept().lastClickedRow = grid.selectedRow();
        grid.saver().updateSQLInBatchUpdate();
        grid.Post();
    } else if (segment == grid.cancelSegment()) {
        grid.Cancel();
    }
}

// With stopSegment() at 1, segment 0 reloads and segment 1 stops; with stopSegment() at 0, segment
// 0 stops. Other segments do nothing.
void ReloadSegmentedPressed(GridCommandsHost &grid, int segment)
{
    // A query result's control has the one segment Stop.
    if (segment == 1 || (segment == 0 && grid.stopSegment() == 0))
        StopButton(grid);
    else if (segment == 0)
        ReloadDataButton(grid);
}

void ReloadDataButton(GridCommandsHost &grid)
{
    grid.Refresh();
}

// Two connections may be at work: the dataset's, on which a running Oracle save is stopped, and
// the executor's, which fetches rows. The stop flag is set even when the executor has no
// connection. For servers not named below, that flag is all that is set on the executor's side.
void StopButton(GridCommandsHost &grid)
{
    if (!grid.sqlExecuter())
        return;
    SQLConnection *datasetConnection = grid.dataset() ? grid.dataset()->connection() : nullptr;
    if (grid.isOracle() && grid.saver().state().threadIsRunning && datasetConnection)
        datasetConnection->stopQuery();
    if (grid.saver().state().threadIsRunning)
        grid.saver().state().showErrorMsgForThread = false;
    grid.sqlExecuter()->setStopFetch(true);
    SQLConnection *connection = grid.sqlExecuter()->connection();
    if (!connection)
        return;
    const int type = connection->serverType();
    if (type == kServerTypeSQLite || type == kServerTypeSQLServer) {
        connection->stopQuery();
        connection->setConnected(false);
        return;
    }
    // An Oracle statement is broken on the executor's own connection; the schema's shared connection
    // ran nothing and stays connected for the other windows of the schema.
    if (type == kServerTypeOracle && grid.sqlExecuter()->isGettingResult())
        connection->stopQuery();
}

void switchGridOrForm(GridCommandsHost &grid, QObject *sender)
{
    if (sender == grid.gridViewButton())
        grid.SwitchToGridViewWithAnimation(true);
    else if (sender == grid.formViewButton())
        grid.SwitchToFormViewWithAnimation(true);
}

void SelectAll(GridCommandsHost &grid)
{
    if (grid.dbgrid())
        grid.dbgrid()->selectAll();
}

void DeselectAll(GridCommandsHost &grid)
{
    if (grid.dbgrid())
        grid.dbgrid()->clearSelection();
}

void SetColumnWidth(GridCommandsHost &grid)
{
    const QList<int> columns = grid.dbgrid() ? grid.dbgrid()->getSelectedTableColumns() : QList<int>();
    if (!columns.isEmpty()) {
        setGridColumnWidth(grid, columns);
        return;
    }
    auto *box =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 Localized(QStringLiteral("nocolumnselected")), QMessageBox::NoButton,
                 grid.callbackView() ? grid.callbackView()->window() : nullptr);
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->open();
}

void SetAllColumnsWidth(GridCommandsHost &grid)
{
    // Without a model the list stays empty and setGridColumnWidth returns before asking. Otherwise
    // one answer applies to every column, and the prompt suggests the width of column 0.
    QList<int> columns;
    for (int c = 0; grid.tableModel() && c < grid.tableModel()->columnCount(); ++c)
        columns.append(c);
    setGridColumnWidth(grid, columns);
}

void SetRowHeight(GridCommandsHost &grid)
{
    setGridRowHeight(grid);
}

void JumpToRow(GridCommandsHost &grid)
{
    const std::optional<QString> answer =
        InputBox(Localized(QStringLiteral("jumptorow")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("row"))), QString());
    // No answer and text that is no whole number both come out as 0: " 42 " gives 42, "4.5" gives
    // 0.
    grid.rowCache().jumpToRow(answer ? answer->trimmed().toLongLong() : 0);
}

void setGridColumnWidth(GridCommandsHost &grid, const QList<int> &columns)
{
    if (columns.isEmpty() || !grid.dbgrid())
        return;
    grid.endEditing();
    QHeaderView *header = grid.dbgrid()->horizontalHeader();
    const auto identifier = [&grid](int c) {
        return c >= 0 && c < grid.shownColumns().size()
                   ? grid.allTableColumns()[grid.shownColumns()[c]].identifier
                   : QString();
    };
    // The first column's width is suggested for all. A stored width is preferred while it still
    // rounds to what the header shows: 80.5 with a section of 81 suggests 80.50, but once the
    // section is 95 the prompt shows 95.00.
    const int first = columns.first();
    const auto given = grid.fieldWidth().constFind(identifier(first));
    const double current = given != grid.fieldWidth().cend() && qRound(*given) == header->sectionSize(first)
                               ? *given
                               : header->sectionSize(first);
    const float width =
        GridDialogNumber(InputBox(Localized(QStringLiteral("setColumnWidth")),
                                  QStringLiteral("%1:").arg(Localized(QStringLiteral("newWidth"))),
                                  QString::asprintf("%.2f", current)));
    if (width <= 0)
        return;
    // Header sections are whole pixels; the grid keeps the width as it was given.
    for (int c : columns)
        header->resizeSection(c, qRound(width));
    // Widths are stored after all sections are resized, since GridDataSource::columnDidResize
    // rebuilds its widths from the header and would replace an entry whose section still had its
    // old size. An answer of 80.5 makes sections of 81 and is stored as 80.5.
    for (int c : columns)
        if (!identifier(c).isEmpty())
            grid.setColumnWidth(identifier(c), static_cast<double>(width));
}

void setGridRowHeight(GridCommandsHost &grid)
{
    if (!grid.dbgrid())
        return;
    grid.endEditing();
    QHeaderView *rows = grid.dbgrid()->verticalHeader();
    const float height = GridDialogNumber(
        InputBox(Localized(QStringLiteral("setRowHeight")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("newHeight"))),
                 QString::asprintf("%.2f", static_cast<double>(rows->defaultSectionSize()))));
    if (height <= 0)
        return;
    grid.dbgrid()->setRowHeight(qRound(height));
    // The values drawn again; a reset of the model would drop the selection.
    if (grid.tableModel())
        grid.tableModel()->refreshValues();
}

// An action not named here counts as enabled. One check covers all the copy items by their prefix,
// so a new copy action needs that prefix to be checked.
bool validateMenuItem(const GridCommandsHost &grid, const QString &action)
{
    if (action == QLatin1String("SetColumnWidth:"))
        return grid.dbgrid() && !grid.dbgrid()->getSelectedTableColumns().isEmpty();
    if (action.startsWith(QLatin1String("CopyAs")))
        return validateCopyAs(grid);
    return true;
}

// The menu is built anew at each call, so its items fit the clicked cell and the current
// selection. The callback holds the grid by reference, so the grid must outlive the table's use of
// it.
void installGridContextMenu(GridCommandsHost &grid)
{
    if (!grid.dbgrid())
        return;
    // The table's menu; the row header shows it too.
    grid.dbgrid()->setTableMenu(
        [&grid](const QModelIndex &clicked) { return gridContextMenu(grid, clicked); });
}

QMenu *gridContextMenu(GridCommandsHost &grid, const QModelIndex &clicked)
{
    auto *menu = new QMenu(grid.dbgrid());
    // Whether an item is enabled is settled once, when it is added. The grid object is the
    // connection's context, so the command no longer runs after that object is gone.
    const auto item = [&grid](QMenu *into, const char *key, const char *action, auto run) {
        QAction *a = into->addAction(Localized(QLatin1String(key)));
        a->setObjectName(QLatin1String(action));
        a->setEnabled(validateMenuItem(grid, QLatin1String(action)));
        QObject::connect(a, &QAction::triggered, grid.gridObject(), run);
    };
    // Without a valid cell only the general items appear. With one, the first fitting picker of
    // date, file and set is offered, and the foreign key picker may join it.
    if (clicked.isValid() && clicked.column() < grid.shownColumns().size()) {
        const SQLDatasetField &f = *grid.allTableColumns()[grid.shownColumns()[clicked.column()]].field;
        // Column and row are copied as numbers because the commands run later, when the clicked
        // index may be gone.
        const int column = clicked.column();
        const int64_t row = clicked.row();
        if (TakesDatetimePicker(f))
            item(menu, "pickdatetime",
                 "setDatetime:", [&grid, column, row] { grid.pickers().setDatetime(column, row); });
        else if (f.typeIsFile() && grid.isOracle())
            item(menu, "choosefile",
                 "setFile:", [&grid, column, row] { grid.pickers().setFile(column, row); });
        else if (f.typeIsSet())
            item(menu, "setlistselection",
                 "setSelection:", [&grid, column, row] { grid.pickers().setSelection(column, row); });
        if (grid.pickers().foreignKeyPickerForColumn(
                grid.allTableColumns()[grid.shownColumns()[column]].identifier))
            item(menu, "pickforeignvalue", "chooseForeignValue:", [&grid, column, row] {
                grid.pickers().chooseForeignValue(column, row);
            });
    }
    QMenu *copyMenu = menu->addMenu(Localized(QStringLiteral("copyas")));
    item(copyMenu, "copyasinsert", "CopyAsInsertStatement:", [&grid] { copyAs(grid, true); });
    item(copyMenu, "copyasupdate", "CopyAsUpdateStatement:", [&grid] { copyAs(grid, false); });
    item(copyMenu, "copyasdata", "CopyAsValuesWithData:", [&grid] { copyAsValues(grid, true, false); });
    item(copyMenu, "copyasfieldname",
         "CopyAsValuesWithFieldName:", [&grid] { copyAsValues(grid, false, true); });
    item(copyMenu, "copyasdataandfieldname",
         "CopyAsValuesWithDataAndFieldName:", [&grid] { copyAsValues(grid, true, true); });
    copyMenu->setEnabled(validateCopyAs(grid));
    menu->addSeparator();
    item(menu, "setColumnWidth", "SetColumnWidth:", [&grid] { SetColumnWidth(grid); });
    item(menu, "setAllColumnsWidth", "SetAllColumnsWidth:", [&grid] { SetAllColumnsWidth(grid); });
    item(menu, "setRowHeight", "SetRowHeight:", [&grid] { SetRowHeight(grid); });
    item(menu, "jumptorow", "JumpToRow:", [&grid] { JumpToRow(grid); });
    item(menu, "find", "Find:", [&grid] {
        // The search bar is looked for when the item is chosen, not when the menu is built.
        if (grid.finder().searchBarController())
            grid.SearchBarFind();
        else
            grid.finder().FindPrompt(nullptr, true);
    });
    return menu;
}

} // namespace GridCommands
