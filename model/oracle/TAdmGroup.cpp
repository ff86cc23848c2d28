#include "model/oracle/TAdmGroup.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleGrantStatements.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kRoleDesigner("RoleDesign");
} // namespace

std::shared_ptr<TAdmGroup> TAdmGroup::GetInstanceByContext(const std::shared_ptr<SQLContext> &context, bool)
{
    return NewModelObject<TAdmRole_oracle>(context);
}

bool TAdmGroup::init()
{
    if (!TAdmServerLevelObject::init())
        return false;
    setName(QStringLiteral(""));
    m_newDuplicate = false;
    return true;
}

std::shared_ptr<TAdmGroup> TAdmGroup::copyGroup() const
{
    auto copy = GetInstanceByContext(getSQLContext(), true);
    copy->setName(name());
    copy->setServer(lockedServer());
    copy->m_newDuplicate = m_newDuplicate;
    return copy;
}

bool TAdmGroup::drop()
{
    auto s = lockedServer();
    return s && s->DropEntity(FormatIdent(name(), s->sqlConnection().get()), QStringLiteral("role"));
}

bool TAdmRole_oracle::init()
{
    if (!TAdmGroup::init())
        return false;
    m_password = QStringLiteral("");
    m_authentication = QStringLiteral("NONE");
    m_roleList.clear();
    m_memberList.clear();
    return true;
}

std::shared_ptr<TAdmGroup> TAdmRole_oracle::copyGroup() const
{
    auto copy = std::dynamic_pointer_cast<TAdmRole_oracle>(TAdmGroup::copyGroup());
    copy->m_password = m_password;
    copy->m_authentication = m_authentication;
    copy->m_roleList = m_roleList;
    copy->m_memberList = m_memberList;
    return copy;
}

int TAdmRole_oracle::compare(const TAdmGroup *other) const
{
    const auto *loaded = dynamic_cast<const TAdmRole_oracle *>(other);
    if (!loaded || !compareString(m_authentication, loaded->m_authentication))
        return TAdmCompareChanged;
    if (m_authentication == QStringLiteral("PASSWORD") && !compareString(m_password, loaded->m_password))
        return TAdmCompareChanged;
    return TAdmCompareUnchanged;
}

QString TAdmRole_oracle::authenticationClause() const
{
    if (m_authentication == QStringLiteral("NOT IDENTIFIED"))
        return QStringLiteral(" NOT IDENTIFIED");
    if (m_authentication == QStringLiteral("PASSWORD"))
        return QStringLiteral(" IDENTIFIED BY ") + FormatIdent(m_password, sharedConnection().get());
    if (m_authentication == QStringLiteral("EXTERNAL"))
        return QStringLiteral(" IDENTIFIED EXTERNALLY");
    return QStringLiteral(" IDENTIFIED GLOBALLY");
}

QStringList TAdmRole_oracle::GetAddChangeSQL(const TAdmGroup *loadedGroup, const QString &name)
{
    SQLConnectionBase *connection = sharedConnection().get();
    const auto ident = [&](const QString &text) { return FormatIdent(text, connection); };
    const QString role = ident(name);
    QStringList statements;
    const auto *loaded = dynamic_cast<const TAdmRole_oracle *>(loadedGroup);
    if (!loaded) {
        statements << QStringLiteral("CREATE ROLE ") + role + authenticationClause();
        for (auto it = m_roleList.cbegin(); it != m_roleList.cend(); ++it)
            statements << OracleGrantStatements(ident(it.key()), role, it.value().toInt());
        for (auto it = m_memberList.cbegin(); it != m_memberList.cend(); ++it)
            statements << OracleGrantStatements(role, ident(it.key()), it.value().toInt());
        return statements;
    }
    if (compare(loaded) == TAdmCompareChanged)
        statements << QStringLiteral("ALTER ROLE ") + ident(loaded->name()) + authenticationClause();
    if (m_roleList != loaded->m_roleList) {
        for (auto it = m_roleList.cbegin(); it != m_roleList.cend(); ++it)
            statements << OracleGrantChangeStatements(ident(it.key()), role, it.value().toInt(),
                                                      loaded->m_roleList.value(it.key()));
    }
    if (m_memberList != loaded->m_memberList) {
        for (auto it = m_memberList.cbegin(); it != m_memberList.cend(); ++it)
            statements << OracleGrantChangeStatements(role, ident(it.key()), it.value().toInt(),
                                                      loaded->m_memberList.value(it.key()));
    }
    return statements;
}

bool TAdmRole_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kRoleDesigner, this);
}

bool TAdmRole_oracle::openDesignView(QObject *)
{
    return OpenOracleDesigner({kRoleDesigner, shared_from_this(), sharedConnection(), {}, {}});
}

bool TAdmRole_oracle::duplicate()
{
    std::shared_ptr<TAdmGroup> copy = copyGroup();
    copy->setName(QStringLiteral(""));
    copy->setNewDuplicate(true);
    return OpenOracleDesigner({kRoleDesigner, copy, sharedConnection(), {}, name()});
}

QStringList TAdmRole_oracle::getObjectLabels()
{
    return {Localized(QStringLiteral("name")), Localized(QStringLiteral("authentication"))};
}

QVariantList TAdmRole_oracle::getObjectValues()
{
    return {name(), m_authentication};
}
