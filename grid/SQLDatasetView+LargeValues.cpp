// Large values of a quick-opened table are fetched one cell at a time, when the user starts to edit
// the cell, and spliced into the row's storage; Save LOB As writes the current cell's value to a file.

#include "grid/GridCallbackView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/ConnectionWorker.h"
#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "platform/Task.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

bool SQLDatasetView::leavesLargeValuesOut() const
{
    return m_sqlExecuter && m_sqlExecuter->blobTable();
}

void SQLDatasetView::RetrieveBLOBValueFromDBAtRow(int64_t row, const SQLDatasetField &field)
{
    auto it = m_fetchedBlobValue.find(field.composedName);
    if (it == m_fetchedBlobValue.end() || row < 0 || row >= it.value().size() || it.value()[row])
        return;
    RetrieveValueFromDBAtRow(row, field);
    // Also after a failure: a cell the server refused is not asked for again.
    m_fetchedBlobValue[field.composedName][row] = true;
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
    if (out.error.isEmpty())
        out.values = result->fetchRowAsArray().toList();
    if (result)
        result->fetchIsOver();
    return out;
}

} // namespace

void SQLDatasetView::RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later)
{
    if (!m_dataset)
        return;
    QVariantMap values = getRowAtIndex(row);
    SQLConnection *connection = m_dataset->connection();
    QString where;
    if (isOracle()) {
        where = m_dataset->GetWhereStringForRow(values);
    } else {
        where = QStringLiteral("where");
        bool keyed = false;
        for (const DatasetFieldRef &f : m_dataset->fieldsInOrder()) {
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
                                 FormatIdent2(m_dataset->tablePath(), connection), where);
    const QString name = field.composedName;
    // The answer goes into the row it was read for, while that row still holds what it held.
    const auto store = [this, row, name, before = values.value(name)](const FetchedCellValue &fetched) {
        if (!fetched.error.isEmpty()) {
            showSaveError(fetched.error);
            return false;
        }
        if (fetched.values.size() != 1)
            return false; // the row is gone on the server: nothing changes
        QVariantMap current = getRowAtIndex(row);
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
        connection->serialWorker(), this, m_editorPane.wholeValueRuns(),
        [connection, sql](const TaskTicket &) { return FetchCellValue(connection, sql); },
        [this, store](FetchedCellValue fetched) {
            if (store(fetched))
                m_editorPane.refreshEditorForCurrentCell();
        });
}

void SQLDatasetView::readWholeTexts(QList<int64_t> rows)
{
    if (!m_dataset)
        return;
    if (rows.isEmpty())
        for (int64_t i = 0; i < numberOfRows(); ++i)
            rows.append(i);
    // Inside a command: the window answers while the worker reads.
    const WorkerWaitScope scope;
    for (int64_t row : rows)
        for (const DatasetFieldRef &f : m_dataset->fieldsInOrder())
            if (IsPartialText(getRowAtIndex(row).value(f->composedName)))
                RetrieveValueFromDBAtRow(row, *f);
}

void SQLDatasetView::storeFetchedRow(const QVariantMap &values, int64_t row)
{
    setRowAtIndex(values, row);
    if (row == m_rows.lastSelectedRowIndex)
        m_rows.lastSelectedRow = values;
}

void SQLDatasetView::SaveLOBAs()
{
    if (!m_dataset || !m_outlets.dbgrid || selectedRow() < 0)
        return;
    const int column = m_outlets.dbgrid->currentIndex().column();
    if (column < 0 || column >= m_shownColumns.size())
        return;
    const SQLDatasetField &f = *m_allTableColumns[m_shownColumns[column]].field;
    if (!f.typeIsBLOB() && !f.typeIsOracleCLOB() && !f.typeIsFile())
        return;
    if (leavesLargeValuesOut())
        RetrieveBLOBValueFromDBAtRow(selectedRow(), f);
    readWholeTexts({selectedRow()});
    QVariant value = getCurrentRow().value(f.composedName);
    if (value.canConvert<FileObject>() && value.userType() == qMetaTypeId<FileObject>()) {
        FileObject file = value.value<FileObject>();
        if (file.status() == 0) {
            file.retieveFileDataUsingConnection(m_dataset->connection());
            const CustomTableColumn *shown = tableColumnAt(column);
            NotifyEditorToRefreshWithData(QVariant::fromValue(file), shown ? shown->field : DatasetFieldRef(),
                                          shown ? shown->identifier : f.composedName, selectedRow(), 0, 0);
        }
        if (file.status() != 1)
            return; // a missing or unreadable server file is not saved
        value = file.fileData();
    }
    QByteArray data;
    if (value.userType() == QMetaType::QByteArray)
        data = value.toByteArray();
    else if (value.userType() == QMetaType::QString)
        data = m_dataset->connection()->cStringFromString(value.toString());
    else
        return;
    auto *panel = new QFileDialog(callbackViewWindow());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SQLDatasetView> self(this);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [self, data](const QString &path) {
        if (!self)
            return;
        QString error;
        if (!saveLargeValueToFile(data, path, &error))
            self->showQueryError(error);
    });
    panel->open();
}

// The value goes to a file beside the target that replaces it only once it is whole, so a failed
// write leaves an existing file as it was.
bool SQLDatasetView::saveLargeValueToFile(const QByteArray &data, const QString &path, QString *error)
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
