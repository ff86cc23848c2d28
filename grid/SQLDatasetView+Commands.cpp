#include "grid/SQLDatasetView.h"

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "grid/DatetimePicker.h"
#include "grid/FormControls.h"
#include "grid/GridCallbackView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/SQLExecuter.h"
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

void SQLDatasetView::putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row)
{
    QVariantMap current = getCurrentRow();
    current.insert(identifier, value);
    m_rows.lastSelectedRow = current;
    m_rows.lastRow = current;
    m_rows.lastRowIndex = row;
    m_rows.storedRow = current;
    m_rows.setRowIndex = row;
}

// The column a value command applies to: the edited cell's, or the focused form control's.
int SQLDatasetView::commandColumn(QWidget **formControl) const
{
    *formControl = nullptr;
    if (m_isGridView || !m_outlets.formView) {
        if (!m_outlets.dbgrid || m_outlets.dbgrid->editedColumn() < 0 || selectedRow() < 0)
            return -1;
        return m_outlets.dbgrid->editedColumn();
    }
    *formControl = searchFormControlFromFirstResponder();
    return *formControl ? searchTableColumnFromControl(*formControl) : -1;
}

bool SQLDatasetView::focusedValueForFilter(QString *identifier, QString *value) const
{
    QWidget *control = nullptr;
    const int shownColumn = selectedRow() < 0 ? -1 : commandColumn(&control);
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() ||
        dynamic_cast<SelectableImageView *>(control))
        return false;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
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

void SQLDatasetView::setCommandValue(const QVariant &value, const QString &shown)
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(&control);
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || !m_dataset)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    SQLDatasetField &f = *column.field;
    f.edited = true;
    f.newvalue = value;
    f.editing = false;
    putIntoCurrentRow(column.identifier, value, selectedRow());
    if (m_state == kGridBrowse)
        UpdateState(kGridEdit);
    NotifyEditorToChangeWithData(value);
    m_fEditingCellDirty = false;
    QWidget *editor =
        control
            ? control
            : (m_outlets.dbgrid ? m_outlets.dbgrid->indexWidget(m_outlets.dbgrid->currentIndex()) : nullptr);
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
        updateForm();
}

void SQLDatasetView::SetNULL()
{
    setCommandValue(KNullValue(), m_editMode == 1 ? QStringLiteral("NULL") : kGridNullMark);
}

void SQLDatasetView::SetNewGUID()
{
    QWidget *control = nullptr;
    const int shownColumn = commandColumn(&control);
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size())
        return;
    if (!m_allTableColumns[m_shownColumns[shownColumn]].field->typeIsUUID())
        return;
    const int type = m_dataset && m_dataset->connection() ? m_dataset->connection()->serverType() : 0;
    const QString guid = type == kServerTypeSQLServer
                             ? QStringLiteral("NewID()")
                             : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    setCommandValue(guid, guid);
}

void SQLDatasetView::EditSegmentedPressed(int segment)
{
    if (!m_dataset)
        return;
    if (segment == m_outlets.addSegment) {
        AddRow();
    } else if (segment == m_outlets.deleteSegment) {
        DeleteRow();
    } else if (segment == m_outlets.postSegment) {
        endEditing();
        m_rows.lastClickedRow = selectedRow();
        updateSQLInBatchUpdate();
        Post();
    } else if (segment == m_outlets.cancelSegment) {
        Cancel();
    }
}

void SQLDatasetView::ReloadSegmentedPressed(int segment)
{
    // A query result's control has the one segment Stop.
    if (segment == 1 || (segment == 0 && m_outlets.stopSegment == 0))
        StopButton();
    else if (segment == 0)
        ReloadDataButton();
}

void SQLDatasetView::ReloadDataButton()
{
    Refresh();
}

void SQLDatasetView::StopButton()
{
    if (!m_sqlExecuter)
        return;
    SQLConnection *datasetConnection = m_dataset ? m_dataset->connection() : nullptr;
    if (isOracle() && m_saver.state().threadIsRunning && datasetConnection)
        datasetConnection->stopQuery();
    if (m_saver.state().threadIsRunning)
        m_saver.state().showErrorMsgForThread = false;
    m_sqlExecuter->setStopFetch(true);
    SQLConnection *connection = m_sqlExecuter->connection();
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
    if (type == kServerTypeOracle && m_sqlExecuter->isGettingResult())
        connection->stopQuery();
}

void SQLDatasetView::switchGridOrForm(QObject *sender)
{
    if (sender == m_outlets.gridViewButton)
        SwitchToGridViewWithAnimation(true);
    else if (sender == m_outlets.formViewButton)
        SwitchToFormViewWithAnimation(true);
}

void SQLDatasetView::SelectAll()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->selectAll();
}

void SQLDatasetView::DeselectAll()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->clearSelection();
}

