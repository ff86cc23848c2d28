/*
 * Holds all settings in one nested dictionary in memory, read from a property-list file and
 * written back whole. Top-level entries are named by edition or database type, and the accessors
 * return references into the dictionary, creating missing levels, so a change lives in memory
 * until a save. Saving moves password blobs and the sign-in ticket to the secret store; loading
 * puts the blobs back where their marks stand. The free functions work on the same dictionary by
 * server type: they merge local and cloud connections into one copy, which the caller edits and
 * hands back. Steps that must not interleave share one recursive lock.
 */
#include "app/PlistManager.h"

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/UnreadableSettingsNotice.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"
#include "platform/SecretStore.h"
#include "platform/SystemLog.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// The keys that the getter and setter by server type let through. A key not listed here reads as
// invalid and is dropped on writing without a message, so a new kind of setting has to be added
// here first.
const char *const kAcceptedKeys[] = {
    "servers",
    "serverspreferences",
    "cloudprojectservers",
    "cloudprojectserverspreferences",
    "deletedprojectservers",
    "projectsCloud",
    "logindata",
    "servermonitor",
    "dumpsql",
    "detailviews",
    "designviews",
    "commondetailviews",
    "qcxMappedConnectionsFolders",
    "cloudservers",
    "cloudserverspreferences",
    "deletedservers",
};

// This key and the next one sit at the root of the settings, beside the entries named after server
// types, not inside them.
const QString kTopLevelCommon = QStringLiteral("commondetailviews");
const QString kTopLevelMapped = QStringLiteral("qcxMappedConnectionsFolders");
const QString kMyConnections = QStringLiteral("MyConnections");
const QString kKorvaneCloud = QStringLiteral("KorvaneCloud");
const QString kKorvaneId = QStringLiteral("korvaneid");
const QString kLoginData = QStringLiteral("logindata");
const QString kTicket = QStringLiteral("tgt");

bool IsAcceptedKey(const QString &key)
{
    for (const char *accepted : kAcceptedKeys) {
        if (key == QLatin1String(accepted))
            return true;
    }
    return false;
}

// The dictionary under key, created (or replacing a value of another type) when missing.
QVariantMap &Child(QVariantMap &parent, const QString &key)
{
    // operator[] inserts an invalid variant for a missing key, so even a caller that only reads
    // leaves an empty dictionary behind.
    QVariant &slot = parent[key];
    if (slot.typeId() != QMetaType::QVariantMap)
        slot = QVariantMap();
    // The non-const data() detaches the variant, so writes through the reference change the
    // parent's own value and not a shared copy. The reference is stale once the entry is removed
    // or the parent is assigned anew.
    return *static_cast<QVariantMap *>(slot.data());
}

// The test that creates nothing. Callers use it before Child() where a missing entry must stay
// missing.
bool HasDictionary(const QVariantMap &parent, const QString &key)
{
    return parent.value(key).typeId() == QMetaType::QVariantMap;
}

// Recursive: a step of several reads and writes holds it across the accessors that take it too.
std::recursive_mutex &SettingsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// One ticket per top-level entry: the entry "Oracle" gives the account "Oracle sign-in ticket".
// Saving builds the name from the entry's key and the login methods from the edition's name, so
// both must give the same text.
QString TicketAccount(const QString &entryName)
{
    return entryName + QStringLiteral(" sign-in ticket");
}

QString TicketService()
{
    return AppIDByServerType(kServerTypeOracle);
}

// Saved passwords: in the file a mark stands where a password blob stood; the blobs themselves are
// kept together in one item of the secret store per settings file.
const QString kSecretMark = QStringLiteral("(kept in the secret store)");
const QString kHTTPParam = QStringLiteral("http_param");
// The secret store's accounts of the settings file and of its backup.
const QString kSettingsSecrets = QStringLiteral("preference.plist");
const QString kBackupSecrets = QStringLiteral(".preference_backup.plist");
// Position of the password in the http_param list, counted from 0; a list of four items or fewer
// has none.
constexpr qsizetype kHTTPPasswordIndex = 4;

// Judges by the key's name alone. TakePasswords() also asks for a byte array, so a text stored
// under "key" is left where it is.
bool IsPasswordKey(const QString &key)
{
    return key == QLatin1String("key") || key == QLatin1String("sshpass") || key == QLatin1String("passkey");
}

QString SecretsService()
{
    return AppIDByServerType(kServerTypeOracle) + QStringLiteral(" saved passwords");
}

// Replaces every password blob under value by the mark; each blob goes to *taken with its path
// (keys as text, list positions as numbers).
void TakePasswords(QVariant &value, QVariantList &path, QVariantList *taken)
{
    // The value is edited in place through data(), without a copy at each level; path always names
    // the place being looked at.
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap &map = *static_cast<QVariantMap *>(value.data());
        for (auto it = map.begin(); it != map.end(); ++it) {
            path.append(it.key());
            if (IsPasswordKey(it.key()) && it->typeId() == QMetaType::QByteArray) {
                // The blob is recorded before the mark overwrites it. Wrapping the pair in a
                // QVariant keeps it one item: appending a bare QVariantList would add its two
                // elements separately. A record looks like {{"MySQL", "servers", "db1", "key"},
                // blob}.
                taken->append(QVariant(QVariantList{path, *it}));
                *it = kSecretMark;
            } else if (it.key() == kHTTPParam && it->typeId() == QMetaType::QVariantList) {
                // Such a list is not searched further; only its password position is looked at,
                // and only when it holds a byte array.
                QVariantList &list = *static_cast<QVariantList *>(it->data());
                if (list.size() > kHTTPPasswordIndex &&
                    list[kHTTPPasswordIndex].typeId() == QMetaType::QByteArray) {
                    // The position is added to a copy of path, so the shared path still ends with
                    // this key when it is shortened below.
                    taken->append(QVariant(
                        QVariantList{QVariantList(path) << kHTTPPasswordIndex, list[kHTTPPasswordIndex]}));
                    list[kHTTPPasswordIndex] = kSecretMark;
                }
            } else {
                // Also reached by a password key whose value is no byte array, so a dictionary
                // stored under such a name is still searched.
                TakePasswords(*it, path, taken);
            }
            // Must match the append above on every branch, or the paths of the following siblings
            // would carry this key too.
            path.removeLast();
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        QVariantList &list = *static_cast<QVariantList *>(value.data());
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The position goes in as a number, which is how RestorePasswords() tells a list step
            // from a dictionary key.
            path.append(i);
            TakePasswords(list[i], path, taken);
            path.removeLast();
        }
    }
}

// Starts the recursion at the root and returns the blobs in the order they were met. QVariantMap
// iterates by sorted key, so unchanged settings give an equal list each time, which
// FileFormOfSettings() relies on to skip a write.
QVariantList TakePasswords(QVariantMap &settings)
{
    // The recursion works on a QVariant, so the map is moved into one and moved back below;
    // settings is not usable in between.
    QVariant root(std::move(settings));
    QVariantList path, taken;
    TakePasswords(root, path, &taken);
    settings = std::move(*static_cast<QVariantMap *>(root.data()));
    return taken;
}

