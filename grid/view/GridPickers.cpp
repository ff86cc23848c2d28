/*
 * Opens the date, set, file and foreign-key pickers over a grid cell or form control and writes
 * the choice into the row. The date, set and file pickers work in two halves: an opening method
 * checks the column, reads the present value, raises controlWindowOpened and shows a window; a
 * later call brings the choice back with the column and row it was opened for. While that flag is
 * up, further openings are ignored. The file picker may first wait for a directory read on the
 * connection's worker, and the foreign-key pickers live on in the state between uses.
 */
#include "grid/view/GridPickers.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/CustomTableView.h"
#include "grid/DatetimePicker.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SetMemberPicker.h"
#include "platform/NullValue.h"

#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

namespace {

// The picker type and text pattern of a field; false for a field of no date or time kind.
bool DatetimePickerKind(const SQLDatasetField &f, int *type, QString *pattern)
{
    // The numbers 0, 1 and 2 go to DatetimePicker as its type, and DatetimePickerStart tests for 2
    // as the time of day, so they must stay in step. The pattern works both ways: it formats the
    // picked moment and parses the stored text.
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
        // The out parameters are left untouched here, so a caller may use them only after a true
        // answer.
        return false;
    }
    return true;
}

} // namespace

bool TakesDatetimePicker(const SQLDatasetField &field)
{
    // Both are thrown away; they are here because DatetimePickerKind needs somewhere to write.
    int type = 0;
    QString pattern;
    return DatetimePicker::DatetimePickerAvailable() && DatetimePickerKind(field, &type, &pattern);
}

