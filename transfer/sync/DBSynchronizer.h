#pragma once

// A synchronizer bound to two database connections (index 0 side 1, index 1 side 2), with the result
// lists its delegate fills. The main synchronizer of a tree also keeps the separate connection on which
// record changes are applied inside one transaction; its children reach it through the main one.

#include "transfer/sync/Synchronizer.h"

class DBSynchronizer : public Synchronizer
{
public:
    DBSynchronizer() = default;
    // Disconnects the connections it holds.
    ~DBSynchronizer() override;

    BranchPtr branch() const override { return m_branch; }
    void setBranch(const BranchPtr &branch) override { m_branch = branch; }
    SyncConnectionPtr dataTransferHandle() const override;
    void setDataTransferHandle(const SyncConnectionPtr &connection) override;
    void setResourceHandleAtIndex(const SyncConnectionPtr &connection, int index);
    SyncConnectionPtr getResourceHandleAtIndex(int index) const;

    // Tells the delegate, unless the synchronizer is ignored: an ignored one contributes nothing.
    void dismiss() override;
    // "ROLLBACK" on the transfer connection when there is one, else on each own connection that is open.
    void sendRollbackSignals();
    SyncConnectionPtr connectionFromUrl(const QVariant &url) const override;
    // A qualified name for log lines; an empty text for a URL that ends in neither a path nor a table.
    QString entityPathFromUrl(const QVariant &url) const;

    bool disableForeignKeyCheck(bool forSourceServer) const
    {
        return forSourceServer ? m_disableForeignKeyCheck_sourceServer
                               : m_disableForeignKeyCheck_targetServer;
    }
    void setDisableForeignKeyCheckForSourceServer(bool value, bool forSourceServer)
    {
        (forSourceServer ? m_disableForeignKeyCheck_sourceServer : m_disableForeignKeyCheck_targetServer) =
            value;
    }

    // Set when the delegate refused to enter this synchronizer's database.
    bool isIgnored() const { return m_fIgnored; }
    void setIgnored(bool ignored) { m_fIgnored = ignored; }

    // The result lists: entities to insert, to delete, changed, and tables to replace.
    QVariantList &insertInfo() { return m_insertInfo; }
    QVariantList &deleteInfo() { return m_deleteInfo; }
    QVariantList &changeInfo() { return m_changeInfo; }
    QVariantList &tableInfo() { return m_tableInfo; }

protected:
    bool comparesLevelByMinusQuery() const override;
    void clearResultLists();

private:
    SyncConnectionPtr m_resourceHandle[2];
    SyncConnectionPtr m_dataTransferHandle;
    bool m_disableForeignKeyCheck_sourceServer = false;
    bool m_disableForeignKeyCheck_targetServer = false;
    QVariantList m_insertInfo, m_deleteInfo, m_changeInfo, m_tableInfo;
    bool m_fIgnored = false;
    BranchPtr m_branch;
};

// The synchronizer of structure comparison, with the work lists of the structure script generator.
class DBSynchronizerEx : public DBSynchronizer
{
public:
    // Sibling synchronizers of the same table's other parts (not owned): 1 primary key, 2 foreign keys,
    // 3 unique constraints, 4 check constraints; 5 to 8 reserved.
    DBSynchronizerEx *partner(int number) const { return m_partners[number - 1]; }
    void setPartner(int number, DBSynchronizerEx *partner) { m_partners[number - 1] = partner; }

    QVariantList &entitiesInUrl(int index) { return m_entitiesInUrl[index]; }
    QVariantList &syncFieldsInUrl(int index) { return m_syncFieldsInUrl[index]; }
    QVariantList &syncFields() { return m_syncFields; }
    // The statement list, or the row list when there are no statements.
    QVariantList syncQueries() const { return m_syncQueries.isEmpty() ? m_syncFields : m_syncQueries; }
    QVariantList &syncQueryList() { return m_syncQueries; }
    int64_t tableIndex() const { return m_tableIndex; }
    void setTableIndex(int64_t index) { m_tableIndex = index; }
    // Empties the result lists and the work lists.
    void clear();

private:
    DBSynchronizerEx *m_partners[8] = {};
    QVariantList m_entitiesInUrl[2];
    QVariantList m_syncFieldsInUrl[2];
    QVariantList m_syncFields;
    QVariantList m_syncQueries;
    int64_t m_tableIndex = 0;
};