// Puts each kept blob back where its mark stands; a mark without its blob stays (no password).
void RestorePasswords(QVariantMap &settings, const QVariantList &kept)
{
    for (const QVariant &item : kept) {
        // value() gives an invalid variant when a position is missing, so a malformed record ends
        // up with an empty path, no slot and no effect.
        const QVariantList pair = item.toList();
        const QVariantList path = pair.value(0).toList();
        QVariant *slot = nullptr;
        // While walking, at most one of map and list is set: the container that the next step has
        // to look into.
        QVariantMap *map = &settings;
        QVariantList *list = nullptr;
        for (const QVariant &step : path) {
            if (map && step.typeId() == QMetaType::QString) {
                // find() and not operator[], so a path whose connection is gone from the file
                // creates nothing.
                const auto it = map->find(step.toString());
                slot = it == map->end() ? nullptr : &*it;
            } else if (list && step.typeId() != QMetaType::QString) {
                // The list may be shorter than when the blob was taken, so the position is checked
                // before use.
                const qsizetype at = step.toLongLong();
                slot = at >= 0 && at < list->size() ? &(*list)[at] : nullptr;
            } else {
                slot = nullptr;
            }
            if (!slot)
                break;
            // Both pointers are set anew from the value just reached. After a plain value both are
            // null, and a further step then fails instead of reading through an old container.
            map =
                slot->typeId() == QMetaType::QVariantMap ? static_cast<QVariantMap *>(slot->data()) : nullptr;
            list = slot->typeId() == QMetaType::QVariantList ? static_cast<QVariantList *>(slot->data())
                                                             : nullptr;
        }
        // Only a slot that still holds the mark is filled. A blob that stands in the file itself
        // wins over the one in the store.
        if (slot && slot->typeId() == QMetaType::QString && slot->toString() == kSecretMark &&
            pair.value(1).typeId() == QMetaType::QByteArray)
            *slot = pair.value(1);
    }
}

// An absent item, a failed lookup and unreadable data all give an empty list; the marks then
// simply stay in the settings.
QVariantList ReadKeptPasswords(const QString &account)
{
    QByteArray data;
    QVariant kept;
    if (!SettingsSecretStore().lookup(SecretsService(), account, &data) || !PlistFromData(data, &kept))
        return {};
    return kept.toList();
}

// Replaces the account's whole item, so the list has to hold all blobs of that file and not just
// the changed ones.
bool StoreKeptPasswords(const QString &account, const QVariantList &kept)
{
    // No passwords means no item: an old one would otherwise keep blobs that no mark refers to.
    if (kept.isEmpty())
        return SettingsSecretStore().remove(SecretsService(), account);
    // An empty conversion result counts as failure, which makes FileFormOfSettings() leave the
    // passwords in the file.
    const QByteArray data = PlistToData(kept, PlistFormat::Binary);
    return !data.isEmpty() && SettingsSecretStore().store(SecretsService(), account, data);
}

// The settings as a file keeps them: passwords left to the secret store under account (unless the
// store fails: then they stay in the file, so nothing is lost). *stored caches the store's item.
QVariantMap FileFormOfSettings(QVariantMap settings, const QString &account,
                               std::optional<QVariantList> *stored)
{
    // The marks go into this copy; settings keeps its blobs for the case that the store fails.
    QVariantMap file = settings;
    const QVariantList taken = TakePasswords(file);
    // A store write is skipped when the item is known to hold just these blobs. An empty optional
    // equals no list, not even an empty one, so with unknown content the store is always written.
    if (stored && *stored == taken)
        return file;
    if (!StoreKeptPasswords(account, taken)) {
        SystemLog(QStringLiteral("the saved passwords cannot be kept in the secret store; they stay in %1")
                      .arg(account));
        // After a failed write the item's content is uncertain, so the cached list is dropped and
        // the next save tries the store again.
        if (stored)
            stored->reset();
        return settings;
    }
    if (stored)
        *stored = taken;
    return file;
}

// The edition's database types for the clean operations.
QList<int> DbTypesOfEdition(int edition)
{
    // The single-database editions follow the database types in the same order, one higher.
    static_assert(kEditionMariaDB - kEditionMySQL == kPlistDBTypeMariaDB - kPlistDBTypeMySQL);
    if (edition == kEditionZenith)
        return {kPlistDBTypeMySQL,  kPlistDBTypePostgreSQL, kPlistDBTypeSQLServer,
                kPlistDBTypeSQLite, kPlistDBTypeOracle,     kPlistDBTypeMariaDB};
    if (edition == kEditionShaper)
        return {kPlistDBTypeMySQL,  kPlistDBTypePostgreSQL, kPlistDBTypeSQLServer, kPlistDBTypeSQLite,
                kPlistDBTypeOracle, kPlistDBTypeMariaDB,    kPlistDBTypeShaper};
    // Worked through the static_assert above: kEditionMySQL gives kPlistDBTypeMySQL, and
    // kEditionMariaDB gives kPlistDBTypeMariaDB.
    if (edition >= kEditionMySQL && edition <= kEditionMariaDB)
        return {edition - kEditionMySQL + kPlistDBTypeMySQL};
    // An unknown edition has no types, so the clean loops that use this list do nothing.
    return {};
}

} // namespace

// The one store that holds both the tickets and the saved passwords, told apart by service name.
// Its path is worked out at the first call and stays the same for the rest of the run.
SecretStore &SettingsSecretStore()
{
    static SecretStore store(KorvaneApplicationSupportFolder() + QStringLiteral("/secrets.plist"));
    return store;
}

// ---- numbering -----------------------------------------------------------------------------------

namespace {
// Server types 1-6 and the settings file's database types swap 3 and 5; the map is its own inverse.
int SwapOracleAndSQLServerNumbers(int value, int unknown)
{
    // By server type; read the other way, the same row gives the server type of each database type.
    static constexpr int kNumbers[] = {0,
                                       kPlistDBTypeMySQL,
                                       kPlistDBTypePostgreSQL,
                                       kPlistDBTypeOracle,
                                       kPlistDBTypeSQLite,
                                       kPlistDBTypeSQLServer,
                                       kPlistDBTypeMariaDB};
    // The range check also keeps the unused position 0 from being read. 3 gives 5, 5 gives 3, 1
    // gives 1, and a number outside the range gives the caller's unknown.
    return value >= kServerTypeMySQL && value <= kServerTypeMariaDB ? kNumbers[value] : unknown;
}
} // namespace

// A number that is no single database, such as kServerTypeAllDatabases, gives -1, for which
// stringValueOfDBType() has no name.
int PlistManager::dbTypeValueOfServerType(int serverType)
{
    return SwapOracleAndSQLServerNumbers(serverType, -1);
}

// Uses the same table in the other direction. kPlistDBTypeShaper has no server type, so it gives
// 0.
int PlistManager::DBSPvalueOfPlistDBType(int dbType)
{
    return SwapOracleAndSQLServerNumbers(dbType, 0);
}

// These texts are also the top-level keys of the settings file. They have to match
// PreferenceKeyNameByServerType() letter for letter, or the manager's methods and the free
// functions would work on different entries.
QString PlistManager::stringValueOfDBType(int dbType)
{
    static const char *const names[] = {"MySQL",  "PostgreSQL", "SQL Server", "SQLite",
                                        "Oracle", "MariaDB",    "Shaper"};
    return dbType >= kPlistDBTypeMySQL && dbType <= kPlistDBTypeShaper
               ? QString::fromLatin1(names[dbType - 1])
               : QString();
}

// A single-database edition has the same name as its database type, so for example the login data
// of the Oracle edition and the connections of Oracle share the top-level entry "Oracle".
QString PlistManager::stringValueOfEdition(int edition)
{
    static const char *const names[] = {"Zenith", "MySQL",  "PostgreSQL", "SQL Server",
                                        "SQLite", "Oracle", "MariaDB",    "Shaper"};
    return edition >= kEditionZenith && edition <= kEditionShaper ? QString::fromLatin1(names[edition - 1])
                                                                  : QString();
}

