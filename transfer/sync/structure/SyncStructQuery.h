#pragma once

// One statement of the structure script (or one row of the comparison view) and the synchronizer it
// belongs to. The position is the statement's place in the script: -1 for a row without a statement,
// -2 for a statement listed without a position of its own.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class DBSynchronizerEx;

class SyncStructQuery
{
public:
    DBSynchronizerEx *owner() const { return m_owner; }
    void setOwner(DBSynchronizerEx *owner) { m_owner = owner; }
    SyncStructQuery *partner() const { return m_partner; }
    void setPartner(SyncStructQuery *partner) { m_partner = partner; }
    int32_t status() const { return m_status; }
    void setStatus(int32_t status) { m_status = status; }
    QString querySql() const { return m_query; }
    void setQuerySql(const QString &query)
    {
        m_query = query;
        m_status = 0;
    }
    int32_t rowOfQuery() const { return m_rowIndex; }
    void setRowOfQuery(int32_t row) { m_rowIndex = row; }
    int32_t rowOfLeftField() const { return m_fieldIndex[0]; }
    int32_t rowOfRightField() const { return m_fieldIndex[1]; }
    // Each also finds the other side's index by the entity's key in the owner's entity list.
    void setRowOfLeftField(int32_t index);
    void setRowOfRightField(int32_t index);
    // The owner's source (target) entity at the row's index; invalid without owner or index.
    QVariant leftField() const;
    QVariant rightField() const;
    // The index of the first entity with the entity's key (constraint symbol for unique and check
    // constraints, name otherwise); -1 when none.
    static int32_t FindField(const QVariant &entity, const QVariantList &list);
    bool getTableQuery() const { return m_tableQuery; }
    void setTableQuery(bool tableQuery) { m_tableQuery = tableQuery; }

protected:
    int32_t m_fieldIndex[2] = {-1, -1};

private:
    DBSynchronizerEx *m_owner = nullptr;
    SyncStructQuery *m_partner = nullptr;
    int32_t m_status = 0;
    QString m_query{""};
    int32_t m_rowIndex = -1;
    bool m_tableQuery = false;
};

using SyncStructQueryPtr = std::shared_ptr<SyncStructQuery>;
Q_DECLARE_METATYPE(SyncStructQueryPtr)
