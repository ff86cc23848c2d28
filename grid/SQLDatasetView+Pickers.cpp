#include "grid/SQLDatasetView.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/DatetimePicker.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/SetMemberPicker.h"
#include "platform/NullValue.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

// The picker type and text pattern of a field; false for a field of no date or time kind.
bool DatetimePickerKind(const SQLDatasetField &f, int *type, QString *pattern)
{
    if (f.typeIsTimestamp() || f.typeIsDatetime()) {
        *type = 0;
        *pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    } else if (f.typeIsDate()) {
        *type = 1;
        *pattern = QStringLiteral("yyyy-MM-dd");
    } else if (f.typeIsTime()) {
        *type = 2;
        *pattern = QStringLiteral("HH:mm:ss");
    } else {
        return false;
    }
    return true;
}

} // namespace

QString DatetimePickerText(const SQLDatasetField &field, const QDateTime &date)
{
    int type = 0;
    QString pattern;
    if (!DatetimePickerKind(field, &type, &pattern))
        return QString();
    QString text = date.toString(pattern);
    // The session's time zone applies to a zone-less TIMESTAMP WITH TIME ZONE literal.
    if (field.typeIsOracleTimestampWithTimezone())
        text += QStringLiteral(".000000");
    return text;
}

QDateTime DatetimePickerStart(const SQLDatasetField &field, const QVariant &value, const QDateTime &now)
{
    int type = 0;
    QString pattern;
    if (!DatetimePickerKind(field, &type, &pattern) || value.userType() != QMetaType::QString ||
        value.toString().isEmpty())
        return now;
    // A stored time of day reads as today's; a text that does not parse starts at now.
    const QString text = value.toString().left(pattern.size());
    if (type == 2) {
        const QTime time = QTime::fromString(text, pattern);
        return time.isValid() ? QDateTime(now.date(), time) : now;
    }
    const QDateTime parsed = QDateTime::fromString(text, pattern);
    return parsed.isValid() ? parsed : now;
}

// A picker opened for a cell edits the selected row: the cell becomes the current one.
void SQLDatasetView::selectCell(int shownColumn, int64_t row)
{
    if (m_outlets.dbgrid && m_outlets.model && row != selectedRow())
        m_outlets.dbgrid->selectionModel()->setCurrentIndex(
            m_outlets.model->index(static_cast<int>(row), shownColumn), QItemSelectionModel::ClearAndSelect);
}

QRect SQLDatasetView::pickerCellRect(int shownColumn, int64_t row, QWidget **anchorView) const
{
    if (!m_isGridView && shownColumn >= 0 && shownColumn < m_outlets.formControls.size()) {
        QWidget *control = m_outlets.formControls[shownColumn];
        *anchorView = control;
        return control->rect();
    }
    *anchorView = m_outlets.dbgrid ? m_outlets.dbgrid->viewport() : nullptr;
    return m_outlets.dbgrid && m_outlets.model
               ? m_outlets.dbgrid->visualRect(m_outlets.model->index(static_cast<int>(row), shownColumn))
               : QRect();
}

void SQLDatasetView::setDatetime(int shownColumn, int64_t row)
{
    if (!m_dataset || shownColumn < 0 || shownColumn >= m_shownColumns.size() ||
        m_pickers.controlWindowOpened)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    int type = 0;
    QString pattern;
    if (!DatetimePickerKind(*column.field, &type, &pattern))
        return;
    QVariant value;
    if (m_isGridView) {
        selectCell(shownColumn, row);
        value = getRowAtIndex(row).value(column.identifier);
    } else if (auto *line = qobject_cast<QLineEdit *>(m_outlets.formControls.value(shownColumn))) {
        value = line->text();
        row = selectedRow();
    }
    m_pickers.controlWindowOpened = true;
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    auto *picker = new DatetimePicker(this, anchorView, type, shownColumn, row);
    picker->setDatetime(DatetimePickerStart(*column.field, value, QDateTime::currentDateTime()));
    m_pickers.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void SQLDatasetView::datetimePickerSetDatetimeValue(DatetimePicker *picker, const QDateTime &date)
{
    const int shownColumn = picker->column();
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || !m_dataset)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    const QString text = DatetimePickerText(*column.field, date);
    if (text.isEmpty())
        return;
    column.field->editing = true;
    setObjectValue(text, shownColumn, picker->row());
    if (!m_isGridView)
        if (auto *line = qobject_cast<QLineEdit *>(m_outlets.formControls.value(shownColumn)))
            line->setText(text);
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->viewport()->update();
    if (m_state == kGridBrowse)
        UpdateState(kGridEdit);
}

