#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// The settings file's own database types (`dbTypeValueOfServerType` maps server types onto them) and
// the editions of the product line; the three numberings stay distinct.
inline constexpr int kPlistDBTypeMySQL = 1;
inline constexpr int kPlistDBTypePostgreSQL = 2;
inline constexpr int kPlistDBTypeSQLServer = 3;
inline constexpr int kPlistDBTypeSQLite = 4;
inline constexpr int kPlistDBTypeOracle = 5;
inline constexpr int kPlistDBTypeMariaDB = 6;
inline constexpr int kPlistDBTypeShaper = 7;

inline constexpr int kEditionZenith = 1; // every database type
inline constexpr int kEditionMySQL = 2;
inline constexpr int kEditionPostgreSQL = 3;
inline constexpr int kEditionSQLServer = 4;
inline constexpr int kEditionSQLite = 5;
inline constexpr int kEditionOracle = 6;
inline constexpr int kEditionMariaDB = 7;
inline constexpr int kEditionShaper = 8; // every database type and the modeler's

// What the settings store reads of a saved connection; the model's connection class implements it.
class PlistServerInfo
{
public:
    virtual ~PlistServerInfo() = default;
    virtual QString name() const = 0;
    virtual int serverType() const = 0; // ServerType numbering
    virtual bool qcxSync() const = 0;   // a cloud connection
    virtual QString qcxProjectUUID() const = 0;
    virtual QVariantMap userPreference() = 0; // the stored dictionary of the connection
};

// The one settings dictionary of the process, kept in "preference.plist" in the company folder.
// Written atomically under one process-wide lock; a file that cannot be parsed is kept aside
// ("preference.plist.corrupt-<time>") and the store starts empty (a reload keeps the settings in
// memory). The cloud sign-in ticket ("tgt" of "logindata") and the saved password blobs of the
// connections are kept in the secret store, never in the file (where a blob stood, a mark stands); in
// memory the connections hold their blobs as before.
class PlistManager
{
public:
    static PlistManager &defaultManager();

    // Numbering schemes: ServerType <-> this store's database types, and their names.
    static int dbTypeValueOfServerType(int serverType);
    static int DBSPvalueOfPlistDBType(int dbType);
    static QString stringValueOfDBType(int dbType);
    static QString stringValueOfEdition(int edition);

    QVariantMap &setting() { return m_settings; }

    void loadPlistSetting(bool force = false);
    // Where the last load moved a settings file it could not read; empty when there was none.
    QString unreadableFileKeptAs() const { return m_unreadableKeptAs; }
    bool savePlistSetting();    // the same write as SynchronizeSettings, without the message
    bool synchronizeSettings(); // the write of SynchronizeSettings

    void takeSnapshot();
    void applySnapshot(bool save);
    void destroySnapshot();
    void savePlistSnapshotSetting() {}
    const QVariantMap &settingsSnapshot() const { return m_settings_snapshot; }

    // Holds a snapshot for as long as it lives, so that a save ending any way (written, refused,
    // failed at the cloud) leaves none behind.
    class SnapshotScope
    {
    public:
        explicit SnapshotScope(PlistManager &manager) : m_manager(manager) { m_manager.takeSnapshot(); }
        ~SnapshotScope() { m_manager.destroySnapshot(); }
        SnapshotScope(const SnapshotScope &) = delete;
        SnapshotScope &operator=(const SnapshotScope &) = delete;

    private:
        PlistManager &m_manager;
    };

    // Entries, created on the way when missing, changed in place by callers.
    QVariantMap &plistTopLevelEntryByProductEdition();
    QVariantMap &plistTopLevelEntryByServerType(int dbType);
    QVariantMap &loginDataEntry();
    void cleanLoginData();

    QImage avatarFromLoginData();
    void setAvatarToLoginData(const QImage &image);
    QString firstNameFromLoginData();
    QString lastNameFromLoginData();
    QString userIdFromLoginData();
    QString emailFromLoginData();
    QString tgtFromLoginData();
    void setFirstNameToLoginData(const QString &value);
    void setLastNameToLoginData(const QString &value);
    void setUserIdToLoginData(const QString &value);
    void setEmailToLoginData(const QString &value);
    void setTgtToLoginData(const QString &ticket);

