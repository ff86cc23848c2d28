#include "model/TAdmObjectSpace.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "app/PreferenceDefaults.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "platform/UserDefaults.h"

bool TAdmObjectSpace::init()
{
    if (!TAdmNamedObject::init())
        return false;
    m_server.reset();
    m_connection.reset();
    m_fActive = false;
    return true;
}

TAdmObject *TAdmObjectSpace::server() const
{
    return serverObject();
}

std::shared_ptr<SQLConnectionBase> TAdmObjectSpace::sharedConnection() const
{
    return m_connection;
}

void TAdmObjectSpace::setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection)
{
    m_connection = connection;
}

std::shared_ptr<SQLContext> TAdmObjectSpace::contextForEntity() const
{
    return m_connection;
}

void TAdmObjectSpace::releaseAllEntities()
{
    releaseSavedFileLists();
}

Qt::CaseSensitivity TAdmObjectSpace::nameCaseSensitivity() const
{
    return ConnectionIsCaseSensitive(m_connection.get()) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool TAdmObjectSpace::reportStatementOutcome(SQLConnectionBase *connection) const
{
    if (ConnectionSucceeded(connection))
        return true;
    TAdmServer::alertConnectionError(connection, connection ? connection->getLastErrorMessage() : QString());
    return false;
}

bool TAdmObjectSpace::DropEntity(const QString &identity, const QString &kind, const QString &suffix)
{
    if (!Active() || !m_connection)
        return false;
    QString word = kind;
    if (word == QLatin1String("materialized view") && m_connection->version < 90000)
        word = QStringLiteral("snapshot");
    m_connection->queryString(QStringLiteral("drop %1 %2%3").arg(word, identity, suffix));
    return reportStatementOutcome(m_connection.get());
}

bool TAdmObjectSpace::RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                                   const QString &suffix)
{
    if (!Active() || !m_connection)
        return false;
    m_connection->queryString(QStringLiteral("alter %1 %2 rename to %3%4")
                                  .arg(kind, identity, FormatIdent(newName, m_connection.get()), suffix));
    return reportStatementOutcome(m_connection.get());
}

const QStringList &TAdmObjectSpace::getStandardFieldTypes()
{
    static const QStringList types{"int",   "integer", "bigint",    "real", "double",
                                   "float", "decimal", "numeric",   "char", "varchar",
                                   "date",  "time",    "timestamp", "blob", "text"};
    return types;
}

QList<TAdmObjectPtr> GetVisiableItemsArrayFromArray(const QList<TAdmObjectPtr> &list, bool showAll)
{
    if (showAll)
        return list;
    QList<TAdmObjectPtr> visible;
    for (const TAdmObjectPtr &object : list) {
        // System objects stay hidden unless forced visible.
        if (std::dynamic_pointer_cast<TAdmNamedObject>(object) && object->isVisible())
            visible.append(object);
    }
    return visible;
}

void RefreshVisibleList(const QList<TAdmObjectPtr> &full, QList<TAdmObjectPtr> *visible,
                        const QVariant &showSystemObjects)
{
    const bool showAll =
        showSystemObjects.isValid()
            ? showSystemObjects.toBool()
            : PreferenceFlag(UserDefaults::standard().value(QStringLiteral("preferences")).toMap(),
                             "fShowSystemObject");
    visible->clear();
    *visible = GetVisiableItemsArrayFromArray(full, showAll);
}