void SQLDatasetView::datetimePickerWillClose(DatetimePicker *)
{
    m_pickers.controlWindowOpened = false;
}

const QStringList &SQLDatasetView::directoryOptions()
{
    if (m_pickers.directoryOptionsFetched || !m_dataset || !m_dataset->connection())
        return m_pickers.directoryOptions;
    m_pickers.directoryOptionsFetched = true;
    SQLConnection *connection = m_dataset->connection();
    std::unique_ptr<SQLResult> result = connection->queryString(
        QStringLiteral("SELECT DIRECTORY_NAME FROM ALL_DIRECTORIES ORDER BY DIRECTORY_NAME"));
    if (!result)
        return m_pickers.directoryOptions;
    for (QVariant row = result->fetchRowAsDictionary(); row.isValid(); row = result->fetchRowAsDictionary())
        m_pickers.directoryOptions.append(row.toMap().value(QStringLiteral("DIRECTORY_NAME")).toString());
    result->fetchIsOver();
    return m_pickers.directoryOptions;
}

void SQLDatasetView::setFile(int shownColumn, int64_t row)
{
    if (!isOracle() || shownColumn < 0 || shownColumn >= m_shownColumns.size() ||
        m_pickers.controlWindowOpened)
        return;
    const QStringList &directories = directoryOptions();
    m_pickers.controlWindowOpened = true;
    if (!m_isGridView)
        row = selectedRow();
    else
        selectCell(shownColumn, row);
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    const QVariant value = getRowAtIndex(row).value(column.identifier);
    const FileObject file = value.userType() == qMetaTypeId<FileObject>()
                                ? value.value<FileObject>()
                                : FileObject(QString(), QString(), 0);
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    auto *picker = new FileSelection(this, anchorView, file, directories, shownColumn, row);
    m_pickers.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void SQLDatasetView::fileSelectionChose(FileSelection *picker, const FileObject &file)
{
    const int shownColumn = picker->column();
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || !m_dataset)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    SQLDatasetField &f = *column.field;
    const QVariant value = QVariant::fromValue(file);
    f.edited = true;
    f.newvalue = value;
    f.editing = false;
    putIntoCurrentRow(column.identifier, value, picker->row());
    pickerDidWrite();
}

void SQLDatasetView::removeFilePane()
{
    m_pickers.controlWindowOpened = false;
}

void SQLDatasetView::formButtonClicked(int shownColumn)
{
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size())
        return;
    const SQLDatasetField &f = *m_allTableColumns[m_shownColumns[shownColumn]].field;
    if (f.typeIsFile())
        setFile(shownColumn, selectedRow());
    else if (f.typeIsSet())
        setSelection(shownColumn, selectedRow());
    else
        setDatetime(shownColumn, selectedRow());
}