    void addServerInfoIntoPlist(PlistServerInfo &server);
    void removeServerInfoFromPlist(PlistServerInfo &server);
    void addLocalServerInfoIntoPlist(PlistServerInfo &server);
    void removeLocalServerInfoFromPlist(PlistServerInfo &server);
    QVariantMap &localServersOfDBType(int dbType);
    void cleanLocalServersOfDBType(int dbType);
    void cleanAllLocalServers();

    void addCloudServerInfoIntoPlist(PlistServerInfo &server);
    void removeCloudServerInfoFromPlist(PlistServerInfo &server);
    QVariantMap &cloudServersOfDBType(int dbType);
    QVariantMap &cloudServersOfProjectIdDBType(const QString &projectUUID, int dbType);
    QStringList projectUUIDsOfStoredServersByDBType(int dbType);
    void cleanAllCloudServersOfProjectIdDBType(const QString &projectUUID, int dbType);
    void cleanAllCloudServersOfProjectId(const QString &projectUUID);
    void cleanAllCloudServersOfCurrentAccount();

    void addCloudDeletedServerInfoIntoPlist(PlistServerInfo &server);
    void removeCloudDeletedServerInfoFromPlist(PlistServerInfo &server);
    QVariantMap &cloudDeletedServersOfDBType(int dbType);
    QVariantMap &cloudDeletedServersOfProjectIdDBType(const QString &projectUUID, int dbType);
    QStringList projectUUIDsOfStoredDeletedServersByDBType(int dbType);
    void cleanAllCloudDeletedServersOfProjectIdDBType(const QString &projectUUID, int dbType);
    void cleanAllCloudDeletedServers();

    QVariantMap &projectsEntry();
    QVariantMap &projectsOfCurrentAccount();
    void addProjectInfoIntoPlist(const QString &projectUUID, const QVariantMap &userPreference);
    void cleanAllProjectsOfCurrentAccount();

    QVariantMap &mappedConnectionsSettings();
    void updateMappedConnectionsSettings(const QVariantMap &entries);

    void setObjectForKeyForServer(const QVariant &value, const QString &key, PlistServerInfo &server);
    void removeObjectForKeyForServer(const QString &key, PlistServerInfo &server);
    void addAttachedDBsForSQLiteFromDictionaryForServer(const QVariantMap &entries, PlistServerInfo &server);
    void removeDetachDBsForSQLiteByKeysForServer(const QStringList &keys, PlistServerInfo &server);

    // Layout of one edition entry holding the cloud connections of every database type under its name
    // (category DataShaper; nothing in this program calls them).
    QVariantMap &allLocalServersEntry_DS();
    QVariantMap &allCloudServersEntry_DS();
    QVariantMap &allCloudDeletedServersEntry_DS();
    QVariantMap &cloudServersOfDBType_DS(int dbType);
    QVariantMap &cloudDeletedServersOfDBType_DS(int dbType);

    // Per-type entries of this program's layout (category Korvane).
    QVariantMap &localServersEntryOfDBType_Korvane(int dbType);
    // Removes the signed-in account's cloud connections of that database type.
    void cleancloudServersOfCurrentAccount_Korvane(int dbType);

    // Whether a connection of that server type has the name (ignoring letter case when asked).
    bool checkExistenceOfDbsp(int serverType, const QString &name, const QString &projectUUID,
                              bool isCaseInsensitive);

    QString settingsFilePath() const;
    QString backupFilePath() const;
    // The next save writes the secret store's item of the passwords whatever it held.
    void forgetKeptPasswords() { m_keptPasswords.reset(); }

private:
    PlistManager();
    QVariantMap *storedServerDictionary(PlistServerInfo &server, bool create);
    QString currentAccountUUID() const;

    int m_currentEdition = kEditionOracle;
    QVariantMap m_settings;
    QString m_unreadableKeptAs;
    QVariantMap m_settings_snapshot;
    bool m_loaded = false;
    // The passwords the secret store holds for the file (unknown: not read or written yet).
    std::optional<QVariantList> m_keptPasswords;
};

// The secret store that keeps the sign-in ticket (application folder fallback file).
class SecretStore;
SecretStore &SettingsSecretStore();

// Free functions over the store.
QVariantMap &LoadSettings();
bool SynchronizeSettings();
QString PreferenceKeyNameByServerType(int serverType);
int ServerTypeByPreferenceKeyName(const QString &name);