// The same key texts as above, reached from a server type; all databases together map to "Zenith",
// the entry of that edition. An unknown type gives a null string, which callers test with isNull()
// before they touch the settings.
QString PreferenceKeyNameByServerType(int serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
        return QStringLiteral("MySQL");
    case kServerTypePostgreSQL:
        return QStringLiteral("PostgreSQL");
    case kServerTypeOracle:
        return QStringLiteral("Oracle");
    case kServerTypeSQLite:
        return QStringLiteral("SQLite");
    case kServerTypeSQLServer:
        return QStringLiteral("SQL Server");
    case kServerTypeMariaDB:
        return QStringLiteral("MariaDB");
    case kServerTypeAllDatabases:
        return QStringLiteral("Zenith");
    default:
        return {};
    }
}

// Tries each known type through the function above, so the names are written down only once. An
// unknown or empty name gives 0.
int ServerTypeByPreferenceKeyName(const QString &name)
{
    for (int type : {kServerTypeMySQL, kServerTypePostgreSQL, kServerTypeOracle, kServerTypeSQLite,
                     kServerTypeSQLServer, kServerTypeMariaDB, kServerTypeAllDatabases}) {
        if (PreferenceKeyNameByServerType(type) == name)
            return type;
    }
    return 0;
}

// ---- loading and saving --------------------------------------------------------------------------

PlistManager &PlistManager::defaultManager()
{
    // Static local: created once, safe against two first users at the same time.
    static PlistManager manager;
    return manager;
}

// Runs while the static in defaultManager() is still being built. Loading may also save, so
// neither may call defaultManager(), directly or through a free function such as LoadSettings().
PlistManager::PlistManager()
{
    loadPlistSetting();
}

QString PlistManager::settingsFilePath() const
{
    return CompanyApplicationSupportFolder() + QStringLiteral("/preference.plist");
}

QString PlistManager::backupFilePath() const
{
    return CompanyApplicationSupportFolder() + QStringLiteral("/.preference_backup.plist");
}

// Without force only the first call does anything. With force the file replaces what is in memory,
// unsaved changes included, unless the file is there but cannot be read.
void PlistManager::loadPlistSetting(bool force)
{
    if (!force && m_loaded)
        return;
    CreateDirectories(CompanyApplicationSupportFolder());
    // What a reload cannot read is no reason to forget what the program shows: those settings stay and
    // the next save writes them whole.
    const bool reload = m_loaded;
    // The members start out empty, and the old values are set aside in case the file turns out to
    // be unreadable.
    QVariantMap shown = std::exchange(m_settings, {});
    std::optional<QVariantList> shownKept = std::exchange(m_keptPasswords, std::nullopt);
    m_loaded = true;
    const QString path = settingsFilePath();
    // Copies that a save cut short left behind hold the whole settings, password blobs included.
    RemoveStaleTemporaryFiles(path);
    RemoveStaleTemporaryFiles(backupFilePath());
    m_unreadableKeptAs.clear();
    // A missing file is a normal first start, not an error. On a reload, too, it leaves the
    // settings empty, because shown is only handed back further down.
    if (!QFileInfo::exists(path))
        return;
    QVariant value;
    if (ReadPlistFile(path, &value) && value.typeId() == QMetaType::QVariantMap) {
        m_settings = value.toMap();
        // The list fills in the marks below and stays as the cache that the next save compares
        // with.
        m_keptPasswords = ReadKeptPasswords(kSettingsSecrets);
        // Passwords an older version left in the file move to the secret store at once.
        QVariantMap copy = m_settings;
        // Taking passwords from a throwaway copy is the test for blobs in the file. It has to come
        // before the restore, after which blobs from the store would be found as well.
        const bool inFile = !TakePasswords(copy).isEmpty();
        // Must come before the save. A save replaces the store's whole item with the blobs it
        // finds in the settings, so blobs still represented by marks would be lost from it.
        RestorePasswords(m_settings, *m_keptPasswords);
        if (inFile)
            savePlistSetting();
        return;
    }
    // Never let empty settings overwrite a file we could not read: keep it aside for the user.
    const QString aside = MoveUnreadableFileAside(path);
    // An empty name means the file could not be moved and still stands at its old place.
    const bool moved = !aside.isEmpty();
    m_unreadableKeptAs = aside;
    SystemLog(moved ? QStringLiteral("preference.plist cannot be read; it is kept as %1").arg(aside)
                    : QStringLiteral("preference.plist cannot be read and cannot be moved aside"));
    // The first load has nothing to fall back on, so the program goes on with empty settings.
    if (!reload)
        return;
    // The settings and their password cache go back together, since the cache describes what the
    // store holds for them.
    m_settings = std::move(shown);
    m_keptPasswords = std::move(shownKept);
    // The start tells of its own load; later the user learns at once, after the action that reloaded.
    if (moved && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMetaObject::invokeMethod(
            qApp, [aside] { TellWhereUnreadableSettingsWent(aside, UnreadableSettingsMoment::WhileRunning); },
            Qt::QueuedConnection);
}

// The result tells of the settings file alone. Trouble with the secret store is logged and does
// not make the save fail.
bool PlistManager::savePlistSetting()
{
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    // The sign-in ticket goes to the secret store; the file keeps the other login keys.
    QVariantMap copy = m_settings;
    // Any top-level entry may hold login data, so all of them are searched and not just the
    // current edition's.
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        // Points into copy itself, so removing the ticket below changes what will be written.
        QVariantMap &entry = *static_cast<QVariantMap *>(it->data());
        // HasDictionary() is tested first, so Child() finds an existing entry here and adds no
        // empty login data.
        if (!HasDictionary(entry, kLoginData) || !Child(entry, kLoginData).contains(kTicket))
            continue;
        QVariantMap &login = Child(entry, kLoginData);
        const QByteArray ticket = login.value(kTicket).toString().toUtf8();
        if (!SettingsSecretStore().store(TicketService(), TicketAccount(it.key()), ticket))
            SystemLog(
                QStringLiteral("the sign-in ticket cannot be kept in the secret store; it is not saved"));
        // Removed whether or not the store took it: the ticket is never written to the settings
        // file.
        login.remove(kTicket);
        // The live settings lose it as well. From here on tgtFromLoginData() gets the ticket from
        // the store and not from the dictionary.
        if (HasDictionary(m_settings, it.key()))
            Child(Child(m_settings, it.key()), kLoginData).remove(kTicket);
    }
    const QString path = settingsFilePath();
    CreateDirectories(QFileInfo(path).absolutePath());
    // The argument is worked out before the call, so the blobs are in the store before a file with
    // only marks takes the place of the old one.
    return WritePlistFile(path, FileFormOfSettings(std::move(copy), kSettingsSecrets, &m_keptPasswords));
}

// Saves like savePlistSetting() and additionally reports a failure on standard output, flushed so
// that it shows at once.
bool PlistManager::synchronizeSettings()
{
    const bool ok = savePlistSetting();
    if (!ok) {
        std::fputs("Error: fail to write value to preference", stdout);
        std::fflush(stdout);
    }
    return ok;
}

// Only one snapshot is held; a second call replaces the first.
void PlistManager::takeSnapshot()
{
    m_settings_snapshot = m_settings;
    savePlistSnapshotSetting();
}

void PlistManager::applySnapshot(bool save)
{
    // An empty snapshot counts as none, so applying without a snapshot does not wipe the settings.
    if (m_settings_snapshot.isEmpty())
        return;
    // Replaces the whole dictionary, so references obtained earlier from the entry methods must
    // not be used afterwards. The snapshot stays and can be applied again until destroySnapshot().
    m_settings = m_settings_snapshot;
    if (save)
        savePlistSetting();
}

void PlistManager::destroySnapshot()
{
    m_settings_snapshot.clear();
}

// ---- entries -------------------------------------------------------------------------------------

QString PlistManager::currentAccountUUID() const
{
    // Without a cloud center the account is empty, which AccountEntry() takes as nobody signed in.
    const CloudCenter *center = SharedCloudCenter();
    return center ? center->uuid() : QString();
}