QString DatetimePickerText(const SQLDatasetField &field, const QDateTime &date)
{
    int type = 0;
    QString pattern;
    // An empty text means the field has no picker kind; datetimePickerSetDatetimeValue then writes
    // nothing.
    if (!DatetimePickerKind(field, &type, &pattern))
        return QString();
    QString text = date.toString(pattern);
    // An Oracle timestamp is saved through the format "... HH24:MI:SS.FF", one with a time zone
    // through "... .FF TZR": the text carries the fraction, and the picked moment's own offset.
    if (field.typeIsOracleTimestamp() || field.typeIsOracleTimestampWithTimezone())
        text += QStringLiteral(".000000");
    if (field.typeIsOracleTimestampWithTimezone()) {
        // Minutes from UTC, with the sign written apart from the digits: 19800 seconds is 330 and
        // gives " +05:30". For -210 the division yields -3 and -30, so std::abs is needed to get
        // "-03:30".
        const int offset = date.offsetFromUtc() / 60;
        text += QStringLiteral(" %1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                    .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QDateTime DatetimePickerStart(const SQLDatasetField &field, const QVariant &value, const QDateTime &now)
{
    int type = 0;
    QString pattern;
    // Only a non-empty string is parsed; a variant of another type, an invalid one included,
    // starts the picker at now.
    if (!DatetimePickerKind(field, &type, &pattern) || value.userType() != QMetaType::QString ||
        value.toString().isEmpty())
        return now;
    // A stored time of day reads as today's; a text that does not parse starts at now.
    const QString text = value.toString().left(pattern.size());
    // The cut to the pattern's length drops a fraction or zone that would make the parse fail:
    // with HH:mm:ss, "14:07:09.250" becomes "14:07:09".
    if (type == 2) {
        const QTime time = QTime::fromString(text, pattern);
        return time.isValid() ? QDateTime(now.date(), time) : now;
    }
    // With a pattern that has no time part, the parse fills in midnight, so a date column starts
    // at 00:00:00 of its day.
    const QDateTime parsed = QDateTime::fromString(text, pattern);
    return parsed.isValid() ? parsed : now;
}

GridPickers::GridPickers(GridPickerHost &view) : m_view(view) {}

// Defaulted here and not in the header: the state holds unique_ptrs to
// RecordValueSelectionController, which the headers merely declare, and deleting one needs the
// full type.
GridPickers::~GridPickers() = default;

// A picker opened for a cell edits the selected row: the cell becomes the current one.
void GridPickers::selectCell(int shownColumn, int64_t row)
{
    // When the row is already selected nothing moves, so the current column may stay a different
    // one from shownColumn. ClearAndSelect replaces the old selection instead of adding to it.
    if (m_view.dbgrid() && m_view.tableModel() && row != m_view.selectedRow())
        m_view.dbgrid()->selectionModel()->setCurrentIndex(
            m_view.tableModel()->index(static_cast<int>(row), shownColumn),
            QItemSelectionModel::ClearAndSelect);
}

QRect GridPickers::pickerCellRect(int shownColumn, int64_t row, QWidget **anchorView) const
{
    // The rectangle and *anchorView belong together: a form control's rectangle starts at its own
    // corner, a cell's is measured in the grid's viewport. A column without a control falls
    // through to the grid, and with no grid the anchor is null and the rectangle empty.
    if (!m_view.isGridView() && shownColumn >= 0 && shownColumn < m_view.formControls().size()) {
        QWidget *control = m_view.formControls()[shownColumn];
        *anchorView = control;
        return control->rect();
    }
    *anchorView = m_view.dbgrid() ? m_view.dbgrid()->viewport() : nullptr;
    return m_view.dbgrid() && m_view.tableModel()
               ? m_view.dbgrid()->visualRect(m_view.tableModel()->index(static_cast<int>(row), shownColumn))
               : QRect();
}

void GridPickers::setDatetime(int shownColumn, int64_t row)
{
    if (!m_view.dataset() || shownColumn < 0 || shownColumn >= m_view.shownColumns().size() ||
        m_state.controlWindowOpened)
        return;
    // shownColumn counts the visible columns, and shownColumns() turns it into a position in
    // allTableColumns(): with shown columns 0, 2 and 5, shownColumn 1 is table column 2.
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    int type = 0;
    QString pattern;
    if (!DatetimePickerKind(*column.field, &type, &pattern))
        return;
    QVariant value;
    if (m_view.isGridView()) {
        selectCell(shownColumn, row);
        value = m_view.getRowAtIndex(row).value(column.identifier);
    } else if (auto *line = qobject_cast<QLineEdit *>(m_view.formControls().value(shownColumn))) {
        // The form gives what its control holds now, and the selected row replaces the one passed
        // in. A control that is no line edit leaves value invalid, so the picker starts at now.
        value = line->text();
        row = m_view.selectedRow();
    }
    // Raised only after the last early return. A return past this point would leave the flag up
    // with no window to lower it, and later picks would be refused.
    m_state.controlWindowOpened = true;
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    // The picker carries its column and row, and the choice is written by these, not by whatever
    // is selected when it arrives.
    auto *picker = new DatetimePicker(m_view.pickerGrid(), anchorView, type, shownColumn, row);
    picker->setDatetime(DatetimePickerStart(*column.field, value, QDateTime::currentDateTime()));
    m_state.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void GridPickers::datetimePickerSetDatetimeValue(DatetimePicker *picker, const QDateTime &date)
{
    // The number dates from the opening. The shown columns may be fewer or the dataset gone by
    // now, so it is checked again before it indexes the lists.
    const int shownColumn = picker->column();
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() || !m_view.dataset())
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    const QString text = DatetimePickerText(*column.field, date);
    if (text.isEmpty())
        return;
    // Marked before setObjectValue, as in setSelectionChose. The file and foreign-key paths set
    // edited and newvalue themselves and go through putIntoCurrentRow instead.
    column.field->editing = true;
    m_view.setObjectValue(text, shownColumn, picker->row());
    // This path does not end in pickerDidWrite, so the one line edit is updated by hand and the
    // rest of the form is left alone.
    if (!m_view.isGridView())
        if (auto *line = qobject_cast<QLineEdit *>(m_view.formControls().value(shownColumn)))
            line->setText(text);
    if (m_view.dbgrid())
        m_view.dbgrid()->viewport()->update();
    if (m_view.state() == kGridBrowse)
        m_view.UpdateState(kGridEdit);
}

void GridPickers::datetimePickerWillClose(DatetimePicker *)
{
    // Only the flag needs lowering: openPicker is a QPointer and turns null by itself when the
    // window is destroyed.
    m_state.controlWindowOpened = false;
}

const QStringList &GridPickers::directoryOptions() const
{
    return m_state.directoryOptions;
}

namespace {

// What the worker hands to the main thread. setFile takes a non-empty error as failure; a server
// without directories gives an empty list and no error, which counts as a good read.
struct DirectoryList
{
    QStringList names;
    QString error;
};

// Runs on the connection's worker, so it must keep to the connection and its own locals and not
// touch the grid.
DirectoryList ReadDirectories(SQLConnection *connection)
{
    QVariantList rows;
    const RowsOutcome outcome = ReadAllRows(
        *connection, QStringLiteral("SELECT DIRECTORY_NAME FROM ALL_DIRECTORIES ORDER BY DIRECTORY_NAME"),
        RowForm::Dictionaries, &rows);
    DirectoryList list;
    // Rows that came in before the cut are dropped, so a partial list is never returned as the
    // whole one.
    if (outcome.isCut()) {
        list.error = outcome.error();
        return list;
    }
    // The map lookup is exact, so this key must be spelled as the server names the column; a miss
    // would add an empty name.
    for (const QVariant &row : rows)
        list.names.append(row.toMap().value(QStringLiteral("DIRECTORY_NAME")).toString());
    return list;
}

} // namespace

// The server's directories are asked once per grid, on the connection's worker, before the first
// file picker opens; the grid shows itself busy meanwhile. A failed read is told and asked again
// at the next pick.
void GridPickers::setFile(int shownColumn, int64_t row)
{
    // A pick made while the read is running is dropped, not queued: directoriesLoading stands in
    // for the window that is still to come.
    if (!m_view.isOracle() || shownColumn < 0 || shownColumn >= m_view.shownColumns().size() ||
        m_state.controlWindowOpened || m_state.directoriesLoading)
        return;
    // With nothing to ask, the picker opens at once on the list held so far, which may be empty.
    // An empty list that was read successfully counts as fetched too.
    if (m_state.directoryOptionsFetched || !m_view.dataset() || !m_view.dataset()->connection())
        return openFilePicker(shownColumn, row);
    // The second lambda captures both shared pointers without using them. That keeps the two
    // objects alive while the worker uses the plain connection pointer, so the captures must stay.
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset->connection();
    m_state.directoriesLoading = true;
    m_view.setProcessing(true);
    RunTask<DirectoryList>(
        connection->serialWorker(), m_view.gridObject(), m_directoryRuns,
        [connection](const TaskTicket &) { return ReadDirectories(connection); },
        [this, shownColumn, row, executer, dataset](DirectoryList list) {
            // Both are undone before the error test, so that a failed read also leaves the grid
            // idle and open to another pick.
            m_state.directoriesLoading = false;
            m_view.setProcessing(false);
            if (!list.error.isEmpty())
                return m_view.showQueryError(list.error);
            m_state.directoryOptionsFetched = true;
            m_state.directoryOptions = list.names;
            // The grid may have changed during the read. The list is kept in either case, but the
            // picker opens only where its cell still exists: a pick on row 7 opens nothing when
            // five rows are left.
            if (!m_state.controlWindowOpened && shownColumn < m_view.shownColumns().size() &&
                row < m_view.numberOfRows())
                openFilePicker(shownColumn, row);
        });
}

// Relies on setFile for a shownColumn in range and no open picker; it checks neither itself.
void GridPickers::openFilePicker(int shownColumn, int64_t row)
{
    const QStringList &directories = m_state.directoryOptions;
    m_state.controlWindowOpened = true;
    if (!m_view.isGridView())
        row = m_view.selectedRow();
    else
        selectCell(shownColumn, row);
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    const QVariant value = m_view.getRowAtIndex(row).value(column.identifier);
    // A cell that holds anything other than a FileObject opens the picker on an empty one.
    const FileObject file = value.userType() == qMetaTypeId<FileObject>()
                                ? value.value<FileObject>()
                                : FileObject(QString(), QString(), 0);
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    auto *picker = new FileSelection(m_view.pickerGrid(), anchorView, file, directories, shownColumn, row);
    m_state.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void GridPickers::fileSelectionChose(FileSelection *picker, const FileObject &file)
{
    const int shownColumn = picker->column();
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() || !m_view.dataset())
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    SQLDatasetField &f = *column.field;
    const QVariant value = QVariant::fromValue(file);
    // The choice goes into the field as its new value and into the row as well. pickerDidWrite
    // comes last because its redraw has to find the value in place.
    f.edited = true;
    f.newvalue = value;
    f.editing = false;
    m_view.putIntoCurrentRow(column.identifier, value, picker->row());
    pickerDidWrite();
}

void GridPickers::removeFilePane()
{
    // The flag is shared, so lowering it here frees the date, set and foreign-key pickers as well.
    m_state.controlWindowOpened = false;
}

void GridPickers::formButtonClicked(int shownColumn)
{
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size())
        return;
    const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[shownColumn]].field;
    // The last branch takes every remaining kind; setDatetime returns without opening anything for
    // a field of no date or time kind.
    if (f.typeIsFile())
        setFile(shownColumn, m_view.selectedRow());
    else if (f.typeIsSet())
        setSelection(shownColumn, m_view.selectedRow());
    else
        setDatetime(shownColumn, m_view.selectedRow());
}

void GridPickers::setSelection(int shownColumn, int64_t row)
{
    if (!m_view.dataset() || shownColumn < 0 || shownColumn >= m_view.shownColumns().size() ||
        m_state.controlWindowOpened)
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    if (!column.field->typeIsSet())
        return;
    // The picker takes its members as one text, quoted and joined by commas: red and blue become
    // 'red','blue'. Escaping comes before the outer quotes go on, so those are left as they are.
    QStringList quoted;
    for (const QString &member : column.field->enumValues())
        quoted << QStringLiteral("'%1'").arg(addEscapeCharacter(member));
    QString value;
    if (m_view.isGridView()) {
        selectCell(shownColumn, row);
        value = m_view.getRowAtIndex(row).value(column.identifier).toString();
    } else if (auto *line = qobject_cast<QLineEdit *>(m_view.formControls().value(shownColumn))) {
        value = line->text();
        row = m_view.selectedRow();
    }
    m_state.controlWindowOpened = true;
    QWidget *anchorView = nullptr;
    const QRect cell = pickerCellRect(shownColumn, row, &anchorView);
    auto *picker = new SetSelectionController(m_view.pickerGrid(), anchorView, quoted.join(QLatin1Char(',')),
                                              value, shownColumn, row);
    m_state.openPicker = picker;
    picker->showAt(PickerAnchorUnder(anchorView, cell));
}

void GridPickers::setSelectionChose(int shownColumn, int64_t row, const QString &value)
{
    if (shownColumn < 0 || shownColumn >= m_view.shownColumns().size() || !m_view.dataset())
        return;
    const CustomTableColumn &column = m_view.allTableColumns()[m_view.shownColumns()[shownColumn]];
    // Comes before the write: a cell editor committed afterwards could put its own text over the
    // picked value.
    if (m_view.dbgrid())
        m_view.dbgrid()->commitEditing();
    column.field->editing = true;
    m_view.setObjectValue(value, shownColumn, row);
    pickerDidWrite();
}

// A picker wrote into the selected row: the row shows it and the grid is in edit state.
void GridPickers::pickerDidWrite()
{
    if (!m_view.isGridView())
        m_view.updateForm();
    else if (m_view.dbgrid())
        m_view.dbgrid()->viewport()->update();
    // Only a browsing grid changes state; in any other state the grid stays as it is.
    if (m_view.state() == kGridBrowse)
        m_view.UpdateState(kGridEdit);
}

// A picker whose key is in the new list stays as it is: it may be open, or hold its listing.
void GridPickers::setForeignKeySettings(const QVariantList &settingsList)
{
    // The old pickers are moved aside; those matched below move back, and the rest are destroyed
    // with this vector when the method ends. The new order follows settingsList.
    std::vector<std::unique_ptr<RecordValueSelectionController>> previous;
    previous.swap(m_state.foreignKeyPickers);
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
        // The settings go through the picker key and back before they are compared, so whatever
        // the key does not carry plays no part in the match.
        const QVariantMap normal = KeySettingsFromPickerKey(PickerKeyFromSettings(settings));
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const auto &picker) {
            // A picker that was already moved back leaves a null entry behind, hence the test
            // before the call.
            return picker && picker->getKeySettings() == normal;
        });
        if (kept != previous.end()) {
            m_state.foreignKeyPickers.push_back(std::move(*kept));
            continue;
        }
        auto picker = std::make_unique<RecordValueSelectionController>(m_view.pickerGrid());
        picker->loadKeySettings(settings);
        // A picker left without settings after loading is not stored and is destroyed at the end
        // of this pass.
        if (!picker->isSettingsCleared())
            m_state.foreignKeyPickers.push_back(std::move(picker));
    }
}

