// Large values of a quick-opened table are fetched one cell at a time, when the user starts to edit
// the cell, and spliced into the row's storage; Save LOB As writes the current cell's value to a file.

#include "grid/view/GridLargeValues.h"
#include "grid/CustomTableView.h"
#include "grid/GridCallbackView.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridEditorPane.h"
#include "grid/view/GridKeptRows.h"

#include "access/ConnectionWorker.h"
#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NullValue.h"
#include "platform/Task.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

bool GridLargeValues::leavesLargeValuesOut() const
{
    return m_view.sqlExecuter() && m_view.sqlExecuter()->blobTable();
}

void GridLargeValues::RetrieveBLOBValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later)
{
    auto it = m_fetchedBlobValue.find(field.composedName);
    if (it == m_fetchedBlobValue.end() || row < 0 || row >= it.value().size() || it.value()[row])
        return;
    RetrieveValueFromDBAtRow(row, field, later);
    // Also after a failure: a cell the server refused is not asked for again.
    m_fetchedBlobValue[field.composedName][row] = true;
}

void GridLargeValues::trackFetchedValues(const QString &column, int64_t rows, bool fetched)
{
    m_fetchedBlobValue.insert(column, QList<bool>(rows, fetched));
}

void GridLargeValues::fetchedValuesRowAppended()
{
    for (auto it = m_fetchedBlobValue.begin(); it != m_fetchedBlobValue.end(); ++it)
        it.value().append(true);
}

void GridLargeValues::fetchedValuesRowRemoved(int64_t row)
{
    for (auto it = m_fetchedBlobValue.begin(); it != m_fetchedBlobValue.end(); ++it)
        if (row < it.value().size())
            it.value().removeAt(static_cast<qsizetype>(row));
}

bool GridLargeValues::isValueLeftOut(const QString &column, int64_t row) const
{
    auto it = m_fetchedBlobValue.constFind(column);
    return it != m_fetchedBlobValue.cend() && !it.value().value(static_cast<qsizetype>(row), false);
}

namespace {

// One cell's value as the server answers it: the server's message, or the row's one value (none when
// the row is gone).
struct FetchedCellValue
{
    QString error;
    QVariantList values;
};

FetchedCellValue FetchCellValue(SQLConnection *connection, const QString &sql)
{
    FetchedCellValue out;
    connection->setAbsentOfBinaryData(false);
    std::unique_ptr<SQLResult> result = connection->queryString(sql);
    out.error = connection->getLastErrorMessage();
    if (out.error.isEmpty() && (!result || result->fetchFields().size() != 1))
        out.error = Localized(QStringLiteral("error"));
    if (!out.error.isEmpty())
        return out;
    RowReader reader(std::move(result));
    // No row is no value; a read cut before the row is an error.
    if (!reader.next(&out.values) && reader.outcome().isCut())
        out.error = reader.outcome().error();
    return out;
}

} // namespace

void GridLargeValues::RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later)
{
    if (!m_view.dataset())
        return;
    QVariantMap values = m_view.getRowAtIndex(row);
    SQLConnection *connection = m_view.dataset()->connection();
    QString where;
    if (m_view.isOracle()) {
        where = m_view.dataset()->GetWhereStringForRow(values);
    } else {
        where = QStringLiteral("where");
        bool keyed = false;
        for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
            if (!f->primarykey)
                continue;
            keyed = true;
            const QVariant value = values.value(f->composedName, KNullValue());
            const QString column = f->getUpdatePathUsingConnection(connection);
            where += IsNullValue(value)
                         ? QStringLiteral(" %1 is null and").arg(column)
                         : QStringLiteral(" %1=%2 and").arg(column, FormatValue(value, connection));
        }
        if (!keyed)
            return;
        where.chop(3);
    }
    if (where.isEmpty())
        return;
    const QString sql = QStringLiteral("select %1 from %2 %3")
                            .arg(field.getUpdatePathUsingConnection(connection),
                                 FormatIdent2(m_view.dataset()->tablePath(), connection), where);
    const QString name = field.composedName;
    // The answer goes into the row it was read for, while that row still holds what it held.
    const auto store = [this, row, name, before = values.value(name)](const FetchedCellValue &fetched) {
        if (!fetched.error.isEmpty()) {
            m_view.showSaveError(fetched.error);
            return false;
        }
        if (fetched.values.size() != 1)
            return false; // the row is gone on the server: nothing changes
        QVariantMap current = m_view.getRowAtIndex(row);
        if (current.value(name) != before)
            return false;
        current.insert(name, fetched.values.first());
        storeFetchedRow(current, row);
        return true;
    };
    if (!later) {
        FetchedCellValue fetched;
        WithConnectionOnWorker(*connection, [&] { fetched = FetchCellValue(connection, sql); });
        store(fetched);
        return;
    }
    RunTask<FetchedCellValue>(
        connection->serialWorker(), m_view.gridObject(), m_view.editorPane().wholeValueRuns(),
        [connection, sql](const TaskTicket &) { return FetchCellValue(connection, sql); },
        [this, store](FetchedCellValue fetched) {
            if (store(fetched))
                m_view.editorPane().refreshEditorForCurrentCell();
        });
}