// The entry of the current edition, for what belongs to the product rather than to one database
// type, such as login data and projects. The result depends on m_currentEdition at the time of the
// call.
QVariantMap &PlistManager::plistTopLevelEntryByProductEdition()
{
    return Child(m_settings, stringValueOfEdition(m_currentEdition));
}

QVariantMap &PlistManager::plistTopLevelEntryByServerType(int dbType)
{
    return Child(m_settings, stringValueOfDBType(dbType));
}

QVariantMap &PlistManager::loginDataEntry()
{
    return Child(plistTopLevelEntryByProductEdition(), kLoginData);
}

void PlistManager::cleanLoginData()
{
    // Sign-out runs on the GUI thread while the cloud's queue may still be writing the login entry.
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    plistTopLevelEntryByProductEdition().remove(kLoginData);
    // The ticket has its own item in the secret store, so removing the dictionary alone would
    // leave it there and tgtFromLoginData() would still find it.
    SettingsSecretStore().remove(TicketService(), TicketAccount(stringValueOfEdition(m_currentEdition)));
}

QImage PlistManager::avatarFromLoginData()
{
    const QByteArray data = loginDataEntry().value(QStringLiteral("avatar")).toByteArray();
    // A missing avatar gives a null image; fromData() recognises the format from the bytes, so
    // none is stored beside them.
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}

void PlistManager::setAvatarToLoginData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // TIFF where the image plug-in exists, else PNG; both are read back by content.
    if (!image.save(&buffer, "TIFF")) {
        // A failed attempt may already have written some bytes. The position goes back to the
        // start and the data is emptied, or the PNG would follow the remains and could not be
        // read.
        buffer.seek(0);
        data.clear();
        image.save(&buffer, "PNG");
    }
    loginDataEntry().insert(QStringLiteral("avatar"), data);
}

QString PlistManager::firstNameFromLoginData()
{
    return loginDataEntry().value(QStringLiteral("firstname")).toString();
}
QString PlistManager::lastNameFromLoginData()
{
    return loginDataEntry().value(QStringLiteral("lastname")).toString();
}
QString PlistManager::userIdFromLoginData()
{
    return loginDataEntry().value(QStringLiteral("id")).toString();
}
// The address is kept under "korvaneid"; the setter below has to use the same key.
QString PlistManager::emailFromLoginData()
{
    return loginDataEntry().value(QStringLiteral("korvaneid")).toString();
}
void PlistManager::setFirstNameToLoginData(const QString &v)
{
    loginDataEntry().insert(QStringLiteral("firstname"), v);
}
void PlistManager::setLastNameToLoginData(const QString &v)
{
    loginDataEntry().insert(QStringLiteral("lastname"), v);
}
void PlistManager::setUserIdToLoginData(const QString &v)
{
    loginDataEntry().insert(QStringLiteral("id"), v);
}
void PlistManager::setEmailToLoginData(const QString &v)
{
    loginDataEntry().insert(QStringLiteral("korvaneid"), v);
}

QString PlistManager::tgtFromLoginData()
{
    QByteArray ticket;
    // The store is asked first, so a ticket in an older dictionary counts only as long as the
    // store has none for this edition.
    if (SettingsSecretStore().lookup(TicketService(), TicketAccount(stringValueOfEdition(m_currentEdition)),
                                     &ticket))
        return QString::fromUtf8(ticket);
    // An older file kept the ticket in the dictionary; it moves to the secret store at the next save.
    return loginDataEntry().value(kTicket).toString();
}

void PlistManager::setTgtToLoginData(const QString &ticket)
{
    // Removed before anything else. A ticket left in the dictionary would be found again after an
    // empty one was set, and the next save would write it over the new one in the store.
    loginDataEntry().remove(kTicket);
    const QString account = TicketAccount(stringValueOfEdition(m_currentEdition));
    // An empty ticket means there is none: the store's item is removed, not filled with empty
    // text.
    if (ticket.isEmpty()) {
        SettingsSecretStore().remove(TicketService(), account);
        return;
    }
    if (!SettingsSecretStore().store(TicketService(), account, ticket.toUtf8()))
        SystemLog(QStringLiteral("the sign-in ticket cannot be kept in the secret store"));
}

// ---- connections ---------------------------------------------------------------------------------

void PlistManager::addServerInfoIntoPlist(PlistServerInfo &server)
{
    // qcxSync() decides between the two layouts: cloud connections are filed under account and
    // project, local ones directly under "servers".
    if (server.qcxSync())
        addCloudServerInfoIntoPlist(server);
    else
        addLocalServerInfoIntoPlist(server);
}

void PlistManager::removeServerInfoFromPlist(PlistServerInfo &server)
{
    if (server.qcxSync())
        removeCloudServerInfoFromPlist(server);
    else
        removeLocalServerInfoFromPlist(server);
}

// Files the connection under its name, for example at "MySQL" / "servers" / name, replacing one of
// the same name. Only memory changes; a save has to follow.
void PlistManager::addLocalServerInfoIntoPlist(PlistServerInfo &server)
{
    localServersOfDBType(dbTypeValueOfServerType(server.serverType()))
        .insert(server.name(), server.userPreference());
}

void PlistManager::removeLocalServerInfoFromPlist(PlistServerInfo &server)
{
    localServersOfDBType(dbTypeValueOfServerType(server.serverType())).remove(server.name());
}

QVariantMap &PlistManager::localServersOfDBType(int dbType)
{
    return localServersEntryOfDBType_Korvane(dbType);
}

QVariantMap &PlistManager::localServersEntryOfDBType_Korvane(int dbType)
{
    return Child(plistTopLevelEntryByServerType(dbType), QStringLiteral("servers"));
}

// Removes the dictionary itself; localServersOfDBType() makes an empty one when it is next asked.
// References to the old one must not be used after this.
void PlistManager::cleanLocalServersOfDBType(int dbType)
{
    plistTopLevelEntryByServerType(dbType).remove(QStringLiteral("servers"));
}

void PlistManager::cleanAllLocalServers()
{
    for (int dbType : DbTypesOfEdition(m_currentEdition))
        cleanLocalServersOfDBType(dbType);
}

// The path is database type / "cloudprojectservers" / account / project / connection name. With
// nobody signed in, the entry lands in a scratch dictionary and is not kept.
void PlistManager::addCloudServerInfoIntoPlist(PlistServerInfo &server)
{
    cloudServersOfProjectIdDBType(server.qcxProjectUUID(), dbTypeValueOfServerType(server.serverType()))
        .insert(server.name(), server.userPreference());
}

void PlistManager::removeCloudServerInfoFromPlist(PlistServerInfo &server)
{
    cloudServersOfProjectIdDBType(server.qcxProjectUUID(), dbTypeValueOfServerType(server.serverType()))
        .remove(server.name());
}

namespace {
// Nobody signed in: account entries are answered from a scratch dictionary that is never stored.
QVariantMap &AccountEntry(QVariantMap &parent, const QString &account)
{
    // One per thread, so two threads that ask without an account do not write into the same
    // dictionary.
    static thread_local QVariantMap scratch;
    if (account.isEmpty()) {
        // Emptied at each call, so nothing written earlier without an account shows up later. It
        // also empties what a reference from an earlier call on this thread points to.
        scratch.clear();
        return scratch;
    }
    return Child(parent, account);
}
} // namespace

// The dictionary above the account level is created even with nobody signed in; only the account
// level itself is replaced by the scratch.
QVariantMap &PlistManager::cloudServersOfDBType(int dbType)
{
    return AccountEntry(Child(plistTopLevelEntryByServerType(dbType), QStringLiteral("cloudprojectservers")),
                        currentAccountUUID());
}

QVariantMap &PlistManager::cloudServersOfProjectIdDBType(const QString &projectUUID, int dbType)
{
    return Child(cloudServersOfDBType(dbType), projectUUID);
}