// The first match in list order wins when two keys share a column. The state keeps ownership, so
// the pointer must not be held across setForeignKeySettings, which may destroy the picker.
RecordValueSelectionController *GridPickers::foreignKeyPickerForColumn(const QString &identifier) const
{
    for (const std::unique_ptr<RecordValueSelectionController> &picker : m_state.foreignKeyPickers)
        if (picker->nativeFieldNames().contains(identifier))
            return picker.get();
    return nullptr;
}

void GridPickers::chooseForeignValue(int shownColumn, int64_t row)
{
    const CustomTableColumn *column = m_view.tableColumnAt(shownColumn);
    RecordValueSelectionController *picker = column ? foreignKeyPickerForColumn(column->identifier) : nullptr;
    if (!picker || m_state.controlWindowOpened || m_view.resultViewType() == kResultViewForeignKeyPicker)
        return;
    // The press on the button (or the menu) has already closed the cell's editor.
    QModelIndex edited;
    // An editor that is still open counts before the last closed one. This is read ahead of
    // selectCell, which may move the current index.
    if (m_view.isGridView() && m_view.dbgrid())
        edited = m_view.dbgrid()->editedColumn() >= 0 ? m_view.dbgrid()->currentIndex()
                                                      : m_view.dbgrid()->lastClosedEditor();
    // The editor resumes only on the very cell being picked for: one closed at row 4, column 2 is
    // not reopened by a pick at row 4, column 3, and both fields become -1.
    const bool resumes = edited.isValid() && edited.row() == row && edited.column() == shownColumn;
    m_state.foreignKeyEditedColumn = resumes ? edited.column() : -1;
    m_state.foreignKeyEditedRow = resumes ? edited.row() : -1;
    if (m_view.isGridView())
        selectCell(shownColumn, row);
    else
        row = m_view.selectedRow();
    picker->showControl(shownColumn, row);
}

