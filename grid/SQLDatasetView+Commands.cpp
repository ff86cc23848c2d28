/*
 * Carries out the grid's commands on the view it refers to: setting a value, adding, posting or
 * cancelling rows, reloading, stopping, sizing, and building the context menu. A value command
 * finds its column with commandColumn() and passes through setCommandValue(), which brings the
 * field, the kept current row and the visible editor to the same value. Column numbers here are
 * positions among the shown columns and must go through shownColumns() to reach an entry of
 * allTableColumns(). The commands object keeps no state of its own; what must last is stored in
 * the view's parts.
 */
#include "grid/SQLDatasetView.h"

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "grid/DatetimePicker.h"
#include "grid/FormControls.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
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

// Puts the value into a copy of the current row and stores that copy in all three kept rows,
// together with the row number in both index fields. They are set together so that later steps
// find the same row whichever of them they read.
void SQLDatasetViewCommands::putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row)
{
    QVariantMap current = m_view.getCurrentRow();
    current.insert(identifier, value);
    m_view.keptRows().lastSelectedRow = current;
    m_view.keptRows().lastRow = current;
    m_view.keptRows().lastRowIndex = row;
    m_view.keptRows().storedRow = current;
    m_view.keptRows().setRowIndex = row;
}

// The column a value command applies to: the edited cell's, or the focused form control's.
int SQLDatasetViewCommands::commandColumn(QWidget **formControl) const
{
    *formControl = nullptr;
    // In the grid a cell must be in edit and a row selected, otherwise there is no column. In the
    // form the focused control decides, and it is handed back so that the caller can update it; it
    // stays null for the grid.
    if (m_view.isGridView() || !m_view.form().formView()) {
        if (!m_view.dbgrid() || m_view.dbgrid()->editedColumn() < 0 || m_view.selectedRow() < 0)
            return -1;
        return m_view.dbgrid()->editedColumn();
    }
    *formControl = m_view.searchFormControlFromFirstResponder();
    return *formControl ? m_view.searchTableColumnFromControl(*formControl) : -1;
}

// Gives the column name and the text of the focused cell or control. When it returns false,
// neither output has been touched.
bool SQLDatasetView::focusedValueForFilter(QString *identifier, QString *value) const
{
    QWidget *control = nullptr;
    const int shownColumn = selectedRow() < 0 ? -1 : commandColumn(&control);
    // The image view is refused because it has no text to filter by.
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() ||
        dynamic_cast<SelectableImageView *>(control))
        return false;
    // Two steps lead to the column: with shown columns 0, 2 and 5, shown position 1 is entry 2 of
    // the full list.
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    // The editor's text comes first, since it can hold typing that has not reached the field yet.
    // Without a known editor the field's new value is used, or its old one if no new value was
    // set.
    QWidget *editor = control ? control : m_outlets.dbgrid->indexWidget(m_outlets.dbgrid->currentIndex());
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

// Stores value as the column's new value and puts shown into the editor. The two differ for NULL,
// where the editor displays a marker while the field holds the real null value.
void SQLDatasetViewCommands::setCommandValue(const QVariant &value, const QString &shown)
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(&control);
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() || !m_view.dataset())
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    SQLDatasetField &f = *column.field;
    f.edited = true;
    f.newvalue = value;
    f.editing = false;
    putIntoCurrentRow(column.identifier, value, m_view.selectedRow());
    // Only browsing turns into editing; an insert or a batch edit in progress keeps its state,
    // which decides how the row is saved.
    if (m_view.state() == kGridBrowse)
        m_view.UpdateState(kGridEdit);
    // The value has been stored already, so the cell is marked as not dirty after the
    // notification; the marker text placed in the editor below is display only.
    m_view.NotifyEditorToChangeWithData(value);
    m_view.dataSource().setEditingCellDirty(false);
    QWidget *editor =
        control ? control
                : (m_view.dbgrid() ? m_view.dbgrid()->indexWidget(m_view.dbgrid()->currentIndex()) : nullptr);
    // The text is selected after it is set, so the next key typed replaces it instead of being
    // appended to a marker such as NULL.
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
    if (control)
        m_view.updateForm();
}