// Runs change with the store held, so that its reads, changes and writes of the settings are one step
// that no other thread's comes between (the accessors inside it hold the store too). A step changes
// the settings only: it waits for no other thread.
void ChangeSettingsInOneStep(const std::function<void()> &change);

QVariant GetUserDefaultValueFromPreferenceByServerType(int serverType, const QString &key);
void SetUserDefaultValueToPreferenceByServerType(int serverType, const QString &key, const QVariant &value);

QVariantMap GetAllServersSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID);
void SetAllServersSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &all,
                                                  const QString &accountUUID, const QString &accountID);
QVariantMap GetAllServersPreferencesSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID);
void SetAllServersPreferencesSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &all,
                                                             const QString &accountUUID,
                                                             const QString &accountID);
QVariant GetServerFromAllServers(const QString &name, bool cloud, const QVariantMap &all,
                                 const QString &projectUUID);
void SetServerToAllServers(const QString &name, bool cloud, const QVariant &settings, QVariantMap &all,
                           const QString &projectUUID);
void RemoveServerFromAllServers(const QString &name, bool cloud, QVariantMap &all,
                                const QString &projectUUID);
// The entry stored under `from` goes under `to`, laid over what `to` holds already (its own keys
// win), so that settings written under either name are kept.
void MoveServerInAllServers(const QString &from, const QString &to, bool cloud, QVariantMap &all,
                            const QString &projectUUID);
QVariant GetDeletedServersSettingsByServerTypeAndUUID(int serverType, const QString &accountUUID);
void SetDeletedServersSettingsByServerTypeAndUserInfo(int serverType, const QVariantMap &deleted,
                                                      const QString &accountUUID, const QString &accountID);
QVariant GetKorvaneIDFromCloudServersSettings(int serverType, const QString &accountUUID,
                                              const QString &projectUUID);
QVariant GetKorvaneIDFromCloudServersPreferencesSettings(int serverType, const QString &accountUUID,
                                                         const QString &projectUUID);
QVariant GetKorvaneIDFromDeletedServersSettings(int serverType, const QString &accountUUID,
                                                const QString &projectUUID);

// One setting of the view-settings tree of an object; kind 1 dictionary, 2 text, 3 list.
QVariant GetServerPrefsUserDefaultValue(int serverType, const QString &connectionName, bool cloud,
                                        const QString &accountUUID, const QString &projectUUID,
                                        const QString &databaseName, const QString &schemaName,
                                        const QString &objectName, int kind, const QString &settingKey);
void SetServerPrefsUserDefaultValue(int serverType, const QString &connectionName, bool cloud,
                                    const QString &accountUUID, const QString &projectUUID,
                                    const QString &accountID, const QString &databaseName,
                                    const QString &schemaName, const QString &objectName, int kind,
                                    const QString &settingKey, const QVariant &value);

void RemoveKeyFromPreference(const QString &key);
void RemoveAllServerTypesObjectFromPreferenceForKey(const QString &key);
void RemoveKeyFromPreferenceForCurrentUserByProductType(int serverType, const QString &key);
void RemoveKeyFromPreferenceForCurrentUserForAllServerType(const QString &key);

bool BackupSettings();
bool RestoreSettings();
void RemoveBackupSettings();

#define KORVANE_SETTINGS_PAIR(Name)                                                                          \
    QVariant Get##Name##SettingsByServerType(int serverType);                                                \
    void Set##Name##SettingsByServerType(int serverType, const QVariant &value);
KORVANE_SETTINGS_PAIR(Servers)
KORVANE_SETTINGS_PAIR(ServerMonitor)
KORVANE_SETTINGS_PAIR(DumpSQL)
KORVANE_SETTINGS_PAIR(DetailViews)
KORVANE_SETTINGS_PAIR(DesignViews)
#undef KORVANE_SETTINGS_PAIR
QVariant GetCommonDetailViewsSettings();
void SetCommonDetailViewsSettings(const QVariant &value);
QVariant GetMappedConnectionsSettings();
void SetMappedConnectionsSettings(const QVariant &value);
// "logindata" of type 3; the getter puts the ticket from the secret store back in, the setter takes it out.
QVariant GetLoginDataSettings();
void SetLoginDataSettings(const QVariant &value);
QVariant GetProjectsCloudSettings();
void SetProjectsCloudSettings(const QVariant &value);
