// The server-level lists of the Oracle connection object: users with their granted roles, roles with
// their members, user profiles, tablespaces with their space use, tablespace names and groups,
// directories, public database links and public synonyms, read from the data dictionary; and their
// lookups by name.
#include "model/oracle/TAdmServer_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleGrantStatements.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmSynonym_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmUserProfile.h"
#include "model/oracle/TAdmUser_oracle.h"

namespace {
// Shown in place of a password, which the dictionary does not give.
const QString kPasswordPlaceholder = QStringLiteral("**********");

// The dates are turned to text by the server in a fixed pattern, so they do not depend on the
// session's date format. The column names are the keys that GetUsers and fillAccountSettings read.
const QString kDbaUsersQuery = QStringLiteral(
    "SELECT USERNAME, USER_ID, TO_CHAR(CREATED,'YYYY-MM-DD HH24:MI:SS') CREATED, PASSWORD, ACCOUNT_STATUS, "
    "TO_CHAR(EXPIRY_DATE,'YYYY-MM-DD HH24:MI:SS') EXPIRY_DATE,\t\t\t\tTO_CHAR(LOCK_DATE,'YYYY-MM-DD "
    "HH24:MI:SS') LOCK_DATE, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, PROFILE, INITIAL_RSRC_CONSUMER_GROUP, "
    "EXTERNAL_NAME FROM SYS.DBA_USERS");
// Gives only name, number and creation date; loadOwnAccount adds the account settings for the
// session's own user.
const QString kAllUsersQuery = QStringLiteral(
    "SELECT USERNAME, USER_ID, TO_CHAR(CREATED,'YYYY-MM-DD HH24:MI:SS') CREATED FROM SYS.ALL_USERS");
// What a session without the DBA views may read of its own account: no profile and no word on how
// the account is identified.
const QString kOwnUserQuery = QStringLiteral(
    "SELECT USERNAME, ACCOUNT_STATUS, TO_CHAR(EXPIRY_DATE,'YYYY-MM-DD HH24:MI:SS') EXPIRY_DATE, "
    "TO_CHAR(LOCK_DATE,'YYYY-MM-DD HH24:MI:SS') LOCK_DATE, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, "
    "INITIAL_RSRC_CONSUMER_GROUP, EXTERNAL_NAME FROM SYS.USER_USERS");
const QString kOwnRolesQuery =
    QStringLiteral("SELECT USERNAME, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE FROM SYS.USER_ROLE_PRIVS");
const QString kRolesQuery = QStringLiteral("SELECT ROLE, PASSWORD_REQUIRED FROM SYS.DBA_ROLES");
// Shares its last three columns with the own-roles statement, which lets roleGrantFlags decode
// rows of both; only the grantee's column is named differently.
const QString kRoleGrantsQuery =
    QStringLiteral("SELECT GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE FROM SYS.DBA_ROLE_PRIVS");
// One row for each resource of each profile, not one per profile; GetUserProfiles gathers them.
const QString kProfilesQuery = QStringLiteral("SELECT * FROM SYS.DBA_PROFILES");
const QString kTablespaceNamesQuery =
    QStringLiteral("SELECT TABLESPACE_NAME, CONTENTS FROM SYS.USER_TABLESPACES");
const QString kTablespaceGroupsQuery =
    QStringLiteral("SELECT DISTINCT GROUP_NAME FROM SYS.DBA_TABLESPACE_GROUPS ORDER BY GROUP_NAME");
const QString kDirectoriesQuery = QStringLiteral(
    "SELECT OWNER, DIRECTORY_NAME, DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES ORDER BY OWNER, DIRECTORY_NAME");
const QString kPublicLinksQuery =
    QStringLiteral("SELECT DB_LINK, USERNAME, HOST, CREATED FROM SYS.ALL_DB_LINKS WHERE OWNER = 'PUBLIC'");
// Used and free space in units of 1024 * 1024 bytes: data files of 104857600 bytes with 26214400
// free give USED 75 and FREE 25. The outer join keeps a full tablespace, which has no free-space
// row, and NVL makes its free space 0. The second half adds temporary tablespaces, whose space is
// read from the temp views instead.
const QString kTablespaceSpaceQuery = QStringLiteral(
    "SELECT DT.TABLESPACE_NAME, \t\t\t(NVL(DDF.SIZES,0) - NVL(DFS.FREES, 0))/1024/1024 USED, \t\t\tNVL(DFS.FREES, "
    "0)/1024/1024 FREE \t\t\tFROM \t\t\tSYS.DBA_TABLESPACES DT, \t\t\t(SELECT TABLESPACE_NAME, SUM(BYTES) SIZES "
    "FROM SYS.DBA_DATA_FILES GROUP BY TABLESPACE_NAME) DDF, \t\t\t(SELECT TABLESPACE_NAME, SUM(BYTES) FREES FROM "
    "SYS.DBA_FREE_SPACE GROUP BY TABLESPACE_NAME) DFS \t\t\tWHERE \t\t\tDT.TABLESPACE_NAME = DDF.TABLESPACE_NAME "
    "\t\t\tAND DDF.TABLESPACE_NAME = DFS.TABLESPACE_NAME(+) \t\t\tUNION \t\t\tSELECT \t\t\tTSH.TABLESPACE_NAME, "
    "\t\t\tSUM(NVL(TEP.BYTES_USED, 0))/ 1024/1024 USED, \t\t\tSUM((TSH.BYTES_FREE + TSH.BYTES_USED) - "
    "NVL(TEP.BYTES_USED, 0))/1024/1024 FREE \t\t\tFROM \t\t\tSYS.V_$TEMP_SPACE_HEADER TSH, "
    "\t\t\tSYS.V_$TEMP_EXTENT_POOL TEP \t\t\tWHERE \t\t\tTSH.FILE_ID = TEP.FILE_ID(+) \t\t\tAND "
    "TSH.TABLESPACE_NAME = TEP.TABLESPACE_NAME(+) \t\t\tGROUP BY TSH.TABLESPACE_NAME");

// The account settings both DBA_USERS and USER_USERS give.
void fillAccountSettings(TAdmUser_oracle &user, const QVariantMap &columns)
{
    const QString status = OracleDictionary::rowText(columns, "ACCOUNT_STATUS");
    user.setAccountStatus(status);
    user.setExpiryDate(OracleDictionary::rowText(columns, "EXPIRY_DATE"));
    user.setLockDate(OracleDictionary::rowText(columns, "LOCK_DATE"));
    user.setDefaultTablespace(OracleDictionary::rowText(columns, "DEFAULT_TABLESPACE"));
    user.setTemporaryTablespace(OracleDictionary::rowText(columns, "TEMPORARY_TABLESPACE"));
    user.setInitialRsrcConsumerGroup(OracleDictionary::rowText(columns, "INITIAL_RSRC_CONSUMER_GROUP"));
    user.setExternalName(OracleDictionary::rowText(columns, "EXTERNAL_NAME"));
    // Searched within the text because the status can combine states: "EXPIRED & LOCKED" sets both
    // flags, and "EXPIRED(GRACE)" counts as expired.
    user.setExpired(status.contains(QStringLiteral("EXPIRED")));
    user.setLocked(status.contains(QStringLiteral("LOCKED")));
}
// A role grant's row of DBA_ROLE_PRIVS or USER_ROLE_PRIVS as the user's role flags.
int roleGrantFlags(const QVariantMap &columns)
{
    // The granted flag is always set, as the row itself proves the grant; the admin and default
    // flags are added by a YES in their column.
    return OracleRoleGranted |
           (OracleDictionary::rowFlag(columns, "ADMIN_OPTION", "YES") ? OracleRoleAdmin : 0) |
           (OracleDictionary::rowFlag(columns, "DEFAULT_ROLE", "YES") ? OracleRoleDefault : 0);
}
// The first object of the list whose name equals name exactly.
TAdmNamedObjectPtr findNamed(const QList<TAdmNamedObjectPtr> &list, const QString &name)
{
    // A linear search that gives null when nothing fits. With equal names the earlier entry wins.
    for (const TAdmNamedObjectPtr &object : list) {
        if (object->name() == name)
            return object;
    }
    return nullptr;
}
// Reloads a list: for each row of the statement the listed object of its name (column nameColumn,
// looked up with find) or a new one of make, named and filled. With showError a failed statement is
// shown and the list stays as it was (false); a hidden failure empties it.
template <class T, class Find, class Make, class Fill>
bool reloadList(SQLConnectionBase *connection, const QString &statement, bool showError,
                const char *nameColumn, QList<TAdmNamedObjectPtr> *list, Find find, Make make, Fill fill)
{
    QVariantList rows;
    if (!OracleDictionary::fetchRows(connection, statement, showError, &rows) && showError)
        return false;
    // Built apart from *list, because find still searches the old list while the rows are read.
    // Objects whose name no longer comes up are left behind when the new list replaces it.
    QList<TAdmNamedObjectPtr> listed;
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        const QString name = OracleDictionary::rowText(columns, nameColumn);
        // Reusing the listed object keeps pointers held elsewhere valid across a reload. It also
        // means that old values survive unless fill overwrites them, so fill has to reset what the
        // row does not give.
        std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(find(name));
        if (!object)
            object = make();
        object->setName(name);
        fill(*object, columns);
        listed.append(object);
    }
    *list = listed;
    // True also after a hidden failure, so a caller that goes on to load details then works on an
    // emptied list.
    return true;
}
} // namespace