void SQLDatasetViewCommands::SetNULL()
{
    // The edit mode changes only the displayed marker; the stored value is the same null in both
    // cases.
    setCommandValue(KNullValue(), m_view.editMode() == 1 ? QStringLiteral("NULL") : kGridNullMark);
}

void SQLDatasetViewCommands::SetNewGUID()
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(&control);
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size())
        return;
    // Columns of other types are left unchanged, without a message.
    if (!m_view.allTableColumns()[m_view.shownColumns()[shownColumn]].field->typeIsUUID())
        return;
    const int type =
        m_view.dataset() && m_view.dataset()->connection() ? m_view.dataset()->connection()->serverType() : 0;
    // SQL Server gets the text of its own function call in place of a finished value. Elsewhere
    // the value is made here: 36 uppercase characters, 32 hex digits and 4 hyphens, without
    // braces.
    const QString guid = type == kServerTypeSQLServer
                             ? QStringLiteral("NewID()")
                             : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    setCommandValue(guid, guid);
}

void SQLDatasetViewCommands::EditSegmentedPressed(int segment)
{
    if (!m_view.dataset())
        return;
    if (segment == m_view.addSegment()) {
        m_view.rows().AddRow();
    } else if (segment == m_view.deleteSegment()) {
        m_view.rows().DeleteRow();
    } else if (segment == m_view.postSegment()) {
        // Editing ends first so that the open editor's text is part of the row. Then the row's
        // batch statement is rebuilt, and only after that is it posted; the other way round, the
        // posted statement would lack the last edit.
        m_view.endEditing();
        m_view.keptRows().lastClickedRow = m_view.selectedRow();
        m_view.updateSQLInBatchUpdate();
        m_view.Post();
    } else if (segment == m_view.cancelSegment()) {
        m_view.Cancel();
    }
}

// With both segments present, 0 reloads and 1 stops. Where the view reports its stop segment as 0,
// segment 0 stops and there is no reload.
void SQLDatasetViewCommands::ReloadSegmentedPressed(int segment)
{
    // A query result's control has the one segment Stop.
    if (segment == 1 || (segment == 0 && m_view.stopSegment() == 0))
        StopButton();
    else if (segment == 0)
        ReloadDataButton();
}

void SQLDatasetViewCommands::ReloadDataButton()
{
    m_view.Refresh();
}

// Stops what runs for this grid: a save on its own thread, a fetch by the executer, or both. How
// far it goes depends on the server type.
void SQLDatasetViewCommands::StopButton()
{
    if (!m_view.sqlExecuter())
        return;
    SQLConnection *datasetConnection = m_view.dataset() ? m_view.dataset()->connection() : nullptr;
    // On Oracle the save runs on the dataset's connection, which can differ from the executer's
    // handled below, so it has to be stopped separately.
    if (m_view.isOracle() && m_view.saver().state().threadIsRunning && datasetConnection)
        datasetConnection->stopQuery();
    // An interrupted save ends with an error of its own; the user asked for the stop, so that
    // message is suppressed.
    if (m_view.saver().state().threadIsRunning)
        m_view.saver().state().showErrorMsgForThread = false;
    // Set before the connection is looked at, so the fetch is told to end even for the server
    // types that get no stopQuery() here.
    m_view.sqlExecuter()->setStopFetch(true);
    SQLConnection *connection = m_view.sqlExecuter()->connection();
    if (!connection)
        return;
    const int type = connection->serverType();
    // For these two the stop is sent whether or not a result is being read, and the connection is
    // then marked as not connected. The Oracle stop below needs a result in progress.
    if (type == kServerTypeSQLite || type == kServerTypeSQLServer) {
        connection->stopQuery();
        connection->setConnected(false);
        return;
    }
    // An Oracle statement is broken on the executor's own connection; the schema's shared connection
    // ran nothing and stays connected for the other windows of the schema.
    if (type == kServerTypeOracle && m_view.sqlExecuter()->isGettingResult())
        connection->stopQuery();
}

