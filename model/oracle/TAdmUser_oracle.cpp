#include "model/oracle/TAdmUser_oracle.h"

#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleGrantStatements.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kUserDesigner("UserDesign");
} // namespace

namespace {
const QString kPassword = QStringLiteral("PASSWORD");
const QString kExternal = QStringLiteral("EXTERNAL");
const QString kGlobal = QStringLiteral("GLOBAL");

} // namespace

bool TAdmUser_oracle::init()
{
    if (!TAdmUser::init())
        return false;
#define KORVANE_USER_RESET(field, Setter) m_##field = QStringLiteral("");
    KORVANE_ORACLE_USER_TEXTS(KORVANE_USER_RESET)
#undef KORVANE_USER_RESET
    m_defaultTablespace = m_profile = QStringLiteral("");
    m_roleList.clear();
    m_quotaList.clear();
    m_expired = m_locked = false;
    return true;
}

std::shared_ptr<TAdmUser> TAdmUser_oracle::copyUser() const
{
    auto copy = std::dynamic_pointer_cast<TAdmUser_oracle>(TAdmUser::copyUser());
    if (!copy)
        return nullptr;
#define KORVANE_USER_COPY(field, Setter) copy->m_##field = m_##field;
    KORVANE_ORACLE_USER_TEXTS(KORVANE_USER_COPY)
#undef KORVANE_USER_COPY
    copy->m_defaultTablespace = m_defaultTablespace;
    copy->m_profile = m_profile;
    copy->m_roleList = m_roleList;
    copy->m_quotaList = m_quotaList;
    copy->m_expired = m_expired;
    copy->m_locked = m_locked;
    return copy;
}

int TAdmUser_oracle::compare(const TAdmUser *other) const
{
    const auto *loaded = dynamic_cast<const TAdmUser_oracle *>(other);
    if (!loaded)
        return TAdmCompareChanged;
    if (!compareString(m_authentication, loaded->m_authentication) ||
        !compareString(m_defaultTablespace, loaded->m_defaultTablespace) ||
        !compareString(m_temporaryTablespace, loaded->m_temporaryTablespace) ||
        !compareString(m_profile, loaded->m_profile) || m_locked != loaded->m_locked ||
        m_expired != loaded->m_expired)
        return TAdmCompareChanged;
    if (m_authentication == kPassword && !compareString(password(), loaded->password()))
        return TAdmCompareChanged;
    if (m_authentication == kGlobal && !compareString(m_externalName, loaded->m_externalName))
        return TAdmCompareChanged;
    return TAdmCompareUnchanged;
}

QString TAdmUser_oracle::identityOf(const QString &name) const
{
    return FormatIdent(name, sharedConnection().get());
}

QString TAdmUser_oracle::quotaStatement(const QString &user, const QString &tablespace,
                                        const SelectedTablespace &entry) const
{
    if (entry.unlimited)
        return QStringLiteral("ALTER USER %1 QUOTA UNLIMITED ON %2").arg(user, identityOf(tablespace));
    struct Unit
    {
        int64_t unit;
        const char *letter;
        int64_t factor;
    };
    // Gigabytes are written as megabytes; bytes have no letter.
    static const Unit kUnits[] = {{1, "K", 1}, {2, "M", 1}, {3, "M", 1024}};
    QString letter = QStringLiteral("");
    int64_t amount = entry.quota;
    for (const Unit &unit : kUnits) {
        if (unit.unit == entry.unit) {
            letter = QString::fromLatin1(unit.letter);
            amount *= unit.factor;
        }
    }
    return QStringLiteral("ALTER USER %1 QUOTA %2 %3 ON %4")
        .arg(user, QString::number(amount), letter, identityOf(tablespace));
}

