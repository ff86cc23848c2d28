/*
 * Maps URLs to one of two held connections and carries the transfer connection that a whole tree
 * of synchronizers shares. A synchronizer without connections of its own passes lookups and
 * rollbacks to the main synchronizer, which holds them. The transfer connection is stored on the
 * main one whichever member of the tree sets it, so all of them see the same transaction. URLs are
 * either plain texts, matched by prefix, or lists headed by a connection, matched by identity.
 */
#include "transfer/sync/DBSynchronizer.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmTable.h"
#include "model/format/NonFlattenPath.h"
#include "transfer/sync/SyncIdent.h"

DBSynchronizer::~DBSynchronizer()
{
    setDelegate(nullptr);
    for (SyncConnectionPtr &connection : m_resourceHandle)
        if (connection)
            connection->disconnect();
    if (m_dataTransferHandle)
        m_dataTransferHandle->disconnect();
}

SyncConnectionPtr DBSynchronizer::dataTransferHandle() const
{
    // A null main synchronizer and one equal to this object both mean that the own field counts.
    // Without the second test the main synchronizer would call itself without end.
    Synchronizer *main = mainSynchronizer();
    if (main && main != this)
        return main->dataTransferHandle();
    return m_dataTransferHandle;
}

void DBSynchronizer::setDataTransferHandle(const SyncConnectionPtr &connection)
{
    Synchronizer *main = mainSynchronizer();
    if (main && main != this) {
        main->setDataTransferHandle(connection);
        return;
    }
    // Setting the connection already held leaves it open; a different one, or null, first closes
    // the old one and with it any transaction still open there.
    if (m_dataTransferHandle && m_dataTransferHandle != connection)
        m_dataTransferHandle->disconnect();
    m_dataTransferHandle = connection;
}

void DBSynchronizer::setResourceHandleAtIndex(const SyncConnectionPtr &connection, int index)
{
    m_resourceHandle[index] = connection;
}

SyncConnectionPtr DBSynchronizer::getResourceHandleAtIndex(int index) const
{
    return m_resourceHandle[index];
}

void DBSynchronizer::dismiss()
{
    if (m_fIgnored)
        return;
    if (SynchronizerDelegate *d = delegate())
        d->dbSynchronizerWillDismiss(this);
}

void DBSynchronizer::sendRollbackSignals()
{
    if (const SyncConnectionPtr transfer = dataTransferHandle()) {
        transfer->queryString(QStringLiteral("ROLLBACK"));
        return;
    }
    // A child's statements ran on the main synchronizer's connections.
    auto *main = dynamic_cast<DBSynchronizer *>(mainSynchronizer());
    // Defers only when both slots are empty.
    if (!m_resourceHandle[0] && !m_resourceHandle[1] && main && main != this) {
        main->sendRollbackSignals();
        return;
    }
    for (const SyncConnectionPtr &connection : m_resourceHandle)
        if (connection && connection->isConnected())
            connection->queryString(QStringLiteral("ROLLBACK"));
}

SyncConnectionPtr DBSynchronizer::connectionFromUrl(const QVariant &url) const
{
    // Slot 0 alone decides whether this object has its own connections, so side 1 has to be set
    // for side 2 to be found.
    if (!m_resourceHandle[0]) {
        Synchronizer *main = mainSynchronizer();
        return main && main != this ? main->connectionFromUrl(url) : nullptr;
    }
    // A text that does not begin with side 1's URL counts as side 2.
    if (IsTextUrl(url))
        return url.toString().startsWith(url1().toString()) ? m_resourceHandle[0] : m_resourceHandle[1];
    const SyncConnectionPtr head = ConnectionAtHeadOfUrl(url);
    if (!head)
        return nullptr;
    if (head == m_resourceHandle[0])
        return m_resourceHandle[0];
    // A connection belonging to neither side gives null instead of a default side.
    return head == m_resourceHandle[1] ? m_resourceHandle[1] : nullptr;
}

QString DBSynchronizer::entityPathFromUrl(const QVariant &url) const
{
    if (IsTextUrl(url))
        return url.toString();
    const SyncConnectionPtr connection = connectionFromUrl(url);
    const QVariant last = lastEntityOfUrl(url);
    // The exact type is tested too, because a value that merely converts to a path must not be
    // taken for one.
    if (last.canConvert<NonFlattenPath>() && last.metaType() == QMetaType::fromType<NonFlattenPath>())
        return SyncIdent2(last.value<NonFlattenPath>(), connection.get());
    if (auto *table = dynamic_cast<TAdmTable *>(ModelObjectOfEntity(last).get())) {
        if (connection && connection->serverType() == kServerTypePostgreSQL)
            return QStringLiteral("%1.%2").arg(SyncIdent(table->holderName(), connection.get()),
                                               SyncIdent(table->name(), connection.get()));
        return SyncIdent(table->name(), connection.get());
    }
    return QString("");
}

bool DBSynchronizer::comparesLevelByMinusQuery() const
{
    if (depthOfPath() < 2)
        return false;
    const SyncConnectionPtr connection = connectionFromUrl(url1());
    return connection &&
           (connection->serverType() == kServerTypeOracle || connection->serverType() == kServerTypeSQLite);
}

void DBSynchronizer::clearResultLists()
{
    m_insertInfo.clear();
    m_deleteInfo.clear();
    m_changeInfo.clear();
    m_tableInfo.clear();
}

void DBSynchronizerEx::clear()
{
    // Partners and the table index are kept, so a cleared object stays linked to its siblings.
    clearResultLists();
    m_entitiesInUrl[0].clear();
    m_entitiesInUrl[1].clear();
    m_syncQueries.clear();
    m_syncFields.clear();
    m_syncFieldsInUrl[0].clear();
    m_syncFieldsInUrl[1].clear();
}