namespace {
// An account's dictionary holds its projects and, beside them, the plain value "korvaneid", which
// is no project and is taken out of the list.
QStringList ProjectKeys(const QVariantMap &account)
{
    QStringList keys = account.keys();
    keys.removeAll(kKorvaneId);
    return keys;
}
} // namespace

QStringList PlistManager::projectUUIDsOfStoredServersByDBType(int dbType)
{
    return ProjectKeys(cloudServersOfDBType(dbType));
}

void PlistManager::cleanAllCloudServersOfProjectIdDBType(const QString &projectUUID, int dbType)
{
    cloudServersOfDBType(dbType).remove(projectUUID);
}

void PlistManager::cleanAllCloudServersOfProjectId(const QString &projectUUID)
{
    for (int dbType : DbTypesOfEdition(m_currentEdition))
        cleanAllCloudServersOfProjectIdDBType(projectUUID, dbType);
}

// Goes through the six database types whatever the edition, unlike
// cleanAllCloudServersOfProjectId(), which keeps to the edition's own types.
void PlistManager::cleanAllCloudServersOfCurrentAccount()
{
    for (int dbType = kPlistDBTypeMySQL; dbType <= kPlistDBTypeMariaDB; ++dbType)
        cleancloudServersOfCurrentAccount_Korvane(dbType);
}

void PlistManager::cleancloudServersOfCurrentAccount_Korvane(int dbType)
{
    // Removes from the level above the account, so the account's key goes too, with its projects
    // and its "korvaneid".
    Child(plistTopLevelEntryByServerType(dbType), QStringLiteral("cloudprojectservers"))
        .remove(currentAccountUUID());
}

// Deleted cloud connections have the same layout as the live ones, under "deletedprojectservers".
// Adding here does not remove the connection from the live ones; that is a separate call.
void PlistManager::addCloudDeletedServerInfoIntoPlist(PlistServerInfo &server)
{
    cloudDeletedServersOfProjectIdDBType(server.qcxProjectUUID(),
                                         dbTypeValueOfServerType(server.serverType()))
        .insert(server.name(), server.userPreference());
}

void PlistManager::removeCloudDeletedServerInfoFromPlist(PlistServerInfo &server)
{
    cloudDeletedServersOfProjectIdDBType(server.qcxProjectUUID(),
                                         dbTypeValueOfServerType(server.serverType()))
        .remove(server.name());
}

QVariantMap &PlistManager::cloudDeletedServersOfDBType(int dbType)
{
    return AccountEntry(
        Child(plistTopLevelEntryByServerType(dbType), QStringLiteral("deletedprojectservers")),
        currentAccountUUID());
}

QVariantMap &PlistManager::cloudDeletedServersOfProjectIdDBType(const QString &projectUUID, int dbType)
{
    return Child(cloudDeletedServersOfDBType(dbType), projectUUID);
}

QStringList PlistManager::projectUUIDsOfStoredDeletedServersByDBType(int dbType)
{
    return ProjectKeys(cloudDeletedServersOfDBType(dbType));
}

void PlistManager::cleanAllCloudDeletedServersOfProjectIdDBType(const QString &projectUUID, int dbType)
{
    cloudDeletedServersOfDBType(dbType).remove(projectUUID);
}

// Drops the whole key, and with it the deleted connections of all accounts, not only those of the
// current one.
void PlistManager::cleanAllCloudDeletedServers()
{
    // This edition keeps them together in its own entry, where allCloudDeletedServersEntry_DS()
    // finds them, and not under each database type.
    if (m_currentEdition == kEditionShaper) {
        plistTopLevelEntryByProductEdition().remove(QStringLiteral("deletedprojectservers"));
        return;
    }
    for (int dbType : DbTypesOfEdition(m_currentEdition))
        plistTopLevelEntryByServerType(dbType).remove(QStringLiteral("deletedprojectservers"));
}

QVariantMap &PlistManager::projectsEntry()
{
    return Child(plistTopLevelEntryByProductEdition(), QStringLiteral("projectsCloud"));
}

QVariantMap &PlistManager::projectsOfCurrentAccount()
{
    return AccountEntry(projectsEntry(), currentAccountUUID());
}

void PlistManager::addProjectInfoIntoPlist(const QString &projectUUID, const QVariantMap &userPreference)
{
    projectsOfCurrentAccount().insert(projectUUID, userPreference);
}

// Removes the account's key from the entry of the current edition; the projects of other accounts
// stay.
void PlistManager::cleanAllProjectsOfCurrentAccount()
{
    projectsEntry().remove(currentAccountUUID());
}

QVariantMap &PlistManager::mappedConnectionsSettings()
{
    return Child(m_settings, kTopLevelMapped);
}

// Merges at the first level only: an entry with the same key is replaced whole, and entries not
// named in the argument stay.
void PlistManager::updateMappedConnectionsSettings(const QVariantMap &entries)
{
    QVariantMap &mapped = mappedConnectionsSettings();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        mapped.insert(it.key(), it.value());
}

// Finds the dictionary of one connection in the cloud or local layout. With create the result is
// never null; without it a connection that is not stored gives nullptr.
QVariantMap *PlistManager::storedServerDictionary(PlistServerInfo &server, bool create)
{
    const int dbType = dbTypeValueOfServerType(server.serverType());
    QVariantMap &holder = server.qcxSync() ? cloudServersOfProjectIdDBType(server.qcxProjectUUID(), dbType)
                                           : localServersOfDBType(dbType);
    // Tested before Child(), which would otherwise add an empty dictionary that looks like a
    // stored connection of that name.
    if (!create && !HasDictionary(holder, server.name()))
        return nullptr;
    return &Child(holder, server.name());
}

void PlistManager::setObjectForKeyForServer(const QVariant &value, const QString &key,
                                            PlistServerInfo &server)
{
    // With create set the pointer can be used unchecked; a connection that is not stored yet comes
    // into being with just this key.
    storedServerDictionary(server, true)->insert(key, value);
}

void PlistManager::removeObjectForKeyForServer(const QString &key, PlistServerInfo &server)
{
    if (QVariantMap *stored = storedServerDictionary(server, false))
        stored->remove(key);
}

// Adds to the databases already attached, and replaces one with the same key. The connection and
// its "attacheddbs" are created when missing.
void PlistManager::addAttachedDBsForSQLiteFromDictionaryForServer(const QVariantMap &entries,
                                                                  PlistServerInfo &server)
{
    QVariantMap &attached = Child(*storedServerDictionary(server, true), QStringLiteral("attacheddbs"));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        attached.insert(it.key(), it.value());
}

void PlistManager::removeDetachDBsForSQLiteByKeysForServer(const QStringList &keys, PlistServerInfo &server)
{
    QVariantMap *stored = storedServerDictionary(server, false);
    // With nothing attached there is nothing to remove, and leaving here avoids adding an empty
    // "attacheddbs".
    if (!stored || !HasDictionary(*stored, QStringLiteral("attacheddbs")))
        return;
    QVariantMap &attached = Child(*stored, QStringLiteral("attacheddbs"));
    for (const QString &key : keys)
        attached.remove(key);
}

// The _DS methods use a second layout that hangs everything under the edition's entry instead of
// the database type's.
QVariantMap &PlistManager::allLocalServersEntry_DS()
{
    return Child(plistTopLevelEntryByProductEdition(), QStringLiteral("servers"));
}

QVariantMap &PlistManager::allCloudServersEntry_DS()
{
    return Child(plistTopLevelEntryByProductEdition(), QStringLiteral("cloudprojectservers"));
}

QVariantMap &PlistManager::allCloudDeletedServersEntry_DS()
{
    return Child(plistTopLevelEntryByProductEdition(), QStringLiteral("deletedprojectservers"));
}

