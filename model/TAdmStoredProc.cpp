#include "model/TAdmStoredProc.h"
#include "model/oracle/TAdmStoredProc_oracle.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelServices.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "platform/Hook.h"

namespace {
Hook<TAdmStoredProc::DesignerOpener> g_opener("RoutineDesignerOpener");
} // namespace

std::shared_ptr<TAdmStoredProc> TAdmStoredProc::GetInstanceByContext(const std::shared_ptr<SQLContext> &,
                                                                     bool storedProc)
{
    std::shared_ptr<TAdmStoredProc> routine = std::make_shared<TAdmStoredProc_oracle>();
    routine->init();
    routine->m_isStoredProc = storedProc;
    return routine;
}

const QStringList &TAdmStoredProc::availableTypes()
{
    static const QStringList types = {QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION")};
    return types;
}

bool TAdmStoredProc::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_db = m_comment = m_param = m_definition = QStringLiteral("");
    m_procedureType = m_rettype = QString();
    m_securitydefiner = true;
    return true;
}

int TAdmStoredProc::entityTypeId() const
{
    if (!m_isStoredProc)
        return -1;
    if (m_procedureType == availableTypes().at(0))
        return 5;
    if (m_procedureType == availableTypes().at(1))
        return 6;
    return -1;
}

std::shared_ptr<TAdmStoredProc> TAdmStoredProc::copyProc() const
{
    auto space = holder();
    auto copy = GetInstanceByContext(space ? space->sharedConnection() : nullptr);
    copy->m_server = m_server;
    copy->m_holder = m_holder;
    copy->m_procedureType = m_procedureType;
    copy->setName(name());
    copy->m_db = m_db;
    copy->m_comment = m_comment;
    copy->m_param = m_param;
    copy->m_rettype = m_rettype;
    copy->m_definition = m_definition;
    copy->m_securitydefiner = m_securitydefiner;
    copy->m_isStoredProc = m_isStoredProc;
    return copy;
}

TAdmServer *TAdmStoredProc::serverObject() const
{
    return m_server.lock().get();
}

TAdmObject *TAdmStoredProc::server() const
{
    return serverObject();
}

TAdmObject *TAdmStoredProc::parentNode() const
{
    return holder().get();
}

QString TAdmStoredProc::apparentHolder() const
{
    auto space = holder();
    return space ? space->name() : QString();
}

std::shared_ptr<SQLConnectionBase> TAdmStoredProc::sharedConnection() const
{
    auto s = m_server.lock();
    return s ? s->sqlConnection() : nullptr;
}

std::shared_ptr<SQLContext> TAdmStoredProc::contextForEntity() const
{
    return sharedConnection();
}

QString TAdmStoredProc::objectSignature() const
{
    auto space = holder();
    const SQLContext *connection = space ? space->sharedConnection().get() : nullptr;
    return QStringLiteral("%1(%2)").arg(SmartQuoteIdent(name(), connection), m_param);
}

bool TAdmStoredProc::hasEqualIDWith(const TAdmStoredProc &other) const
{
    return hasEqualScopeWith(other) && name() == other.name() && m_param == other.m_param;
}

void TAdmStoredProc::setDesignerOpener(DesignerOpener opener)
{
    g_opener.set(std::move(opener));
}

bool TAdmStoredProc::shouldOpenNewDesignView()
{
    return true;
}

QObject *TAdmStoredProc::openWindow(QObject *)
{
    return g_opener.call(std::static_pointer_cast<TAdmStoredProc>(shared_from_this()), DesignerRun::None);
}

bool TAdmStoredProc::hasDesignerOpener()
{
    return g_opener.has();
}

bool TAdmStoredProc::openDesignView(QObject *sender)
{
    // NO when no designer opened, so the caller can say so instead of showing nothing.
    return openWindow(sender) != nullptr;
}

bool TAdmStoredProc::executeDesignView(QObject *)
{
    return g_opener.call(std::static_pointer_cast<TAdmStoredProc>(shared_from_this()), DesignerRun::Execute);
}

bool TAdmStoredProc::debugDesignView(QObject *)
{
    return g_opener.call(std::static_pointer_cast<TAdmStoredProc>(shared_from_this()), DesignerRun::Debug);
}

bool TAdmStoredProc::duplicate()
{
    return duplicateTo(holder().get());
}

QString TAdmStoredProc::duplicateNameIn(const TAdmObjectSpace *target) const
{
    return ChooseDuplicateName(name(), [&](const QString &candidate) {
        const Qt::CaseSensitivity cs = target->nameCaseSensitivity();
        for (const auto &object : target->storedprocs()) {
            auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(object);
            if (routine && QString::compare(routine->name(), candidate, cs) == 0 &&
                QString::compare(routine->procedureType(), m_procedureType, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    });
}

bool TAdmStoredProc::duplicateTo(TAdmObject *target)
{
    auto schema = dynamic_cast<TAdmSchema *>(target);
    auto catalog = dynamic_cast<TAdmCatalog *>(target);
    if (!schema && !catalog)
        return false;
    if (schema)
        catalog = dynamic_cast<TAdmCatalog *>(schema->parent());
    auto connection = dynamic_cast<TAdmObjectSpace *>(target)->sharedConnection();
    if (connection && connection->serverType() == kServerTypePostgreSQL) {
        if (!catalog)
            return false;
        auto own = holder();
        auto ownCatalog = own ? dynamic_cast<TAdmCatalog *>(own->parent()) : nullptr;
        if (ownCatalog && ownCatalog != catalog)
            return false;
    }
    // Catalogs have no default schema in this system.
    if (!schema)
        return false;
    if (schema != holder().get())
        schema->GetStoredProcs();
    if (!schema->Active())
        return false;
    return runDuplicateSQL(schema, duplicateNameIn(schema));
}

QStringList TAdmStoredProc::getObjectLabels()
{
    LogImplementedInSubclasses("getObjectLabels");
    return {};
}

QVariantList TAdmStoredProc::getObjectValues()
{
    LogImplementedInSubclasses("getObjectValues");
    return {};
}

QString TAdmStoredProc::getObjectDDL()
{
    LogImplementedInSubclasses("getObjectDDL");
    return QStringLiteral("");
}
