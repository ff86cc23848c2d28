#pragma once

// The model of one result set shown in a data grid: its columns by name and in result order, the
// fetched rows, the table they belong to and its source tables, the lists editing keeps, and the WHERE
// clause that identifies one row. Created by the executor for every result set it reads; the Oracle
// dataset is the only concrete kind.

#include "access/SQLDatasetField.h"
#include "access/tabu_table.h"
#include "grid/DatasetFieldRef.h"
#include "grid/SQLDatasetListener.h"
#include "model/format/NonFlattenPath.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <mutex>

class SQLConnection;
class GridCallbackView;
class SQLDataset;

class SQLDataset
{
public:
    // An Oracle dataset for an Oracle connection; null for any other server type.
    static std::shared_ptr<SQLDataset> GetInstanceByContext(SQLConnection *connection,
                                                            GridCallbackView *owner, const QString &query);
    virtual ~SQLDataset();
    SQLDataset(const SQLDataset &) = delete;
    SQLDataset &operator=(const SQLDataset &) = delete;

    SQLConnection *connection() const { return mySQLConnection; }
    GridCallbackView *callbackView() const { return m_callbackView; }
    SQLDatasetListener *datasetView() const { return m_listener; }
    void setDatasetObject(SQLDatasetListener *listener) { m_listener = listener; }
    void DrawDBGrid();

    QString querysql() const { return m_querysql; }
    void setQuerysql(const QString &sql) { m_querysql = sql; }
    const QHash<QString, DatasetFieldRef> &fields() const { return m_fields; }
    const QList<DatasetFieldRef> &fieldsInOrder() const { return m_fieldsInOrder; }
    void setFields(const QList<SQLDatasetField> &fields);
    void removeAllFields();
    DatasetFieldRef fieldNamed(const QString &composedName) const { return m_fields.value(composedName); }

    tabu_table *gridData() { return &m_gridData; }
    const tabu_table *gridData() const { return &m_gridData; }
    // Held by the loader while it appends a block and by readers of rows during a load.
    std::mutex &rowLock() const { return m_rowLock; }
    uint64_t rowCount() const
    {
        std::lock_guard<std::mutex> lock(m_rowLock);
        return m_gridData.row_count;
    }
    // Keeps a replaced row's storage until the dataset goes.
    void retireRow(const tabu_row &row) { m_retiredRows.append(row); }
    // Replaces the rows by an empty table of the given width.
    void resetGridData(uint32_t columnCount);

    const NonFlattenPath &tablePath() const { return m_tablePath; }
    void setTablePath(const NonFlattenPath &path);
    const QSet<NonFlattenPath> &tablesname() const { return m_tablesname; }
    void setTablesname(const QSet<NonFlattenPath> &names) { m_tablesname = names; }
    const QHash<NonFlattenPath, int> &tablesPriKeyDeg() const { return m_tablesPriKeyDeg; }
    void setTablesPriKeyDeg(const QHash<NonFlattenPath, int> &degrees) { m_tablesPriKeyDeg = degrees; }
    uint64_t numSourceTablesInDataset() const { return m_numSourceTablesInDataset; }
    void setNumSourceTablesInDataset(uint64_t n) { m_numSourceTablesInDataset = n; }
    uint64_t numberOfSourceTablesInDataset() const;

    QList<QVariantMap> &getEditedCellInGrid() { return m_editedCellInGrid; }
    void setEditedCellInGrid(const QList<QVariantMap> &cells) { m_editedCellInGrid = cells; }
    QList<QVariantMap> &getAllValues() { return m_allValues; }
    void setAllValues(const QList<QVariantMap> &rows) { m_allValues = rows; }
    QVariantList &getContentForBatchUpdate() { return m_contentForBatchUpdate; }
    void setContentForBatchUpdate(const QVariantList &list) { m_contentForBatchUpdate = list; }
    double queryTimeDiff() const { return m_queryTimeDiff; }
    void setQueryTimeDiff(double seconds) { m_queryTimeDiff = seconds; }

    bool shouldValidateFieldsEditable() const;

    // Dialect operations; the base logs that a subclass implements them and answers the neutral value.
    virtual void determineFieldsEditable();
    virtual QString columnHeaderNameForField(const SQLDatasetField &field) const;
    virtual bool isInternalField(const SQLDatasetField &field) const;
    virtual QString GetWhereFormatString(const SQLDatasetField &field) const;
    // The WHERE of the current row (fields' old values); ends with a blank. Empty without a column.
    virtual QString GetWhereString() const;
    // The WHERE of a row dictionary (composed name -> value); ends with the last literal.
    virtual QString GetWhereStringForRow(const QVariantMap &row) const;
    // The WHERE of a row just inserted: its typed cells only, as the INSERT named them; the server may
    // have filled the others (defaults, triggers, a view's join).
    virtual QString GetWhereStringForInsertedRow(const QVariantMap &row) const;
    virtual QString GetFormatValueOfUpdatedAutoIncrementField(const SQLDatasetField &field) const;
    virtual void fieldSetStringType(SQLDatasetField &field);
    virtual bool hasTransaction() const;
    virtual void setHasTransaction(bool value);
    virtual void GetExtraInfoForDatasetFields() {}

protected:
    SQLDataset(SQLConnection *connection, GridCallbackView *owner, const QString &query);
    QString columnWhere(const QVariantMap *row, bool typedOnly = false) const;
    // Oracle stores an empty text as NULL: such a value is found with "is null".
    virtual bool storesEmptyTextAsNull() const { return false; }

private:
    SQLConnection *mySQLConnection;
    GridCallbackView *m_callbackView;
    SQLDatasetListener *m_listener = nullptr;
    QString m_querysql;
    QHash<QString, DatasetFieldRef> m_fields;
    QList<DatasetFieldRef> m_fieldsInOrder;
    tabu_table m_gridData;
    mutable std::mutex m_rowLock;
    QList<tabu_row> m_retiredRows;
    NonFlattenPath m_tablePath{QStringList{QString()}};
    QSet<NonFlattenPath> m_tablesname;
    QHash<NonFlattenPath, int> m_tablesPriKeyDeg;
    uint64_t m_numSourceTablesInDataset = 0;
    QList<QVariantMap> m_editedCellInGrid;
    QList<QVariantMap> m_allValues;
    QVariantList m_contentForBatchUpdate;
    double m_queryTimeDiff = 0;
};

class SQLDataset_oracle : public SQLDataset
{
public:
    SQLDataset_oracle(SQLConnection *connection, GridCallbackView *owner, const QString &query)
        : SQLDataset(connection, owner, query)
    {
    }
    void determineFieldsEditable() override;
    QString columnHeaderNameForField(const SQLDatasetField &field) const override;
    bool isInternalField(const SQLDatasetField &field) const override;
    QString GetWhereFormatString(const SQLDatasetField &field) const override;
    QString GetWhereString() const override;
    QString GetWhereStringForRow(const QVariantMap &row) const override;
    QString GetWhereStringForInsertedRow(const QVariantMap &row) const override;
    QString GetFormatValueOfUpdatedAutoIncrementField(const SQLDatasetField &field) const override;
    void fieldSetStringType(SQLDatasetField &field) override;

protected:
    bool storesEmptyTextAsNull() const override { return true; }

private:
    QString rowidWhere(const QVariantMap &row) const;
};
