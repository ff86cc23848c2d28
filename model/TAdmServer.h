#pragma once

// One saved connection: its name, the settings that reach the server (on its own connection), the
// password and tunnel choices, colour, place in the list, cloud state and save folder. Its object
// spaces share its connection. The concrete class is TAdmServer_oracle, which both factories make.
//
// Files: TAdmServer.cpp (life cycle, activation), TAdmServer+Settings.cpp (the saved connection
// dictionary), TAdmServer+Store.cpp (all connections in the settings store),
// TAdmServer+Statements.cpp (statements run on the connection).

#include "access/tunnel/TunnelParams.h"
#include "app/PlistManager.h"
#include "model/DocumentWindows.h"
#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServerInterfaces.h"

#include <QColor>
#include <QHash>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

class SQLConnectionBase;
class TunnelServerLink;
class TAdmServer;
using TAdmServerPtr = std::shared_ptr<TAdmServer>;
using TAdmServerList = QList<TAdmServerPtr>;

// What the connection carries besides its address, as the saved dictionary stores it.
struct ServerConnectionOptions
{
    bool useSSL = false;
    bool useCompression = false;
    bool useSSHTunnel = false;
    bool useHTTPTunnel = false;
    bool useMyCharset = false;
    int64_t socketTimeout = 30;
    std::optional<SSHParam> sshParam;
    HTTPParam httpParam;
};