QStringList TAdmUser_oracle::accountChangeStatements(const TAdmUser_oracle &loaded, const QString &user) const
{
    if (compare(&loaded) != TAdmCompareChanged)
        return {};
    SQLConnectionBase *connection = sharedConnection().get();
    QString clauses;
    if (m_authentication == kPassword) {
        if (password() != loaded.password())
            clauses += QStringLiteral(" IDENTIFIED BY ") + identityOf(password());
        if (m_expired)
            clauses += QStringLiteral(" PASSWORD EXPIRE");
    } else if (m_authentication != loaded.m_authentication && m_authentication == kExternal) {
        clauses += QStringLiteral(" IDENTIFIED EXTERNALLY");
    } else if ((m_authentication != loaded.m_authentication || m_externalName != loaded.m_externalName) &&
               m_authentication == kGlobal) {
        clauses += QStringLiteral(" IDENTIFIED GLOBALLY AS ") + FormatValue(m_externalName, connection);
    }
    const struct
    {
        const char *keyword;
        const QString &value, &old;
    } named[] = {{" PROFILE ", m_profile, loaded.m_profile},
                 {" DEFAULT TABLESPACE ", m_defaultTablespace, loaded.m_defaultTablespace},
                 {" TEMPORARY TABLESPACE ", m_temporaryTablespace, loaded.m_temporaryTablespace}};
    for (const auto &clause : named) {
        // An emptied choice cannot be written as a clause; the server keeps its value.
        if (clause.value != clause.old && !clause.value.isEmpty())
            clauses += QString::fromLatin1(clause.keyword) + identityOf(clause.value);
    }
    if (m_locked != loaded.m_locked)
        clauses += m_locked ? QStringLiteral(" ACCOUNT LOCK") : QStringLiteral(" ACCOUNT UNLOCK");
    // A difference no clause covers (the expired flag cleared, ...) sends nothing.
    if (clauses.isEmpty())
        return {};
    return {QStringLiteral("ALTER USER ") + user + clauses};
}

QStringList TAdmUser_oracle::GetAddChangeSQL(const TAdmUser *loadedUser, const QString &name)
{
    SQLConnectionBase *connection = sharedConnection().get();
    const QString user = identityOf(name);
    const auto defaultRoleList = [&] {
        QStringList names;
        for (auto it = m_roleList.cbegin(); it != m_roleList.cend(); ++it) {
            if (it.value().toInt() & OracleRoleDefault)
                names << identityOf(it.key());
        }
        return names;
    };
    QStringList statements;
    const auto *loaded = dynamic_cast<const TAdmUser_oracle *>(loadedUser);
    if (!loaded) {
        QString account = QStringLiteral("CREATE USER ") + user;
        if (m_authentication == kPassword)
            account += QStringLiteral(" IDENTIFIED BY ") + identityOf(password());
        else if (m_authentication == kExternal)
            account += QStringLiteral(" IDENTIFIED EXTERNALLY");
        else
            account += QStringLiteral(" IDENTIFIED GLOBALLY AS ") + FormatValue(m_externalName, connection);
        if (!m_profile.isEmpty())
            account += QStringLiteral(" PROFILE ") + identityOf(m_profile);
        if (!m_defaultTablespace.isEmpty())
            account += QStringLiteral(" DEFAULT TABLESPACE ") + identityOf(m_defaultTablespace);
        if (!m_temporaryTablespace.isEmpty())
            account += QStringLiteral(" TEMPORARY TABLESPACE ") + identityOf(m_temporaryTablespace);
        if (m_expired)
            account += QStringLiteral(" PASSWORD EXPIRE");
        if (m_locked)
            account += QStringLiteral(" ACCOUNT LOCK");
        statements << account;
        for (auto it = m_roleList.cbegin(); it != m_roleList.cend(); ++it)
            statements << OracleGrantStatements(identityOf(it.key()), user, it.value().toInt());
        if (const QStringList defaults = defaultRoleList(); !defaults.isEmpty())
            statements << QStringLiteral("ALTER USER %1 DEFAULT ROLE %2").arg(user, defaults.join(", "));
        for (auto it = m_quotaList.cbegin(); it != m_quotaList.cend(); ++it) {
            if (it.value().unlimited || it.value().quota > 0)
                statements << quotaStatement(user, it.key(), it.value());
        }
        return statements;
    }
    statements << accountChangeStatements(*loaded, user);
    if (m_roleList != loaded->m_roleList) {
        for (auto it = m_roleList.cbegin(); it != m_roleList.cend(); ++it)
            statements << OracleGrantChangeStatements(identityOf(it.key()), user, it.value().toInt(),
                                                      loaded->m_roleList.value(it.key()));
        const QStringList defaults = defaultRoleList();
        statements << QStringLiteral("ALTER USER %1 DEFAULT ROLE %2")
                          .arg(user, defaults.isEmpty() ? QStringLiteral("NONE") : defaults.join(", "));
    }
    if (m_quotaList != loaded->m_quotaList) {
        for (auto it = m_quotaList.cbegin(); it != m_quotaList.cend(); ++it) {
            const auto old = loaded->m_quotaList.constFind(it.key());
            const bool present = old != loaded->m_quotaList.cend();
            if (it.value().unlimited ? (!present || !old->unlimited) : (!present || !(*old == it.value())))
                statements << quotaStatement(user, it.key(), it.value());
        }
    }
    return statements;
}