// Here the database type comes below the key: edition / "cloudprojectservers" / database type /
// account. cloudServersOfDBType() has the type on top, so the two do not see each other's
// connections.
QVariantMap &PlistManager::cloudServersOfDBType_DS(int dbType)
{
    return AccountEntry(Child(allCloudServersEntry_DS(), stringValueOfDBType(dbType)), currentAccountUUID());
}

QVariantMap &PlistManager::cloudDeletedServersOfDBType_DS(int dbType)
{
    return AccountEntry(Child(allCloudDeletedServersEntry_DS(), stringValueOfDBType(dbType)),
                        currentAccountUUID());
}

// An empty projectUUID asks about local connections, any other about that project of the current
// account. Asking creates the levels it looks into when they are missing.
bool PlistManager::checkExistenceOfDbsp(int serverType, const QString &name, const QString &projectUUID,
                                        bool isCaseInsensitive)
{
    const int dbType = dbTypeValueOfServerType(serverType);
    const QStringList candidates = projectUUID.isEmpty()
                                       ? localServersOfDBType(dbType).keys()
                                       : cloudServersOfProjectIdDBType(projectUUID, dbType).keys();
    for (const QString &candidate : candidates) {
        // Lower-casing both sides makes "Prod" and "prod" the same name; otherwise the text has to
        // match exactly.
        if (isCaseInsensitive ? candidate.toLower() == name.toLower() : candidate == name)
            return true;
    }
    return false;
}

// ---- free functions ------------------------------------------------------------------------------

QVariantMap &LoadSettings()
{
    // The live dictionary, not a copy: a change through the reference counts at once and reaches
    // the file with the next save. Taking the reference does not lock anything.
    return PlistManager::defaultManager().setting();
}

bool SynchronizeSettings()
{
    return PlistManager::defaultManager().synchronizeSettings();
}

// For a read, change and write that must not mix with another thread's. The lock is recursive, so
// change may call the getters, setters and SynchronizeSettings(). Nothing is saved unless change
// does it.
void ChangeSettingsInOneStep(const std::function<void()> &change)
{
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    change();
}

// An invalid result stands for an unlisted key, an unknown server type, a missing entry or a
// missing key alike. The value is a copy, so changes to it have to go back through the setter.
QVariant GetUserDefaultValueFromPreferenceByServerType(int serverType, const QString &key)
{
    if (!IsAcceptedKey(key))
        return {};
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    const QVariantMap &settings = LoadSettings();
    // For these keys the server type plays no part, which is why callers may pass 0.
    if (key == kTopLevelCommon || key == kTopLevelMapped)
        return settings.value(key);
    const QString entry = PreferenceKeyNameByServerType(serverType);
    // HasDictionary() keeps a read from creating an entry for a server type that has no settings
    // yet.
    if (entry.isNull() || !HasDictionary(settings, entry))
        return {};
    return settings.value(entry).toMap().value(key);
}

// Replaces the whole value under key, so a caller that changes one part has to read the value
// first and pass all of it. Only memory changes.
void SetUserDefaultValueToPreferenceByServerType(int serverType, const QString &key, const QVariant &value)
{
    if (!IsAcceptedKey(key))
        return;
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    QVariantMap &settings = LoadSettings();
    if (key == kTopLevelCommon || key == kTopLevelMapped) {
        settings.insert(key, value);
        return;
    }
    const QString entry = PreferenceKeyNameByServerType(serverType);
    if (entry.isNull())
        return;
    // The first value for a server type creates its entry.
    Child(settings, entry).insert(key, value);
}

namespace {

// Builds the combined view {"MyConnections": {name: ...}, "KorvaneCloud": {project: {name: ...}}}
// that the functions on all servers work with. It is a copy; SplitConnections() brings it back
// into the settings.
QVariantMap MergedConnections(int serverType, const QString &accountUUID, const QString &localKey,
                              const QString &cloudKey)
{
    QVariantMap all;
    const QVariant local = GetUserDefaultValueFromPreferenceByServerType(serverType, localKey);
    // A key that is not stored leaves its part out altogether, and SplitConnections() then leaves
    // that part of the settings alone.
    if (local.isValid())
        all.insert(kMyConnections, local.toMap());
    const QVariant cloud = GetUserDefaultValueFromPreferenceByServerType(serverType, cloudKey);
    if (!accountUUID.isEmpty() && cloud.isValid()) {
        QVariantMap account = cloud.toMap().value(accountUUID).toMap();
        // Callers should meet only projects at this level; SplitConnections() adds the value again
        // from its accountID.
        account.remove(kKorvaneId);
        all.insert(kKorvaneCloud, account);
    }
    return all;
}

// The reverse of MergedConnections(). Each getter and setter called here locks only for itself, so
// a caller that needs merge, change and split as one step wraps them in ChangeSettingsInOneStep().
void SplitConnections(int serverType, const QVariantMap &all, const QString &accountUUID,
                      const QString &accountID, const QString &localKey, const QString &cloudKey)
{
    if (all.contains(kMyConnections))
        SetUserDefaultValueToPreferenceByServerType(serverType, localKey, all.value(kMyConnections));
    QVariantMap cloudPart = all.value(kKorvaneCloud).toMap();
    if (cloudPart.isEmpty())
        return; // an empty cloud part keeps what the account has stored
    // Only a null accountID removes the value; an empty one that is not null is stored as it is.
    if (accountID.isNull())
        cloudPart.remove(kKorvaneId);
    else
        cloudPart.insert(kKorvaneId, accountID);
    // The setter replaces the dictionary of all accounts, so it is read first and only this
    // account's part is exchanged. Otherwise the other accounts would lose their connections.
    QVariantMap accounts = GetUserDefaultValueFromPreferenceByServerType(serverType, cloudKey).toMap();
    accounts.insert(accountUUID, cloudPart);
    SetUserDefaultValueToPreferenceByServerType(serverType, cloudKey, accounts);
}

QVariant KorvaneIdOf(int serverType, const QString &key, const QString &accountUUID,
                     const QString &projectUUID)
{
    const QVariantMap account =
        GetUserDefaultValueFromPreferenceByServerType(serverType, key).toMap().value(accountUUID).toMap();
    const QVariantMap project = account.value(projectUUID).toMap();
    return project.value(kKorvaneId);
}

} // namespace

QVariantMap GetAllServersSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID)
{
    return MergedConnections(serverType, accountUUID, QStringLiteral("servers"),
                             QStringLiteral("cloudprojectservers"));
}

void SetAllServersSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &all,
                                                  const QString &accountUUID, const QString &accountID)
{
    SplitConnections(serverType, all, accountUUID, accountID, QStringLiteral("servers"),
                     QStringLiteral("cloudprojectservers"));
}

// The per-object view settings of connections, kept under their own pair of keys but laid out like
// the connections, so the same merge and split serve both.
QVariantMap GetAllServersPreferencesSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID)
{
    return MergedConnections(serverType, accountUUID, QStringLiteral("serverspreferences"),
                             QStringLiteral("cloudprojectserverspreferences"));
}

void SetAllServersPreferencesSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &all,
                                                             const QString &accountUUID,
                                                             const QString &accountID)
{
    SplitConnections(serverType, all, accountUUID, accountID, QStringLiteral("serverspreferences"),
                     QStringLiteral("cloudprojectserverspreferences"));
}

// Looks into the combined dictionary, not into the settings; projectUUID matters only for a cloud
// connection. A missing level gives an invalid variant, not an error.
QVariant GetServerFromAllServers(const QString &name, bool cloud, const QVariantMap &all,
                                 const QString &projectUUID)
{
    if (cloud)
        return all.value(kKorvaneCloud).toMap().value(projectUUID).toMap().value(name);
    return all.value(kMyConnections).toMap().value(name);
}