void SQLDatasetView::SetColumnWidth()
{
    const QList<int> columns = m_outlets.dbgrid ? m_outlets.dbgrid->getSelectedTableColumns() : QList<int>();
    if (!columns.isEmpty()) {
        setGridColumnWidth(columns);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, Localized(QStringLiteral("error")),
                                Localized(QStringLiteral("error")), QMessageBox::NoButton,
                                m_callbackView ? m_callbackView->window() : nullptr);
    box->setInformativeText(Localized(QStringLiteral("nocolumnselected")));
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void SQLDatasetView::SetAllColumnsWidth()
{
    QList<int> columns;
    for (int c = 0; m_outlets.model && c < m_outlets.model->columnCount(); ++c)
        columns.append(c);
    setGridColumnWidth(columns);
}

void SQLDatasetView::SetRowHeight()
{
    setGridRowHeight();
}

void SQLDatasetView::JumpToRow()
{
    const std::optional<QString> answer =
        InputBox(Localized(QStringLiteral("jumptorow")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("row"))), QString());
    jumpToRow(answer ? answer->trimmed().toLongLong() : 0);
}

void SQLDatasetView::setGridColumnWidth(const QList<int> &columns)
{
    if (columns.isEmpty() || !m_outlets.dbgrid)
        return;
    endEditing();
    QHeaderView *header = m_outlets.dbgrid->horizontalHeader();
    const auto identifier = [this](int c) {
        return c >= 0 && c < m_shownColumns.size() ? m_allTableColumns[m_shownColumns[c]].identifier
                                                   : QString();
    };
    const int first = columns.first();
    const auto given = m_fieldwidth.constFind(identifier(first));
    const double current = given != m_fieldwidth.cend() && qRound(*given) == header->sectionSize(first)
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
    for (int c : columns)
        if (!identifier(c).isEmpty())
            m_fieldwidth.insert(identifier(c), static_cast<double>(width));
}

void SQLDatasetView::setGridRowHeight()
{
    if (!m_outlets.dbgrid)
        return;
    endEditing();
    QHeaderView *rows = m_outlets.dbgrid->verticalHeader();
    const float height = GridDialogNumber(
        InputBox(Localized(QStringLiteral("setRowHeight")),
                 QStringLiteral("%1:").arg(Localized(QStringLiteral("newHeight"))),
                 QString::asprintf("%.2f", static_cast<double>(rows->defaultSectionSize()))));
    if (height <= 0)
        return;
    rows->setDefaultSectionSize(qRound(height));
    if (m_outlets.model)
        m_outlets.model->reloadData();
}

bool SQLDatasetView::validateMenuItem(const QString &action) const
{
    if (action == QLatin1String("SetColumnWidth:"))
        return m_outlets.dbgrid && !m_outlets.dbgrid->getSelectedTableColumns().isEmpty();
    if (action.startsWith(QLatin1String("CopyAs")))
        return validateCopyAs();
    return true;
}

void SQLDatasetView::installGridContextMenu()
{
    if (!m_outlets.dbgrid)
        return;
    // The table's menu; the row header shows it too.
    m_outlets.dbgrid->setTableMenu([this](const QModelIndex &clicked) { return gridContextMenu(clicked); });
}

QMenu *SQLDatasetView::gridContextMenu(const QModelIndex &clicked)
{
    auto *menu = new QMenu(m_outlets.dbgrid);
    const auto item = [this](QMenu *into, const char *key, const char *action, auto run) {
        QAction *a = into->addAction(Localized(QLatin1String(key)));
        a->setObjectName(QLatin1String(action));
        a->setEnabled(validateMenuItem(QLatin1String(action)));
        QObject::connect(a, &QAction::triggered, this, run);
    };
    if (clicked.isValid() && clicked.column() < m_shownColumns.size()) {
        const SQLDatasetField &f = *m_allTableColumns[m_shownColumns[clicked.column()]].field;
        const int column = clicked.column();
        const int64_t row = clicked.row();
        if (DatetimePicker::DatetimePickerAvailable() &&
            (f.typeIsTimestamp() || f.typeIsDatetime() || f.typeIsDate() || f.typeIsTime()))
            item(menu, "pickdatetime", "setDatetime:", [this, column, row] { setDatetime(column, row); });
        else if (f.typeIsFile() && isOracle())
            item(menu, "choosefile", "setFile:", [this, column, row] { setFile(column, row); });
        else if (f.typeIsSet())
            item(menu, "setlistselection",
                 "setSelection:", [this, column, row] { setSelection(column, row); });
        if (foreignKeyPickerForColumn(m_allTableColumns[m_shownColumns[column]].identifier))
            item(menu, "pickforeignvalue",
                 "chooseForeignValue:", [this, column, row] { m_pickers.chooseForeignValue(column, row); });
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
    item(menu, "find", "Find:", [this] {
        if (m_finder.searchBarController())
            SearchBarFind();
        else
            m_finder.FindPrompt(nullptr, true);
    });
    return menu;
}