void SQLDatasetViewCommands::switchGridOrForm(QObject *sender)
{
    if (sender == m_view.gridViewButton())
        m_view.form().SwitchToGridViewWithAnimation(true);
    else if (sender == m_view.formViewButton())
        m_view.form().SwitchToFormViewWithAnimation(true);
}

void SQLDatasetViewCommands::SelectAll()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->selectAll();
}

void SQLDatasetViewCommands::DeselectAll()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->clearSelection();
}

void SQLDatasetViewCommands::SetColumnWidth()
{
    const QList<int> columns = m_view.dbgrid() ? m_view.dbgrid()->getSelectedTableColumns() : QList<int>();
    if (!columns.isEmpty()) {
        setGridColumnWidth(columns);
        return;
    }
    auto *box =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 Localized(QStringLiteral("nocolumnselected")), QMessageBox::NoButton,
                 m_view.callbackView() ? m_view.callbackView()->window() : nullptr);
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // The sheet is opened without waiting, so the command has returned before the user answers it.
    box->open();
}

void SQLDatasetViewCommands::SetAllColumnsWidth()
{
    QList<int> columns;
    // Without a model the list stays empty, and setGridColumnWidth() then returns before it asks
    // for a width.
    for (int c = 0; m_view.tableModel() && c < m_view.tableModel()->columnCount(); ++c)
        columns.append(c);
    setGridColumnWidth(columns);
}

void SQLDatasetViewCommands::SetRowHeight()
{
    setGridRowHeight();
}

void SQLDatasetViewCommands::JumpToRow()
{
    const std::optional<QString> answer =
        InputBox(Localized(QStringLiteral("jumptorow")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("row"))), QString());
    // A cancelled prompt and text that is not a number both become 0, and jumpToRow() is called
    // with it all the same. The answer " 12 " gives 12.
    m_view.jumpToRow(answer ? answer->trimmed().toLongLong() : 0);
}

// Asks once and gives the same width to all the columns passed in; the first of them supplies the
// suggested number.
void SQLDatasetViewCommands::setGridColumnWidth(const QList<int> &columns)
{
    if (columns.isEmpty() || !m_view.dbgrid())
        return;
    m_view.endEditing();
    QHeaderView *header = m_view.dbgrid()->horizontalHeader();
    const auto identifier = [this](int c) {
        return c >= 0 && c < m_view.shownColumns().size()
                   ? m_view.allTableColumns()[m_view.shownColumns()[c]].identifier
                   : QString();
    };
    const int first = columns.first();
    const auto given = m_view.dataSource().fieldWidth().constFind(identifier(first));
    // The kept width is suggested only while it still matches the header. Kept 120.4 with a
    // section of 120 suggests 120.40; once the section has been dragged to 150, the suggestion is
    // 150.00.
    const double current =
        given != m_view.dataSource().fieldWidth().cend() && qRound(*given) == header->sectionSize(first)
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
    // Widths are kept by column name, so they do not depend on the column's position. An entered
    // 80.6 makes a section of 81 pixels while 80.6 is remembered and suggested next time.
    for (int c : columns)
        if (!identifier(c).isEmpty())
            m_view.dataSource().setColumnWidth(identifier(c), static_cast<double>(width));
}

void SQLDatasetViewCommands::setGridRowHeight()
{
    if (!m_view.dbgrid())
        return;
    m_view.endEditing();
    QHeaderView *rows = m_view.dbgrid()->verticalHeader();
    const float height = GridDialogNumber(
        InputBox(Localized(QStringLiteral("setRowHeight")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("newHeight"))),
                 QString::asprintf("%.2f", static_cast<double>(rows->defaultSectionSize()))));
    if (height <= 0)
        return;
    // Unlike a column width, the fraction is not kept: 22.5 is passed on as 23.
    m_view.dbgrid()->setRowHeight(qRound(height));
    // The values drawn again; a reset of the model would drop the selection.
    if (m_view.tableModel())
        m_view.tableModel()->refreshValues();
}