// Changes only the dictionary passed in, creating the part and project when missing. It reaches
// the settings when the caller hands the dictionary to the matching Set function.
void SetServerToAllServers(const QString &name, bool cloud, const QVariant &settings, QVariantMap &all,
                           const QString &projectUUID)
{
    QVariantMap &part = Child(all, cloud ? kKorvaneCloud : kMyConnections);
    if (cloud)
        Child(part, projectUUID).insert(name, settings);
    else
        part.insert(name, settings);
}

void RemoveServerFromAllServers(const QString &name, bool cloud, QVariantMap &all, const QString &projectUUID)
{
    if (!HasDictionary(all, cloud ? kKorvaneCloud : kMyConnections))
        return;
    QVariantMap &part = Child(all, cloud ? kKorvaneCloud : kMyConnections);
    if (!cloud) {
        part.remove(name);
    } else if (HasDictionary(part, projectUUID)) {
        // The project's dictionary stays even when its last connection goes. The cloud part is
        // then not empty, so SplitConnections() stores the removal instead of skipping it.
        Child(part, projectUUID).remove(name);
    }
}

namespace {

// Merges two values with top winning. {a: 1, b: {x: 1}} over {b: {x: 2, y: 3}, c: 4} gives {a: 1,
// b: {x: 1, y: 3}, c: 4}.
QVariant LaidOver(const QVariant &top, const QVariant &under)
{
    // Only two dictionaries are merged. In any other pairing top replaces under whole, and an
    // invalid top lets under stand.
    if (top.typeId() != QMetaType::QVariantMap || under.typeId() != QMetaType::QVariantMap)
        return top.isValid() ? top : under;
    QVariantMap merged = under.toMap();
    const QVariantMap upper = top.toMap();
    for (auto it = upper.cbegin(); it != upper.cend(); ++it)
        merged.insert(it.key(), LaidOver(it.value(), merged.value(it.key())));
    return merged;
}

} // namespace

void MoveServerInAllServers(const QString &from, const QString &to, bool cloud, QVariantMap &all,
                            const QString &projectUUID)
{
    const QVariant entry = GetServerFromAllServers(from, cloud, all, projectUUID);
    // With no entry under the old name, whatever stands under the new one is left alone.
    if (!entry.isValid() || from == to)
        return;
    const QVariant present = GetServerFromAllServers(to, cloud, all, projectUUID);
    RemoveServerFromAllServers(from, cloud, all, projectUUID);
    // Settings already stored under the new name are not thrown away: the moved ones win where
    // both have a key, and the rest is kept.
    SetServerToAllServers(to, cloud, LaidOver(entry, present), all, projectUUID);
}

QVariant GetDeletedServersSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID)
{
    if (accountUUID.isEmpty())
        return {};
    const QVariant entry =
        GetUserDefaultValueFromPreferenceByServerType(serverType, QStringLiteral("deletedprojectservers"));
    // An account without a stored dictionary gives an invalid variant, while one that has a
    // dictionary with no projects in it gives an empty dictionary.
    if (!entry.isValid() || !HasDictionary(entry.toMap(), accountUUID))
        return {};
    QVariantMap account = entry.toMap().value(accountUUID).toMap();
    account.remove(kKorvaneId);
    return account;
}

void SetDeletedServersSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &deleted,
                                                      const QString &accountUUID, const QString &accountID)
{
    const QString key = QStringLiteral("deletedprojectservers");
    if (deleted.isEmpty()) {
        SetUserDefaultValueToPreferenceByServerType(serverType, key, deleted);
        return;
    }
    QVariantMap account = deleted;
    // Stored beside the projects at the account level; the getter above takes it out again.
    account.insert(kKorvaneId, accountID);
    SetUserDefaultValueToPreferenceByServerType(serverType, key, QVariantMap{{accountUUID, account}});
}

QVariant GetKorvaneIDFromCloudServersSettings(int serverType, const QString &accountUUID,
                                              const QString &projectUUID)
{
    return KorvaneIdOf(serverType, QStringLiteral("cloudprojectservers"), accountUUID, projectUUID);
}

QVariant GetKorvaneIDFromCloudServersPreferencesSettings(int serverType, const QString &accountUUID,
                                                         const QString &projectUUID)
{
    return KorvaneIdOf(serverType, QStringLiteral("cloudprojectserverspreferences"), accountUUID,
                       projectUUID);
}

QVariant GetKorvaneIDFromDeletedServersSettings(int serverType, const QString &accountUUID,
                                                const QString &projectUUID)
{
    return KorvaneIdOf(serverType, QStringLiteral("deletedprojectservers"), accountUUID, projectUUID);
}

namespace {
// The dictionary keys from a connection down to one object. ("shop", "", "orders") gives "shop",
// ".", "orders", and ("", "public", "orders") gives "public", "orders".
QStringList ViewSettingLevels(const QString &databaseName, const QString &schemaName,
                              const QString &objectName)
{
    QStringList levels;
    if (!databaseName.isEmpty())
        levels << databaseName;
    // The "." holds the place of an empty schema, so objects without one stay on the same level as
    // the others. An empty database name, in contrast, drops its level.
    levels << (schemaName.isEmpty() ? QStringLiteral(".") : schemaName) << objectName;
    return levels;
}
} // namespace

QVariant GetServerPrefsUserDefaultValue(int serverType, const QString &connectionName, bool cloud,
                                        const QString &accountUUID, const QString &projectUUID,
                                        const QString &databaseName, const QString &schemaName,
                                        const QString &objectName, int kind, const QString &settingKey)
{
    const QVariantMap all = GetAllServersPreferencesSettingsByServerTypeAndUUID(serverType, accountUUID);
    QVariant level = GetServerFromAllServers(connectionName, cloud, all, projectUUID);
    for (const QString &name : ViewSettingLevels(databaseName, schemaName, objectName)) {
        // A missing level ends the search with an invalid result; nothing is created on the way
        // down.
        if (level.typeId() != QMetaType::QVariantMap || !level.toMap().contains(name))
            return {};
        level = level.toMap().value(name);
    }
    const QVariant value = level.toMap().value(settingKey);
    // kind states the type the caller expects: 1 a dictionary, 2 any valid value, 3 a list. A
    // value of another type is reported as if it were missing, and so is any value for another
    // kind.
    switch (kind) {
    case 1:
        return value.typeId() == QMetaType::QVariantMap ? value : QVariant();
    case 2:
        return value.isValid() ? value : QVariant();
    case 3:
        return value.typeId() == QMetaType::QVariantList ? value : QVariant();
    default:
        return {};
    }
}

// Reads the whole tree of view settings, changes one object in the copy, puts the copy back level
// by level and saves the file at once, unlike the plain setters.
void SetServerPrefsUserDefaultValue(int serverType, const QString &connectionName, bool cloud,
                                    const QString &accountUUID, const QString &projectUUID,
                                    const QString &accountID, const QString &databaseName,
                                    const QString &schemaName, const QString &objectName, int kind,
                                    const QString &settingKey, const QVariant &value)
{
    QVariantMap all = GetAllServersPreferencesSettingsByServerTypeAndUUID(serverType, accountUUID);
    QVariantMap tree = GetServerFromAllServers(connectionName, cloud, all, projectUUID).toMap();
    // Walks down inside tree, creating missing levels, so the write below lands in tree itself and
    // tree can be put back whole.
    QVariantMap *object = &tree;
    for (const QString &name : ViewSettingLevels(databaseName, schemaName, objectName))
        object = &Child(*object, name);
    // Kind 1 without a key replaces all settings of the object. With a key only that value is set,
    // whatever the kind; without a key other kinds change no value.
    if (kind == 1 && settingKey.isEmpty())
        *object = value.toMap();
    else if (!settingKey.isEmpty())
        object->insert(settingKey, value);
    SetServerToAllServers(connectionName, cloud, tree, all, projectUUID);
    SetAllServersPreferencesSettingsByServerTypeAndUserInfo(serverType, all, accountUUID, accountID);
    SynchronizeSettings();
}

