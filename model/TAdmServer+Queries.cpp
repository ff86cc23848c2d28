#include "Common/ObjectTypeId.h"
#include "access/CopyConnectionConfig.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CloudCenter.h"
#include "model/ModelConnection.h"
#include "model/ProfileKinds.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"

namespace {

// The password of an advanced database's account record: its "passkey" blob, read from the
// saved-password store as the connection dialog stores it; the empty text when it cannot be read.
QString ExtractAdvDbPassword(const QVariantMap &account)
{
    const QVariant blob = account.value(QStringLiteral("passkey"));
    if (blob.typeId() != QMetaType::QByteArray)
        return QStringLiteral("");
    QString password = QStringLiteral("");
    DecryptSavedPassword(QStringLiteral("korvane"), QStringLiteral("advdatabases"), blob.toByteArray(),
                         kLoginPasswordBufferSize, &password);
    return password;
}

// The account record of the name at position index: by name in a dictionary, by position in a
// list; empty when there is none.
QVariantMap advancedAccount(const QVariant &accounts, const QString &name, qsizetype index)
{
    if (accounts.typeId() == QMetaType::QVariantMap)
        return accounts.toMap().value(name).toMap();
    if (accounts.typeId() == QMetaType::QVariantList) {
        const QVariantList list = accounts.toList();
        return index < list.size() ? list.at(index).toMap() : QVariantMap();
    }
    return {};
}

// The code pages of the cloud connection format for the platform's code-page encodings that the
// character-set table does not name: Japanese and the two Chinese ones.
struct CodePage
{
    uint64_t encoding;
    uint32_t codepage;
};
constexpr CodePage kCodePages[] = {{0x80000A01, 932}, {0x80000A03, 950}, {0x80000A06, 951}};

} // namespace

bool TAdmServer::GetSelectedTypeOfObjects(int typeId, bool refresh)
{
    if (typeId != kTypeIdQuery || (m_cloudQueryObtained && !refresh))
        return false;
    GetQueryProfiles();
    if (TAdmObjectSpace::QueriesSyncWithCloud(this))
        GetQueries();
    else
        GetQueriesLocalAndReloadCategories(true);
    return true;
}

void TAdmServer::GetQueriesLocalAndReloadCategories(bool)
{
    // An empty or missing folder leaves no queries.
    TAdmObjectSpace::LoadQueriesOfFolder(&m_queries, shared_from_this(), m_savepath, m_connection, QString());
    // No query stands in a category in this build: the grouped list shows them all.
    m_queriesNotInCategories = m_queries;
}

void TAdmServer::GetQueriesAndReloadCategories(bool reloadCategories)
{
    GetQueriesLocalAndReloadCategories(reloadCategories);
    if (TAdmObjectSpace::QueriesSyncWithCloud(this))
        syncQuery();
}

void TAdmServer::syncQuery()
{
    if (CloudCenter *center = SharedCloudCenter())
        center->syncQueriesOfHolder(shared_from_this());
}

void TAdmServer::retrieveSyncedQuery()
{
    GetQueriesLocalAndReloadCategories(false);
    TAdmObjectSpace::FetchCloudInformationOfQueries(m_queries);
}

std::shared_ptr<TAdmQuery> TAdmServer::FindQuery(const QString &name) const
{
    for (const auto &query : m_queries) {
        if (query && QString::compare(query->name(), name, Qt::CaseInsensitive) == 0)
            return query;
    }
    return nullptr;
}

void TAdmServer::GetQueryProfiles()
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    if (m_savepath.isEmpty() || !kinds || !kinds->exportExtensionForType)
        return;
    TAdmObjectSpace::LoadProfilesOfFolder(&m_queryProfiles, shared_from_this(), m_savepath, QString(),
                                          kinds->exportExtensionForType(8, serverType()), 8);
}

std::shared_ptr<TAdmProfile> TAdmServer::FindQueryProfiles(const QString &name, bool isExportProfile) const
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    for (const auto &profile : m_queryProfiles) {
        const bool exportClass =
            kinds && kinds->isExportProfileClass && kinds->isExportProfileClass(*profile);
        if (exportClass == isExportProfile &&
            QString::compare(profile->name(), name, Qt::CaseInsensitive) == 0)
            return profile;
    }
    return nullptr;
}

void TAdmServer::LoadAdvancedDatabases(QList<TAdmObjectSpacePtr> *list, const ObjectSpaceFactory &factory)
{
    const ObjectSpaceFactory make = factory ? factory : [](const std::shared_ptr<SQLContext> &context) {
        return TAdmObjectSpacePtr(TAdmSchema::GetInstanceByContext(context));
    };
    auto source = std::dynamic_pointer_cast<SQLConnection>(m_connection);
    for (qsizetype i = 0; i < advdatabasenames.size(); ++i) {
        const QString &databaseName = advdatabasenames.at(i);
        const QVariantMap account = advancedAccount(advdatabaseaccounts, databaseName, i);
        const QString login = account.value(QStringLiteral("username")).toString();
        TAdmObjectSpacePtr database = FindDatabase(databaseName);
        if (database) {
            auto own = database->sharedConnection();
            DBSocketAddress *address = own ? own->address() : nullptr;
            if (address && m_connection && m_connection->address() && address != m_connection->address()) {
                address->setLogin(m_connection->address()->login());
                address->setPassword(m_connection->address()->password());
            }
        } else {
            // A connection of its own: an account's login must not change the server's connection,
            // which the other spaces share.
            std::shared_ptr<SQLConnectionBase> own = NewConnectionForServerType(serverType());
            auto target = std::dynamic_pointer_cast<SQLConnection>(own);
            if (target && source)
                CopyConnectionConfig(target.get(), source.get());
            database = own ? make(own) : nullptr;
            if (!database)
                continue;
            database->setSQLConnection(own);
            database->setServer(std::static_pointer_cast<TAdmServer>(shared_from_this()));
            database->setName(databaseName);
            if (list)
                list->append(database);
        }
        auto own = database->sharedConnection();
        if (!login.isEmpty() && own && own->address() && own != m_connection) {
            std::shared_ptr<DBSocketAddress> address = own->address()->copyAsSocketAddress();
            address->setLogin(login);
            address->setPassword(ExtractAdvDbPassword(account));
            own->setAddressNoCopy(address);
        }
    }
}

uint32_t TAdmServer::convertEncodingEnumToWindowsCodepage(uint64_t encoding)
{
    if (encoding == 0)
        return 0;
    if (const uint32_t codepage = WindowsCodepageOfStringEncoding(encoding))
        return codepage;
    for (const CodePage &row : kCodePages) {
        if (row.encoding == encoding)
            return row.codepage;
    }
    return 0;
}

uint64_t TAdmServer::convertWindowsCodepageToEncodingEnum(uint32_t codepage)
{
    if (codepage == 0)
        return 0;
    if (const uint64_t encoding = StringEncodingOfWindowsCodepage(codepage))
        return encoding;
    for (const CodePage &row : kCodePages) {
        if (row.codepage == codepage)
            return row.encoding;
    }
    return 0;
}