void TAdmUser_oracle::GetQuotaTablespaces()
{
    if (name().isEmpty())
        return;
    m_quotaList.clear();
    TAdmServer *server = serverObject();
    SQLConnectionBase *connection = sharedConnection().get();
    if (!server || !connection)
        return;
    QString statement;
    if (server->DBAUser()) {
        statement =
            QStringLiteral("SELECT TABLESPACE_NAME, MAX_BYTES FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = "
                           "%1 AND MAX_BLOCKS != 0")
                .arg(FormatValue(name(), connection));
    } else if (name() == OracleDictionary::loginAccount(connection)) {
        // USER_TS_QUOTAS lists the connected account's quotas only: another user gets none.
        statement =
            QStringLiteral("SELECT TABLESPACE_NAME, MAX_BYTES FROM SYS.USER_TS_QUOTAS WHERE MAX_BLOCKS != 0");
    } else {
        return;
    }
    QVariantList rows;
    OracleDictionary::fetchRows(connection, statement, false, &rows);
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        m_quotaList.insert(
            OracleDictionary::rowText(columns, "TABLESPACE_NAME"),
            SelectedTablespace::fromBytes(OracleDictionary::rowText(columns, "MAX_BYTES").toLongLong()));
    }
}

bool TAdmUser_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *connection = sharedConnection().get();
    if (!connection)
        return false;
    return RunOracleAlterStatement(connection,
                                   QStringLiteral("ALTER USER %1 %2").arg(identityOf(name()), action));
}

bool TAdmUser_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kUserDesigner, this);
}

bool TAdmUser_oracle::openDesignView(QObject *)
{
    return OpenOracleDesigner({kUserDesigner, shared_from_this(), sharedConnection(), {}, {}});
}

bool TAdmUser_oracle::duplicate()
{
    // The role reload reads the users again, which empties their quotas: the quotas come after. Both
    // on the connection's worker; the designer opens on the calling thread.
    ForCommandOnWorker(sharedConnection(), [this] {
        if (TAdmServer *server = serverObject())
            server->GetRoles(false);
        GetQuotaTablespaces();
    });
    std::shared_ptr<TAdmUser> copy = copyUser();
    if (!copy)
        return false;
    copy->setName(QStringLiteral(""));
    copy->setPassword(QStringLiteral(""));
    copy->setNewDuplicate(true);
    return OpenOracleDesigner({kUserDesigner, copy, sharedConnection(), {}, name()});
}

QStringList TAdmUser_oracle::getObjectLabels()
{
    QStringList labels;
    for (const char *key :
         {"name", "userid", "authentication", "accountstatus", "createdate", "locktime", "expirytime",
          "defaulttablespace", "temporarytablespace", "profile", "initialrsrcconsumergroup", "externalname"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmUser_oracle::getObjectValues()
{
    return {name(),
            QString::number(uid()),
            m_authentication,
            m_accountStatus,
            m_createddate,
            m_lockDate,
            m_expiryDate,
            m_defaultTablespace,
            m_temporaryTablespace,
            m_profile,
            m_initialRsrcConsumerGroup,
            m_externalName};
}