void SQLDatasetView::setSelection(int shownColumn, int64_t row)
{
    if (!m_dataset || shownColumn < 0 || shownColumn >= m_shownColumns.size() ||
        m_pickers.controlWindowOpened)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    if (!column.field->typeIsSet())
        return;
    QStringList quoted;
    for (const QString &member : column.field->enumValues())
        quoted << QStringLiteral("'%1'").arg(addEscapeCharacter(member));
    QString value;
    if (m_isGridView) {
        selectCell(shownColumn, row);
        value = getRowAtIndex(row).value(column.identifier).toString();
    } else if (auto *line = qobject_cast<QLineEdit *>(m_outlets.formControls.value(shownColumn))) {
        value = line->text();
        row = selectedRow();
    }
    m_pickers.controlWindowOpened = true;
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    auto *picker =
        new SetSelectionController(this, anchorView, quoted.join(QLatin1Char(',')), value, shownColumn, row);
    m_pickers.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void SQLDatasetView::setSelectionChose(int shownColumn, int64_t row, const QString &value)
{
    if (shownColumn < 0 || shownColumn >= m_shownColumns.size() || !m_dataset)
        return;
    const CustomTableColumn &column = m_allTableColumns[m_shownColumns[shownColumn]];
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->commitEditing();
    column.field->editing = true;
    setObjectValue(value, shownColumn, row);
    pickerDidWrite();
}

void SQLDatasetView::removeSelectionPane()
{
    removeFilePane();
}

// A picker wrote into the selected row: the row shows it and the grid is in edit state.
void SQLDatasetView::pickerDidWrite()
{
    if (!m_isGridView)
        updateForm();
    else if (m_outlets.dbgrid)
        m_outlets.dbgrid->viewport()->update();
    if (m_state == kGridBrowse)
        UpdateState(kGridEdit);
}

void SQLDatasetView::setForeignKeySettings(const QVariantList &settingsList)
{
    m_pickers.foreignKeyPickers.clear();
    QList<QVariantMap> seen;
    for (const QVariant &item : settingsList) {
        const QVariantMap settings = item.toMap();
        if (!IsValidKeySettings(settings))
            continue;
        bool duplicate = false;
        for (const QVariantMap &other : seen)
            duplicate = duplicate || CompareKeySettings(settings, other);
        if (duplicate)
            continue;
        seen.append(settings);
        auto picker = std::make_unique<RecordValueSelectionController>(this);
        picker->loadKeySettings(settings);
        if (!picker->isSettingsCleared())
            m_pickers.foreignKeyPickers.push_back(std::move(picker));
    }
}

RecordValueSelectionController *SQLDatasetView::foreignKeyPickerForColumn(const QString &identifier) const
{
    for (const std::unique_ptr<RecordValueSelectionController> &picker : m_pickers.foreignKeyPickers)
        if (picker->nativeFieldNames().contains(identifier))
            return picker.get();
    return nullptr;
}

void SQLDatasetView::chooseForeignValue(int shownColumn, int64_t row)
{
    const CustomTableColumn *column = tableColumnAt(shownColumn);
    RecordValueSelectionController *picker = column ? foreignKeyPickerForColumn(column->identifier) : nullptr;
    if (!picker || m_pickers.controlWindowOpened || m_resultViewType == kResultViewForeignKeyPicker)
        return;
    if (m_isGridView)
        selectCell(shownColumn, row);
    else
        row = selectedRow();
    picker->showControl(shownColumn, row);
}

void SQLDatasetView::setForeignKeyValues(const QVariantMap &byColumn)
{
    const int64_t row = selectedRow();
    if (row < 0 || !m_dataset)
        return;
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    for (auto it = byColumn.constBegin(); it != byColumn.constEnd(); ++it) {
        for (const CustomTableColumn &column : m_allTableColumns) {
            if (column.identifier != it.key() || !column.field)
                continue;
            SQLDatasetField &f = *column.field;
            f.edited = true;
            f.newvalue = it.value();
            f.editing = false;
            putIntoCurrentRow(column.identifier, it.value(), row);
            // The pane shows the value when it shows this column.
            if (m_outlets.editor &&
                m_outlets.editor->getEditorSynchronization()->editingColumn() == column.identifier)
                NotifyEditorToChangeWithData(it.value());
        }
    }
    pickerDidWrite();
}