// The tablespace statement of the release; the DBA form adds the plugged-in, flashback, group and
// encryption columns from the views only a DBA may read.
QString OracleTablespacesStatement(int64_t version, bool dba)
{
    // The first placeholder takes extra columns, each led by a comma so that an empty string
    // leaves a valid list; the second takes the source views with their join. The outer joins keep
    // tablespaces that are not encrypted or belong to no group, with null in those columns.
    if (version >= 110000)
        return QStringLiteral(
                   "SELECT DISTINCT UT.TABLESPACE_NAME, \t\tUT.BLOCK_SIZE, \t\tUT.INITIAL_EXTENT, \t\tUT.NEXT_EXTENT, "
                   "\t\tUT.MIN_EXTENTS, \t\tUT.MAX_EXTENTS, \t\tUT.PCT_INCREASE, \t\tUT.MIN_EXTLEN, \t\tUT.STATUS, "
                   "\t\tUT.CONTENTS, \t\tUT.LOGGING, \t\tUT.FORCE_LOGGING, \t\tUT.EXTENT_MANAGEMENT, "
                   "\t\tUT.ALLOCATION_TYPE, \t\tUT.SEGMENT_SPACE_MANAGEMENT, \t\tUT.DEF_TAB_COMPRESSION, "
                   "\t\tUT.RETENTION, \t\tUT.BIGFILE, \t\tUT.ENCRYPTED, \t\tUT.MAX_SIZE, "
                   "\t\tUT.PREDICATE_EVALUATION, \t\tUT.COMPRESS_FOR%1 FROM %2")
            .arg(dba ? QStringLiteral(", UT.PLUGGED_IN, ET.ENCRYPTIONALG, T.FLASHBACK_ON, TG.GROUP_NAME")
                     : QStringLiteral(""),
                 dba ? QStringLiteral(
                           "SYS.DBA_TABLESPACES UT, SYS.V_$ENCRYPTED_TABLESPACES ET, SYS.V_$TABLESPACE "
                           "T, SYS.DBA_TABLESPACE_GROUPS TG \t\tWHERE T.TS# = ET.TS#(+) AND T.NAME = "
                           "UT.TABLESPACE_NAME AND UT.TABLESPACE_NAME = TG.TABLESPACE_NAME(+)")
                     : QStringLiteral("SYS.USER_TABLESPACES UT"));
    // This form has no encryption, maximum size or COMPRESS_FOR columns. The fill step of
    // GetTablespaces tests the same version limits, so a column moved here has to move there too.
    if (version >= 100000)
        return QStringLiteral(
                   "SELECT UT.TABLESPACE_NAME, \t\tUT.BLOCK_SIZE, \t\tUT.INITIAL_EXTENT, \t\tUT.NEXT_EXTENT, "
                   "\t\tUT.MIN_EXTENTS, \t\tUT.MAX_EXTENTS, \t\tUT.PCT_INCREASE, \t\tUT.MIN_EXTLEN, \t\tUT.STATUS, "
                   "\t\tUT.CONTENTS, \t\tUT.LOGGING, \t\tUT.FORCE_LOGGING, \t\tUT.EXTENT_MANAGEMENT, "
                   "\t\tUT.ALLOCATION_TYPE, \t\tUT.SEGMENT_SPACE_MANAGEMENT, \t\tUT.DEF_TAB_COMPRESSION, "
                   "\t\tUT.RETENTION, \t\tUT.BIGFILE%1 FROM %2")
            .arg(dba ? QStringLiteral(", UT.PLUGGED_IN, T.FLASHBACK_ON, TG.GROUP_NAME") : QStringLiteral(""),
                 dba ? QStringLiteral(
                           "SYS.DBA_TABLESPACES UT, SYS.V_$TABLESPACE T, SYS.DBA_TABLESPACE_GROUPS TG "
                           "\t\tWHERE T.NAME = UT.TABLESPACE_NAME AND UT.TABLESPACE_NAME = "
                           "TG.TABLESPACE_NAME(+)")
                     : QStringLiteral("SYS.USER_TABLESPACES UT"));
    // The oldest form, in two steps: from 90000 block size, forced logging and segment management
    // are added. A version of 80000 without DBA rights thus asks for the twelve plain columns of
    // USER_TABLESPACES only.
    return QStringLiteral(
               "SELECT UT.TABLESPACE_NAME, \t\tUT.INITIAL_EXTENT, \t\tUT.NEXT_EXTENT, \t\tUT.MIN_EXTENTS, "
               "\t\tUT.MAX_EXTENTS, \t\tUT.PCT_INCREASE, \t\tUT.MIN_EXTLEN, \t\tUT.STATUS, \t\tUT.CONTENTS, "
               "\t\tUT.LOGGING, \t\tUT.EXTENT_MANAGEMENT, \t\tUT.ALLOCATION_TYPE \t\t%1%2 FROM %3")
        .arg(version >= 90000
                 ? QStringLiteral(", UT.BLOCK_SIZE, UT.FORCE_LOGGING, UT.SEGMENT_SPACE_MANAGEMENT")
                 : QStringLiteral(""),
             dba ? QStringLiteral(", UT.PLUGGED_IN") : QStringLiteral(""),
             dba ? QStringLiteral("SYS.DBA_TABLESPACES UT") : QStringLiteral("SYS.USER_TABLESPACES UT"));
}