// Actions are told apart by name, and the CopyAs prefix covers the five entries of that submenu. A
// name without a rule here is enabled, so a new action that depends on the selection needs its own
// test.
bool SQLDatasetViewCommands::validateMenuItem(const QString &action) const
{
    if (action == QLatin1String("SetColumnWidth:"))
        return m_view.dbgrid() && !m_view.dbgrid()->getSelectedTableColumns().isEmpty();
    if (action.startsWith(QLatin1String("CopyAs")))
        return validateCopyAs();
    return true;
}

void SQLDatasetViewCommands::installGridContextMenu()
{
    if (!m_view.dbgrid())
        return;
    // The table's menu; the row header shows it too.
    m_view.dbgrid()->setTableMenu([this](const QModelIndex &clicked) { return gridContextMenu(clicked); });
}

// Builds a new menu for the clicked cell, with the grid as its parent. Whether an item is enabled
// is decided now, from the selection at this moment.
QMenu *SQLDatasetViewCommands::gridContextMenu(const QModelIndex &clicked)
{
    auto *menu = new QMenu(m_view.dbgrid());
    const auto item = [this](QMenu *into, const char *key, const char *action, auto run) {
        QAction *a = into->addAction(Localized(QLatin1String(key)));
        a->setObjectName(QLatin1String(action));
        a->setEnabled(validateMenuItem(QLatin1String(action)));
        // The view is the context object of the connection, so an item no longer runs once the
        // view has been destroyed.
        QObject::connect(a, &QAction::triggered, &m_view, run);
    };
    if (clicked.isValid() && clicked.column() < m_view.shownColumns().size()) {
        const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[clicked.column()]].field;
        // Column and row are copied into the handlers, because the clicked index is a reference
        // that need not exist any more when an item is chosen.
        const int column = clicked.column();
        const int64_t row = clicked.row();
        // At most one of these three pickers is offered. The foreign key item below is tested
        // separately and can appear next to any of them.
        if (DatetimePicker::DatetimePickerAvailable() &&
            (f.typeIsTimestamp() || f.typeIsDatetime() || f.typeIsDate() || f.typeIsTime()))
            item(menu, "pickdatetime",
                 "setDatetime:", [this, column, row] { m_view.setDatetime(column, row); });
        else if (f.typeIsFile() && m_view.isOracle())
            item(menu, "choosefile", "setFile:", [this, column, row] { m_view.setFile(column, row); });
        else if (f.typeIsSet())
            item(menu, "setlistselection",
                 "setSelection:", [this, column, row] { m_view.setSelection(column, row); });
        if (m_view.foreignKeyPickerForColumn(
                m_view.allTableColumns()[m_view.shownColumns()[column]].identifier))
            item(menu, "pickforeignvalue", "chooseForeignValue:", [this, column, row] {
                m_view.pickers().chooseForeignValue(column, row);
            });
    }
    QMenu *copyMenu = menu->addMenu(Localized(QStringLiteral("copyas")));
    item(copyMenu, "copyasinsert", "CopyAsInsertStatement:", [this] { copyAs(true); });
    item(copyMenu, "copyasupdate", "CopyAsUpdateStatement:", [this] { copyAs(false); });
    item(copyMenu, "copyasdata", "CopyAsValuesWithData:", [this] { copyAsValues(true, false); });
    item(copyMenu, "copyasfieldname", "CopyAsValuesWithFieldName:", [this] { copyAsValues(false, true); });
    item(copyMenu, "copyasdataandfieldname",
         "CopyAsValuesWithDataAndFieldName:", [this] { copyAsValues(true, true); });
    copyMenu->setEnabled(validateCopyAs());
    menu->addSeparator();
    item(menu, "setColumnWidth", "SetColumnWidth:", [this] { SetColumnWidth(); });
    item(menu, "setAllColumnsWidth", "SetAllColumnsWidth:", [this] { SetAllColumnsWidth(); });
    item(menu, "setRowHeight", "SetRowHeight:", [this] { SetRowHeight(); });
    item(menu, "jumptorow", "JumpToRow:", [this] { JumpToRow(); });
    // An existing search bar is used; the prompt is the way to search when there is none.
    item(menu, "find", "Find:", [this] {
        if (m_view.finder().searchBarController())
            m_view.SearchBarFind();
        else
            m_view.finder().FindPrompt(nullptr, true);
    });
    return menu;
}
