#include "model/TAdmObject.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelServices.h"
#include "model/ModelTabManager.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "platform/UserDefaults.h"

#include <QApplication>

namespace {
void beep()
{
    QApplication::beep();
}

bool allowsMultipleInstances()
{
    return UserDefaults::standard()
        .value(QStringLiteral("preferences"))
        .toMap()
        .value(QStringLiteral("AllowMultipleInstances"))
        .toBool();
}

const TAdmSchema *schemaParentOf(const TAdmNamedObject *object)
{
    auto node = dynamic_cast<const DEMObject *>(object);
    return node ? dynamic_cast<const TAdmSchema *>(node->parentNode()) : nullptr;
}
} // namespace

std::shared_ptr<SQLContext> TAdmObject::sharedEmptyContext()
{
    static const std::shared_ptr<SQLContext> empty = std::make_shared<SQLContext>();
    return empty;
}

TAdmObject *TAdmObject::bindWithContext(const std::shared_ptr<SQLContext> &context)
{
    setSQLContext(context ? context : sharedEmptyContext());
    return this;
}

void TAdmObject::setSQLContext(const std::shared_ptr<SQLContext> &context)
{
    if (m_SQLContext != context)
        m_SQLContext = context;
}

void TAdmObject::copyAdmObject(const TAdmObject &other)
{
    setSQLContext(other.m_SQLContext);
    m_fSystem = other.m_fSystem;
    m_fForcedVisible = other.m_fForcedVisible;
    m_oid = other.m_oid;
}

int TAdmObject::saveChange(int status, void *contextInfo, SQLConnectionBase *connection)
{
    std::shared_ptr<SQLConnectionBase> holder;
    if (!connection) {
        auto node = dynamic_cast<DEMObject *>(this);
        if (!node)
            return 1;
        holder = node->sharedConnection();
        connection = holder.get();
        if (!connection)
            return 1;
    }
    if (!connection->isConnected())
        return 2;
    auto generator = dynamic_cast<SaveChangeSQLGeneration *>(this);
    if (!generator)
        return 1;
    QStringList more;
    const QString main = generator->getSaveChangeSQL(status, &more, contextInfo);
    if (main.isEmpty())
        return 0;
    QStringList statements{main};
    statements += more;
    for (const QString &statement : statements) {
        connection->queryString(statement);
        if (!connection->getLastErrorMessage().isEmpty())
            return 3;
    }
    return 0;
}

bool TAdmObject::performOpenAction(QObject *sender)
{
    return performDesignAction(sender);
}

bool TAdmObject::performDesignAction(QObject *sender)
{
    auto designable = dynamic_cast<TAdmDesignableItem *>(this);
    if (!designable) {
        beep();
        return false;
    }
    if (designable->shouldOpenNewDesignView())
        return designable->openDesignView(sender);
    return true;
}

bool TAdmObject::performNewAction(QObject *)
{
    auto designable = dynamic_cast<TAdmDesignableItem *>(this);
    if (!designable) {
        beep();
        return false;
    }
    if (auto base = dynamic_cast<TAdmDesignableItemBase *>(this))
        base->setAsNewDesignItem();
    return designable->openDesignView(ModelMainController());
}

bool TAdmObject::performExecuteAction(QObject *sender)
{
    return performRunAction(sender, false);
}

bool TAdmObject::performDebugAction(QObject *sender)
{
    return performRunAction(sender, true);
}

bool TAdmObject::performRunAction(QObject *sender, bool debug)
{
    if (!dynamic_cast<TAdmDesignableItem *>(this)) {
        beep();
        return false;
    }
    if (!allowsMultipleInstances()) {
        if (ModelTabManager *tabs = ModelTabs()) {
            if (tabs->runInOpenTabShowingEntity(this, debug, sender))
                return true;
        }
    }
    if (auto runnable = dynamic_cast<TAdmRunnableItem *>(this))
        return debug ? runnable->debugDesignView(sender) : runnable->executeDesignView(sender);
    beep();
    return false;
}

bool TAdmNamedObject::init()
{
    m_name = QString();
    expandedInConnectionTree = false;
    return TAdmObject::init();
}

void TAdmNamedObject::setAsNewDesignItem()
{
    if (!isNewDesignItem())
        setName(QStringLiteral(""));
}

QString TAdmNamedObject::objectSignature() const
{
    return SmartQuoteIdent0(m_name, getSQLContext().get());
}

QString TAdmNamedObject::objectSignatureWithLocation() const
{
    if (const TAdmSchema *schema = schemaParentOf(this))
        return QStringLiteral("%1.%2").arg(SmartQuoteIdent0(schema->name(), getSQLContext().get()),
                                           objectSignature());
    return objectSignature();
}

QString TAdmNamedObject::objectDisplayName(bool qualified) const
{
    if (qualified) {
        if (const TAdmSchema *schema = schemaParentOf(this))
            return QStringLiteral("%1.%2").arg(schema->name(), displayName());
    }
    return displayName();
}

bool TAdmNamedObject::hasEqualScopeWith(const TAdmNamedObject &other) const
{
    auto mine = dynamic_cast<const DEMObject *>(this);
    if (!mine)
        return true;
    auto theirs = dynamic_cast<const DEMObject *>(&other);
    return mine->parentNode() == (theirs ? theirs->parentNode() : nullptr);
}

int TAdmNamedObject::compareScopeWith(const TAdmNamedObject &other, Qt::CaseSensitivity options) const
{
    auto mine = dynamic_cast<const DEMObject *>(this);
    if (!mine)
        return 0;
    auto theirs = dynamic_cast<const DEMObject *>(&other);
    TAdmObject *a = mine->parentNode();
    TAdmObject *b = theirs ? theirs->parentNode() : nullptr;
    if (a == b)
        return 0;
    auto na = dynamic_cast<TAdmNamedObject *>(a);
    auto nb = dynamic_cast<TAdmNamedObject *>(b);
    const int order = QString::compare(na ? na->name() : QString(), nb ? nb->name() : QString(), options);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool TAdmNamedObject::hasEqualIDWith(const TAdmNamedObject &other) const
{
    return hasEqualScopeWith(other) && m_name == other.m_name;
}

int TAdmNamedObject::compareIDWith(const TAdmNamedObject &other, Qt::CaseSensitivity options) const
{
    const int scope = compareScopeWith(other, options);
    if (scope != 0)
        return scope;
    const int order = QString::compare(m_name, other.m_name, options);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void TAdmNamedObject::alertError(const QString &message) const
{
    ModelAlertError(message);
}

bool compareString(const QString &a, const QString &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}