// Opens the connection on first need and then finds out whether the DBA views can be used. Loaders
// call it before they read m_DBAUser, which decides the statement they send. An active connection
// is left alone.
void TAdmServer_oracle::activateForLoader(bool showError)
{
    if (Active())
        return;
    Activate();
    GetDBAUser(showError);
}

// Loads the user list, then what hangs on it: the session's own account when the DBA views are
// closed, and the roles when getRole asks for them. GetRoles is called with getUser false and
// itself calls this method with getRole false, which keeps the two from calling each other without
// end.
void TAdmServer_oracle::GetUsers(bool showError, bool getRole)
{
    activateForLoader(showError);
    SQLConnectionBase *connection = sharedConnection().get();
    // Read after activateForLoader, which may have just determined it.
    const bool dba = m_DBAUser;
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    // Runs for kept and new users alike, so it also clears the role list and quotas of an earlier
    // load.
    const auto fill = [&](TAdmUser_oracle &user, const QVariantMap &columns) {
        user.setServer(self);
        user.setPassword(kPasswordPlaceholder);
        user.setUid(OracleDictionary::rowText(columns, "USER_ID").toInt());
        user.setCreateddate(OracleDictionary::rowText(columns, "CREATED"));
        if (dba) {
            // The password column only tells how the account is identified; its hash is never kept.
            const QString password = OracleDictionary::rowText(columns, "PASSWORD");
            // GLOBAL and EXTERNAL are taken over as they stand; whatever else the column holds,
            // null included, becomes PASSWORD.
            user.setAuthentication(password == QStringLiteral("GLOBAL") ||
                                           password == QStringLiteral("EXTERNAL")
                                       ? password
                                       : QStringLiteral("PASSWORD"));
            user.setProfile(OracleDictionary::rowText(columns, "PROFILE"));
            fillAccountSettings(user, columns);
        }
        // The grants are put back later, by loadOwnAccount or loadRoleGrants, which add to the
        // list one role at a time. Cleared here, a role revoked since the last load does not
        // linger.
        user.setRoleList(QVariantMap());
        user.setQuotas({});
    };
    if (!reloadList<TAdmUser_oracle>(
            connection, dba ? kDbaUsersQuery : kAllUsersQuery, showError, "USERNAME", &m_users,
            [&](const QString &name) { return FindUserByName(name); },
            [&] {
                return std::dynamic_pointer_cast<TAdmUser_oracle>(
                    TAdmUser::GetInstanceByContext(sharedConnection(), true));
            },
            fill))
        return;
    // Needs m_users to be replaced already, since it finds the account there by name.
    if (!dba)
        loadOwnAccount();
    if (getRole)
        GetRoles(showError, false);
}