class TAdmServer : public TAdmNamedObject,
                   public DEMObject,
                   public PlistServerInfo,
                   public TAdmServerExtendedAbstractInterface,
                   public TAdmServerExtendedAbstractInterfaceOracle,
                   public TAdmServerExtendedAbstractInterfaceSQLite,
                   public TAdmServerExtendedAbstractInterfaceMSSQL
{
public:
    // Types 1, 2, 3 and 6; null for any other type.
    static TAdmServerPtr GetInstanceByServerType(int32_t serverType);
    // Type 3 only.
    static TAdmServerPtr GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    static TAdmServerPtr CreateServerFromServerDictionary(const QVariantMap &dictionary, int32_t serverType);
    virtual bool initWithServerType(int32_t serverType);
    // Out of line, where the tunnel link is complete (subclasses are made outside this library too).
    TAdmServer();
    ~TAdmServer() override;

    // PlistServerInfo and identity
    QString name() const override { return TAdmNamedObject::name(); }
    int serverType() const override;
    bool qcxSync() const override { return m_qcxSync; }
    QString qcxProjectUUID() const override { return m_qcxProjectUUID; }
    QVariantMap userPreference() override;
    int entityTypeId() const override { return 38; }
    std::shared_ptr<SQLContext> contextForEntity() const override;
    TAdmObject *server() const override { return const_cast<TAdmServer *>(this); }
    TAdmObject *parentNode() const override { return nullptr; }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    std::shared_ptr<SQLConnectionBase> sqlConnection() const { return m_connection; }
    // What the tunnels read of this connection (null for a type without tunnels).
    TunnelServerLink *tunnelServerLink() const;
    void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection);

    // The saved connection dictionary (TAdmServer+Settings.cpp). With no server, a new one of the
    // type is made.
    static TAdmServerPtr setServerAttributes(const QVariantMap &dictionary, TAdmServerPtr server,
                                             int32_t serverType);
    void loadUserPreference(const QVariantMap &) {}
    // A message for the user about the last settings read or written (a password not saved because it
    // does not fit or the store refused it; a line each), or the empty text.
    QString lastSettingsWarning() const { return m_lastSettingsWarning; }
    // Why the last userPreference could not seal the password of the kind that it was to keep; empty
    // when it was sealed or not to be kept.
    enum SavedPasswordKind { LoginPassword, SSHPassword, HTTPPassword };
    QString unsealedPasswordReason(SavedPasswordKind kind) const { return m_unsealedReasons.value(kind); }

    // All connections in the settings store (TAdmServer+Store.cpp). The lists belong to the main thread,
    // where the window adds and removes connections.
    static TAdmServerList &servers();
    // A copy of servers() made on the main thread, for other threads (waits for it there).
    static TAdmServerList serversCopy();
    static TAdmServerList &deletedServers();
    // Whether the link-lost box tells the connection's failure: its session ended with no new one to be
    // had, and it is a listed connection's. Main thread; elsewhere answers false.
    static bool linkLostIsTold(const SQLConnectionBase *connection);
    // One of the listed connections' (main thread; elsewhere false).
    static bool isListedConnection(const SQLConnectionBase *connection);
    // A failed statement's error for the user: nothing when the link-lost box tells it; a session the
    // server ended (a restart, a kill) is handed to whoever shows the connection (the notification
    // "SQLConnectionSessionEndedNotification"), which opens a new one; any other error is the alert.
    static void queueConnectionError(SQLConnectionBase *connection, const QString &message);
    // A failed command's error, shown at once (and waited for) unless the link-lost box tells it. A
    // session the server ended is opened again first (on the calling thread, the command's); the
    // command's error is told all the same, since nothing runs the command again.
    static void alertConnectionError(SQLConnectionBase *connection, const QString &message);
    // Whether the link-lost box has told this failure already (a session that ended under the command is
    // opened again first); answered on the main thread.
    static bool lostLinkIsTold(SQLConnectionBase *connection, const QString &message);
    // Whoever opens ended sessions again counts itself in while it observes that notification; with
    // nobody, an ended session is the alert as any other error.
    static void countSessionReopener(int change);
    static bool hasSessionReopener();
    // A listed connection while a window shows the list (main thread; elsewhere false).
    static bool isShownInAWindow(const SQLConnectionBase *connection);
    static TAdmServerList &serversRemained();
    static void loadServerFromPlist(TAdmServerList *list);
    static void loadServerFromPlist() { loadServerFromPlist(&servers()); }
    // The writes of saved connections answer whether the settings file took them; the store in memory
    // holds the change either way, and a later write that succeeds carries it to the file.
    static bool saveAllServersToPlist();
    static bool saveAllDeletedServersToPlist();
    static bool saveOneServerToPlist(TAdmServer *server);
    // False also for none and for an object that is not a connection.
    static bool dropOneServerFromPlist(TAdmObject *server);
    // The local connections' stored entries by name, as the settings hold them now.
    static QVariantMap storedLocalEntries();
    // This connection's stored entry put back under its own name as `entry` held it (its own dictionary
    // when invalid), in place of the one stored under `taken`, and the view settings stored under
    // `taken` come back to its name in the same write.
    bool restoreStoredEntry(const QVariant &entry, const QString &taken);
    // The view settings stored under the name of the connection this one replaces (the same name in
    // another letter case) move to this one's name, over those it has, and are written.
    bool takeViewSettingsOf(const QString &replacedName);
    static bool dropOneDeletedServerFromPlist(TAdmObject *server);
    static TAdmServerPtr findServer(const QString &name, int32_t serverType, const QString &projectUUID);
    // A saved profile records its connection's cloud project by name and owner. The name and owner of
    // this connection's project (both empty for a local connection), and the connection a profile
    // names: in the named project, a local one when it names none, none when the project is unknown.
    std::pair<QString, QString> projectNameAndOwner() const;
    static TAdmServerPtr findServerOfProject(const QString &name, int32_t serverType,
                                             const QString &projectName, const QString &projectOwner);
    static int64_t largestServerOrder();

    // Activation
    bool Activate();
    virtual bool Close();
    bool Active() const { return m_fActive; }
    void setActive(bool active) { m_fActive = active; }
    // Open as far as closing it goes: opened from the tree, or its session connected again since by
    // an object that needed it (a list or pane read after the connection was closed).
    bool hasOpenSession() const;
    bool ShouldAskPasswordBeforeConnect() const;

    // Life cycle
    bool drop() override;
    static bool dropServers(const TAdmServerList &list);
    static bool dropServer(const TAdmServerPtr &server) { return dropServers({server}); }
    bool rename(const QString &newName, bool sendToCloud, bool callFromConnection);
    bool rename(const QString &newName, bool sendToCloud) { return rename(newName, sendToCloud, false); }
    bool rename(const QString &newName) override { return rename(newName, true); }
    bool duplicate() override;
    // The stored-settings halves of renaming and duplicating a connection.
    bool renameStoredServer(const QString &newName, bool sendToCloud);
    // What follows a connection from one name to the other besides its settings entry: its own
    // saved-query folder (never onto another folder) and the view settings of its windows. Answers the
    // save path after it. The settings are kept in memory; the caller writes them.
    QString moveOwnFilesToName(const QString &oldName, const QString &newName);
    TAdmServerPtr duplicateStoredServer();
    // A copy with a free name ("<name>_copy", then "<name>_copy2", ...) in the same place, in no
    // list and not saved; null when it cannot be made.
    TAdmServerPtr unsavedDuplicate();

    // Statements on the connection (TAdmServer+Statements.cpp); NO at once when not open.
    bool DropEntity(const QString &name, const QString &kind);
    bool RenameEntity(const QString &name, const QString &kind, const QString &newName,
                      const QString &suffix);
    bool DropDatabase(const QString &name);
    bool Flush(int code);
    bool CreateDatabase(const QString &name, const QString &grantSQL);

    // Databases and object spaces (databases, schemas and catalogs are per-database answers)
    bool hasCachedDatabases() const { return true; }
    TAdmObjectSpacePtr FindDatabase(const QString &name) const;

    // Element lookups by name for scripts (TAdmServer+ScriptableExt.cpp): element key "databases".
    // Nothing exposes them yet: there is no scripting bridge on this platform.
    QString getName() const;
    // The first database of the list named exactly so (letter case counts); loads nothing.
    TAdmObjectSpacePtr valueInDatabasesWithName(const QString &name) const;
    void ChangeEncoding(uint64_t encoding);
    // The documents open on the connection (each the identifier of its tab).
    QList<QObject *> allWindows() const { return m_allWindows.list(); }
    void registerWindow(QObject *document) { m_allWindows.add(document); }
    void unregisterWindow(QObject *document) { m_allWindows.remove(document); }

    // Saved queries and query export profiles of the save folder, advanced databases and the code
    // pages of the cloud connection format (TAdmServer+Queries.cpp).
    // Type 8 only, and only while the cloud copy is not fetched or with refresh; YES when it loaded.
    virtual bool GetSelectedTypeOfObjects(int typeId, bool refresh);
    void GetQueries() { GetQueriesAndReloadCategories(true); }
    void GetQueriesAndReloadCategories(bool reloadCategories);
    void GetQueriesLocalAndReloadCategories(bool reloadCategories); // the flag has no effect
    void syncQuery();           // the cloud sync of the connection's own queries
    void retrieveSyncedQuery(); // their re-reading once it ran, with their cloud information
    std::shared_ptr<TAdmQuery> FindQuery(const QString &name) const; // letter case ignored
    QList<std::shared_ptr<TAdmQuery>> queries() const { return m_queries; }
    QList<TAdmObjectPtr> queriesCategories() const { return m_queriesCategories; }
    QList<std::shared_ptr<TAdmQuery>> queriesNotInCategories() const { return m_queriesNotInCategories; }
    void GetQueryProfiles();
    QList<std::shared_ptr<TAdmProfile>> queryProfiles() const { return m_queryProfiles; }
    QList<std::shared_ptr<TAdmProfile>> queryProfilesNotInCategories() const
    {
        return m_queryProfilesNotInCategories;
    }
    // The first profile of exactly the export class (isExportProfile) or of any other class, named
    // name (letter case ignored).
    std::shared_ptr<TAdmProfile> FindQueryProfiles(const QString &name, bool isExportProfile) const;
    bool cloudQueryObtained() const { return m_cloudQueryObtained; }
    void setCloudQueryObtained(bool v) { m_cloudQueryObtained = v; }
    // Kept apart from allowProfiling and never saved; nothing in the program sets it.
    bool allowProfile() const { return m_allowProfile; }
    void setAllowProfile(bool v) { m_allowProfile = v; }
    // Makes the object spaces of advdatabasenames that do not exist yet (with factory, on a
    // connection of their own) and appends them to list; an account's login goes on the space's
    // own connection only. The default factory is that of the schema class.
    using ObjectSpaceFactory = std::function<TAdmObjectSpacePtr(const std::shared_ptr<SQLContext> &)>;
    void LoadAdvancedDatabases(QList<TAdmObjectSpacePtr> *list, const ObjectSpaceFactory &factory = {});
    static uint32_t convertEncodingEnumToWindowsCodepage(uint64_t encoding);
    static uint64_t convertWindowsCodepageToEncodingEnum(uint32_t codepage);

    // The per-database interfaces are in TAdmServerInterfaces.h.

    // Cloud state
    void qcxCommitTmp();
    // The connection as one JSON object for the cloud, and read back from one (newServer: made for a
    // connection the cloud announced; an update keeps passwords, key and logins). False, nothing changed,
    // for text that is no object or names that would lead outside the cloud folder.
    QString qcxSaveJson() const;
    bool qcxLoadJson(const QString &json, bool newServer);
    // The folder of a cloud connection under the cloud folder of its type; "" when the names would lead
    // elsewhere. The second: yes when path is that folder for this connection, symbolic links resolved.
    static QString qcxCloudFolder(int type, const QString &userUUID, const QString &projectUUID,
                                  const QString &name);
    bool isOwnCloudFolder(const QString &path) const;
    // path, or the first of "path 2", "path 3"… that no listed connection but self has as its folder:
    // one moved into the cloud keeps its folder, which a new local one of its name must not share.
    static QString unusedSavepath(const QString &path, const TAdmServer *self);
    bool qcxSyncTmp() const { return m_qcxSyncTmp; }
    void setQcxSyncTmp(bool v) { m_qcxSyncTmp = v; }
    QString qcxUUID() const { return m_qcxUUID; }
    void setQcxUUID(const QString &v) { m_qcxUUID = v; }
    QString qcxUUIDTmp() const { return m_qcxUUIDTmp; }
    void setQcxUUIDTmp(const QString &v) { m_qcxUUIDTmp = v; }
    QString qcxProjectUUIDTmp() const { return m_qcxProjectUUIDTmp; }
    void setQcxProjectUUIDTmp(const QString &v) { m_qcxProjectUUIDTmp = v; }
    QString qcxLastRetrievedHash() const { return m_qcxLastRetrievedHash; }
    QString qcxLastRetrievedHashTmp() const { return m_qcxLastRetrievedHashTmp; }
    void setQcxLastRetrievedHashTmp(const QString &v) { m_qcxLastRetrievedHashTmp = v; }
    bool qcxDirtyFlag() const { return m_qcxDirtyFlag; }
    void setQcxDirtyFlag(bool v) { m_qcxDirtyFlag = v; }
    QString qcxLoginUserUUID() const { return m_qcxLoginUserUUID; }
    void setQcxLoginUserUUID(const QString &v) { m_qcxLoginUserUUID = v; }
    bool qcxLocked() const { return m_qcxLocked; }
    void setQcxLocked(bool v) { m_qcxLocked = v; }
    QString oldName() const { return m_oldName; }
    void setOldName(const QString &v) { m_oldName = v; }
    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool v) { m_cancelled = v; }
    std::mutex &objLock() { return m_objLock; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString savepath() const { return m_savepath; }
    void setSavepath(const QString &path) { m_savepath = path; }

    static TAdmServerList splitServerArrayIsCloud(const TAdmServerList &list, bool isCloud);
    static TAdmServerList splitServerArrayProjectID(const TAdmServerList &list, const QString &projectID);

    // Settings fields
    TAdmObject *holder = nullptr;
    bool useCloudUsername = false;
    bool savepassword = false;
    bool shouldasksavepassword = false;
    bool autoconnect = false;
    bool useadvsetting = false;
    bool usetunnel = false;
    QStringList advdatabasenames;
    QVariant advdatabaseaccounts;
    bool useCloudSSHUsername = false;
    QString cloudSSHUsername;
    int64_t order = 0;
    bool allowProfiling = false;
    bool useCloudHTTPUsername = false;
    QString cloudHTTPUsername;
    ServerConnectionOptions options;

protected:
    bool m_fActive = false;

private:
    friend struct ServerSettingsAccess;
    void dropFromLists();
    // Hands the saved settings (SSL, compression, tunnels) to the connection before it connects.
    void applyOptionsToConnection();
    struct TunnelLink;
    std::unique_ptr<TunnelLink> m_tunnelLink;

    std::shared_ptr<SQLConnectionBase> m_connection;
    QString m_savepath;
    bool m_qcxSync = false, m_qcxSyncTmp = false, m_qcxDirtyFlag = false, m_qcxLocked = false;
    QString m_qcxUUID, m_qcxUUIDTmp, m_qcxLastRetrievedHash, m_qcxLastRetrievedHashTmp;
    QString m_qcxProjectUUID, m_qcxProjectUUIDTmp, m_qcxLoginUserUUID;
    QString m_oldName;
    bool m_cancelled = false;
    bool m_cloudQueryObtained = false;
    bool m_allowProfile = false;
    QColor m_color;
    std::mutex m_objLock;
    DocumentWindows m_allWindows;
    // A password of the settings sealed by the store; null (and the reason kept) when it was not.
    QByteArray sealForSettings(SavedPasswordKind kind, const QString &service, const QString &account,
                               const QString &password, int bufferSize, const QString &what);
    QString m_lastSettingsWarning;
    QHash<int, QString> m_unsealedReasons;
    // saved queries and profiles
    QList<std::shared_ptr<TAdmQuery>> m_queries, m_queriesNotInCategories;
    QList<TAdmObjectPtr> m_queriesCategories;
    QList<std::shared_ptr<TAdmProfile>> m_queryProfiles, m_queryProfilesNotInCategories;
};
