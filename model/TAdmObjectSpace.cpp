#include "model/TAdmObjectSpace.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/FormatIdent.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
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

void TAdmObjectSpace::releaseAllEntities() {}

Qt::CaseSensitivity TAdmObjectSpace::nameCaseSensitivity() const
{
    return ConnectionIsCaseSensitive(m_connection.get()) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool TAdmObjectSpace::reportStatementOutcome(SQLConnectionBase *connection) const
{
    if (ConnectionSucceeded(connection))
        return true;
    ModelAlertError(connection ? connection->getLastErrorMessage() : QString());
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

// Generic extension: neutral answers.
#define KORVANE_LOG_NEUTRAL(selector) LogImplementedInSubclasses(selector)
void TAdmObjectSpace::setParent(TAdmObject *) { KORVANE_LOG_NEUTRAL("setParent:"); }
TAdmObject *TAdmObjectSpace::parent() const { return nullptr; }
QString TAdmObjectSpace::savepath() const { return QStringLiteral(""); }
QStringList TAdmObjectSpace::getAvailableFieldTypes() const { return {}; }
bool TAdmObjectSpace::Activate() { KORVANE_LOG_NEUTRAL("Activate"); return false; }
bool TAdmObjectSpace::Close() { KORVANE_LOG_NEUTRAL("Close"); return false; }
bool TAdmObjectSpace::GetTablesWithDetailsAndReloadCategories(bool, bool) { KORVANE_LOG_NEUTRAL("GetTablesWithDetails:andReloadCategories:"); return false; }
bool TAdmObjectSpace::GetViewsWithDetailsAndReloadCategories(bool, bool) { KORVANE_LOG_NEUTRAL("GetViewsWithDetails:andReloadCategories:"); return false; }
void TAdmObjectSpace::GetStoredProcsAndReloadCategories(bool) { KORVANE_LOG_NEUTRAL("GetStoredProcsAndReloadCategories:"); }
TAdmTablePtr TAdmObjectSpace::FindTable(const QString &) const { KORVANE_LOG_NEUTRAL("FindTable:"); return nullptr; }
TAdmNamedObjectPtr TAdmObjectSpace::FindStoredProc(const QString &) const { KORVANE_LOG_NEUTRAL("FindStoredProc:"); return nullptr; }
void TAdmObjectSpace::GetSynonyms(bool) { KORVANE_LOG_NEUTRAL("GetSynonyms:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindSynonym(const QString &) const { KORVANE_LOG_NEUTRAL("FindSynonym:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::synonyms() const { KORVANE_LOG_NEUTRAL("synonyms"); return {}; }
void TAdmObjectSpace::GetDatabaseLinks(bool) { KORVANE_LOG_NEUTRAL("GetDatabaseLinks:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindDatabaseLink(const QString &) const { KORVANE_LOG_NEUTRAL("FindDatabaseLink:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::databaselinks() const { KORVANE_LOG_NEUTRAL("databaselinks"); return {}; }
void TAdmObjectSpace::GetPackages(bool) { KORVANE_LOG_NEUTRAL("GetPackages:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindPackage(const QString &) const { KORVANE_LOG_NEUTRAL("FindPackage:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::packages() const { KORVANE_LOG_NEUTRAL("packages"); return {}; }
void TAdmObjectSpace::GetTriggers(bool) { KORVANE_LOG_NEUTRAL("GetTriggers:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindTrigger(const QString &) const { KORVANE_LOG_NEUTRAL("FindTrigger:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::triggers() const { KORVANE_LOG_NEUTRAL("triggers"); return {}; }
void TAdmObjectSpace::GetIndexes(bool) { KORVANE_LOG_NEUTRAL("GetIndexes:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindIndex(const QString &) const { KORVANE_LOG_NEUTRAL("FindIndex:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::indexes() const { KORVANE_LOG_NEUTRAL("indexes"); return {}; }
void TAdmObjectSpace::GetMaterializedViews(bool) { KORVANE_LOG_NEUTRAL("GetMaterializedViews:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindMaterializedView(const QString &) const { KORVANE_LOG_NEUTRAL("FindMaterializedView:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::materializedviews() const { KORVANE_LOG_NEUTRAL("materializedviews"); return {}; }
QList<TAdmObjectPtr> TAdmObjectSpace::materializedViewProfiles() const { return {}; }
void TAdmObjectSpace::GetSequences(bool) { KORVANE_LOG_NEUTRAL("GetSequences:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindSequence(const QString &) const { KORVANE_LOG_NEUTRAL("FindSequence:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::sequences() const { KORVANE_LOG_NEUTRAL("sequences"); return {}; }
void TAdmObjectSpace::GetTypes(bool) { KORVANE_LOG_NEUTRAL("GetTypes:"); }
TAdmNamedObjectPtr TAdmObjectSpace::FindType(const QString &) const { KORVANE_LOG_NEUTRAL("FindType:"); return nullptr; }
QList<TAdmNamedObjectPtr> TAdmObjectSpace::types() const { KORVANE_LOG_NEUTRAL("types"); return {}; }
#undef KORVANE_LOG_NEUTRAL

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
    const bool showAll = showSystemObjects.isValid()
                             ? showSystemObjects.toBool()
                             : UserDefaults::standard().value(QStringLiteral("preferences")).toMap()
                                   .value(QStringLiteral("fShowSystemObject")).toBool();
    visible->clear();
    *visible = GetVisiableItemsArrayFromArray(full, showAll);
}