// Without the DBA views only the session's own account and roles can be read; every other user
// keeps its settings unknown rather than made up.
void TAdmServer_oracle::loadOwnAccount()
{
    // Two statements, the account settings and the granted roles, each matched to a listed user by
    // USERNAME. Failures are not shown: the user then simply keeps what GetUsers has set.
    SQLConnectionBase *connection = sharedConnection().get();
    QVariantList rows;
    OracleDictionary::fetchRows(connection, kOwnUserQuery, false, &rows);
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        if (auto user = std::dynamic_pointer_cast<TAdmUser_oracle>(
                FindUserByName(OracleDictionary::rowText(columns, "USERNAME"))))
            fillAccountSettings(*user, columns);
    }
    // The list is used again for the second statement and must not carry account rows into the
    // role loop.
    rows.clear();
    OracleDictionary::fetchRows(connection, kOwnRolesQuery, false, &rows);
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        auto user = std::dynamic_pointer_cast<TAdmUser_oracle>(
            FindUserByName(OracleDictionary::rowText(columns, "USERNAME")));
        // A grant listed under a name that is no user, as PUBLIC would be, is skipped.
        if (!user)
            continue;
        // roles() is read, extended and set back, so the roles of earlier rows are kept.
        QVariantMap roles = user->roles();
        roles.insert(OracleDictionary::rowText(columns, "GRANTED_ROLE"), roleGrantFlags(columns));
        user->setRoleList(roles);
    }
}