void GridLargeValues::readWholeTexts(QList<int64_t> rows)
{
    if (!m_view.dataset())
        return;
    if (rows.isEmpty())
        for (int64_t i = 0; i < m_view.numberOfRows(); ++i)
            rows.append(i);
    // Inside a command: the window answers while the worker reads.
    const WorkerWaitScope scope;
    for (int64_t row : rows)
        for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder())
            if (IsPartialText(m_view.getRowAtIndex(row).value(f->composedName)))
                RetrieveValueFromDBAtRow(row, *f);
}

void GridLargeValues::storeFetchedRow(const QVariantMap &values, int64_t row)
{
    m_view.setRowAtIndex(values, row);
    if (row == m_view.keptRows().lastSelectedRowIndex)
        m_view.keptRows().lastSelectedRow = values;
}

void GridLargeValues::SaveLOBAs()
{
    if (!m_view.dataset() || !m_view.dbgrid() || m_view.selectedRow() < 0)
        return;
    // The grid's current cell, or in the form the column of the focused control.
    const int column =
        m_view.isGridView()
            ? m_view.dbgrid()->currentIndex().column()
            : m_view.searchTableColumnFromControl(m_view.searchFormControlFromFirstResponder());
    if (column < 0 || column >= m_view.shownColumns().size())
        return;
    const SQLDatasetField &f = *m_view.allTableColumns()[m_view.shownColumns()[column]].field;
    if (!f.typeIsBLOB() && !f.typeIsOracleCLOB() && !f.typeIsFile())
        return;
    if (leavesLargeValuesOut())
        RetrieveBLOBValueFromDBAtRow(m_view.selectedRow(), f);
    readWholeTexts({m_view.selectedRow()});
    QVariant value = m_view.getCurrentRow().value(f.composedName);
    if (value.canConvert<FileObject>() && value.userType() == qMetaTypeId<FileObject>()) {
        FileObject file = value.value<FileObject>();
        if (file.status() == 0) {
            file.retieveFileDataUsingConnection(m_view.dataset()->connection());
            const CustomTableColumn *shown = m_view.tableColumnAt(column);
            m_view.NotifyEditorToRefreshWithData(
                QVariant::fromValue(file), shown ? shown->field : DatasetFieldRef(),
                shown ? shown->identifier : f.composedName, m_view.selectedRow(), 0, 0);
        }
        if (file.status() != 1)
            return; // a missing or unreadable server file is not saved
        value = file.fileData();
    }
    QByteArray data;
    if (value.userType() == QMetaType::QByteArray)
        data = value.toByteArray();
    else if (value.userType() == QMetaType::QString)
        data = m_view.dataset()->connection()->cStringFromString(value.toString());
    else
        return;
    auto *panel = new QFileDialog(m_view.callbackViewWindow());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    MakeSheet(panel);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QObject> alive(m_view.gridObject());
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [this, alive, data](const QString &path) {
        if (!alive)
            return;
        QString error;
        if (!saveLargeValueToFile(data, path, &error))
            m_view.showQueryError(error);
    });
    panel->open();
}

// The value goes to a file beside the target that replaces it only once it is whole, so a failed
// write leaves an existing file as it was.
bool GridLargeValues::saveLargeValueToFile(const QByteArray &data, const QString &path, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: %2").arg(path, Localized(QStringLiteral("error")));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