// Removes a top-level entry, such as all settings of one server type, from memory. The list of
// accepted keys is not consulted here.
void RemoveKeyFromPreference(const QString &key)
{
    LoadSettings().remove(key);
}

void RemoveAllServerTypesObjectFromPreferenceForKey(const QString &key)
{
    PlistManager::defaultManager().plistTopLevelEntryByProductEdition().remove(key);
}

void RemoveKeyFromPreferenceForCurrentUserByProductType(int serverType, const QString &key)
{
    const QString entry = PreferenceKeyNameByServerType(serverType);
    if (entry.isNull())
        return;
    const QString user = GetLoginDataSettings().toMap().value(QStringLiteral("id")).toString();
    QVariantMap &typeEntry = Child(LoadSettings(), entry);
    // Only a dictionary stored under key can hold a part per user; anything else is left as it is.
    if (HasDictionary(typeEntry, key))
        Child(typeEntry, key).remove(user);
}

void RemoveKeyFromPreferenceForCurrentUserForAllServerType(const QString &key)
{
    // Touches the Oracle entry alone, which is also where the login data and cloud projects of the
    // free functions are kept.
    RemoveKeyFromPreferenceForCurrentUserByProductType(kServerTypeOracle, key);
}

// Writes the settings as they are in memory, unsaved changes included, to the backup file. Their
// passwords go under the backup's own account, so later saves of the settings do not change them.
bool BackupSettings()
{
    PlistManager &manager = PlistManager::defaultManager();
    std::lock_guard<std::recursive_mutex> guard(SettingsLock());
    QVariantMap copy = manager.setting();
    // The backup keeps no ticket either.
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        // Works on the copy, so the live settings keep a ticket that has not been moved to the
        // store yet.
        if (it.value().typeId() == QMetaType::QVariantMap && HasDictionary(it.value().toMap(), kLoginData))
            Child(*static_cast<QVariantMap *>(it->data()), kLoginData).remove(kTicket);
    }
    // Without a cache the backup's passwords are written to the store each time.
    if (!WritePlistFile(manager.backupFilePath(),
                        FileFormOfSettings(std::move(copy), kBackupSecrets, nullptr))) {
        SystemLog(QStringLiteral("Error: Fail in backup preference.plist"));
        return false;
    }
    return true;
}

// Brings back the file and its passwords, not the dictionary in memory: that changes only with
// loadPlistSetting(true), and a save before it would write the current settings over the restored
// file.
bool RestoreSettings()
{
    PlistManager &manager = PlistManager::defaultManager();
    const QString backup = manager.backupFilePath();
    if (!QFileInfo::exists(backup))
        return false;
    bool ok = false;
    QVariant value;
    if (ReadPlistFile(backup, &value) && value.typeId() == QMetaType::QVariantMap) {
        std::lock_guard<std::recursive_mutex> guard(SettingsLock());
        // The backup's passwords become the settings' ones before the file that needs them is back.
        manager.forgetKeptPasswords();
        // The file is only written once the passwords are in place. value still holds the marks,
        // which the next load fills from the item stored here.
        ok = StoreKeptPasswords(kSettingsSecrets, ReadKeptPasswords(kBackupSecrets)) &&
             WritePlistFile(manager.settingsFilePath(), value);
    } else {
        SystemLog(QStringLiteral("Error: Fail in reading the backup of preference.plist"));
    }
    // A backup serves one restore: the file and its password item go even when ok is false.
    RemoveBackupSettings();
    return ok;
}

void RemoveBackupSettings()
{
    const QString backup = PlistManager::defaultManager().backupFilePath();
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    // An empty list makes StoreKeptPasswords() remove the item, so no passwords outlive the backup
    // file.
    StoreKeptPasswords(kBackupSecrets, {});
}

// Defines one getter and one setter per line below; (DumpSQL, "dumpsql") gives
// GetDumpSQLSettingsByServerType() and SetDumpSQLSettingsByServerType(). The key must also stand
// in kAcceptedKeys, or the getter finds nothing and the setter does nothing.
#define KORVANE_SETTINGS_PAIR(Name, key)                                                                     \
    QVariant Get##Name##SettingsByServerType(int serverType)                                                 \
    {                                                                                                        \
        return GetUserDefaultValueFromPreferenceByServerType(serverType, QStringLiteral(key));               \
    }                                                                                                        \
    void Set##Name##SettingsByServerType(int serverType, const QVariant &value)                              \
    {                                                                                                        \
        SetUserDefaultValueToPreferenceByServerType(serverType, QStringLiteral(key), value);                 \
    }
KORVANE_SETTINGS_PAIR(Servers, "servers")
KORVANE_SETTINGS_PAIR(ServerMonitor, "servermonitor")
KORVANE_SETTINGS_PAIR(DumpSQL, "dumpsql")
KORVANE_SETTINGS_PAIR(DetailViews, "detailviews")
KORVANE_SETTINGS_PAIR(DesignViews, "designviews")
#undef KORVANE_SETTINGS_PAIR

QVariant GetCommonDetailViewsSettings()
{
    // This key is answered from the root before the server type is looked at, so the 0 has no
    // effect.
    return GetUserDefaultValueFromPreferenceByServerType(0, kTopLevelCommon);
}

void SetCommonDetailViewsSettings(const QVariant &value)
{
    SetUserDefaultValueToPreferenceByServerType(0, kTopLevelCommon, value);
}

QVariant GetMappedConnectionsSettings()
{
    return GetUserDefaultValueFromPreferenceByServerType(0, kTopLevelMapped);
}

void SetMappedConnectionsSettings(const QVariant &value)
{
    SetUserDefaultValueToPreferenceByServerType(0, kTopLevelMapped, value);
}

// The login data as callers expect it, with the ticket put back in. Without stored login data the
// result is invalid, even if the store holds a ticket.
QVariant GetLoginDataSettings()
{
    QVariant stored = GetUserDefaultValueFromPreferenceByServerType(kServerTypeOracle, kLoginData);
    if (!stored.isValid())
        return stored;
    QVariantMap login = stored.toMap();
    // Saving takes the ticket out of the dictionary, so it is fetched separately and added to the
    // returned copy only.
    const QString ticket = PlistManager::defaultManager().tgtFromLoginData();
    if (!ticket.isEmpty())
        login.insert(kTicket, ticket);
    return login;
}

// Splits the dictionary again: the ticket goes to the secret store and the rest into the settings,
// so the ticket does not pass through the settings on its way.
void SetLoginDataSettings(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        SetUserDefaultValueToPreferenceByServerType(kServerTypeOracle, kLoginData, value);
        return;
    }
    QVariantMap login = value.toMap();
    // Asked before take() removes the key. No ticket key leaves the stored ticket alone, whereas
    // an empty ticket makes setTgtToLoginData() remove it.
    const bool hasTicket = login.contains(kTicket);
    const QString ticket = login.take(kTicket).toString();
    SetUserDefaultValueToPreferenceByServerType(kServerTypeOracle, kLoginData, login);
    if (hasTicket)
        PlistManager::defaultManager().setTgtToLoginData(ticket);
}

QVariant GetProjectsCloudSettings()
{
    return GetUserDefaultValueFromPreferenceByServerType(kServerTypeOracle, QStringLiteral("projectsCloud"));
}

void SetProjectsCloudSettings(const QVariant &value)
{
    SetUserDefaultValueToPreferenceByServerType(kServerTypeOracle, QStringLiteral("projectsCloud"), value);
}