// Builds new role objects on each call instead of reusing listed ones, then fills in who holds
// which role. Without the DBA views the list stays empty and the users are not reloaded.
void TAdmServer_oracle::GetRoles(bool showError, bool getUser)
{
    // Cleared before anything can fail, so a shown error or missing DBA rights leaves no roles of
    // an earlier load.
    m_roles.clear();
    activateForLoader(showError);
    if (!m_DBAUser)
        return;
    SQLConnectionBase *connection = sharedConnection().get();
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    // Each role gets its server before it is listed, because a server-level object reaches its
    // connection through it.
    const auto newRole = [&](const QString &name) {
        auto role = std::dynamic_pointer_cast<TAdmRole_oracle>(
            TAdmGroup::GetInstanceByContext(sharedConnection(), true));
        role->setServer(self);
        role->setName(name);
        return role;
    };
    // PUBLIC is listed first, whether the dictionary names it or not.
    auto publicRole = newRole(QStringLiteral("PUBLIC"));
    publicRole->setAuthentication(QStringLiteral("GLOBAL"));
    QList<TAdmNamedObjectPtr> listed{publicRole};
    QVariantList rows;
    // A shown failure ends here with an empty list; a hidden one goes on, and PUBLIC is still
    // listed.
    if (!OracleDictionary::fetchRows(connection, kRolesQuery, showError, &rows) && showError)
        return;
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        auto role = newRole(OracleDictionary::rowText(columns, "ROLE"));
        role->setPassword(kPasswordPlaceholder);
        const QString required = OracleDictionary::rowText(columns, "PASSWORD_REQUIRED");
        // YES and NO become the words PASSWORD and NOT IDENTIFIED; any other value, such as
        // EXTERNAL or GLOBAL, is kept as the dictionary gives it.
        role->setAuthentication(required == QStringLiteral("YES")  ? QStringLiteral("PASSWORD")
                                : required == QStringLiteral("NO") ? QStringLiteral("NOT IDENTIFIED")
                                                                   : required);
        listed.append(role);
    }
    // Stored before the grants are read, since loadRoleGrants looks roles up in m_roles through
    // FindRole.
    m_roles = listed;
    // The users have to be reloaded before the grants: GetUsers empties their role lists, which
    // would wipe out what loadRoleGrants enters.
    if (getUser)
        GetUsers(showError, false);
    loadRoleGrants(showError);
}

// Records each grant at both ends: the grantee learns which role it has, and the role learns its
// member, with the same flags. A row SCOTT, CONNECT, NO, YES puts CONNECT into SCOTT's roles and
// SCOTT into CONNECT's members, both as granted and default.
void TAdmServer_oracle::loadRoleGrants(bool showError)
{
    QVariantList rows;
    if (!OracleDictionary::fetchRows(sharedConnection().get(), kRoleGrantsQuery, showError, &rows))
        return;
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        const QString granted = OracleDictionary::rowText(columns, "GRANTED_ROLE");
        auto role = std::dynamic_pointer_cast<TAdmRole_oracle>(FindRole(granted));
        // A grant of a role that is not listed is passed over, since there is no object to hold
        // its members.
        if (!role)
            continue;
        const int value = roleGrantFlags(columns);
        const QString grantee = OracleDictionary::rowText(columns, "GRANTEE");
        // The grantee may be a user or a role, and the row does not say which. Users are tried
        // first; Oracle keeps both in one name space, so a name fits only one of them. A name
        // found in neither list leaves no trace.
        if (auto user = std::dynamic_pointer_cast<TAdmUser_oracle>(FindUserByName(grantee))) {
            QVariantMap roles = user->roles();
            roles.insert(granted, value);
            user->setRoleList(roles);
            role->setMemberFlags(grantee, value);
        } else if (auto granteeRole = std::dynamic_pointer_cast<TAdmRole_oracle>(FindRole(grantee))) {
            granteeRole->setRoleFlags(granted, value);
            role->setMemberFlags(grantee, value);
        }
    }
}

// Gathers the resource rows into profiles, all of them new objects. Rows DEFAULT/IDLE_TIME and
// DEFAULT/CONNECT_TIME give one profile DEFAULT with two resources. The list stays empty without
// the DBA views or after a failed statement.
void TAdmServer_oracle::GetUserProfiles(bool showError)
{
    m_userProfiles.clear();
    activateForLoader(showError);
    if (!m_DBAUser)
        return;
    QVariantList rows;
    if (!OracleDictionary::fetchRows(sharedConnection().get(), kProfilesQuery, showError, &rows))
        return;
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        const QString name = OracleDictionary::rowText(columns, "PROFILE");
        // Looks through the profiles made so far, so the rows of one profile need not follow each
        // other.
        auto profile = std::dynamic_pointer_cast<TAdmUserProfile>(findNamed(m_userProfiles, name));
        if (!profile) {
            profile = NewModelObject<TAdmUserProfile>(getSQLContext());
            profile->setName(name);
            m_userProfiles.append(profile);
        }
        auto resource = NewModelObject<ProfileResource>(getSQLContext());
        resource->setName(OracleDictionary::rowText(columns, "RESOURCE_NAME"));
        resource->setType(OracleDictionary::rowText(columns, "RESOURCE_TYPE"));
        resource->setLimit(OracleDictionary::rowText(columns, "LIMIT"));
        profile->addResource(resource);
    }
}

