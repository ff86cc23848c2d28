// The list loaders of the schema's sequences, private synonyms, private database links,
// materialized views and materialized view logs. Each statement is a constant with its version
// pieces; a row finds its object again by its key or makes a new one.

#include "access/SQLConnectionBase.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmSynonym_oracle.h"

namespace {

const QString kSequencesQuery = QStringLiteral(
    "SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER "
    "FROM SYS.ALL_SEQUENCES \t\t\tWHERE SEQUENCE_OWNER = %1 ORDER BY SEQUENCE_NAME ASC");
const QString kSynonymsQuery = QStringLiteral(
    "SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.%1 WHERE OWNER = %2 ORDER BY SYNONYM_NAME ASC");
const QString kDatabaseLinksQuery =
    QStringLiteral("SELECT DB_LINK, USERNAME, HOST, CREATED FROM SYS.ALL_DB_LINKS WHERE OWNER = %1");

} // namespace

QString TAdmSchema_oracle::sequencesStatement(const QString &owner)
{
    return kSequencesQuery.arg(owner);
}

QString TAdmSchema_oracle::synonymsStatement(bool dbaUser, const QString &owner)
{
    return kSynonymsQuery.arg(dbaUser ? QStringLiteral("DBA_SYNONYMS") : QStringLiteral("ALL_SYNONYMS"),
                              owner);
}

QString TAdmSchema_oracle::databaseLinksStatement(const QString &owner)
{
    return kDatabaseLinksQuery.arg(owner);
}

bool TAdmSchema_oracle::kindRows(Kind kind, const QString &statement, bool showError, QVariantList *rows)
{
    SQLConnectionBase *connection = sharedConnection().get();
    if (Active() && connection && OracleDictionary::fetchRows(connection, statement, false, rows))
        return true;
    // A failure that is shown keeps the list as it was; otherwise the list empties.
    if (Active() && connection && showError)
        ModelQueueAlertError(connection->getLastErrorMessage());
    else
        setKindList(kind, {});
    return false;
}

bool TAdmSchema_oracle::dbaUser() const
{
    const TAdmServer *server = serverObject();
    return server && server->DBAUser();
}

void TAdmSchema_oracle::GetSequences(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    QVariantList rows;
    if (!kindRows(SequenceKind, sequencesStatement(FormatValue(name(), connection.get())), showError, &rows))
        return;
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString sequenceName = OracleDictionary::rowText(row, "SEQUENCE_NAME");
        auto sequence = std::dynamic_pointer_cast<TAdmSequence>(FindSequence(sequenceName));
        if (!sequence || sequence->name() != sequenceName)
            sequence = TAdmSequence::GetInstanceByContext(connection);
        sequence->setName(sequenceName);
        sequence->setOldName(sequenceName);
        sequence->setHolder(self);
        sequence->setOwner(name());
        sequence->setMinValue(OracleDictionary::rowText(row, "MIN_VALUE"));
        sequence->setMaxValue(OracleDictionary::rowText(row, "MAX_VALUE"));
        sequence->setIncrementBy(OracleDictionary::rowText(row, "INCREMENT_BY"));
        sequence->setCycle(OracleDictionary::rowFlag(row, "CYCLE_FLAG", "Y"));
        sequence->setOrder(OracleDictionary::rowFlag(row, "ORDER_FLAG", "Y"));
        sequence->setCache(OracleDictionary::rowText(row, "CACHE_SIZE"));
        sequence->setHasCache(sequence->cache() != QLatin1String("0"));
        sequence->setLastNumber(OracleDictionary::rowText(row, "LAST_NUMBER"));
        list.append(sequence);
    }
    setKindList(SequenceKind, list);
}

void TAdmSchema_oracle::GetSynonyms(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    QVariantList rows;
    if (!kindRows(SynonymKind, synonymsStatement(dbaUser(), FormatValue(name(), connection.get())), showError,
                  &rows))
        return;
    const auto self = std::static_pointer_cast<TAdmObject>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString synonymName = OracleDictionary::rowText(row, "SYNONYM_NAME");
        auto synonym = std::dynamic_pointer_cast<TAdmSynonym>(FindSynonym(synonymName));
        if (!synonym || synonym->name() != synonymName)
            synonym = TAdmSynonym::GetInstanceByContext(connection);
        synonym->setName(synonymName);
        synonym->setHolder(self);
        synonym->setConnection(connection);
        synonym->setPublic(false);
        synonym->setTableOwner(OracleDictionary::rowText(row, "TABLE_OWNER"));
        synonym->setTableName(OracleDictionary::rowText(row, "TABLE_NAME"));
        synonym->setDbLink(OracleDictionary::rowText(row, "DB_LINK"));
        list.append(synonym);
    }
    setKindList(SynonymKind, list);
}

void TAdmSchema_oracle::GetDatabaseLinks(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    QVariantList rows;
    if (!kindRows(DatabaseLinkKind, databaseLinksStatement(FormatValue(name(), connection.get())), showError,
                  &rows))
        return;
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString linkName = OracleDictionary::rowText(row, "DB_LINK");
        auto link = std::dynamic_pointer_cast<TAdmDatabaseLink>(FindDatabaseLink(linkName));
        if (!link || link->name() != linkName)
            link = TAdmDatabaseLink::GetInstanceByContext(connection);
        link->setName(linkName);
        link->setHolder(self);
        link->setServer(nullptr);
        link->setConnection(connection);
        link->setOwner(name());
        link->setUserName(OracleDictionary::rowText(row, "USERNAME"));
        link->setHost(OracleDictionary::rowText(row, "HOST"));
        link->setCreated(OracleDictionary::rowText(row, "CREATED"));
        list.append(link);
    }
    setKindList(DatabaseLinkKind, list);
}