void GridPickers::foreignKeySettingsChanged(RecordValueSelectionController *picker)
{
    if (picker && m_view.callbackView())
        m_view.callbackView()->foreignKeySettingsChanged(picker->getKeySettings());
}

void GridPickers::setForeignKeyValues(const QVariantMap &byColumn)
{
    const int64_t row = m_view.selectedRow();
    if (row < 0 || !m_view.dataset())
        return;
    // The cell being edited (or edited when the picker opened) is closed while the values go in,
    // and opened again after, with them.
    int editedColumn = m_view.dbgrid() ? m_view.dbgrid()->editedColumn() : -1;
    int editedRow = editedColumn >= 0 ? m_view.dbgrid()->currentIndex().row() : -1;
    // With no editor open now, the cell noted by chooseForeignValue is used, or -1 when it noted
    // none.
    if (editedColumn < 0) {
        editedColumn = m_state.foreignKeyEditedColumn;
        editedRow = m_state.foreignKeyEditedRow;
    }
    // Cleared as soon as it is taken, so that a later call cannot reopen an old cell.
    m_state.foreignKeyEditedColumn = m_state.foreignKeyEditedRow = -1;
    // Aborted and not committed, so the half-typed text cannot compete with the picked values.
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    for (auto it = byColumn.constBegin(); it != byColumn.constEnd(); ++it) {
        // Goes through all columns, hidden ones included, because a key may span columns that are
        // not shown. An identifier that matches none is passed over silently.
        for (const CustomTableColumn &column : m_view.allTableColumns()) {
            if (column.identifier != it.key() || !column.field)
                continue;
            SQLDatasetField &f = *column.field;
            f.edited = true;
            f.newvalue = it.value();
            f.editing = false;
            m_view.putIntoCurrentRow(column.identifier, it.value(), row);
            // The pane shows the value when it shows this column.
            if (m_view.editor() &&
                m_view.editor()->getEditorSynchronization()->editingColumn() == column.identifier)
                m_view.NotifyEditorToChangeWithData(it.value());
        }
    }
    pickerDidWrite();
    // Reopened last, so that the editor starts from the values just written. The cell was kept as
    // two numbers and gets a fresh index here, since a QModelIndex is not meant to outlive changes
    // to its model.
    if (editedColumn >= 0 && m_view.isGridView() && m_view.dbgrid() && m_view.tableModel()) {
        const QModelIndex cell = m_view.tableModel()->index(editedRow, editedColumn);
        m_view.dbgrid()->setFocus();
        m_view.dbgrid()->setCurrentIndex(cell);
        m_view.dbgrid()->edit(cell);
    }
}