// Reloads the tablespaces with the statement for the server's version and the session's rights.
// The space figures come from a second statement, which is sent only with DBA rights.
void TAdmServer_oracle::GetTablespaces(bool showError)
{
    activateForLoader(showError);
    SQLConnectionBase *connection = sharedConnection().get();
    // Statement and fill share this one value and the dba flag, so the columns read are those that
    // were asked for.
    const int64_t version = connection->version;
    const bool dba = m_DBAUser;
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    const auto fill = [&](TAdmTablespace_oracle &tablespace, const QVariantMap &columns) {
        const auto value = [&](const char *column) { return columns.value(QString::fromLatin1(column)); };
        tablespace.setServer(self);
        tablespace.setType(OracleDictionary::rowText(columns, "CONTENTS"));
        tablespace.setLogging(OracleDictionary::rowText(columns, "LOGGING"));
        tablespace.setStatus(OracleDictionary::rowText(columns, "STATUS"));
        tablespace.setInitialExtentWithString(value("INITIAL_EXTENT"));
        tablespace.setNextExtentWithString(value("NEXT_EXTENT"));
        tablespace.setMinExtentsWithString(value("MIN_EXTENTS"));
        tablespace.setMaxExtentsWithString(value("MAX_EXTENTS"));
        tablespace.setPctIncreaseWithString(value("PCT_INCREASE"));
        tablespace.setPluggedIn(dba ? OracleDictionary::rowText(columns, "PLUGGED_IN") : QStringLiteral(""));
        // MAX_SIZE is selected from 110000 on; below that, -1 is stored in its place.
        if (version < 110000)
            tablespace.setMaxSize(-1);
        else
            tablespace.setMaxSizeWithString(value("MAX_SIZE"));
        // Reads a whole number and turns SQL null into 0.
        const auto scanned = [&](const char *column) {
            return OracleDictionary::isSqlNull(value(column))
                       ? int64_t(0)
                       : OracleDictionary::rowText(columns, column).toLongLong();
        };
        tablespace.setBlockSize(version >= 90000 ? scanned("BLOCK_SIZE") : 0);
        tablespace.setMinExtentSize(scanned("MIN_EXTLEN"));
        tablespace.setExtentManagement(OracleDictionary::rowText(columns, "EXTENT_MANAGEMENT"));
        // Only UNIFORM is told apart; any other allocation type is stored as AUTOALLOCATE.
        const bool uniform = OracleDictionary::rowFlag(columns, "ALLOCATION_TYPE", "UNIFORM");
        tablespace.setAllocationType(uniform ? QStringLiteral("UNIFORM") : QStringLiteral("AUTOALLOCATE"));
        // With uniform allocation all extents have one size, so the initial extent is that size.
        if (uniform)
            tablespace.setUniformSize(OracleDictionary::rowText(columns, "INITIAL_EXTENT").toLongLong());
        tablespace.setSegmentManagement(version >= 90000
                                            ? OracleDictionary::rowText(columns, "SEGMENT_SPACE_MANAGEMENT")
                                            : QStringLiteral(""));
        tablespace.setForceLogging(version >= 90000 &&
                                   OracleDictionary::rowFlag(columns, "FORCE_LOGGING", "YES"));
        // Emptied first because the object may come from an earlier load; the version and rights
        // tests below then set only what this statement has returned.
        tablespace.setTableCompression(QStringLiteral(""));
        tablespace.setRetention(QStringLiteral(""));
        tablespace.setFlashback(QStringLiteral(""));
        tablespace.setTablespaceGroup(QStringLiteral(""));
        tablespace.setAlgorithm(QStringLiteral(""));
        if (version >= 100000) {
            tablespace.setBigFile(OracleDictionary::rowFlag(columns, "BIGFILE", "YES"));
            tablespace.setRetention(OracleDictionary::rowText(columns, "RETENTION"));
            tablespace.setTableCompression(
                OracleDictionary::rowFlag(columns, "DEF_TAB_COMPRESSION", "ENABLED")
                    ? QStringLiteral("COMPRESS")
                    : QStringLiteral("NOCOMPRESS"));
            // A value in COMPRESS_FOR is more exact than the plain COMPRESS or NOCOMPRESS set just
            // before and replaces it; null leaves that in place.
            if (version >= 110000 && !OracleDictionary::isSqlNull(value("COMPRESS_FOR")))
                tablespace.setTableCompression(
                    OracleDictionary::rowFlag(columns, "COMPRESS_FOR", "FOR ALL OPERATIONS")
                        ? QStringLiteral("COMPRESS FOR ALL OPERATIONS")
                        : QStringLiteral("COMPRESS FOR DIRECT_LOAD OPERATIONS"));
            if (dba) {
                tablespace.setFlashback(OracleDictionary::rowText(columns, "FLASHBACK_ON"));
                tablespace.setTablespaceGroup(OracleDictionary::rowText(columns, "GROUP_NAME"));
            }
        }
        if (version >= 110000) {
            tablespace.setEncrypted(OracleDictionary::rowFlag(columns, "ENCRYPTED", "YES"));
            // The outer join gives null here for a tablespace that is not encrypted, and the
            // algorithm then stays empty.
            if (dba && !OracleDictionary::isSqlNull(value("ENCRYPTIONALG")))
                tablespace.setAlgorithm(OracleDictionary::rowText(columns, "ENCRYPTIONALG"));
            tablespace.setPredicateEvaluation(OracleDictionary::rowText(columns, "PREDICATE_EVALUATION"));
        }
        // No space statement follows without DBA rights, so the figures are put to zero here.
        if (!dba) {
            tablespace.setUsedSize(0);
            tablespace.setFreeSize(0);
            tablespace.setTotalSize(0);
            tablespace.setUsedPercent(0);
        }
    };
    if (!reloadList<TAdmTablespace_oracle>(
            connection, OracleTablespacesStatement(version, dba), showError, "TABLESPACE_NAME",
            &m_tablespaces, [&](const QString &name) { return FindTablespace(name); },
            [&] {
                return std::dynamic_pointer_cast<TAdmTablespace_oracle>(
                    TAdmTablespace::GetInstanceByContext(sharedConnection()));
            },
            fill))
        return;
    // Comes after the reload, as the figures are entered into the objects now in m_tablespaces.
    if (dba)
        loadTablespaceSpace(showError);
}

// Adds the space figures to tablespaces already listed; rows for others are skipped, and a failed
// statement leaves the figures as they are. A row with USED 30 and FREE 10 gives a total of 40 and
// 75 percent used.
void TAdmServer_oracle::loadTablespaceSpace(bool showError)
{
    QVariantList rows;
    if (!OracleDictionary::fetchRows(sharedConnection().get(), kTablespaceSpaceQuery, showError, &rows))
        return;
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        auto tablespace = std::dynamic_pointer_cast<TAdmTablespace_oracle>(
            FindTablespace(OracleDictionary::rowText(columns, "TABLESPACE_NAME")));
        if (!tablespace)
            continue;
        const double used = OracleDictionary::rowText(columns, "USED").toDouble();
        const double free = OracleDictionary::rowText(columns, "FREE").toDouble();
        tablespace->setUsedSize(used);
        tablespace->setFreeSize(free);
        tablespace->setTotalSize(used + free);
        // Guards the division: with nothing used and nothing free the percentage is not touched.
        if (used + free > 0)
            tablespace->setUsedPercent(used / (used + free) * 100);
    }
}

// A light form of GetTablespaces that sets just name, type and server, from a view that needs no
// DBA rights. It uses the same m_tablespaces, so it replaces a fully loaded list by new, mostly
// unfilled objects.
void TAdmServer_oracle::GetTablespaceNames(bool showError)
{
    activateForLoader(showError);
    m_tablespaces.clear();
    // Name-only objects: the full list must load again when it is asked for.
    tablespaceObtained = false;
    SQLConnectionBase *connection = sharedConnection().get();
    QVariantList rows;
    if (!OracleDictionary::fetchRows(connection, kTablespaceNamesQuery, showError, &rows))
        return;
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        auto tablespace = std::dynamic_pointer_cast<TAdmTablespace_oracle>(
            TAdmTablespace::GetInstanceByContext(sharedConnection()));
        tablespace->setServer(self);
        tablespace->setName(OracleDictionary::rowText(columns, "TABLESPACE_NAME"));
        tablespace->setType(OracleDictionary::rowText(columns, "CONTENTS"));
        m_tablespaces.append(tablespace);
    }
}

// Keeps plain names, not objects. The view behind it belongs to the DBA views, so other sessions
// get an empty list.
void TAdmServer_oracle::GetTablespaceGroups(bool showError)
{
    activateForLoader(showError);
    m_tablespaceGroups.clear();
    if (!m_DBAUser)
        return;
    QVariantList rows;
    OracleDictionary::fetchRows(sharedConnection().get(), kTablespaceGroupsQuery, showError, &rows);
    for (const QVariant &row : rows)
        m_tablespaceGroups.append(OracleDictionary::rowText(row.toMap(), "GROUP_NAME"));
}

void TAdmServer_oracle::GetDirectories(bool showError)
{
    // Does not open the connection, unlike the loaders that call activateForLoader: an inactive
    // server just shows no directories.
    if (!Active()) {
        m_directories.clear();
        return;
    }
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    // The result is not needed, as nothing is loaded after the list; on a shown failure the old
    // list stays.
    reloadList<TAdmDirectory>(
        sharedConnection().get(), kDirectoriesQuery, showError, "DIRECTORY_NAME", &m_directories,
        [&](const QString &name) { return FindDirectory(name); },
        [&] { return TAdmDirectory::GetInstanceByContext(sharedConnection()); },
        [&](TAdmDirectory &directory, const QVariantMap &columns) {
            // A directory hangs on the server itself and not on a schema, so the server is its
            // holder.
            directory.setHolder(self);
            directory.setConnection(sharedConnection());
            directory.setOwner(OracleDictionary::rowText(columns, "OWNER"));
            directory.setPathName(OracleDictionary::rowText(columns, "DIRECTORY_PATH"));
        });
}

void TAdmServer_oracle::GetPublicDatabaseLinks(bool showError)
{
    activateForLoader(showError);
    const auto self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    reloadList<TAdmDatabaseLink>(
        sharedConnection().get(), kPublicLinksQuery, showError, "DB_LINK", &m_publicDatabaseLinks,
        [&](const QString &name) { return FindPublicDatabaseLink(name); },
        [&] { return TAdmDatabaseLink::GetInstanceByContext(sharedConnection()); },
        [&](TAdmDatabaseLink &link, const QVariantMap &columns) {
            link.setServer(self);
            // A public link belongs to no schema: the holder is null and the link is reached
            // through its server.
            link.setHolder(nullptr);
            link.setConnection(sharedConnection());
            link.setUserName(OracleDictionary::rowText(columns, "USERNAME"));
            link.setHost(OracleDictionary::rowText(columns, "HOST"));
            link.setCreated(OracleDictionary::rowText(columns, "CREATED"));
            link.setIsPublic(true);
        });
}

// Like GetDirectories, clears the list on an inactive connection instead of opening it. The view
// follows the session's rights, DBA_SYNONYMS or ALL_SYNONYMS, and both have the columns asked for.
void TAdmServer_oracle::GetPublicSynonyms(bool showError)
{
    if (!Active()) {
        m_publicSynonyms.clear();
        return;
    }
    SQLConnectionBase *connection = sharedConnection().get();
    const QString statement =
        QStringLiteral(
            "SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.%1 WHERE OWNER = %2 ORDER "
            "BY SYNONYM_NAME ASC")
            .arg(m_DBAUser ? QStringLiteral("DBA_SYNONYMS") : QStringLiteral("ALL_SYNONYMS"),
                 FormatValue(QStringLiteral("PUBLIC"), connection));
    reloadList<TAdmSynonym>(
        connection, statement, showError, "SYNONYM_NAME", &m_publicSynonyms,
        [&](const QString &name) { return FindPublicSynonym(name); },
        [&] { return TAdmSynonym::GetInstanceByContext(sharedConnection()); },
        [&](TAdmSynonym &synonym, const QVariantMap &columns) {
            // These fields are set for kept synonyms as well as for new ones, so a reused object
            // follows the current connection and target.
            synonym.setHolder(shared_from_this());
            synonym.setConnection(sharedConnection());
            synonym.setPublic(true);
            synonym.setTableOwner(OracleDictionary::rowText(columns, "TABLE_OWNER"));
            synonym.setTableName(OracleDictionary::rowText(columns, "TABLE_NAME"));
            synonym.setDbLink(OracleDictionary::rowText(columns, "DB_LINK"));
        });
}

TAdmNamedObjectPtr TAdmServer_oracle::FindPublicDatabaseLink(const QString &name) const
{
    return findNamed(m_publicDatabaseLinks, name);
}

TAdmNamedObjectPtr TAdmServer_oracle::FindPublicSynonym(const QString &name) const
{
    return findNamed(m_publicSynonyms, name);
}

// Exact and with case, like the lookups by findNamed around it: SCOTT is not found as scott, since
// the dictionary keeps unquoted names in capitals.
TAdmNamedObjectPtr TAdmServer_oracle::FindUserByName(const QString &name) const
{
    return findNamed(m_users, name);
}

// Compares the number that GetUsers took from USER_ID; entries that are not users are passed over.
TAdmNamedObjectPtr TAdmServer_oracle::FindUserByID(const QVariant &uid) const
{
    for (const TAdmNamedObjectPtr &object : m_users) {
        if (auto user = std::dynamic_pointer_cast<TAdmUser>(object); user && user->uid() == uid.toInt())
            return object;
    }
    return nullptr;
}

TAdmNamedObjectPtr TAdmServer_oracle::FindRole(const QString &name) const
{
    return findNamed(m_roles, name);
}

TAdmNamedObjectPtr TAdmServer_oracle::FindDirectory(const QString &name) const
{
    return findNamed(m_directories, name);
}

// Searches apart from findNamed because undo tablespaces follow another rule: from version 100000
// their names match without regard to case. There undotbs1 finds UNDOTBS1 if its type is UNDO,
// while users does not find USERS.
TAdmNamedObjectPtr TAdmServer_oracle::FindTablespace(const QString &name) const
{
    // Without a connection the version counts as 0, which leaves the exact comparison for all
    // types.
    const int64_t version = sharedConnection() ? sharedConnection()->version : 0;
    for (const TAdmNamedObjectPtr &object : m_tablespaces) {
        auto tablespace = std::dynamic_pointer_cast<TAdmTablespace_oracle>(object);
        // Depends on the type set from CONTENTS, so it works for objects of the full list and of
        // the name list alike.
        const bool anyCase = tablespace && tablespace->type() == QStringLiteral("UNDO") && version >= 100000;
        if (object->name().compare(name, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return object;
    }
    return nullptr;
}
